// Sprite draws by pixels on coordinate-coded pictures (red = x, green = y): the transform
// (scale then translate), mirroring, colour modulation, alpha blending, the frame overlay.
#include "EffectFixture.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

using namespace fxtest;

namespace {

class SpriteDraws : public EffectTest {
protected:
    void SetUp() override
    {
        EffectTest::SetUp();
        pic = CodedImage(W(), H(), 50);
        basDirect3D::LoadPictureBoxTexture(model, pic, 1);
        ASSERT_FALSE(model.D3D.HasD3DError);
        Device().Clear(0, nullptr, d3d::D3DCLEAR_TARGET, 0x000000FF, 1, 0); // blue: "not drawn"
    }
    // One picture-1 draw in a scene.
    void Draw(float x, float y, float w, float h, int alpha, float sx, float sy, float sw, float sh)
    {
        basDirect3D::DrawFrame(model, [&] { basDirect3D::DrawPicture(model, x, y, w, h, 1, alpha, sx, sy, sw, sh, false); });
    }
    static constexpr QRgb NotDrawn = 0x0000FF;
    QImage pic;
};

class SpriteMapping : public SpriteDraws, public ::testing::WithParamInterface<MapCase> {};

TEST_P(SpriteMapping, TexelUnderEachPixel)
{
    const MapCase& c = GetParam();
    Draw(c.X, c.Y, c.W, c.H, 255, c.SrcX, c.SrcY, c.SrcW, c.SrcH);
    ExpectTexels(Back(), c.Probes, 50, NotDrawn);
}

// The canvas is 64 x 48; the picture is the coded 64 x 48.
const MapCase MapCases[] = {
    {"OneToOneAtOffset", 10, 5, 8, 6, 2, 3, 8, 6, {{10, 5, 2, 3}, {17, 10, 9, 8}, {18, 5, -1, 0}, {9, 5, -1, 0}}},
    {"WholePictureWhenSourceIsZero", 0, 0, 64, 48, 0, 0, 0, 0, {{0, 0, 0, 0}, {63, 47, 63, 47}, {31, 20, 31, 20}, {5, 40, 5, 40}}},
    {"MirroredByNegativeWidth", 20, 0, -10, 4, 0, 0, 10, 4, {{19, 0, 0, 0}, {10, 0, 9, 0}, {20, 0, -1, 0}, {9, 0, -1, 0}}},
    {"MirroredByNegativeHeight", 0, 10, 4, -4, 0, 0, 4, 4, {{0, 9, 0, 0}, {0, 6, 0, 3}, {0, 10, -1, 0}, {0, 5, -1, 0}}},
    {"MirroredByNegativeSource", 0, 0, 10, 2, 10, 0, -10, 2, {{0, 0, 9, 0}, {9, 1, 0, 1}, {10, 0, -1, 0}, {4, 0, 5, 0}}},
    {"BothNegativeIsUpright", 10, 0, -10, 2, 10, 0, -10, 2, {{0, 0, 0, 0}, {9, 1, 9, 1}, {10, 0, -1, 0}, {4, 0, 4, 0}}},
    {"ExactlyOneZeroSourceSideDrawsNothing", 0, 0, 10, 10, 0, 0, 0, 5, {{0, 0, -1, 0}, {5, 5, -1, 0}, {9, 9, -1, 0}, {20, 20, -1, 0}}},
    {"ZeroDestinationDrawsNothing", 0, 0, 0, 10, 0, 0, 4, 4, {{0, 0, -1, 0}, {1, 1, -1, 0}, {2, 2, -1, 0}, {3, 3, -1, 0}}},
    // A fractional source width: the rectangle is rounded (2), the scale is not (10 / 2.5 = 4),
    // so the quad is 8 pixels wide, not 10.
    {"FractionalSourceWidth", 0, 20, 10, 1, 30, 20, 2.5f, 1, {{0, 20, 30, 20}, {7, 20, 31, 20}, {8, 20, -1, 0}, {9, 20, -1, 0}}},
    // Pixel centres decide: a quad from 10.4 covers pixel 10 (centre 10.5) but one from 10.6 does not.
    {"FractionalPositionUpToHalf", 10.4f, 0, 3, 1, 0, 0, 3, 1, {{10, 0, 0, 0}, {12, 0, 2, 0}, {13, 0, -1, 0}, {9, 0, -1, 0}}},
    {"FractionalPositionPastHalf", 10.6f, 0, 3, 1, 0, 0, 3, 1, {{10, 0, -1, 0}, {11, 0, 0, 0}, {13, 0, 2, 0}, {14, 0, -1, 0}}},
    {"HalfPixelPosition", 10.5f, 0, 3, 1, 0, 0, 3, 1, {{10, 0, 0, 0}, {12, 0, 2, 0}, {13, 0, -1, 0}, {9, 0, -1, 0}}},
    {"QuarterPixelPosition", 10.75f, 5.75f, 3, 2, 0, 0, 3, 2, {{10, 6, -1, 0}, {11, 6, 0, 0}, {13, 7, 2, 1}, {11, 5, -1, 0}}},
    // Wholly past the right edge: nothing drawn, not even into the next row.
    {"PastTheRightEdgeDrawsNothing", 70, 0, 3, 1, 0, 0, 3, 1, {{63, 0, -1, 0}, {5, 1, -1, 0}, {6, 1, -1, 0}, {7, 1, -1, 0}}},
    {"MirroredAtQuarterPixel", 20.25f, 0, -10, 1, 0, 0, 10, 1, {{19, 0, 0, 0}, {11, 0, 8, 0}, {10, 0, 9, 0}, {20, 0, -1, 0}}},
};

INSTANTIATE_TEST_SUITE_P(Transform, SpriteMapping, ::testing::ValuesIn(MapCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SpriteDraws, OneToOneWholeCopyIsExact)
{
    Draw(0, 0, W(), H(), 255, 0, 0, 0, 0);
    EXPECT_EQ(Back().convertToFormat(QImage::Format_RGB32), pic.convertToFormat(QImage::Format_RGB32));
}

TEST_F(SpriteDraws, ScaleTwoFiltersLinearlyBetweenTexels)
{
    // Source texels x = 10..13 on row 7 doubled: pixel centres fall at texel quarters.
    Draw(0, 0, 8, 1, 255, 10, 7, 4, 1);
    // Pixel 1: centre 1.5 -> texel position 10.75 -> between 10 and 11 at 0.25.
    EXPECT_EQ(qRed(Back().pixel(1, 0)), 10);
    EXPECT_EQ(qRed(Back().pixel(2, 0)), 11);
    EXPECT_EQ(qGreen(Back().pixel(2, 0)), 7) << "the vertical scale is 1: no filtering in y";
    // The edges clamp to the source rectangle instead of bleeding in texel 9 or 14.
    EXPECT_EQ(qRed(Back().pixel(0, 0)), 10);
    EXPECT_EQ(qRed(Back().pixel(7, 0)), 13);
    EXPECT_EQ(Px(Back(), 8, 0), NotDrawn);
}

TEST_F(SpriteDraws, MirroredScaledDrawIsTheUprightOneFlipped)
{
    // Filtered along both axes: the mirrored draw must be the upright draw turned over, row for
    // row and column for column (the rows run backwards through the source).
    struct Row {
        float W, H;
        bool FlipX, FlipY;
    } rows[] = {{40, -36, false, true}, {-40, 36, true, false}, {-40, -36, true, true}, {25, -30, false, true}};
    for (const Row& r : rows) {
        Device().Clear(0, nullptr, d3d::D3DCLEAR_TARGET, 0, 1, 0);
        Draw(0, 0, std::fabs(r.W), std::fabs(r.H), 255, 3, 5, 17, 13);
        const QImage upright = Back().copy(0, 0, static_cast<int>(std::fabs(r.W)), static_cast<int>(std::fabs(r.H)));
        Device().Clear(0, nullptr, d3d::D3DCLEAR_TARGET, 0, 1, 0);
        Draw(r.FlipX ? std::fabs(r.W) : 0, r.FlipY ? std::fabs(r.H) : 0, r.W, r.H, 255, 3, 5, 17, 13);
        const QImage mirrored = Back().copy(upright.rect());
        EXPECT_EQ(mirrored, upright.mirrored(r.FlipX, r.FlipY)) << r.W << " x " << r.H;
        // The same mirror asked for by a source whose far edge comes first (the rolling strip's way).
        Device().Clear(0, nullptr, d3d::D3DCLEAR_TARGET, 0, 1, 0);
        Draw(0, 0, std::fabs(r.W), std::fabs(r.H), 255, r.FlipX ? 20 : 3, r.FlipY ? 18 : 5, r.FlipX ? -17 : 17,
             r.FlipY ? -13 : 13);
        EXPECT_EQ(Back().copy(upright.rect()), upright.mirrored(r.FlipX, r.FlipY)) << "source " << r.W << " x " << r.H;
    }
}

TEST_F(SpriteDraws, HalfScaleAveragesNeighbours)
{
    Draw(0, 0, 4, 4, 255, 20, 20, 8, 8);
    // Pixel 0 centre 0.5 -> texel position 21.0 -> halfway between texels 20 and 21.
    EXPECT_NEAR(qRed(Back().pixel(0, 0)), 20.5, 0.6);
    EXPECT_NEAR(qGreen(Back().pixel(3, 3)), 26.5, 0.6);
}

TEST_F(SpriteDraws, AlphaModulatesOverWhatIsThere)
{
    // 50 % of the picture over blue: channel = (texel * 128 + old * 127) / 255.
    Draw(0, 0, W(), H(), 128, 0, 0, 0, 0);
    const QRgb p = Back().pixel(40, 30);
    EXPECT_EQ(qRed(p), (40 * 128 + 127) / 255);
    EXPECT_EQ(qGreen(p), (30 * 128 + 127) / 255);
    EXPECT_EQ(qBlue(p), (50 * 128 + 255 * 127 + 127) / 255);
    // Alpha 0 leaves everything.
    Device().Clear(0, nullptr, d3d::D3DCLEAR_TARGET, 0x000000FF, 1, 0);
    Draw(0, 0, W(), H(), 0, 0, 0, 0, 0);
    EXPECT_EQ(Px(Back(), 40, 30), NotDrawn);
}

TEST_F(SpriteDraws, TextureAlphaBlendsSourceOverInverseSource)
{
    QImage half(W(), H(), QImage::Format_ARGB32);
    half.fill(qRgba(255, 0, 0, 64));
    const QByteArray png = Encode(half, "PNG");
    basDirect3D::CreateFrameTexture(model, png);
    model.Settings.PictureFrameNum = 1;
    basDirect3D::DrawFrame(model, [&] { basDirect3D::DrawFrameOverlay(model, 0, 0, basDirect3D::FrameToEdge, basDirect3D::FrameToEdge); });
    const QRgb p = Back().pixel(3, 3);
    EXPECT_EQ(qRed(p), (255 * 64 + 127) / 255);
    EXPECT_EQ(qBlue(p), (255 * 191 + 127) / 255);
}

TEST_F(SpriteDraws, ColourValuesOfDraws)
{
    EXPECT_EQ(static_cast<uint32_t>(basDirect3D::ColorARGB(128, 255, 255, 255)), 0x80FFFFFFu);
    EXPECT_EQ(basDirect3D::ColorARGB(255, 255, 255, 255), -1);
    EXPECT_EQ(static_cast<uint32_t>(basDirect3D::PackLong(1, 2, 3, 4)), 0x04030201u);
    EXPECT_EQ(static_cast<uint32_t>(basDirect3D::PackLong(0x101, 0x1FF, -1, 0x180)), 0x80FFFF01u)
        << "only the low 8 bits count";
    EXPECT_EQ(basDirect3D::ColorARGB(0x80, 1, 2, 3), static_cast<int32_t>(0x80010203u));
}

TEST_F(SpriteDraws, FrameOverlayPartsAtTheirPlaceAndTheEdgeRule)
{
    const QImage frame = CodedImage(W(), H(), 200);
    basDirect3D::CreateFrameTexture(model, Encode(frame, "PNG"));
    ASSERT_TRUE(model.D3D.TexFrame);
    EXPECT_EQ(model.D3D.TexFrame->Pool(), d3d::D3DPOOL_DEFAULT) << "dropped and rebuilt by a reset";
    EXPECT_EQ(model.D3D.TexFrame->Usage(), d3d::D3DUSAGE_RENDERTARGET);
    // No frame chosen: nothing.
    model.Settings.PictureFrameNum = 0;
    basDirect3D::DrawFrame(model, [&] { basDirect3D::DrawFrameOverlay(model, 0, 0, basDirect3D::FrameToEdge, basDirect3D::FrameToEdge); });
    EXPECT_EQ(Px(Back(), 5, 5), NotDrawn);
    // A part: only (10, 8, 4, 3), from the same place of the frame; a zero side is no part.
    model.Settings.PictureFrameNum = 2;
    basDirect3D::DrawFrame(model, [&] {
        basDirect3D::DrawFrameOverlay(model, 5, 5, 0, 10);
        basDirect3D::DrawFrameOverlay(model, 5, 5, 10, 0);
    });
    EXPECT_EQ(Px(Back(), 5, 5), NotDrawn);
    EXPECT_FALSE(model.D3D.HasD3DError);
    basDirect3D::DrawFrame(model, [&] { basDirect3D::DrawFrameOverlay(model, 10, 8, 4, 3); });
    EXPECT_EQ(Px(Back(), 10, 8), qRgb(10, 8, 200) & 0xFFFFFF);
    EXPECT_EQ(Px(Back(), 13, 10), qRgb(13, 10, 200) & 0xFFFFFF);
    EXPECT_EQ(Px(Back(), 14, 10), NotDrawn);
    EXPECT_EQ(Px(Back(), 13, 11), NotDrawn);
    // -32000 reaches the right and bottom edges at 1:1.
    basDirect3D::DrawFrame(model, [&] { basDirect3D::DrawFrameOverlay(model, 30, 20, basDirect3D::FrameToEdge, basDirect3D::FrameToEdge); });
    EXPECT_EQ(Px(Back(), 63, 47), qRgb(63, 47, 200) & 0xFFFFFF);
    EXPECT_EQ(Px(Back(), 30, 20), qRgb(30, 20, 200) & 0xFFFFFF);
    EXPECT_EQ(Px(Back(), 29, 47), NotDrawn);
    // A mirrored picture draw with frame lays the frame unmirrored over the same area.
    basDirect3D::DrawFrame(model, [&] { basDirect3D::DrawPicture(model, 50, 0, -10, 4, 1, 255, 0, 0, 10, 4, true); });
    EXPECT_EQ(Px(Back(), 40, 0), qRgb(40, 0, 200) & 0xFFFFFF);
    EXPECT_EQ(Px(Back(), 49, 3), qRgb(49, 3, 200) & 0xFFFFFF);
}

TEST_F(SpriteDraws, MissingFrameTextureDrawsNothingAndSetsNoError)
{
    model.Settings.PictureFrameNum = 3;
    ASSERT_FALSE(model.D3D.TexFrame);
    basDirect3D::RenderStill(model);
    EXPECT_FALSE(model.D3D.HasD3DError) << "later previews must not stay blank";
    EXPECT_EQ(Px(canvas.LastFrame(), 7, 9), qRgb(7, 9, 50) & 0xFFFFFF);
}

TEST_F(SpriteDraws, FailedDrawSetsTheErrorAndEmptiesThePair)
{
    adapter->FailSpriteDraw = true;
    Draw(0, 0, W(), H(), 255, 0, 0, 0, 0);
    EXPECT_TRUE(model.D3D.HasD3DError);
    EXPECT_FALSE(model.D3D.TexPicture1);
    EXPECT_FALSE(model.D3D.SprPicture1);
    // No frame is drawn while the flag is set ...
    adapter->FailSpriteDraw = false;
    const int presents = canvas.PresentCount();
    basDirect3D::RenderStill(model);
    EXPECT_EQ(canvas.PresentCount(), presents);
    // ... until the next successful texture creation clears it.
    basDirect3D::LoadPictureBoxTexture(model, pic, 1);
    EXPECT_FALSE(model.D3D.HasD3DError);
    basDirect3D::RenderStill(model);
    EXPECT_EQ(canvas.PresentCount(), presents + 1);
}

TEST_F(SpriteDraws, DrawingAnEmptyPairIsAFailure)
{
    Draw(0, 0, W(), H(), 255, 0, 0, 0, 0); // fine
    EXPECT_FALSE(model.D3D.HasD3DError);
    basDirect3D::DrawFrame(model, [&] { basDirect3D::DrawPicture(model, 0, 0, 4, 4, 2, 255, 0, 0, 0, 0, false); });
    EXPECT_TRUE(model.D3D.HasD3DError) << "picture 2 was never loaded";
}

TEST(SpriteColour, VertexColourTimesTexelThenSourceOverInverseSource)
{
    // One texel (red 200, green 100, blue 50, alpha as given) drawn 1:1 over a blue pixel.
    const struct {
        uint32_t Colour;
        int TexelAlpha;
        int R, G, B;
    } rows[] = {
        {0xFFFFFFFFu, 255, 200, 100, 50},  // white at full alpha: the texel itself
        {0xFF808080u, 255, 100, 50, 25},   // grey halves every channel, stays opaque
        {0xFFFF0000u, 255, 200, 0, 0},     // red keeps only the red channel
        {0x80FF0000u, 255, 100, 0, 127},   // and at alpha 128 lets half the blue through
        {0x80FFFFFFu, 128, 50, 25, 204},   // alpha 128 x texel alpha 128 = 64
        {0x00FFFFFFu, 255, 0, 0, 255},     // alpha 0 leaves the target
        {0xFFFFFFFFu, 0, 0, 0, 255},       // so does a transparent texel
    };
    for (const auto& r : rows) {
        QImage target(1, 1, QImage::Format_RGB32);
        target.fill(qRgb(0, 0, 255));
        QImage texel(1, 1, QImage::Format_ARGB32);
        texel.setPixel(0, 0, qRgba(200, 100, 50, r.TexelAlpha));
        d3d::D3DMATRIX m;
        m._11 = m._22 = m._33 = m._44 = 1.0f;
        d3d::DrawSpriteQuad(target, texel, d3d::RECT{0, 0, 1, 1}, m, r.Colour, true);
        const QRgb p = target.pixel(0, 0);
        EXPECT_EQ(qRed(p), r.R) << std::hex << r.Colour << " alpha " << std::dec << r.TexelAlpha;
        EXPECT_EQ(qGreen(p), r.G) << std::hex << r.Colour << " alpha " << std::dec << r.TexelAlpha;
        EXPECT_EQ(qBlue(p), r.B) << std::hex << r.Colour << " alpha " << std::dec << r.TexelAlpha;
    }
}

TEST_F(SpriteDraws, ClearFillsTheListedRectanglesOnly)
{
    // Right and bottom are exclusive; a rectangle reaching out of the back buffer is cut, an
    // empty or inverted one fills nothing; the colour's alpha byte does not matter.
    const d3d::RECT rects[] = {{2, 3, 5, 4}, {60, 40, 90, 90}, {10, 10, 10, 20}, {30, 30, 20, 40}};
    ASSERT_EQ(Device().Clear(4, rects, d3d::D3DCLEAR_TARGET, 0x00102030, 1, 0), d3d::D3D_OK);
    const struct {
        int X, Y;
        bool Filled;
    } probes[] = {{2, 3, true}, {4, 3, true}, {5, 3, false}, {2, 4, false}, {1, 3, false},
                  {63, 47, true}, {60, 40, true}, {59, 40, false}, {10, 10, false}, {25, 35, false}};
    for (const auto& p : probes)
        EXPECT_EQ(Px(Back(), p.X, p.Y), p.Filled ? 0x102030u : NotDrawn) << p.X << "," << p.Y;
    EXPECT_EQ(Device().Clear(1, nullptr, d3d::D3DCLEAR_TARGET, 0, 1, 0), d3d::D3DERR_INVALIDCALL);
    EXPECT_EQ(Px(Back(), 2, 3), 0x102030u) << "a refused clear changes nothing";
}

TEST_F(SpriteDraws, PresentKeepsTheBackBuffer)
{
    Draw(0, 0, 8, 8, 255, 0, 0, 8, 8);
    basDirect3D::DrawFrame(model, [&] { basDirect3D::DrawPicture(model, 20, 20, 4, 4, 1, 255, 20, 20, 4, 4, false); });
    const QImage& shown = canvas.LastFrame();
    EXPECT_EQ(Px(shown, 3, 3), qRgb(3, 3, 50) & 0xFFFFFF) << "the first frame's draw is still there";
    EXPECT_EQ(Px(shown, 21, 21), qRgb(21, 21, 50) & 0xFFFFFF);
    EXPECT_EQ(basDirect3D::ScreenContent(model), shown);
}

// 1:1 draws (the scale +-1 on an axis) against the mapping worked out pixel by pixel: a pixel is
// drawn when its centre falls inside the quad and shows the texel under that centre, clamped
// to the source rectangle (transparent outside the texture). Positions on whole, half and
// quarter pixels, a hair off them, at fractions with no short binary form, and quads partly and
// wholly off each side of the target.
const DrawCase OneToOneCases[] = {
    {"upright inside", {2, 1, 31, 20}, 1, 1, 6, 4},
    {"odd width at a quarter pixel", {0, 0, 37, 23}, 1, 1, 3.25f, 2.75f},
    {"half pixel", {4, 3, 9, 8}, 1, 1, 10.5f, -0.5f},
    {"a hair past a whole pixel", {0, 0, 12, 9}, 1, 1, 3 + 0x1p-20f, 5 - 0x1p-20f},
    {"a hair before half a pixel", {0, 0, 12, 9}, 1, 1, 7.5f - 0x1p-21f, 0.5f + 0x1p-22f},
    {"no short binary fraction", {1, 1, 30, 20}, 1, 1, 0.1f, 2.3f},
    {"a tiny fraction", {0, 0, 8, 8}, 1, 1, 1e-7f, -1e-7f},
    {"one texel wide", {9, 0, 10, 23}, 1, 1, 14, 0},
    {"partly off the left and top", {0, 0, 37, 23}, 1, 1, -20.25f, -11},
    {"partly off the right and bottom", {0, 0, 37, 23}, 1, 1, 33.75f, 19.5f},
    {"last column only", {0, 0, 37, 23}, 1, 1, 49, 29},
    {"first column only", {0, 0, 37, 23}, 1, 1, -36.25f, -22},
    {"wholly off the left and top", {0, 0, 37, 23}, 1, 1, -37, -23},
    {"wholly off the right", {0, 0, 37, 23}, 1, 1, 50, 0},
    {"wholly off the bottom", {0, 0, 37, 23}, 1, 1, 0, 30.5f},
    {"mirrored across", {3, 2, 30, 21}, -1, 1, 40, 1},
    {"mirrored both ways at quarters", {0, 0, 37, 23}, -1, -1, 36.75f, 22.25f},
    {"mirrored partly off the left", {0, 0, 37, 23}, -1, 1, 10.5f, 0},
    {"mirrored partly off the right", {0, 0, 37, 23}, -1, -1, 60, 35},
    {"mirrored by the source", {30, 20, 3, 2}, 1, 1, 5, 3},
    {"mirrored twice", {30, 20, 3, 2}, -1, -1, 40.5f, 25},
    {"source past the texture's far edges", {30, 18, 45, 28}, 1, 1, 2.5f, 1},
    {"source before the texture's near edges", {-4, -3, 6, 5}, 1, -1, 20, 12.25f},
};

// The texel along one axis under target pixel i, or -1 for none.
int OneToOneTexel(int i, int srcFrom, int srcTo, float s, float t)
{
    const int size = srcTo - srcFrom;
    const double local = (i + 0.5 - static_cast<double>(t)) * s;
    if (!(local >= std::min(0, size) && local < std::max(0, size)))
        return -1;
    return std::clamp(static_cast<int>(std::floor(srcFrom + local)), std::min(srcFrom, srcTo),
                      std::max(srcFrom, srcTo) - 1);
}

class OneToOneDraws : public ::testing::TestWithParam<DrawCase> {};

TEST_P(OneToOneDraws, EachPixelShowsTheTexelUnderItsCentre)
{
    const DrawCase& c = GetParam();
    QImage tex(37, 23, QImage::Format_ARGB32);
    for (int y = 0; y < tex.height(); ++y)
        for (int x = 0; x < tex.width(); ++x)
            tex.setPixel(x, y, qRgba(x * 5 + 1, y * 9 + 1, 77, 255));
    const d3d::TexelRuns runs(tex);
    const d3d::D3DMATRIX m = c.Matrix();
    constexpr QRgb Untouched = 0xFF0000FFu;
    for (const d3d::TexelRuns* r : {static_cast<const d3d::TexelRuns*>(nullptr), &runs}) {
        QImage target(50, 30, QImage::Format_RGB32);
        target.fill(Untouched);
        d3d::DrawSpriteQuad(target, tex, c.Src, m, 0xFFFFFFFFu, true, r);
        for (int y = 0; y < target.height(); ++y)
            for (int x = 0; x < target.width(); ++x) {
                const int tx = OneToOneTexel(x, c.Src.left, c.Src.right, c.Sx, c.Tx);
                const int ty = OneToOneTexel(y, c.Src.top, c.Src.bottom, c.Sy, c.Ty);
                // Texels outside the texture are transparent.
                const bool shown = tx >= 0 && ty >= 0 && tex.rect().contains(tx, ty);
                const QRgb want = shown ? tex.pixel(tx, ty) : Untouched;
                ASSERT_EQ(target.pixel(x, y), want)
                    << c.Name << (r ? " with runs" : "") << " at " << x << "," << y << ": texel " << tx << "," << ty;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Positions, OneToOneDraws, ::testing::ValuesIn(OneToOneCases),
                         NameOfCase());

// Quads whose edges lie beyond what an int holds: one far larger than the target covers all of
// it (with the texels about its middle), one far off to a side draws nothing.
TEST(SpriteExtent, QuadsReachingFarBeyondTheTarget)
{
    const QImage tex = CodedImage(4, 4, 60).convertToFormat(QImage::Format_ARGB32);
    const struct {
        const char* Name;
        float S, T;
        bool Drawn;
    } cases[] = {{"far larger", 2e9f, -4e9f, true},
                 {"far larger, mirrored", -2e9f, 4e9f, true},
                 {"far to the right and below", 1, 3e9f, false},
                 {"far to the left and above", 1, -3e9f, false},
                 {"far larger, all of it past", 2e9f, 3e9f, false}};
    for (const auto& c : cases) {
        QImage target(20, 10, QImage::Format_RGB32);
        target.fill(0xFF0000FFu);
        const d3d::D3DMATRIX m{c.S, 0, 0, 0, 0, c.S, 0, 0, 0, 0, 1, 0, c.T, c.T, 0, 1};
        d3d::DrawSpriteQuad(target, tex, {0, 0, 4, 4}, m, 0xFFFFFFFFu, true);
        const QRgb first = target.pixel(0, 0);
        EXPECT_EQ(first != 0xFF0000FFu, c.Drawn) << c.Name;
        for (int y = 0; y < target.height(); ++y)
            for (int x = 0; x < target.width(); ++x)
                ASSERT_EQ(target.pixel(x, y), first) << c.Name << " at " << x << "," << y;
        if (c.Drawn)
            EXPECT_EQ(Px(target, 0, 0), qRgb(2, 2, 60) & 0xFFFFFFu) << c.Name << ": between texels 1 and 2, halfway";
    }
}

} // namespace
