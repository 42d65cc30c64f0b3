// Every band, strip and tile transition and each variant at an even and an odd preview size,
// played through the list's table: the first presented frame is the old still, the last the new
// picture (but for the margins the tiles leave), the new area of the wipes only grows, and with
// the device lost nothing is drawn while the timing is kept.
#include "PieceFixture.h"

#include <tuple>

namespace {

std::vector<PieceRow> Rows()
{
    std::vector<PieceRow> rows;
    auto add = [&](const char* name, int index, int variants, PieceRow base) {
        for (int v = 0; v < variants; ++v) {
            PieceRow r = base;
            r.row = {name + std::to_string(v), index, v, 0};
            rows.push_back(r);
        }
    };
    add("Rolling", 7, 4, {.grows = true});
    add("ScrollFromCentre", 2, 2, {.grows = true});
    add("PagePeel", 18, 2, {.grows = true});
    add("Gather", 5, 1, {.lastTiles = 8});
    rows.push_back({.row = {"Scatter1", 5, 1, 0}, .firstTiles = 8});
    add("Negative", 19, 1, {.durationMs = 2000});
    add("FallingCurtain", 20, 1, {.durationMs = 1500});
    add("RotatingSquares", 21, 2, {.firstOld = 0.9, .lastTiles = 4, .durationMs = 1200});
    add("RollCurtainStrips", 22, 2, {.grows = true});
    add("RotateFly", 8, 2, {.firstOld = 0.15, .durationMs = 1300});
    return rows;
}

using Param = std::tuple<PieceRow, QSize>;

class PieceFrames : public PiecePlay, public ::testing::WithParamInterface<Param> {
protected:
    PieceFrames() : PiecePlay(std::get<1>(GetParam())) {}
    const PieceRow& Row() const { return std::get<0>(GetParam()); }
    // Inside the picture but outside the margins of n tiles.
    bool InsideTiles(int x, int y, int n) const
    {
        return x < W() - TileMargin(W(), n) && y < H() - TileMargin(H(), n);
    }
};

TEST_P(PieceFrames, StartsWithTheOldStillAndEndsWithTheNewPicture)
{
    Play(Row().row);
    ASSERT_GE(Frames().size(), 2u);
    const QImage& first = Frames().front();
    if (Row().firstOld == 1) {
        EXPECT_EQ(CountBad(first,
                           [&](int x, int y, QRgb p) {
                               return !InsideTiles(x, y, Row().firstTiles) || Shows(p, x, y, false);
                           },
                           "first frame not the old still"),
                  0);
    } else {
        int old = 0;
        for (int y = 0; y < H(); ++y)
            for (int x = 0; x < W(); ++x)
                old += IsNew(first.pixel(x, y)) ? 0 : 1;
        EXPECT_GE(old, Row().firstOld * W() * H()) << "old pixels in the first frame";
    }
    EXPECT_EQ(CountBad(Frames().back(),
                       [&](int x, int y, QRgb p) {
                           return !InsideTiles(x, y, Row().lastTiles) || Shows(p, x, y, true);
                       },
                       "last frame not the new picture"),
              0);
    // The margins left by the tiles keep the old picture.
    EXPECT_EQ(CountBad(Frames().back(),
                       [&](int x, int y, QRgb p) {
                           return InsideTiles(x, y, Row().lastTiles) || Shows(p, x, y, false);
                       },
                       "margin not the old picture"),
              0);
}

// The wipes only; elsewhere pieces of the old picture move over the new one.
class GrowingFrames : public PieceFrames {};

TEST_P(GrowingFrames, NewAreaOnlyGrows)
{
    Play(Row().row);
    for (size_t f = 1; f < Frames().size(); ++f) {
        const QImage& before = Frames()[f - 1];
        ASSERT_EQ(CountBad(Frames()[f], [&](int x, int y, QRgb p) { return qBlue(p) >= qBlue(before.pixel(x, y)); },
                           "lost some of the new picture"),
                  0)
            << "frame " << f;
    }
}

TEST_P(PieceFrames, LostDeviceDrawsNothingAndKeepsTheTiming)
{
    const int64_t drawn = PlayDrawnThenLost(Row().row);
    // The centre scroll's last step may fall one frame short of progress 1 (about 5 %).
    EXPECT_GE(drawn, Row().durationMs * 94 / 100) << "ends before its budget";
    EXPECT_LE(drawn, Row().durationMs + 2) << "waits past its budget";
}

// Tiny previews: steps, tiles and strips round to 0 px; every transition still ends in its time.
class TinyFrames : public PieceFrames {};

TEST_P(TinyFrames, EndsWithinItsBudget)
{
    const int64_t ms = Play(Row().row);
    EXPECT_LE(ms, Row().durationMs + 2);
    EXPECT_GE(canvas.PresentCount(), 1);
}

// Strip steps of 1 px (the rolling strip round(1 / 2) = 0) and 0 px end in their time and
// finish the picture.
class StepFrames : public PiecePlay, public ::testing::WithParamInterface<std::tuple<PieceRow, int>> {
protected:
    StepFrames() : PiecePlay(QSize(48, 36)) {}
    const PieceRow& Row() const { return std::get<0>(GetParam()); }
};

TEST_P(StepFrames, EndsAndFinishesThePicture)
{
    model.D3D.TransitionStepX = model.D3D.TransitionStepY = std::get<1>(GetParam());
    const int64_t ms = Play(Row().row);
    EXPECT_LE(ms, Row().durationMs + 2);
    const int n = Row().lastTiles;
    EXPECT_EQ(CountBad(Frames().back(),
                       [&](int x, int y, QRgb p) {
                           return x >= W() - TileMargin(W(), n) || y >= H() - TileMargin(H(), n) ||
                                  Shows(p, x, y, true);
                       },
                       "last frame not the new picture"),
              0);
}

INSTANTIATE_TEST_SUITE_P(Steps, StepFrames, ::testing::Combine(::testing::ValuesIn(Rows()), ::testing::Values(0, 1)),
                         [](const auto& info) {
                             const int step = std::get<1>(info.param);
                             return std::get<0>(info.param).row.name + "_step" + std::to_string(step);
                         });

// With a photo frame chosen: the frame lies over the last frame, the new picture inside it.
class FramedFrames : public PieceFrames {};

TEST_P(FramedFrames, LastFrameShowsTheFrameOverTheNewPicture)
{
    constexpr int border = 3;
    const QRgb frameColour = qRgb(10, 200, 30);
    QImage frame(W(), H(), QImage::Format_ARGB32);
    frame.fill(Qt::transparent);
    for (int y = 0; y < H(); ++y)
        for (int x = 0; x < W(); ++x)
            if (x < border || y < border || x >= W() - border || y >= H() - border)
                frame.setPixel(x, y, frameColour);
    model.Settings.PictureFrameNum = 1;
    basDirect3D::CreateFrameTexture(model, fxtest::Encode(frame));
    ASSERT_FALSE(model.D3D.HasD3DError);
    Play(Row().row);
    EXPECT_FALSE(model.D3D.HasD3DError);
    const int n = Row().lastTiles;
    EXPECT_EQ(CountBad(Frames().back(),
                       [&](int x, int y, QRgb p) {
                           if (x < border || y < border || x >= W() - border || y >= H() - border)
                               return (p & 0xFFFFFF) == (frameColour & 0xFFFFFF);
                           return x >= W() - TileMargin(W(), n) || y >= H() - TileMargin(H(), n) ||
                                  Shows(p, x, y, true);
                       },
                       "last frame not the frame over the new picture"),
              0);
}

std::vector<PieceRow> GrowingRows()
{
    std::vector<PieceRow> rows = Rows();
    std::erase_if(rows, [](const PieceRow& r) { return !r.grows; });
    return rows;
}

std::string Name(const ::testing::TestParamInfo<Param>& info)
{
    return SizedName(std::get<0>(info.param).row.name, std::get<1>(info.param));
}

const auto Sizes = ::testing::Values(QSize(96, 72), QSize(101, 75));

INSTANTIATE_TEST_SUITE_P(EvenAndOdd, PieceFrames, ::testing::Combine(::testing::ValuesIn(Rows()), Sizes), Name);
INSTANTIATE_TEST_SUITE_P(Tiny, TinyFrames,
                         ::testing::Combine(::testing::ValuesIn(Rows()),
                                            ::testing::Values(QSize(1, 1), QSize(3, 2), QSize(7, 5), QSize(12, 9))),
                         Name);
INSTANTIATE_TEST_SUITE_P(Framed, FramedFrames, ::testing::Combine(::testing::ValuesIn(Rows()), Sizes), Name);
INSTANTIATE_TEST_SUITE_P(EvenAndOdd, GrowingFrames, ::testing::Combine(::testing::ValuesIn(GrowingRows()), Sizes),
                         Name);

} // namespace
