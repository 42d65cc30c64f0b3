// The nine headline effects on the software device with the manual clock: frame counts, the
// time each takes against its budget, the text absent before and whole at the end (pixels), and
// one middle frame per effect showing its geometry.
#include "EffectFixture.h"

#include "effects/basFontEffectD3D.h"

#include <algorithm>
#include <set>

using namespace fxtest;
using basFontEffectD3D::HeadlineText;

namespace {

class HeadlineEffects : public EffectTest {
protected:
    explicit HeadlineEffects(QSize device = QSize(160, 100)) : EffectTest(device) {}
    void SetUp() override
    {
        EffectTest::SetUp();
        TextStyle& st = model.Styles;
        st.fFontName[HeadlineSlot] = "DejaVu Sans";
        st.fFontSize[HeadlineSlot] = 22;
        st.fFontAlign[HeadlineSlot] = 4;
        st.fFontPattern[HeadlineSlot] = 0;
        st.fBorderWidth[HeadlineSlot] = 0;
        photo = SolidImage(W(), H(), qRgb(20, 40, 60)).convertToFormat(QImage::Format_RGB32);
        basDirect3D::LoadPictureBoxTexture(model, photo, 1);
        text.Text = "HIH";
        text.Rect = QRectF(40, 30, 80, 40);
        text.StartColour = text.EndColour = 0xFFFFFF00u; // opaque yellow
    }
    // Plays effect index and returns the clock time it took.
    int64_t Play(int index, int direction = 0)
    {
        canvas.ClearFrames();
        const int64_t start = clock.NowMs();
        EXPECT_TRUE(basFontEffectD3D::PlayHeadlineEffect(model, index, text, direction));
        return clock.NowMs() - start;
    }
    // The still with the whole text in place, as the fade ends.
    QImage Finished()
    {
        Play(0);
        return canvas.Frames().back();
    }
    QImage photo;
    HeadlineText text;
};

struct EffectCase {
    const char* Name;
    int Index;
    int Frames;     // presented, the preparation's still included
    int64_t Millis; // clock time with a preparation that takes no time
};

class EffectRuns : public HeadlineEffects, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(EffectRuns, FramesTimeAndEndState)
{
    const EffectCase& c = GetParam();
    const QImage finished = Finished();
    ASSERT_FALSE(model.D3D.HasD3DError);
    const int64_t took = Play(c.Index);
    const auto& frames = canvas.Frames();
    ASSERT_EQ(static_cast<int>(frames.size()), c.Frames);
    EXPECT_EQ(took, c.Millis);
    EXPECT_EQ(model.D3D.TextPrepMs, 0);
    // The preparation's still shows the photo without text; the last frame has the text whole.
    EXPECT_TRUE(DiffBox(frames.front(), photo).isEmpty());
    EXPECT_EQ(frames.back(), finished);
    const QRect textBox = DiffBox(finished, photo);
    EXPECT_TRUE(QRect(40, 30, 80, 40).contains(textBox)) << "the text lies in its rectangle";
    EXPECT_GT(textBox.width(), 30);
}

const EffectCase EffectCases[] = {
    {"FadeIn", 0, 1 + 26, 900},
    {"WipeLeftToRight", 1, 1 + 41, 800},         // columns 40, 42, ..., 120
    {"Shake", 3, 1 + 1 + 30, 300 + 600},
    {"StretchIn", 4, 1 + 11 + 14, 500 + 400},
    {"ZoomIn", 5, 1 + 12 + 6 + 3 + 1, 480 + 180 + 180 + 30},     // 6 frames over 5: 6/5 of 150
    {"ZoomOut", 6, 1 + 12 + 4 + 3 + 2 + 1, 382 + 160 + 165 + 140 + 30}, // 12/11 of 350, rounded up
    {"JumpOut", 7, 1 + 12 + 12, 400 + 250 + 350},
    {"Gather", 8, 1 + 19 + 1, 885 + 35},
};

INSTANTIATE_TEST_SUITE_P(Nine, EffectRuns, ::testing::ValuesIn(EffectCases),
                         [](const auto& info) { return std::string(info.param.Name); });

struct SlideCase {
    const char* Name;
    int Direction;
    QRectF Rect;
    int Frames;      // of the slide itself
    QPoint LastShift; // where the last frame leaves the text against its place
};

class SlideRuns : public HeadlineEffects, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(SlideRuns, CountedLoopStopsShortOfThePlace)
{
    const SlideCase& c = GetParam();
    text.Rect = c.Rect;
    const QRect still = DiffBox(Finished(), photo);
    Play(2, c.Direction);
    ASSERT_EQ(static_cast<int>(canvas.Frames().size()), 1 + c.Frames);
    const QRect last = DiffBox(canvas.Frames().back(), photo);
    EXPECT_EQ(last, still.translated(c.LastShift));
    // A middle frame: the text 4 pixels per frame along its way, drawn 1:1.
    const QRect mid = DiffBox(canvas.Frames()[static_cast<size_t>(c.Frames) - 5], photo);
    EXPECT_EQ(mid.size(), still.size());
}

// Canvas 160 x 100. From the left: p = -W ... X; from the right: p = 160 ... X.
const SlideCase SlideCases[] = {
    {"FromLeftDistanceMultipleOfFour", 0, QRectF(40, 30, 80, 40), 31, QPoint(0, 0)},   // -80..40
    {"FromLeftTwoShort", 0, QRectF(50, 30, 100, 40), 38, QPoint(-2, 0)},                  // -100..48
    {"FromTop", 1, QRectF(40, 30, 80, 40), 18, QPoint(0, -2)},                             // -40..28
    {"FromRight", 2, QRectF(41, 30, 80, 40), 30, QPoint(3, 0)},                            // 160..44
    {"FromBottom", 3, QRectF(40, 30, 80, 40), 18, QPoint(0, 2)},                           // 100..32
};

INSTANTIATE_TEST_SUITE_P(Directions, SlideRuns, ::testing::ValuesIn(SlideCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(HeadlineEffects, SlideWithNoDistanceShowsTheTextInPlace)
{
    text.Rect = QRectF(160, 30, 80, 40); // from the right edge onto itself
    const int64_t took = Play(2, 2);
    EXPECT_EQ(canvas.Frames().size(), 2u);
    EXPECT_EQ(took, 900);
    text.Rect = QRectF(-200, 30, 80, 40); // a start already past the target
    Play(2, 0);
    EXPECT_EQ(canvas.Frames().size(), 2u);
}

TEST_F(HeadlineEffects, WipeMiddleFrameEndsAtItsColumn)
{
    const QRect still = DiffBox(Finished(), photo);
    Play(1);
    // After the frame of column c = 40 + 2k the text is drawn up to column c + 1.
    const int k = 20;
    const QRect part = DiffBox(canvas.Frames()[static_cast<size_t>(1 + k)], photo);
    EXPECT_LE(part.right(), 40 + 2 * k + 1);
    EXPECT_EQ(part.left(), still.left());
    EXPECT_GT(part.right(), 40 + 2 * k - 6) << "glyph columns up to the edge are drawn";
}

TEST_F(HeadlineEffects, WipeColumnsIncludeBothEnds)
{
    // Columns X, X + 2, ..., X + W: an odd width ends on the text's last column, a width of one
    // is a single column (and no division by a width of zero).
    const struct {
        double Width;
        size_t Frames; // presented, the still before the text included
        int64_t Millis; // the last column is due at (W - 1) / W of the budget, or 0 of it
    } rows[] = {{101, 1 + 51, 793}, {1, 1 + 1, 0}, {0.4, 1, 800}}; // no text: the still alone
    for (const auto& r : rows) {
        text.Rect = QRectF(40, 30, r.Width, 40);
        const QImage finished = Finished();
        model.D3D.HasD3DError = false;
        const int64_t took = Play(1);
        EXPECT_EQ(canvas.Frames().size(), r.Frames) << r.Width;
        EXPECT_EQ(took, r.Millis) << r.Width;
        if (!model.D3D.HasD3DError) {
            EXPECT_EQ(canvas.Frames().back(), finished) << r.Width;
        }
        model.D3D.HasD3DError = false;
    }
}

TEST_F(HeadlineEffects, ZoomMiddleFramesShowTheirScale)
{
    Play(5);
    // Zoom in, first phase, frame 5: s = 0.5 about the centre (80, 50): inside (60, 40, 40, 20).
    const QRect half = DiffBox(canvas.Frames()[5], photo);
    EXPECT_TRUE(QRect(60, 40, 40, 20).contains(half)) << half.x() << "," << half.y() << " " << half.width();
    EXPECT_FALSE(half.isEmpty());
    // Frame 12: s = 1.2, wider than the still.
    const QRect big = DiffBox(canvas.Frames()[12], photo);
    const QRect still = DiffBox(canvas.Frames().back(), photo);
    EXPECT_GT(big.width(), still.width());
}

// One middle frame of each of the other effects against the finished text's box.
struct MiddleCase {
    const char* Name;
    int Index;
    size_t Frame; // in the presented frames, the preparation's still being 0
    double WidthFactor, HeightFactor; // the text box's size against the finished one
    double RectTop; // top of the rectangle the text is drawn into (the text rectangle's is 30)
};

class MiddleFrames : public HeadlineEffects, public ::testing::WithParamInterface<MiddleCase> {};

TEST_P(MiddleFrames, GeometryOfTheDrawnText)
{
    const MiddleCase& c = GetParam();
    const QRect still = DiffBox(Finished(), photo);
    Play(c.Index);
    ASSERT_GT(canvas.Frames().size(), c.Frame);
    const QRect box = DiffBox(canvas.Frames()[c.Frame], photo);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_NEAR(box.width(), still.width() * c.WidthFactor, 3 + still.width() * 0.03) << c.Name;
    EXPECT_NEAR(box.height(), still.height() * c.HeightFactor, 3 + still.height() * 0.03) << c.Name;
    // The glyphs' top scales with the drawn rectangle.
    EXPECT_NEAR(box.top(), c.RectTop + (still.top() - 30) * c.HeightFactor, 2) << c.Name;
}

// The text rectangle is (40, 30, 80, 40); the finished glyphs' box lies inside it.
const MiddleCase MiddleCases[] = {
    {"ShakeWidestAtFrameTen", 3, 11, 1.10, 1.0, 30},        // f = 1.10
    {"StretchFirstFrameWideAndFlat", 4, 1, 2.0, 0.20, 46},  // w = 2.0, h = 0.20 about the middle
    {"ZoomOutLastOfItsFirstPhase", 6, 12, 0.8, 0.8, 34},    // s = 0.8 about the centre
    {"JumpOutRaisedByHalfItsHeight", 7, 3, 1.06, 1.06, 10}, // v = 3, d = 6: raised by 40 / 2
};

INSTANTIATE_TEST_SUITE_P(Effects, MiddleFrames, ::testing::ValuesIn(MiddleCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(HeadlineEffects, FadeMiddleFrameIsHalfTransparent)
{
    Play(0);
    const QImage& end = canvas.Frames().back();
    const QImage& mid = canvas.Frames()[13]; // alpha 125
    const QRect box = DiffBox(end, photo);
    const QPoint p = box.center();
    // Find a fully yellow pixel of the finished text and check the middle frame is about halfway.
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if ((end.pixel(x, y) & 0xFFFFFF) == 0xFFFF00u) {
                EXPECT_NEAR(qRed(mid.pixel(x, y)), (255 * 125 + 20 * 130) / 255, 2);
                return;
            }
    FAIL() << "no solid text pixel near " << p.x();
}

TEST_F(HeadlineEffects, PreparationTimeComesOffTheFirstPhase)
{
    struct Row {
        int64_t PrepCost;
        int32_t PrepMs;
        int64_t Took;
    } rows[] = {
        {300, 300, 900},  // the fade keeps its length
        {900, 900, 900},  // as long as the budget: the phase runs without waiting
        {901, 0, 901 + 900}, // longer than the cap counts as 0: the full budget follows
    };
    for (const Row& r : rows) {
        int pumps = 0;
        // The preparation's two event passes happen before and after the text texture.
        clock.OnPump = [&] {
            if (++pumps == 1)
                clock.Advance(r.PrepCost);
        };
        const int64_t took = Play(0);
        EXPECT_EQ(model.D3D.TextPrepMs, r.PrepMs) << r.PrepCost;
        EXPECT_EQ(took, r.Took) << r.PrepCost;
        clock.OnPump = nullptr;
    }
}

TEST_F(HeadlineEffects, LostDeviceKeepsTheTiming)
{
    model.D3D.IsDeviceLost = true;
    const int64_t took = Play(7);
    EXPECT_EQ(canvas.Frames().size(), 0u);
    EXPECT_EQ(took, 1000);
}

TEST_F(HeadlineEffects, TextThatCannotBeMadeDrawsNoFrame)
{
    text.Rect = QRectF(10, 10, 0, 20);
    const int64_t took = Play(8);
    EXPECT_TRUE(model.D3D.HasD3DError);
    EXPECT_EQ(canvas.Frames().size(), 1u) << "only the still before the text";
    EXPECT_EQ(took, 920);
}

TEST_F(HeadlineEffects, OtherRowsPlayNothing)
{
    EXPECT_FALSE(basFontEffectD3D::PlayHeadlineEffect(model, 9, text, 0));
    EXPECT_FALSE(basFontEffectD3D::PlayHeadlineEffect(model, -1, text, 0));
    EXPECT_EQ(canvas.PresentCount(), 0);
}

struct TileCase {
    int W, H, Tile, Count;
};

class GatherTiles : public ::testing::TestWithParam<TileCase> {};

TEST_P(GatherTiles, TileSizeCountAndDistinctStarts)
{
    const auto [w, h, tile, count] = GetParam();
    const auto g = basFontEffectD3D::MakeGatherTiles(100, 50, w, h);
    EXPECT_EQ(g.TileSize, tile);
    ASSERT_EQ(static_cast<int>(g.Home.size()), count);
    ASSERT_EQ(g.Start.size(), g.Home.size());
    std::set<std::pair<int, int>> starts;
    for (size_t i = 0; i < g.Home.size(); ++i) {
        EXPECT_LT(g.Home[i].x(), w);
        EXPECT_EQ(g.Home[i].x() % tile, 0);
        starts.insert({g.Start[i].x(), g.Start[i].y()});
        // Start cells lie in the area twice the text's size, centred on it.
        EXPECT_GE(g.Start[i].x(), 100 - w / 2 - 1);
        EXPECT_LT(g.Start[i].x(), 100 - w / 2 + 2 * w + 1);
    }
    EXPECT_EQ(starts.size(), g.Home.size()) << "every tile starts from its own cell";
    // The cells are taken in random order, not row by row (which would keep them sorted).
    if (count >= 20) {
        EXPECT_FALSE(std::is_sorted(g.Start.begin(), g.Start.end(), [](const QPoint& a, const QPoint& b) {
            return std::pair(a.y(), a.x()) < std::pair(b.y(), b.x());
        }));
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, GatherTiles,
                         ::testing::Values(TileCase{61, 15, 2, 240}, TileCase{200, 30, 2, 1500},
                                           TileCase{201, 30, 4, 400}, TileCase{1401, 40, 16, 88 * 2},
                                           TileCase{1, 1, 2, 0}, TileCase{400, 8, 4, 200}, TileCase{0, 10, 2, 0}));

TEST_F(HeadlineEffects, GatherOfATextSmallerThanHalfATileDrawsThePhotoThenTheText)
{
    text.Rect = QRectF(40, 30, 1, 1);
    Play(8);
    ASSERT_EQ(canvas.Frames().size(), 21u);
    EXPECT_TRUE(DiffBox(canvas.Frames()[10], photo).isEmpty());
}

// The widest texts need a device as wide as they are: a narrower one clamps the rectangle.
class WideDevice : public HeadlineEffects {
protected:
    WideDevice() : HeadlineEffects(QSize(1500, 60)) {}
};

TEST_F(WideDevice, GatherOfTheWidestTextEndsWhole)
{
    text.Rect = QRectF(40, 10, 1401, 40); // 16-pixel tiles
    const QImage finished = Finished();
    const QRect still = DiffBox(finished, photo);
    ASSERT_GT(still.width(), 40);
    const int64_t took = Play(8);
    ASSERT_EQ(canvas.Frames().size(), 21u);
    EXPECT_EQ(took, 920);
    EXPECT_FALSE(DiffBox(canvas.Frames()[1], photo).isEmpty()) << "tiles in flight";
    EXPECT_NE(canvas.Frames()[19], finished);
    EXPECT_EQ(canvas.Frames().back(), finished);
}

TEST_F(HeadlineEffects, GatherLastFlightFrameIsNineteenTwentiethsHome)
{
    Play(8);
    const QRect end = DiffBox(canvas.Frames().back(), photo);
    const QRect flight = DiffBox(canvas.Frames()[19], photo);
    // Within a twentieth of the way (of at most 1.5 text sizes) of the text's box.
    EXPECT_TRUE(end.adjusted(-8, -4, 8, 4).contains(flight));
    EXPECT_NE(flight, end);
}

} // namespace
