// Every transition of the two families, each variant, at an even and an odd preview size, played
// on the device through the list's table: the first presented frame is the old still, the last
// the new picture (but for the margins a slide or scale stops short of), pixels once new stay
// new, and with the device lost nothing is drawn while the timing is kept.
#include "TransitionFixture.h"

#include <tuple>

namespace {

std::vector<ListRow> Rows()
{
    std::vector<ListRow> rows;
    auto add = [&](const char* name, int index, int variants, int oddMargin) {
        for (int v = 0; v < variants; ++v)
            rows.push_back({name + std::to_string(v), index, v, oddMargin});
    };
    add("RandomLines", 0, 2, 0);
    add("ScrollSoftWipe", 1, 4, 0);
    add("Rectangle", 3, 2, 0);
    add("FancySquares", 4, 1, 0);
    add("Blinds", 6, 2, 0);
    add("RollCurtainBands", 9, 4, 0);
    add("RollCurtainRings", 10, 2, 0);
    add("SlideIn", 11, 4, 1);
    add("DiagonalSlideIn", 12, 4, 1);
    add("PushPull", 13, 4, 1);
    add("Alternate", 14, 4, 0);
    add("CrossFade", 15, 1, 0);
    rows.push_back({"Scale0", 16, 0, 4, true}); // the shrink leaves W mod 8 px of the old picture
    rows.push_back({"Scale1", 16, 1, 3});
    rows.push_back({"FocusZoomClear", 17, 0, 3});
    rows.push_back({"FocusZoom", 17, 1, 0});
    return rows;
}

using Param = std::tuple<ListRow, QSize>;

class TransitionFrames : public TransitionPlay, public ::testing::WithParamInterface<Param> {
protected:
    TransitionFrames() : TransitionPlay(std::get<1>(GetParam())) {}
    void SetUp() override
    {
        TransitionPlay::SetUp();
        LoadPictures();
    }
    const ListRow& Row() const { return std::get<0>(GetParam()); }
    bool OddSize() const { return W() % 2 != 0; }
};

TEST_P(TransitionFrames, StartsWithTheOldStillAndEndsWithTheNewPicture)
{
    Play(Row());
    const auto& frames = canvas.Frames();
    ASSERT_GE(frames.size(), 2u);
    const QImage& first = frames.front();
    // The cross-fade's first frame already blends 3 / 255 of the new picture.
    const int firstBlue = Row().name == "CrossFade0" ? 3 : 0;
    int bad = 0;
    for (int y = 0; y < H(); ++y)
        for (int x = 0; x < W(); ++x) {
            const QRgb p = first.pixel(x, y);
            if (qRed(p) != x || qGreen(p) != y || std::abs(qBlue(p) - firstBlue) > 1)
                ++bad;
        }
    EXPECT_EQ(bad, 0) << "pixels of the first frame that are not the old picture";

    const int margin = OddSize() ? Row().oddMargin : 0;
    const bool centre = Row().centre;
    const QImage& last = frames.back();
    bad = 0;
    for (int y = centre ? 0 : margin; y < H() - (centre ? 0 : margin); ++y)
        for (int x = centre ? 0 : margin; x < W() - (centre ? 0 : margin); ++x) {
            if (centre && std::abs(2 * x + 1 - W()) < 2 * margin && std::abs(2 * y + 1 - H()) < 2 * margin)
                continue;
            if (!ShowsInPlace(last.pixel(x, y), x, y, true, centre ? 0 : margin) && bad++ < 5)
                ADD_FAILURE() << "last frame at " << x << ", " << y << ": " << std::hex << last.pixel(x, y);
        }
    EXPECT_EQ(bad, 0) << "pixels of the last frame that are not the new picture";
}

TEST_P(TransitionFrames, PixelsOnceNewStayNew)
{
    Play(Row());
    const auto& frames = canvas.Frames();
    for (size_t f = 1; f < frames.size(); ++f) {
        int bad = 0;
        for (int y = 0; y < H(); ++y)
            for (int x = 0; x < W(); ++x)
                if (qBlue(frames[f].pixel(x, y)) + 1 < qBlue(frames[f - 1].pixel(x, y)))
                    ++bad;
        ASSERT_EQ(bad, 0) << "pixels that lost the new picture in frame " << f;
    }
}

// A chosen photo frame (a 3-px magenta border) lies over the new picture when the animation ends.
TEST_P(TransitionFrames, EndsWithThePhotoFrameOnTop)
{
    QImage frame(W(), H(), QImage::Format_ARGB32);
    frame.fill(Qt::transparent);
    for (int y = 0; y < H(); ++y)
        for (int x = 0; x < W(); ++x)
            if (std::min({x, y, W() - 1 - x, H() - 1 - y}) < 3)
                frame.setPixel(x, y, qRgb(255, 0, 255));
    model.Settings.PictureFrameNum = 1;
    basDirect3D::CreateFrameTexture(model, fxtest::Encode(frame));
    ASSERT_FALSE(model.D3D.HasD3DError);
    Play(Row());
    const QImage& last = canvas.Frames().back();
    // A picture scaled to a half-pixel position can cover one column more than the frame's
    // rounded source rectangle (the margin the scaling transitions leave at odd sizes).
    const bool seam = OddSize() && Row().oddMargin >= 3 && !Row().centre;
    int bad = 0;
    for (int y = 0; y < H(); ++y)
        for (int x = 0; x < W(); ++x) {
            const bool border = std::min({x, y, W() - 1 - x, H() - 1 - y}) < 3;
            if (border && seam && IsNew(last.pixel(x, y)))
                continue;
            if ((border ? fxtest::Px(last, x, y) != 0xFF00FFu : fxtest::Px(last, x, y) == 0xFF00FFu) && bad++ < 5)
                ADD_FAILURE() << "at " << x << ", " << y << ": " << std::hex << fxtest::Px(last, x, y);
        }
    EXPECT_EQ(bad, 0) << "pixels where the frame is missing or shows through";
}

TEST_P(TransitionFrames, LostDeviceDrawsNothingAndKeepsTheTiming)
{
    const int64_t drawn = PlayDrawnThenLost(Row());
    EXPECT_GE(drawn, 750) << "ends far before its budget";
    EXPECT_LE(drawn, 1002) << "waits past its budget";
}

INSTANTIATE_TEST_SUITE_P(EvenAndOdd, TransitionFrames,
                         ::testing::Combine(::testing::ValuesIn(Rows()),
                                            ::testing::Values(QSize(96, 72), QSize(101, 75))),
                         [](const auto& info) {
                             return SizedName(std::get<0>(info.param).name, std::get<1>(info.param));
                         });

} // namespace
