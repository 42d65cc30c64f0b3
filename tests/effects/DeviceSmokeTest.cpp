/*
 * Loads a coded picture of the canvas's size into slot 1, renders one still and checks that the
 * single presented frame repeats its colours pixel for pixel.
 */
#include "EffectFixture.h"

using namespace fxtest;

namespace {

class DeviceBasics : public EffectTest {};

TEST_F(DeviceBasics, StillShowsPictureOneAtOneToOne)
{
    const QImage pic = CodedImage(W(), H(), 7);
    basDirect3D::LoadPictureBoxTexture(model, pic, 1);
    ASSERT_FALSE(model.D3D.HasD3DError);
    basDirect3D::RenderStill(model);
    ASSERT_EQ(canvas.PresentCount(), 1);
    const QImage& f = canvas.LastFrame();
    for (int y = 0; y < H(); ++y)
        for (int x = 0; x < W(); ++x)
            ASSERT_EQ(Px(f, x, y), Px(pic, x, y)) << x << "," << y;
}

} // namespace
