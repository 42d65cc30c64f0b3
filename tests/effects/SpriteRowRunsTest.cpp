// A 1:1 draw at full colour over rows that mix opaque, transparent and part-transparent texels in
// runs of every length: opaque texels replace the target, transparent ones keep it, the rest blend.
#include "EffectFixture.h"

using namespace fxtest;

namespace {

class SpriteRowRuns : public EffectTest {};

TEST_F(SpriteRowRuns, EachTexelByItsAlpha)
{
    Device().Clear(0, nullptr, d3d::D3DCLEAR_TARGET, 0x00204060, 1, 0);
    // Alpha per column: runs of 1, 2, 3 ... texels cycling through 255, 0 and 128.
    const int alphas[] = {255, 0, 128};
    std::vector<int> alphaOf;
    for (int run = 1, k = 0; static_cast<int>(alphaOf.size()) < W(); ++run, ++k)
        for (int i = 0; i < run; ++i)
            alphaOf.push_back(alphas[k % 3]);
    QImage frame(W(), H(), QImage::Format_ARGB32);
    for (int y = 0; y < H(); ++y)
        for (int x = 0; x < W(); ++x)
            frame.setPixel(x, y, qRgba(x * 3, y * 5, 90, alphaOf[static_cast<size_t>(x)]));
    basDirect3D::CreateFrameTexture(model, Encode(frame, "PNG"));
    model.Settings.PictureFrameNum = 1;
    basDirect3D::DrawFrame(model, [&] { basDirect3D::DrawFrameOverlay(model, 0, 0, basDirect3D::FrameToEdge, basDirect3D::FrameToEdge); });
    auto over = [](int src, int dst, int a) { return (src * a + dst * (255 - a) + 127) / 255; };
    for (int y = 0; y < H(); y += 7)
        for (int x = 0; x < W(); ++x) {
            const int a = alphaOf[static_cast<size_t>(x)];
            const QRgb p = Back().pixel(x, y);
            ASSERT_EQ(qRed(p), over(x * 3, 0x20, a)) << x << ", " << y;
            ASSERT_EQ(qGreen(p), over(y * 5, 0x40, a)) << x << ", " << y;
            ASSERT_EQ(qBlue(p), over(90, 0x60, a)) << x << ", " << y;
        }
}

} // namespace
