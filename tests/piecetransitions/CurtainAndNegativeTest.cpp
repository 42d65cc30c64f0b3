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

TEST(StripSqueeze, ClosesToASliverAndOpensAgainWithoutPassingTheStrip)
{
    for (int w : {8, 40, 64, 65, 96, 101, 127, 128, 700, 1024, 1920}) {
        SCOPED_TRACE(w);
        float before = 0;
        for (int e = 0; e <= 15; ++e) {
            const float q = StripSqueeze(w, e);
            EXPECT_GE(q, before) << "phase " << e;
            EXPECT_LE(q, w / 8.0f) << "phase " << e; // a strip never turns inside out
            EXPECT_EQ(StripSqueeze(w, 31 - e), q) << "opening retraces closing at phase " << e;
            before = q;
        }
        EXPECT_NEAR(StripSqueeze(w, 15), w / 8.0f, 0.5f) << "the sliver";
        EXPECT_EQ(StripSqueeze(w, 32), 0) << "open again";
    }
    // At widths of a multiple of 128 px the steps are the strip's sixteenths exactly.
    EXPECT_EQ(StripSqueeze(1024, 0), 8);
    EXPECT_EQ(StripSqueeze(1024, 7), 64);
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
