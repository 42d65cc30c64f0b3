// Every transition and each variant played with the device drawing on one thread and on several
// (every frame split into bands of rows) gives the same frames, pixel for pixel, with a
// translucent photo frame over them. The random lines take a fixed order so that two plays
// draw the same; the gather and scatter seed their tiles from the clock and are left out.
#include "PieceFixture.h"
#include "effects/TransitionRunner.h"
#include "effects/TransitionScript.h"

#include <numeric>
#include <tuple>

namespace {

struct Transition {
    int listIndex;
    int variants;
};

// The list rows but the gather and scatter (5).
const Transition Transitions[] = {{0, 2},  {1, 4},  {2, 2},  {3, 2},  {4, 1},  {6, 2},  {7, 4},  {8, 2},
                                  {9, 4},  {10, 2}, {11, 4}, {12, 4}, {13, 4}, {14, 4}, {15, 1}, {16, 2},
                                  {17, 2}, {18, 2}, {19, 1}, {20, 1}, {21, 2}, {22, 2}};

std::vector<ListRow> Rows()
{
    std::vector<ListRow> rows;
    for (const Transition& t : Transitions)
        for (int v = 0; v < t.variants; ++v)
            rows.push_back({"List" + std::to_string(t.listIndex) + "_" + std::to_string(v), t.listIndex, v, 0});
    return rows;
}

class ThreadedFrames : public TransitionPlay, public ::testing::WithParamInterface<ListRow> {
protected:
    ThreadedFrames() : TransitionPlay(QSize(101, 75)) {}
    void SetUp() override
    {
        TransitionPlay::SetUp();
        LoadPictures();
        QImage frame(W(), H(), QImage::Format_ARGB32);
        frame.fill(Qt::transparent);
        for (int y = 0; y < H(); ++y)
            for (int x = 0; x < W(); ++x)
                if (x < 6 || y < 6 || x >= W() - 6 || y >= H() - 6)
                    frame.setPixel(x, y, qRgba(10, 200, 30, 140 + x % 100));
        model.Settings.PictureFrameNum = 1;
        basDirect3D::CreateFrameTexture(model, fxtest::Encode(frame));
        ASSERT_FALSE(model.D3D.HasD3DError);
        adapter->RasterSerialPixels = 0; // every frame is shared out, however small
    }

    // The frames of one play with the given number of raster threads.
    std::vector<QImage> PlayOn(int threads)
    {
        adapter->RasterThreads = threads;
        // Pictures again: some transitions replace one.
        basDirect3D::LoadPictureBoxTexture(model, oldPicture, 1);
        basDirect3D::LoadPictureBoxTexture(model, newPicture, 2);
        if (GetParam().listIndex == 0) {
            canvas.ClearFrames();
            const auto order = [](int32_t a, int32_t b) {
                std::vector<int32_t> v(static_cast<size_t>(b - a + 1));
                std::iota(v.begin(), v.end(), a);
                std::reverse(v.begin(), v.end());
                return v;
            };
            transitions::PlayOnDevice(model, transitions::PlayRandomLines, GetParam().counter,
                                      transitions::Permutation(order));
        } else {
            Play(GetParam());
        }
        EXPECT_FALSE(model.D3D.HasD3DError);
        return canvas.Frames();
    }
};

TEST_P(ThreadedFrames, SameFramesOnOneThreadAndOnSeveral)
{
    const std::vector<QImage> one = PlayOn(1);
    const std::vector<QImage> several = PlayOn(4);
    ASSERT_GE(one.size(), 2u);
    ASSERT_EQ(several.size(), one.size());
    int differing = 0;
    for (size_t i = 0; i < one.size(); ++i)
        if (several[i] != one[i] && differing++ < 3)
            ADD_FAILURE() << "frame " << i << " differs in " << fxtest::DiffBox(one[i], several[i]).height() << " rows";
    EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryTransition, ThreadedFrames, ::testing::ValuesIn(Rows()),
                         [](const auto& info) { return info.param.name; });

} // namespace
