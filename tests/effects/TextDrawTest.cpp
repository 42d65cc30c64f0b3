// Sprite draws of the text pair by pixels: the whole text scaled by its rectangle's size, the
// partial draws of the wipe and the gather taking their source position, the sides that draw
// nothing, and a failing draw that empties the pair.
#include "EffectFixture.h"

#include "effects/cFuncCall.h"

using namespace fxtest;

namespace {

class TextDraws : public EffectTest {
protected:
    void SetUp() override
    {
        EffectTest::SetUp();
        // A coded picture as the text texture (20 x 10, blue 99), made as the text builder makes
        // it: the managed pool, its own sprite.
        const QByteArray png = Encode(CodedImage(20, 10, 99), "PNG");
        D3DState& d = model.D3D;
        d.D3DXCaller->FunctionName("D3DXCreateTextureFromFileInMemoryEx");
        d.D3DXCaller->CallFunction({&d.D3DDevice, png.constData(), static_cast<long long>(png.size()),
                                    d.TextureSizeMode, d.TextureSizeMode, 1, 0, 0, 1, 1, -1, 0, 0, 0, &d.TexText});
        d.D3DXCaller->FunctionName("D3DXCreateSprite");
        d.D3DXCaller->CallFunction({&d.D3DDevice, &d.SprText});
        ASSERT_TRUE(d.TexText && d.SprText);
        d.TextTextureWidth = 20;
        d.TextTextureHeight = 10;
        Device().Clear(0, nullptr, d3d::D3DCLEAR_TARGET, 0x000000FF, 1, 0);
    }
    static constexpr QRgb NotDrawn = 0x0000FF;
};

class TextMapping : public TextDraws, public ::testing::WithParamInterface<MapCase> {};

TEST_P(TextMapping, TexelUnderEachPixel)
{
    const MapCase& c = GetParam();
    basDirect3D::DrawFrame(model, [&] { basDirect3D::DrawText(model, c.X, c.Y, c.W, c.H, 0, 255, c.SrcX, c.SrcY, c.SrcW, c.SrcH); });
    EXPECT_FALSE(model.D3D.HasD3DError);
    ExpectTexels(Back(), c.Probes, 99, NotDrawn);
}

const MapCase MapCases[] = {
    // The whole text: source (0, 0, 20, 10) whatever srcX and srcY say, scale w / 20 and h / 10.
    {"WholeTextAtItsSize", 5, 6, 20, 10, 0, 0, 0, 0, {{5, 6, 0, 0}, {24, 15, 19, 9}, {25, 6, -1, 0}, {5, 16, -1, 0}}},
    {"WholeTextStretchedTwiceInWidth", 5, 6, 40, 10, 0, 0, 0, 0, {{5, 6, 0, 0}, {44, 15, 19, 9}, {45, 6, -1, 0}, {4, 6, -1, 0}}},
    {"WholeTextMirrored", 25, 6, -20, 10, 0, 0, 0, 0, {{24, 6, 0, 0}, {5, 7, 19, 1}, {25, 6, -1, 0}, {4, 6, -1, 0}}},
    // The wipe's column and the gather's tile come from their own place in the text.
    {"PartialTakesItsSourcePosition", 30, 20, 4, 3, 6, 2, 4, 3, {{30, 20, 6, 2}, {33, 22, 9, 4}, {34, 20, -1, 0}, {30, 23, -1, 0}}},
    {"OneColumnOfTheWipe", 11, 0, 1, 10, 11, 0, 1, 10, {{11, 0, 11, 0}, {11, 9, 11, 9}, {10, 0, -1, 0}, {12, 0, -1, 0}}},
    {"ExactlyOneZeroSourceSideDrawsNothing", 0, 0, 20, 10, 0, 0, 5, 0, {{0, 0, -1, 0}, {4, 4, -1, 0}, {10, 5, -1, 0}, {19, 9, -1, 0}}},
    {"ZeroDestinationHeightDrawsNothing", 0, 0, 20, 0, 0, 0, 20, 10, {{0, 0, -1, 0}, {4, 4, -1, 0}, {10, 5, -1, 0}, {19, 9, -1, 0}}},
};

INSTANTIATE_TEST_SUITE_P(Transform, TextMapping, ::testing::ValuesIn(MapCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TextDraws, AlphaFadesTheTextOverThePicture)
{
    basDirect3D::DrawFrame(model, [&] { basDirect3D::DrawText(model, 0, 0, 20, 10, 0, 64, 0, 0, 0, 0); });
    const QRgb p = Back().pixel(12, 7);
    EXPECT_EQ(qRed(p), (12 * 64 + 127) / 255);
    EXPECT_EQ(qGreen(p), (7 * 64 + 127) / 255);
    EXPECT_EQ(qBlue(p), (99 * 64 + 255 * 191 + 127) / 255);
}

TEST_F(TextDraws, FailedDrawEmptiesTheTextPairAndStopsFrames)
{
    adapter->FailSpriteDraw = true;
    basDirect3D::DrawFrame(model, [&] { basDirect3D::DrawText(model, 0, 0, 20, 10, 0, 255, 0, 0, 0, 0); });
    adapter->FailSpriteDraw = false;
    EXPECT_TRUE(model.D3D.HasD3DError);
    EXPECT_FALSE(model.D3D.TexText);
    EXPECT_FALSE(model.D3D.SprText);
    // Drawing the emptied pair is a failure too, not a crash.
    model.D3D.HasD3DError = false;
    basDirect3D::DrawFrame(model, [&] { basDirect3D::DrawText(model, 0, 0, 20, 10, 0, 255, 0, 0, 0, 0); });
    EXPECT_TRUE(model.D3D.HasD3DError);
    EXPECT_EQ(Px(Back(), 3, 3), NotDrawn);
}

} // namespace
