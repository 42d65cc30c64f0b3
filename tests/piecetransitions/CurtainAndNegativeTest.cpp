// The falling curtain's bands, the strip curtain's squeeze and the negative's phases and
// preparation allowance.
#include "PieceFixture.h"
#include "effects/TransitionsCurtainFly.h"
#include "effects/basTransitionD3D.h"
#include "render/PictureDrawRect.h"

#include <map>

namespace {

using transframe::FallingBands;
using transframe::FallingCurtainLastY;
using transframe::StripSqueeze;

// ---- strip curtain squeeze ----

// The squeeze grows by W / 128 a frame, rounded at every step (halves to even), and shrinks the
// same way: below 128 px a step rounds to a whole pixel, at 560 and 672 px to 4 and 5 (not 4.375
// and 5.25), at 512 px it is 4 exactly; at 192 px 1.5 rounds to 2 each time and passes the strip.
struct SqueezeCase {
    int width;
    int step;       // pixels a frame
    int stripWidth; // of strip 1 (from 0 to the next rounded left edge)
};

class StripSqueezeRule : public ::testing::TestWithParam<SqueezeCase> {};

TEST_P(StripSqueezeRule, GrowsAndShrinksByTheRoundedStepEachFrame)
{
    const SqueezeCase c = GetParam();
    for (int e = 0; e <= 15; ++e)
        EXPECT_EQ(StripSqueeze(c.width, e), (e + 1) * c.step) << "closing phase " << e;
    for (int e = 17; e <= 32; ++e)
        EXPECT_EQ(StripSqueeze(c.width, e), (32 - e) * c.step) << "opening phase " << e;
}

std::string SqueezeName(const ::testing::TestParamInfo<SqueezeCase>& info)
{
    return "w" + std::to_string(info.param.width);
}

// Strip 1 in every frame of its turn: its black columns are the squeeze, held to the strip.
class StripSqueezeFrames : public PiecePlay, public ::testing::WithParamInterface<SqueezeCase> {
protected:
    StripSqueezeFrames() : PiecePlay(QSize(GetParam().width, 4)) {}
};

TEST_P(StripSqueezeFrames, StripOneShowsTheSqueezeOfEachFrame)
{
    const SqueezeCase c = GetParam();
    Play({"", 22, 0, 0});
    ASSERT_EQ(Frames().size(), 82u); // the still, then frames 1 to 81
    for (int e = 0; e <= 32; ++e) {
        if (e == 16)
            continue;
        const QImage& f = Frames()[static_cast<size_t>(6 + e)];
        const int squeeze = std::clamp(e <= 15 ? (e + 1) * c.step : (32 - e) * c.step, 0, c.stripWidth);
        int black = 0;
        for (int x = 0; x < c.stripWidth; ++x)
            black += (f.pixel(x, 1) & 0xFFFFFF) == 0 ? 1 : 0;
        // An odd squeeze puts the strip's edges on half pixels: one column may be half covered.
        EXPECT_NEAR(black, squeeze, squeeze % 2) << "phase " << e;
    }
}

const auto SqueezeCases = ::testing::Values(SqueezeCase{96, 1, 12}, SqueezeCase{101, 1, 13}, SqueezeCase{560, 4, 70},
                                            SqueezeCase{672, 5, 84}, SqueezeCase{512, 4, 64},
                                            SqueezeCase{192, 2, 24});
INSTANTIATE_TEST_SUITE_P(Widths, StripSqueezeRule, SqueezeCases, SqueezeName);
INSTANTIATE_TEST_SUITE_P(Widths, StripSqueezeFrames, SqueezeCases, SqueezeName);

TEST(StripSqueeze, LeavesASliverWhereTheStepsFallShortOfTheStrip)
{
    EXPECT_EQ(560 / 8 - StripSqueeze(560, 15), 6);
    EXPECT_EQ(672 / 8 - StripSqueeze(672, 15), 4);
    EXPECT_EQ(StripSqueeze(512, 15), 512 / 8);
    // A step of half a pixel rounds to the even 0 every time.
    EXPECT_EQ(StripSqueeze(64, 15), 0);
}

// ---- falling curtain ----

// The largest multiple of the step (4 px) not above round(1.65 H).
int PlainLastY(int h) { return static_cast<int>(platform::RoundHalfEven(1.65 * h)) / 4 * 4; }

TEST(FallingCurtainEnd, RunsOnOnShortPicturesUntilEveryBandHasLeft)
{
    struct Case {
        int height;
        bool longer; // the bands need more than 1.65 H
    };
    for (const Case c : {Case{48, true}, Case{60, true}, Case{72, true}, Case{75, false}, Case{120, false},
                         Case{480, false},
                         Case{1080, false}}) {
        SCOPED_TRACE(c.height);
        const int last = FallingCurtainLastY(c.height, 2);
        if (c.longer)
            EXPECT_GT(last, PlainLastY(c.height));
        else
            EXPECT_EQ(last, PlainLastY(c.height));
        FallingBands bands(c.height, 12);
        for (int y = 0; y <= last; y += 4)
            bands.Fall(y);
        EXPECT_TRUE(bands.AllOut());
        ASSERT_EQ(static_cast<int>(bands.Bands().size()), c.height / 12);
    }
}

class FallingCurtainFrames : public PiecePlay, public ::testing::WithParamInterface<QSize> {
protected:
    FallingCurtainFrames() : PiecePlay(GetParam()) {}
};

TEST_P(FallingCurtainFrames, BandsBelowTheRisingEdgeFallFasterTheLowerTheyStarted)
{
    Play({"", 20, 0, 0});
    const int y = 36;
    const QImage& f = Frames().at(y / 4); // no still: frame n has y = 4 n
    const int edge = H() - y;
    std::map<int, int> shiftOfBand; // band (1 = the lowest) -> rows it has fallen
    for (int row = 0; row < H(); ++row) {
        const QRgb first = f.pixel(0, row);
        const bool isNew = IsNew(first);
        const int from = isNew ? row : qGreen(first);
        for (int x = 0; x < W(); ++x)
            ASSERT_TRUE(Shows(f.pixel(x, row), x, from, isNew)) << x << ", " << row << ": rows move whole";
        if (row < edge) {
            EXPECT_FALSE(isNew) << "row " << row << " above the edge";
            EXPECT_EQ(from, row);
        } else if (!isNew) {
            const int band = (H() - 1 - from) / 12 + 1;
            EXPECT_GE(row - from, 1) << "row " << row;
            EXPECT_GE(from, edge) << "only rows the edge has passed fall";
            const auto [it, added] = shiftOfBand.emplace(band, row - from);
            EXPECT_EQ(it->second, row - from) << "band " << band << " falls as one";
        }
    }
    ASSERT_GE(shiftOfBand.size(), 2u);
    for (auto it = std::next(shiftOfBand.begin()); it != shiftOfBand.end(); ++it)
        EXPECT_GT(std::prev(it)->second, it->second) << "band " << it->first;
}

INSTANTIATE_TEST_SUITE_P(EvenAndOdd, FallingCurtainFrames, ::testing::Values(QSize(96, 72), QSize(101, 75)));

// ---- negative ----

class NegativeFrames : public PiecePlay {
protected:
    NegativeFrames() : PiecePlay(QSize(96, 72)) {}
};

TEST_F(NegativeFrames, FadesToTheGreyNegativeThenWhiteThenTheNewPicture)
{
    Play({"", 19, 0, 0});
    ASSERT_EQ(Frames().size(), 1u + 50 + 50 + 51);
    const auto grey = [](int x, int y) { return render::GreyOf(255 - x, 255 - y, 255); };
    // The end of the first phase: the negative under the old picture at alpha 5.
    EXPECT_EQ(CountBad(Frames()[50],
                       [&](int x, int y, QRgb p) {
                           const double g = grey(x, y);
                           return std::abs(qRed(p) - (g + (x - g) * 5 / 255)) <= 2 &&
                                  std::abs(qGreen(p) - (g + (y - g) * 5 / 255)) <= 2 &&
                                  std::abs(qBlue(p) - g * 250 / 255) <= 2;
                       },
                       "not the negative"),
              0);
    // The end of the second: the negative at alpha 5 over white.
    EXPECT_EQ(CountBad(Frames()[100],
                       [&](int x, int y, QRgb p) {
                           const double v = 255 - (255 - grey(x, y)) * 5 / 255.0;
                           return std::abs(qRed(p) - v) <= 2 && std::abs(qGreen(p) - v) <= 2 &&
                                  std::abs(qBlue(p) - v) <= 2;
                       },
                       "not white"),
              0);
    // The new picture is back in picture 2.
    basDirect3D::DrawFrame(model, [&] { basDirect3D::DrawPicture(model, 0, 0, W(), H(), 2, 255, 0, 0, 0, 0, false); });
    EXPECT_EQ(CountBad(canvas.LastFrame(), [](int x, int y, QRgb p) { return Shows(p, x, y, true); }, "picture 2"), 0);
}

struct PrepCase {
    int prepMs;
    int topUpMs;
};

class NegativePreparation : public fxtest::EffectTest, public ::testing::WithParamInterface<PrepCase> {
protected:
    NegativePreparation() : EffectTest(QSize(64, 48)) {}
    void SetUp() override {}
};

TEST_P(NegativePreparation, TopsTheWaitUpToHalfASecond)
{
    SlowStillSink slow(QSize(64, 48), clock, GetParam().prepMs);
    basDirect3D::InitDirect3D(model, slow);
    ASSERT_TRUE(model.D3D.IsD3DReady);
    const QImage oldPicture = CodedPicture(64, 48, false);
    const QImage newPicture = CodedPicture(64, 48, true);
    basDirect3D::LoadPictureBoxTexture(model, oldPicture, 1);
    basDirect3D::LoadPictureBoxTexture(model, newPicture, 2);
    const int64_t start = clock.NowMs();
    basTransitionD3D::TransNegative(model, slow, newPicture);
    EXPECT_EQ(model.D3D.NegativePrepMs, GetParam().prepMs);
    // Phases of 750, 375 and 375 ms on the budget of 1000 + 500.
    EXPECT_EQ(clock.NowMs() - start, GetParam().prepMs + GetParam().topUpMs + 1500);
    EXPECT_EQ(Shows(slow.LastFrame().pixel(10, 20), 10, 20, true), true);
}

INSTANTIATE_TEST_SUITE_P(Allowance, NegativePreparation,
                         ::testing::Values(PrepCase{0, 500}, PrepCase{120, 380}, PrepCase{600, 0}));

} // namespace
