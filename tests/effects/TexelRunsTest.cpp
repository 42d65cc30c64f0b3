// Draws that go through a texture's alpha runs give the pixels of the texel-by-texel path: for
// source rectangles that start and end inside runs, scaled and mirrored draws of opaque,
// part-transparent, opaque but for a margin, and wholly translucent textures, and after the
// texture's content changed; and every way a row is blended gives the blend's sums for every
// alpha and channel value.
#include "EffectFixture.h"

#include <numeric>
#include <vector>

using namespace fxtest;

namespace {

// Alpha per column of a test texture: runs of 1, 2, 3 ... texels cycling through 255, 0 and 128.
QImage RunsTexture(int w, int h)
{
    const int alphas[] = {255, 0, 128};
    QImage tex(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        int x = 0;
        for (int run = 1, k = 0; x < w; ++run, ++k)
            for (int i = 0; i < run && x < w; ++i, ++x)
                tex.setPixel(x, y, qRgba(x * 5 & 0xFF, y * 7 & 0xFF, 90, (y % 5 == 4) ? 255 : alphas[k % 3]));
    }
    return tex;
}

QImage OpaqueTexture(int w, int h)
{
    QImage tex = CodedImage(w, h, 77).convertToFormat(QImage::Format_ARGB32);
    return tex;
}

// Opaque but for a transparent margin, on the left in even rows and on the right in odd ones:
// one opaque run a row that does not span it.
QImage MarginTexture(int w, int h)
{
    QImage tex = OpaqueTexture(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (y % 2 ? x >= w - 3 : x < 2)
                tex.setPixel(x, y, qRgba(250, 5, 5, 0));
    return tex;
}

// Every texel part-transparent, with alphas and colours all over the range: whole rows blend
// in vector lanes through the runs and texel by texel without them.
QImage TranslucentTexture(int w, int h)
{
    QImage tex(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            tex.setPixel(x, y,
                         qRgba((x * 61 + y) & 0xFF, (y * 43 + x * 7) & 0xFF, (x * y) & 0xFF, (x * 37 + y * 11) % 254 + 1));
    return tex;
}

QImage Target(QSize size)
{
    QImage target(size, QImage::Format_RGB32);
    for (int y = 0; y < target.height(); ++y)
        for (int x = 0; x < target.width(); ++x)
            target.setPixel(x, y, qRgb(200 - x, 40 + y, 120));
    return target;
}

const DrawCase Cases[] = {
    {"whole 1:1", {0, 0, 40, 30}, 1, 1, 0, 0},
    {"starts and ends inside runs", {4, 2, 33, 21}, 1, 1, 3, 5},
    {"one texel", {7, 3, 8, 4}, 1, 1, 10, 10},
    {"a strip two texels wide", {5, 0, 7, 30}, 1, 1, 9, -1},
    {"a strip three texels wide", {11, 0, 14, 30}, 1, 1, 20, 0},
    {"clipped at the target's edges", {0, 0, 40, 30}, 1, 1, -9, -4},
    {"mirrored across", {2, 1, 37, 28}, -1, 1, 38, 0},
    {"mirrored both ways", {2, 1, 37, 28}, -1, -1, 38, 29},
    {"twice as wide", {3, 2, 20, 20}, 2, 1, 0, 0},
    {"twice as tall", {3, 2, 30, 14}, 1, 2, 0, 0},
    {"grown on both axes", {5, 4, 25, 20}, 1.7f, 1.37f, -1.5f, 0.25f},
    {"shrunk", {0, 0, 40, 30}, 0.5f, 0.6f, 2, 1},
    {"shrunk and mirrored", {0, 0, 40, 30}, -0.45f, 0.8f, 30, 1},
};

class TexelRunsDraws : public ::testing::TestWithParam<DrawCase> {};

TEST_P(TexelRunsDraws, SamePixelsWithAndWithoutRuns)
{
    const DrawCase& c = GetParam();
    const d3d::D3DMATRIX m = c.Matrix();
    for (const QImage& tex : {RunsTexture(40, 30), OpaqueTexture(40, 30), MarginTexture(40, 30), TranslucentTexture(40, 30)}) {
        const d3d::TexelRuns runs(tex);
        ASSERT_TRUE(runs.Usable());
        // Full colour, faded (only the opacity changes), and not blended.
        const struct {
            d3d::D3DCOLOR Colour;
            bool Blend;
        } draws[] = {{0xFFFFFFFFu, true}, {0x80FFFFFFu, true}, {0x40FFFFFFu, true}, {0xFEFFFFFFu, true},
                     {0xFFFFFFFFu, false}};
        for (const auto& d : draws) {
            QImage plain = Target(QSize(36, 28));
            QImage withRuns = plain;
            d3d::DrawSpriteQuad(plain, tex, c.Src, m, d.Colour, d.Blend);
            d3d::DrawSpriteQuad(withRuns, tex, c.Src, m, d.Colour, d.Blend, &runs);
            ASSERT_NE(plain, Target(QSize(36, 28))) << c.Name << ": the draw shows";
            for (int y = 0; y < plain.height(); ++y)
                for (int x = 0; x < plain.width(); ++x)
                    ASSERT_EQ(withRuns.pixel(x, y), plain.pixel(x, y))
                        << c.Name << ", colour " << std::hex << d.Colour << (d.Blend ? " blended" : " copied")
                        << std::dec << " at " << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TexelRunsDraws, ::testing::ValuesIn(Cases),
                         NameOfCase());

TEST(TexelRuns, OpaqueSpansOfARow)
{
    QImage tex(12, 1, QImage::Format_ARGB32);
    const int alpha[] = {255, 255, 255, 0, 0, 255, 128, 128, 255, 255, 255, 255};
    for (int x = 0; x < 12; ++x)
        tex.setPixel(x, 0, qRgba(1, 2, 3, alpha[x]));
    const d3d::TexelRuns runs(tex);
    ASSERT_TRUE(runs.Usable());
    const struct {
        int Begin, End;
        bool Opaque;
    } rows[] = {{0, 3, true}, {1, 2, true}, {0, 4, false}, {3, 5, false}, {5, 6, true},
                {5, 7, false}, {6, 8, false}, {8, 12, true}, {7, 9, false}, {0, 12, false}};
    for (const auto& r : rows)
        EXPECT_EQ(runs.Opaque(0, r.Begin, r.End), r.Opaque) << r.Begin << ".." << r.End;
    // Transparent texels are no run; the others come in order.
    ASSERT_EQ(runs.RowEnd(0) - runs.RowBegin(0), 4);
    EXPECT_EQ(runs.RowBegin(0)[1].Begin, 5);
    EXPECT_EQ(runs.RowBegin(0)[2].End, 8);
}

TEST(TexelRuns, TextureOfScatteredAlphaHasNoRuns)
{
    QImage tex(64, 16, QImage::Format_ARGB32);
    for (int y = 0; y < tex.height(); ++y)
        for (int x = 0; x < tex.width(); ++x)
            tex.setPixel(x, y, qRgba(9, 9, 9, (x + y) % 2 ? 255 : 0));
    EXPECT_FALSE(d3d::TexelRuns(tex).Usable());
    QImage target = Target(QSize(64, 16));
    const QImage before = target;
    d3d::Texture texture(tex, 0, d3d::D3DPOOL_MANAGED);
    ASSERT_EQ(texture.Runs(), nullptr);
    d3d::DrawSpriteQuad(target, texture.Image(), {0, 0, 64, 16}, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
                        0xFFFFFFFFu, true, texture.Runs());
    EXPECT_EQ(target.pixel(0, 0), before.pixel(0, 0)) << "transparent";
    EXPECT_EQ(target.pixel(1, 0), qRgb(9, 9, 9)) << "opaque";
}

class TextureRuns : public EffectTest {};

TEST_F(TextureRuns, FollowTheTexturesContent)
{
    // A frame with a transparent middle, drawn; then the middle made opaque red: the next draw
    // shows it (runs made for the old content would skip it).
    QImage frame(W(), H(), QImage::Format_ARGB32);
    frame.fill(Qt::transparent);
    for (int x = 0; x < W(); ++x)
        frame.setPixel(x, 0, qRgba(0, 0, 255, 255));
    basDirect3D::CreateFrameTexture(model, Encode(frame, "PNG"));
    model.Settings.PictureFrameNum = 1;
    const auto overlay = [&] {
        basDirect3D::DrawFrame(model, [&] {
            Device().Clear(0, nullptr, d3d::D3DCLEAR_TARGET, 0x00102030, 1, 0);
            basDirect3D::DrawFrameOverlay(model, 0, 0, basDirect3D::FrameToEdge, basDirect3D::FrameToEdge);
        });
    };
    overlay();
    EXPECT_EQ(Px(canvas.LastFrame(), 5, 0), 0x0000FFu);
    EXPECT_EQ(Px(canvas.LastFrame(), 5, 10), 0x102030u);
    QImage& texels = model.D3D.TexFrame->Image();
    for (int x = 0; x < W(); ++x)
        texels.setPixel(x, 10, qRgba(255, 0, 0, 255));
    texels.setPixel(3, 0, qRgba(0, 0, 0, 0));
    overlay();
    EXPECT_EQ(Px(canvas.LastFrame(), 5, 10), 0xFF0000u) << "the new opaque texels";
    EXPECT_EQ(Px(canvas.LastFrame(), 3, 0), 0x102030u) << "the new transparent texel";
    EXPECT_EQ(Px(canvas.LastFrame(), 5, 0), 0x0000FFu);
}

// Part-transparent rows and faded opaque rows blend in vector registers of two widths and texel
// by texel for the last few: every path gives (s * a + d * (255 - a) + 127) / 255 for every
// alpha and every pair of source and target channel values. Strips of each narrow width put
// every texel through the tails.
TEST(TexelRunsBlend, EveryAlphaAndChannelPairOnEachPath)
{
    constexpr int Side = 256;
    std::vector<int> everyAlpha(256);
    std::iota(everyAlpha.begin(), everyAlpha.end(), 0);
    const std::vector<int> someAlphas = {1, 2, 64, 127, 128, 129, 200, 253, 254};
    const struct {
        const char* Name;
        bool Faded; // opaque texels under a colour of that alpha, else texels of that alpha at full colour
        std::vector<int> Widths;
        const std::vector<int>& Alphas;
    } paths[] = {
        {"texel alpha, whole rows", false, {Side}, everyAlpha},
        {"texel alpha, strips", false, {1, 2, 3, 5, 6, 7, 9, 10, 15, 17}, someAlphas},
        {"faded, whole rows", true, {Side}, everyAlpha},
        {"faded, strips", true, {1, 2, 3, 5, 7, 9}, someAlphas},
    };
    // Red: texel x over target y; green: y over x; blue: x ^ y over 255 - y.
    QImage start(Side, Side, QImage::Format_RGB32);
    for (int y = 0; y < Side; ++y) {
        auto* line = reinterpret_cast<uint32_t*>(start.scanLine(y));
        for (int x = 0; x < Side; ++x)
            line[x] = 0xFF000000u | uint32_t(y) << 16 | uint32_t(x) << 8 | uint32_t(255 - y);
    }
    const auto mix = [](uint32_t s, uint32_t d, uint32_t a) { return (s * a + d * (255 - a) + 127) / 255; };
    for (const auto& path : paths)
        for (const int alpha : path.Alphas) {
            const uint32_t texelAlpha = path.Faded ? 255u : static_cast<uint32_t>(alpha);
            QImage tex(Side, Side, QImage::Format_ARGB32);
            for (int y = 0; y < Side; ++y) {
                auto* line = reinterpret_cast<uint32_t*>(tex.scanLine(y));
                for (int x = 0; x < Side; ++x)
                    line[x] = texelAlpha << 24 | uint32_t(x) << 16 | uint32_t(y) << 8 | uint32_t(x ^ y);
            }
            const d3d::TexelRuns runs(tex);
            ASSERT_TRUE(runs.Usable());
            const d3d::D3DCOLOR colour = path.Faded ? uint32_t(alpha) << 24 | 0x00FFFFFFu : 0xFFFFFFFFu;
            for (const int width : path.Widths) {
                QImage target = start;
                for (int x0 = 0; x0 < Side; x0 += width) {
                    const d3d::D3DMATRIX m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, float(x0), 0, 0, 1};
                    d3d::DrawSpriteQuad(target, tex, {x0, 0, std::min(Side, x0 + width), Side}, m, colour, true, &runs);
                }
                for (int y = 0; y < Side; ++y) {
                    const auto* line = reinterpret_cast<const uint32_t*>(target.constScanLine(y));
                    for (int x = 0; x < Side; ++x) {
                        const uint32_t a = static_cast<uint32_t>(alpha);
                        const uint32_t want = 0xFF000000u | mix(uint32_t(x), uint32_t(y), a) << 16 |
                                              mix(uint32_t(y), uint32_t(x), a) << 8 |
                                              mix(uint32_t(x ^ y), uint32_t(255 - y), a);
                        ASSERT_EQ(line[x], want) << path.Name << ", " << width << " wide, alpha " << alpha
                                                 << " at " << x << "," << y;
                    }
                }
            }
        }
}

} // namespace
