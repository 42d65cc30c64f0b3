// Bitmap images of pictures, the texture builders and their failures.
#include "EffectFixture.h"

#include <algorithm>
#include <functional>

using namespace fxtest;

namespace {

// Reads size bytes as a little-endian number, from the highest byte down so that each step shifts
// the earlier ones up: 36 00 00 00 (hex) gives 54. The cast to uint8_t keeps a byte of 0x80 or
// more from being sign-extended into the higher bits. The bytes at to at + size - 1 must exist,
// and size may be at most 4.
uint32_t LE(const QByteArray& b, int at, int size = 4)
{
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = (v << 8) | static_cast<uint8_t>(b[at + i]);
    return v;
}

struct BmpCase {
    // Stride is the length of one stored row: 3 * W bytes rounded up to a multiple of 4, so a
    // width of 101 gives 303 and then 304.
    int W, H, Stride;
    int Threads = 0; // above 0: rows written in bands on that many threads
};

class BmpBytes : public ::testing::TestWithParam<BmpCase> {};

TEST_P(BmpBytes, HeadRowsAndPadding)
{
    // The names bind by position, so they must follow the order of BmpCase's fields.
    const auto [w, h, stride, threads] = GetParam();
    d3d::ScopedAdapter adapter;
    if (threads > 0) {
        adapter->RasterThreads = threads;
        adapter->RasterSerialPixels = 0;
    }
    AppModel model;
    const QImage pic = CodedImage(w, h, 77);
    QByteArray bytes;
    basDirect3D::PictureBoxToBmpBytes(model, pic, bytes);
    // 54 is the 14-byte file header plus the 40-byte info header, and the pixels start there. This
    // is an ASSERT because the reads below index straight into the bytes. For 101 x 3 the size is
    // 54 + 304 * 3 = 966.
    ASSERT_EQ(bytes.size(), 54 + stride * h);
    EXPECT_EQ(bytes.left(2), "BM");
    EXPECT_EQ(LE(bytes, 2), static_cast<uint32_t>(54 + stride * h));
    EXPECT_EQ(LE(bytes, 6), 0u);
    EXPECT_EQ(LE(bytes, 10), 54u);
    EXPECT_EQ(LE(bytes, 14), 40u);
    EXPECT_EQ(LE(bytes, 18), static_cast<uint32_t>(w));
    EXPECT_EQ(LE(bytes, 22), static_cast<uint32_t>(h)) << "positive: bottom-up";
    EXPECT_EQ(LE(bytes, 26, 2), 1u);
    EXPECT_EQ(LE(bytes, 28, 2), 24u);
    EXPECT_EQ(LE(bytes, 30), 0u);
    EXPECT_EQ(LE(bytes, 34), static_cast<uint32_t>(stride * h));
    const BitmapInfoHeader& info = model.D3D.PictureBitmapInfo;
    EXPECT_EQ(info.biWidth, w);
    EXPECT_EQ(info.biHeight, h);
    EXPECT_EQ(info.biSizeImage, stride * h);
    // The last row of the picture comes first, blue-green-red; the padding is 0.
    const int x = w - 1;
    const char* first = bytes.constData() + 54;
    // CodedImage stores x in red, y in green and its last argument in blue, so the bottom right
    // pixel must read 77, h - 1, w - 1. For 101 x 3 that is 77, 2, 100 at offset 300 of the row.
    EXPECT_EQ(static_cast<uint8_t>(first[3 * x]), 77);
    EXPECT_EQ(static_cast<uint8_t>(first[3 * x + 1]), (h - 1) & 0xFF);
    EXPECT_EQ(static_cast<uint8_t>(first[3 * x + 2]), x & 0xFF);
    // A width of 4 fills its 12 bytes exactly and the inner loop does not run; a width of 101
    // leaves one byte to check, a width of 3 leaves three.
    for (int row = 0; row < h; ++row)
        for (int p = 3 * w; p < stride; ++p)
            ASSERT_EQ(first[row * stride + p], 0) << "row " << row << ", byte " << p;
    // Decoded back, it is the picture.
    const QImage back = QImage::fromData(bytes, "BMP").convertToFormat(QImage::Format_RGB32);
    // Both sides are brought to RGB32 because images of different formats never compare equal.
    EXPECT_EQ(back, pic.convertToFormat(QImage::Format_RGB32));
}

// The widths give 0, 1, 2 and 3 bytes of padding. The last two cases have many more rows than
// threads, so that there are rows to share out in bands.
INSTANTIATE_TEST_SUITE_P(Widths, BmpBytes,
                         ::testing::Values(BmpCase{101, 3, 304}, BmpCase{4, 2, 12}, BmpCase{1, 1, 4}, BmpCase{3, 5, 12},
                                           BmpCase{2, 2, 8}, BmpCase{101, 37, 304, 4}, BmpCase{3, 40, 12, 3}));

TEST(BmpBytesOfBitmap, SizesItsOwnArea)
{
    AppModel model;
    QByteArray bytes;
    // The area asked for is 5 x 2 although the picture is 10 x 10, so the size must follow the
    // arguments: 5 * 3 = 15 bytes a row, padded to 16.
    basDirect3D::BitmapToBmpBytes(model, CodedImage(10, 10), 5, 2, bytes);
    EXPECT_EQ(bytes.size(), 54 + 16 * 2);
    EXPECT_EQ(model.D3D.PictureBitmapInfo.biWidth, 5);
}

// A bitmap larger than its picture is 0 past the picture, on every row and column.
TEST(BmpBytesOfBitmap, IsZeroPastThePicture)
{
    AppModel model;
    const QImage pic = CodedImage(3, 2, 77);
    QByteArray bytes;
    basDirect3D::BitmapToBmpBytes(model, pic, 5, 4, bytes);
    constexpr int stride = 16;
    ASSERT_EQ(bytes.size(), 54 + stride * 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            // Rows are stored bottom-up: picture row 0 is stored row 3 and starts at 54 + 3 * 16 =
            // 102.
            const char* b = bytes.constData() + 54 + (3 - y) * stride + 3 * x;
            // The mask drops the picture's alpha, which a 24-bit bitmap has no place for.
            const QRgb want = x < 3 && y < 2 ? pic.pixel(x, y) & 0xFFFFFFu : 0u;
            const QRgb got = static_cast<uint8_t>(b[2]) << 16 | static_cast<uint8_t>(b[1]) << 8 | static_cast<uint8_t>(b[0]);
            ASSERT_EQ(got, want) << x << ", " << y;
        }
}

class Textures : public EffectTest {};

TEST_F(Textures, SecondPictureTextureKeepsTheSpriteAndReplacesTheTexture)
{
    basDirect3D::LoadPictureBoxTexture(model, CodedImage(W(), H()), 2);
    const auto sprite = model.D3D.SprPicture2;
    // These copies share ownership, so the first texture stays alive while the second is made. Its
    // address cannot be reused, and different pointers therefore do mean different textures.
    const auto texture = model.D3D.TexPicture2;
    ASSERT_TRUE(sprite && texture);
    basDirect3D::LoadPictureBoxTexture(model, CodedImage(W(), H(), 9), 2);
    EXPECT_EQ(model.D3D.SprPicture2, sprite);
    EXPECT_NE(model.D3D.TexPicture2, texture);
    EXPECT_EQ(model.D3D.TexPicture2->Pool(), d3d::D3DPOOL_DEFAULT);
    EXPECT_EQ(model.D3D.TexPicture2->Usage(), d3d::D3DUSAGE_RENDERTARGET);
}

TEST_F(Textures, PowerOfTwoTexturesKeepThePictureTopLeftAndPadTransparent)
{
    // The fixture has already set up Direct3D, so it is released and initialised again with the
    // changed capability in place. TextureSizeMode shows that Init picked it up.
    basDirect3D::ReleaseDirect3D(model);
    adapter->TextureCaps = d3d::D3DPTEXTURECAPS_POW2;
    Init();
    ASSERT_EQ(model.D3D.TextureSizeMode, -1);
    basDirect3D::LoadPictureBoxTexture(model, CodedImage(W(), H(), 5), 1);
    const auto& tex = *model.D3D.TexPicture1;
    // The 64 x 48 picture grows only in height, to the next power of two. Texel (63, 47) is the
    // picture's last one, and row 50 lies in the padding.
    EXPECT_EQ(QSize(tex.Width(), tex.Height()), QSize(64, 64));
    EXPECT_EQ(tex.Image().pixel(63, 47) & 0xFFFFFF, qRgb(63, 47, 5) & 0xFFFFFF);
    EXPECT_EQ(tex.Image().pixel(10, 50), 0u);
    // Drawn 1:1 past the picture, the padding changes nothing.
    Device().Clear(0, nullptr, d3d::D3DCLEAR_TARGET, 0x00123456, 1, 0);
    // The source starts at row 40, so target row 7 takes row 47, the picture's last, and target
    // row 8 takes row 48, the first of the padding.
    basDirect3D::DrawFrame(model, [&] { basDirect3D::DrawPicture(model, 0, 0, 64, 30, 1, 255, 0, 40, 64, 30, false); });
    EXPECT_EQ(Px(Back(), 5, 7), qRgb(5, 47, 5) & 0xFFFFFF);
    EXPECT_EQ(Px(Back(), 5, 8), 0x123456u);
}

struct FailCase {
    const char* Name;
    // A plain function pointer, so the lambdas given for it must not capture anything.
    void (*Inject)(d3d::AdapterConfig&);
};

class TextureFailures : public EffectTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(TextureFailures, EveryBuilderReportsAndEmptiesItsPair)
{
    model.Settings.PictureFrameNum = 1;
    // Sprites made earlier must not hide a sprite failure: start from empty pairs.
    model.D3D.SprPicture1.reset();
    // Injected only now, after the fixture's setup, so the failure meets the builders and not the
    // creation of the device.
    GetParam().Inject(*adapter);
    const QByteArray png = Encode(CodedImage(8, 8), "PNG");
    // Tex and Spr point at the model's own pointers, not at copies, so they show what a builder
    // left there. In the Sprite case texture creation is not made to fail, yet the texture must be
    // gone as well: a pair is either complete or empty.
    struct Step {
        std::function<void()> Build;
        std::shared_ptr<d3d::Texture>* Tex;
        std::shared_ptr<d3d::Sprite>* Spr;
    } steps[] = {
        {[&] { basDirect3D::CreatePictureTexture(model, png, 1); }, &model.D3D.TexPicture1, &model.D3D.SprPicture1},
        {[&] { basDirect3D::CreatePictureTexture(model, png, 2); }, &model.D3D.TexPicture2, &model.D3D.SprPicture2},
        {[&] { basDirect3D::CreateFrameTexture(model, png); }, &model.D3D.TexFrame, &model.D3D.SprFrame},
        {[&] {
             basDirect3D::CreateTextTexture(model, "AB", 4, "DejaVu Sans", 12, 0, QRectF(0, 0, 30, 20), 1, 0, false,
                                            0xFFFF0000, 0xFF00FF00, 0xAA000000);
         },
         &model.D3D.TexText, &model.D3D.SprText},
    };
    for (auto& s : steps) {
        // Reset for each step, or the error of the step before would satisfy the check.
        model.D3D.HasD3DError = false;
        s.Build();
        EXPECT_TRUE(model.D3D.HasD3DError);
        EXPECT_FALSE(*s.Tex);
        EXPECT_FALSE(*s.Spr);
    }
}

const FailCase FailCases[] = {
    {"Texture", [](d3d::AdapterConfig& a) { a.FailTextureCreation = true; }},
    {"Sprite", [](d3d::AdapterConfig& a) { a.FailSpriteCreation = true; }},
};

INSTANTIATE_TEST_SUITE_P(Inject, TextureFailures, ::testing::ValuesIn(FailCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Textures, EverySuccessfulBuilderClearsTheErrorFlag)
{
    // A failed draw blanks every later frame until a texture is made again, of whatever kind.
    const QByteArray png = Encode(CodedImage(8, 8), "PNG");
    const std::pair<const char*, std::function<void()>> builders[] = {
        {"picture 1", [&] { basDirect3D::CreatePictureTexture(model, png, 1); }},
        {"picture 2", [&] { basDirect3D::LoadPictureBoxTexture(model, CodedImage(8, 8), 2); }},
        {"bitmap", [&] { basDirect3D::LoadBitmapTexture(model, CodedImage(8, 8), 8, 8, 1); }},
        {"frame", [&] { basDirect3D::CreateFrameTexture(model, png); }},
        {"text",
         [&] {
             basDirect3D::CreateTextTexture(model, "AB", 4, "DejaVu Sans", 12, 0, QRectF(0, 0, 30, 20), 1, 0, false,
                                            0xFFFF0000, 0xFF00FF00, 0xAA000000);
         }},
    };
    for (const auto& [name, build] : builders) {
        // Set before each build, so a false flag afterwards can only come from this builder.
        model.D3D.HasD3DError = true;
        build();
        EXPECT_FALSE(model.D3D.HasD3DError) << name;
    }
}

TEST_F(Textures, TextTextureIsClampedToTheBackBuffer)
{
    // The width of 1e9 is cut to the back buffer's width, while the height of 30.5 fits and is
    // only rounded. The recorded size and the texture itself must agree on the clamped width.
    basDirect3D::CreateTextTexture(model, "A", 4, "DejaVu Sans", 12, 0, QRectF(5, 5, 1e9, 30.5), 1, 0, false,
                                   0xFFFF0000, 0xFF00FF00, 0xAA000000);
    EXPECT_FALSE(model.D3D.HasD3DError);
    EXPECT_EQ(model.D3D.TextTextureWidth, W());
    EXPECT_EQ(model.D3D.TextTextureHeight, 30) << "30.5 rounds to even";
    ASSERT_TRUE(model.D3D.TexText);
    EXPECT_EQ(model.D3D.TexText->Pool(), d3d::D3DPOOL_MANAGED);
    EXPECT_EQ(model.D3D.TexText->Width(), W());
}

TEST_F(Textures, TextTextureHoldsTheTextAloneOnTransparency)
{
    // Both of the first two colours are the same opaque red, so it does not matter which of them
    // paints a given texel. The third has alpha 0xAA, and the corner's alpha of 0 shows that it
    // does not fill the background.
    basDirect3D::CreateTextTexture(model, "W", 4, "DejaVu Sans", 30, 1, QRectF(0, 0, 40, 40), 0, 0, true,
                                   0xFFFF0000, 0xFFFF0000, 0xAA000000);
    ASSERT_TRUE(model.D3D.TexText);
    const QImage& t = model.D3D.TexText->Image();
    EXPECT_EQ(qAlpha(t.pixel(0, 0)), 0);
    // Counts only fully opaque, fully red texels, which leaves out softened edges. The bound of 20
    // is low so that it does not hang on exactly how the font is rasterised.
    int opaqueRed = 0;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x)
            opaqueRed += qAlpha(t.pixel(x, y)) == 255 && qRed(t.pixel(x, y)) == 255;
    EXPECT_GT(opaqueRed, 20);
}

TEST_F(Textures, EmptyTextRectangleFails)
{
    // The rectangle has a height but a width of 0, and one empty side is enough to fail.
    basDirect3D::CreateTextTexture(model, "A", 4, "DejaVu Sans", 12, 0, QRectF(5, 5, 0, 30), 1, 0, false, 0xFFFF0000,
                                   0xFF00FF00, 0xAA000000);
    EXPECT_TRUE(model.D3D.HasD3DError);
    EXPECT_FALSE(model.D3D.TexText);
}

struct PermCase {
    int A, B;
    // The expected count is B - A + 1, or 0 when B lies below A.
    size_t Size;
};

class Permutations : public ::testing::TestWithParam<PermCase> {};

TEST_P(Permutations, HoldEachIntegerOnce)
{
    const auto [a, b, size] = GetParam();
    std::vector<int32_t> p = basPubicSubs::RandomPermutation(a, b);
    ASSERT_EQ(p.size(), size);
    // Once sorted, element i must be a + i. Together with the size this rules out gaps, duplicates
    // and values outside the range.
    std::sort(p.begin(), p.end());
    for (size_t i = 0; i < p.size(); ++i)
        EXPECT_EQ(p[i], a + static_cast<int32_t>(i));
}

// The last range ends at the largest int32_t, where counting one step past the upper bound would
// overflow.
INSTANTIATE_TEST_SUITE_P(Ranges, Permutations,
                         ::testing::Values(PermCase{0, 0, 1}, PermCase{5, 7, 3}, PermCase{0, -1, 0}, PermCase{3, 2, 0},
                                           PermCase{-4, 4, 9}, PermCase{0, 1499, 1500},
                                           PermCase{2147483646, 2147483647, 2}));

TEST(Permutation, IsShuffled)
{
    // 1500 elements left in order would be a broken shuffle.
    const std::vector<int32_t> p = basPubicSubs::RandomPermutation(0, 1499);
    // A random permutation leaves one element in place on average, whatever its length, so 20 or
    // more is practically impossible, while an unshuffled one would give 1500.
    int inPlace = 0;
    for (size_t i = 0; i < p.size(); ++i)
        inPlace += p[i] == static_cast<int32_t>(i);
    EXPECT_LT(inPlace, 20);
}

} // namespace
