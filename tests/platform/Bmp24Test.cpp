// The picture textures' own bitmap reader: it takes only whole plain 24-bit bottom-up bitmaps,
// reads them as Qt does, and leaves everything else (damaged, cut short, top-down, other layouts,
// sizes whose arithmetic would overflow) to Qt without reading past the bytes.
#include "platform/Bmp24.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Stores the low size bytes of v, lowest first, as bitmap headers keep their numbers: 54 over four
// bytes becomes 54, 0, 0, 0. The array is not grown, so it must already reach at + size.
void PutLE(QByteArray& b, int at, uint32_t v, int size)
{
    for (int i = 0; i < size; ++i)
        b[at + i] = static_cast<char>(v >> (8 * i));
}

// A w x h bitmap of the readers' layout, every byte of its rows (padding included) different.
QByteArray Bitmap(int w, int h)
{
    // Bitmap rows are padded to a multiple of four bytes: 3 pixels take 9 bytes and a stride of
    // 12, 4 pixels take 12 and no padding.
    const int stride = (w * 3 + 3) / 4 * 4;
    // The two headers take 14 + 40 = 54 bytes. Fields not set below stay zero, among them the
    // compression at 30, where zero means plain pixels.
    QByteArray b(54 + stride * h, '\0');
    b[0] = 'B';
    b[1] = 'M';
    PutLE(b, 2, static_cast<uint32_t>(b.size()), 4);
    PutLE(b, 10, 54, 4);
    PutLE(b, 14, 40, 4);
    PutLE(b, 18, static_cast<uint32_t>(w), 4);
    PutLE(b, 22, static_cast<uint32_t>(h), 4);
    PutLE(b, 26, 1, 2);
    PutLE(b, 28, 24, 2);
    // 37 is odd, so the values run through all 256 bytes before one repeats, and a channel read
    // from the wrong place shows.
    for (int i = 54; i < b.size(); ++i)
        b[i] = static_cast<char>(i * 37 + 11);
    return b;
}

// Spoil alters the plain W x H bitmap before it is parsed, null leaving it whole; Taken tells
// whether the parser must still accept it.
struct ParseCase {
    const char* Name;
    int W, H;
    void (*Spoil)(QByteArray&);
    bool Taken;
};

class Bmp24Parse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(Bmp24Parse, TakesOnlyWholePlainBitmapsAndReadsThemAsQt)
{
    const ParseCase& c = GetParam();
    QByteArray bytes = Bitmap(c.W, c.H);
    if (c.Spoil)
        c.Spoil(bytes);
    // A copy in a buffer of exactly that size, so that the sanitizer catches a read past it.
    const std::vector<char> exact(bytes.begin(), bytes.end());
    const auto bmp = platform::ParseBmp24(exact.data(), static_cast<int64_t>(exact.size()));
    ASSERT_EQ(bmp.has_value(), c.Taken);
    if (!bmp)
        return;
    EXPECT_EQ(bmp->Width, c.W);
    EXPECT_EQ(bmp->Height, c.H);
    EXPECT_EQ(bmp->Stride, (c.W * 3 + 3) / 4 * 4);
    QImage ours(c.W, c.H, QImage::Format_ARGB32);
    // Plain 24-bit pixels come out opaque, so a pixel left unwritten would stay at zero and differ
    // from Qt's.
    ours.fill(0u);
    platform::Bmp24ToArgb(*bmp, 0, c.H, c.W, ours.bits(), ours.bytesPerLine());
    const QImage qt = QImage::fromData(bytes, "BMP").convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(qt.isNull());
    EXPECT_EQ(ours, qt);
}

// The 3 x 2 bitmaps have a stride of 12 and 78 bytes in all; losing just the last padding byte is
// enough for refusal. In TopRowCut the 16 bytes removed are the last stored row, the top one of
// the picture.
const ParseCase ParseCases[] = {
    {"NoPadding", 4, 3, nullptr, true},
    {"OneBytePadding", 1, 2, nullptr, true},
    {"TwoBytesPadding", 2, 3, nullptr, true},
    {"ThreeBytesPadding", 3, 2, nullptr, true},
    {"BytesAfterTheRows", 3, 2, [](QByteArray& b) { b.append("tail"); }, true},
    {"LastPaddingByteCut", 3, 2, [](QByteArray& b) { b.chop(1); }, false},
    {"TopRowCut", 5, 4, [](QByteArray& b) { b.chop(16); }, false},
    {"HeadOnly", 5, 4, [](QByteArray& b) { b.truncate(54); }, false},
    {"HeadCut", 5, 4, [](QByteArray& b) { b.truncate(53); }, false},
    {"NoMark", 2, 2, [](QByteArray& b) { b[1] = 'A'; }, false},
    {"TopDown", 3, 2, [](QByteArray& b) { PutLE(b, 22, static_cast<uint32_t>(-2), 4); }, false},
    {"ZeroWidth", 3, 2, [](QByteArray& b) { PutLE(b, 18, 0, 4); }, false},
    {"ZeroHeight", 3, 2, [](QByteArray& b) { PutLE(b, 22, 0, 4); }, false},
    {"NegativeWidth", 3, 2, [](QByteArray& b) { PutLE(b, 18, 0x80000000u, 4); }, false},
    {"WidestRowOverflowsInt", 3, 2, [](QByteArray& b) { PutLE(b, 18, 0x7FFFFFFFu, 4); }, false},
    {"TallestHeight", 3, 2, [](QByteArray& b) { PutLE(b, 22, 0x7FFFFFFFu, 4); }, false},
    {"PixelsFurtherOn", 3, 2, [](QByteArray& b) { PutLE(b, 10, 58, 4); }, false},
    {"LargerInfoHeader", 3, 2, [](QByteArray& b) { PutLE(b, 14, 108, 4); }, false},
    {"TwoPlanes", 3, 2, [](QByteArray& b) { PutLE(b, 26, 2, 2); }, false},
    {"ThirtyTwoBits", 3, 2, [](QByteArray& b) { PutLE(b, 28, 32, 2); }, false},
    {"Compressed", 3, 2, [](QByteArray& b) { PutLE(b, 30, 3, 4); }, false},
};

INSTANTIATE_TEST_SUITE_P(Files, Bmp24Parse, ::testing::ValuesIn(ParseCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(Bmp24ToArgb, WritesOnlyTheRowsAndPixelsAsked)
{
    const QByteArray bytes = Bitmap(7, 9);
    const auto bmp = platform::ParseBmp24(bytes.constData(), bytes.size());
    ASSERT_TRUE(bmp);
    const QImage qt = QImage::fromData(bytes, "BMP").convertToFormat(QImage::Format_ARGB32);
    QImage out(9, 11, QImage::Format_ARGB32);
    // The background's alpha is 0x12, so no decoded opaque pixel can be taken for an untouched
    // one.
    out.fill(0x12345678u);
    // Asks for rows 2 to 5 and the first 5 of 7 columns. The pointer is to row 0 of the image, so
    // row 2 must land in row 2 and not at the pointer.
    platform::Bmp24ToArgb(*bmp, 2, 6, 5, out.bits(), out.bytesPerLine());
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const bool asked = y >= 2 && y < 6 && x < 5;
            ASSERT_EQ(out.pixel(x, y), asked ? qt.pixel(x, y) : 0x12345678u) << x << ", " << y;
        }
}

} // namespace
