// Re-encoding to JPEG and PNG with the packing size limit, streams, the frame rendered at the
// canvas size, the greyscale copy and the rectangle draws.
#include "TestData.h"
#include "TestPrinters.h"
#include "render/ImageProbe.h"
#include "render/PictureDrawRect.h"
#include "render/ReEncode.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Checks the path from a picture file to encoded bytes: the size limit, the choice of decoder, the
// quality that reaches the JPEG encoder and the failures that must leave the output alone. Most
// conversion tests make a file in a temporary folder, pass it to ConvertImageToBytes with a format
// name and a size, and read the result back with Qt. The remaining tests call the stream, frame,
// greyscale and rectangle functions directly and compare bytes or single pixels.
QString Fixture(const QString& rel) { return QStringLiteral(KOVEX_TEST_DATA_DIR "/") + rel; }

// Pictures are scaled down to fit 1920 x 1440 and never enlarged. The tighter side sets the scale:
// 1000 x 2000 is limited by its height, 1440 / 2000 = 0.72, which gives 720. The other side is
// rounded to the nearest number: 1921 x 100 gives 99.95 and so 100.
TEST(PackedPictureSize, KeepsAspectInsideTheLimit)
{
    struct {
        int w, h;
        QSize expected;
    } rows[] = {
        {4000, 3000, {1920, 1440}}, {3000, 1000, {1920, 640}}, {1000, 2000, {720, 1440}},
        {1920, 1440, {1920, 1440}}, {1921, 100, {1920, 100}},  {100, 1441, {100, 1440}},
        {2000, 1499, {1920, 1439}}, // 1920 / 2000 x 1499 = 1439.04
        {800, 600, {800, 600}},
    };
    for (const auto& r : rows)
        EXPECT_EQ(render::PackedPictureSize(r.w, r.h), r.expected) << r.w << "x" << r.h;
}

QSize EncodedSize(const QByteArray& bytes, QByteArray* format = nullptr)
{
    QBuffer b;
    // QBuffer ignores setData while it is open, so the bytes must go in before the open call.
    b.setData(bytes);
    b.open(QIODevice::ReadOnly);
    QImageReader r(&b);
    if (format)
        *format = r.format();
    return r.size();
}

class Convert : public testing::Test {
protected:
    // The name is made from the size, so a second call with the same numbers writes the same file
    // again and returns the same path.
    QString Jpeg(int w, int h)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(qRgb(200, 100, 50));
        const QString path = dir_.filePath(QStringLiteral("%1x%2.jpg").arg(w).arg(h));
        EXPECT_TRUE(img.save(path, "JPG", 90));
        return path;
    }
    QTemporaryDir dir_;
};

TEST_F(Convert, LargeJpegsShrinkToFit)
{
    struct {
        int w, h;
        QSize expected;
    } rows[] = {{4000, 3000, {1920, 1440}}, {3000, 1000, {1920, 640}}, {1000, 2000, {720, 1440}}, {1920, 1440, {1920, 1440}}};
    for (const auto& r : rows) {
        QByteArray bytes;
        ASSERT_TRUE(basGdiPlus::ConvertImageToBytes(Jpeg(r.w, r.h), bytes, "JPG", "JPG", r.w, r.h, basGdiPlus::JpegQualityPacking));
        QByteArray format;
        EXPECT_EQ(EncodedSize(bytes, &format), r.expected) << r.w << "x" << r.h;
        EXPECT_EQ(format, QByteArray("jpeg"));
    }
}

TEST_F(Convert, ToPngThroughTransparentSurface)
{
    QByteArray bytes;
    ASSERT_TRUE(basGdiPlus::ConvertImageToBytes(Fixture("png/valid/rgba32.png"), bytes, "png", "png", 21, 9, 94));
    QImage img;
    ASSERT_TRUE(img.loadFromData(bytes, "PNG"));
    EXPECT_EQ(img.size(), QSize(21, 9));
    EXPECT_TRUE(img.hasAlphaChannel());
    // 60 percent of 255 is 153; the tolerance of 2 leaves room for rounding on the way through the
    // surface.
    EXPECT_NEAR(qAlpha(img.pixel(3, 3)), 153, 2); // 60 percent alpha kept
}

// Width and height are passed as 0, yet the output has the picture's own size, so for these two
// formats the size comes from the decoded file.
TEST_F(Convert, TgaAndPcxGoThroughOurDecoders)
{
    for (const char* f : {"tga/valid/pam_rgb_rle.tga", "pcx/valid/ppm_1x4.pcx"}) {
        const QString path = Fixture(QString::fromLatin1(f));
        const QString ext = path.right(3).toUpper();
        QByteArray bytes;
        ASSERT_TRUE(basGdiPlus::ConvertImageToBytes(path, bytes, ext, "JPG", 0, 0, 94)) << f;
        QImage img;
        ASSERT_TRUE(img.loadFromData(bytes, "JPG"));
        EXPECT_EQ(img.size(), ext == "TGA" ? QSize(7, 5) : QSize(11, 5)) << f;
    }
}

TEST_F(Convert, LargeTgaAndPcxShrinkLikeTheCodecFormats)
{
    // One-colour run-length files: a 24-bit TGA of 2200 x 1000 and an 8-bit PCX of 1000 x 2000.
    auto put16 = [](QByteArray& b, int at, int v) {
        // Both formats store numbers low byte first: 2200 is 0x0898 and is written as 98 08.
        b[at] = char(v & 0xFF);
        b[at + 1] = char(v >> 8);
    };
    QByteArray tga(18, '\0');
    tga[2] = 10;
    put16(tga, 12, 2200);
    put16(tga, 14, 1000);
    tga[16] = 24;
    // The packet ff means 128 pixels of the blue, green and red bytes that follow. 2200 x 1000 /
    // 128 is 17187.5, so 17188 packets are written and the last one runs 64 pixels past the end.
    // Packets also cross row ends, as 2200 is no multiple of 128.
    for (int i = 0; i < 2200 * 1000 / 128 + 1; ++i)
        tga += QByteArray::fromHex("ff3060c0");
    QByteArray pcx(128, '\0');
    pcx[0] = 10;
    pcx[1] = 5;
    pcx[2] = 1;
    pcx[3] = 8;
    put16(pcx, 8, 999);   // Xmax
    put16(pcx, 10, 1999); // Ymax
    pcx[65] = 1;
    put16(pcx, 66, 1000); // bytes per line
    for (int row = 0; row < 2000; ++row) {
        // A PCX count byte is 0xC0 plus the run length, at most 63. 15 x 63 = 945 leaves 55, which
        // is 0xF7, so here the runs end exactly with the line.
        for (int k = 0; k < 15; ++k)
            pcx += QByteArray::fromHex("ff80"); // 63 of index 0x80
        pcx += QByteArray::fromHex("f780");     // 55 more: 1000 a line
    }
    struct {
        const char* name;
        QByteArray bytes;
        // The TGA is limited by its width: 1000 x 1920 / 2200 = 872.7, rounded to 873. The PCX is
        // limited by its height: 1000 x 1440 / 2000 = 720.
        QSize expected;
    } rows[] = {{"big.tga", tga, {1920, 873}}, {"big.pcx", pcx, {720, 1440}}};
    for (const auto& r : rows) {
        const QString path = dir_.filePath(QString::fromLatin1(r.name));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(r.bytes);
        f.close();
        // Format and size are taken from the probe, so this also shows that its results can be
        // passed to the converter as they are.
        const ProbeResult probe = basGdiPlus::GetImageInfo(path, true);
        for (const char* out : {"JPG", "PNG"}) {
            QByteArray bytes;
            ASSERT_TRUE(basGdiPlus::ConvertImageToBytes(path, bytes, probe.ProbeFormat, QString::fromLatin1(out),
                                                        probe.ProbeWidth, probe.ProbeHeight, 94))
                << r.name << " " << out;
            EXPECT_EQ(EncodedSize(bytes), r.expected) << r.name << " " << out;
        }
    }
}

// Four ways to fail: an input format that is not handled, an output format that is not handled, a
// missing file and a TGA with too few pixels. In the first two the file itself is a good JPEG, so
// the format name alone causes the refusal. One byte array serves all four calls, and a single
// comparison at the end covers them.
TEST_F(Convert, UnknownFormatsLeaveBytesUntouched)
{
    const QByteArray original("keep");
    QByteArray bytes = original;
    EXPECT_FALSE(basGdiPlus::ConvertImageToBytes(Jpeg(10, 10), bytes, "GIF", "JPG", 10, 10, 94));
    EXPECT_FALSE(basGdiPlus::ConvertImageToBytes(Jpeg(10, 10), bytes, "JPG", "BMP", 10, 10, 94));
    EXPECT_FALSE(basGdiPlus::ConvertImageToBytes(dir_.filePath("missing.jpg"), bytes, "JPG", "JPG", 10, 10, 94));
    EXPECT_FALSE(basGdiPlus::ConvertImageToBytes(Fixture("tga/invalid/truncated_pixels.tga"), bytes, "TGA", "JPG", 7, 5, 94));
    EXPECT_EQ(bytes, original);
}

TEST_F(Convert, QualityChangesTheJpeg)
{
    // Needs fine detail: in a flat picture almost nothing is left to quantise, and qualities this
    // close could give files of equal size.
    QImage noisy(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            noisy.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (x ^ y) * 4 % 256));
    const QString path = dir_.filePath("noisy.png");
    ASSERT_TRUE(noisy.save(path));
    QByteArray q92, q94;
    ASSERT_TRUE(basGdiPlus::ConvertImageToBytes(path, q92, "PNG", "JPG", 64, 64, basGdiPlus::JpegQualityThumbnail));
    ASSERT_TRUE(basGdiPlus::ConvertImageToBytes(path, q94, "PNG", "JPG", 64, 64, basGdiPlus::JpegQualityPacking));
    EXPECT_LT(q92.size(), q94.size());
    const QString out = dir_.filePath("thumb.jpg");
    EXPECT_TRUE(basGdiPlus::SaveBitmapAsJpeg(noisy, out, 92));
    EXPECT_EQ(QImageReader(out).format(), QByteArray("jpeg"));
}

// The first three entries (zig-zag order) of a JPEG's first 8-bit quantisation table.
std::vector<int> LuminanceTableHead(const QByteArray& jpeg)
{
    // Starts after the two-byte start marker and goes from segment to segment. The stored length
    // counts its own two bytes but not the marker, so a segment at 2 with length 16 is followed by
    // one at 20.
    for (qsizetype i = 2; i + 8 < jpeg.size();) {
        if (uint8_t(jpeg[i]) != 0xFF)
            return {};
        const int marker = uint8_t(jpeg[i + 1]);
        const int len = (uint8_t(jpeg[i + 2]) << 8) | uint8_t(jpeg[i + 3]);
        // The high half of this byte is the precision, 0 for 8-bit entries; the low half is the
        // table number. The entries begin right after it.
        if (marker == 0xDB && (uint8_t(jpeg[i + 4]) >> 4) == 0)
            return {uint8_t(jpeg[i + 5]), uint8_t(jpeg[i + 6]), uint8_t(jpeg[i + 7])};
        // Compressed picture data follows the scan header and has no segment lengths to walk by.
        // The empty result matches none of the expected heads, so the test fails instead of
        // comparing stray bytes.
        if (marker == 0xDA)
            return {};
        i += 2 + len;
    }
    return {};
}

TEST_F(Convert, QualityReachesTheEncoder)
{
    // The standard luminance entries 16, 11, 12 scaled by (200 - 2 x quality) / 100, rounded.
    struct {
        // At quality 92 the factor is (200 - 184) / 100 = 0.16, so 16, 11 and 12 become 2.56, 1.76
        // and 1.92, rounded to 3, 2 and 2. At 50 the factor is 1 and the entries stay as they are.
        int quality;
        std::vector<int> head;
    } rows[] = {{basGdiPlus::JpegQualityThumbnail, {3, 2, 2}}, {basGdiPlus::JpegQualityPacking, {2, 1, 1}}, {50, {16, 11, 12}}};
    const QString src = Jpeg(64, 48);
    for (const auto& r : rows) {
        QByteArray bytes;
        ASSERT_TRUE(basGdiPlus::ConvertImageToBytes(src, bytes, "JPG", "JPG", 64, 48, r.quality));
        EXPECT_EQ(LuminanceTableHead(bytes), r.head) << r.quality;
        const QString out = dir_.filePath(QStringLiteral("q%1.jpg").arg(r.quality));
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::gray);
        ASSERT_TRUE(basGdiPlus::SaveBitmapAsJpeg(img, out, r.quality));
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(LuminanceTableHead(f.readAll()), r.head) << r.quality;
    }
}

TEST(StreamToBytes, EmptyOrMissingStreamLeavesBytes)
{
    QByteArray bytes("old");
    EXPECT_FALSE(basGdiPlus::StreamToBytes(nullptr, bytes));
    QBuffer empty;
    EXPECT_FALSE(basGdiPlus::StreamToBytes(&empty, bytes));
    EXPECT_EQ(bytes, QByteArray("old"));
    QBuffer full;
    // Open for writing only and standing at 2 of 6 bytes, so an ordinary read from the current
    // position could not return the whole text.
    full.open(QIODevice::WriteOnly);
    full.write("abcdef");
    full.seek(2);
    EXPECT_TRUE(basGdiPlus::StreamToBytes(&full, bytes));
    EXPECT_EQ(bytes, QByteArray("abcdef")); // the whole block, wherever the stream stands
}

TEST(RenderFrameImageToPng, CanvasSizeWithTransparentRest)
{
    // A 40 x 30 frame with an opaque border and a transparent middle.
    QImage frame(40, 30, QImage::Format_ARGB32);
    // Only row 0 is painted. Stretched to 700 x 525 it grows 17.5 times, so y = 2 falls inside the
    // red band and y = 300 in the clear part.
    frame.fill(Qt::transparent);
    for (int x = 0; x < 40; ++x)
        frame.setPixel(x, 0, qRgba(255, 0, 0, 255));
    QByteArray frameBytes;
    QBuffer b(&frameBytes);
    b.open(QIODevice::WriteOnly);
    frame.save(&b, "PNG");
    // Its pixels are never filled in, because the canvas only supplies the output size.
    const QImage canvas(700, 525, QImage::Format_RGB32);
    QByteArray png;
    ASSERT_TRUE(basGdiPlus::RenderFrameImageToPng(png, canvas, frameBytes));
    QImage out;
    ASSERT_TRUE(out.loadFromData(png, "PNG"));
    EXPECT_EQ(out.size(), QSize(700, 525));
    EXPECT_EQ(qAlpha(out.pixel(350, 300)), 0);
    EXPECT_GT(qAlpha(out.pixel(350, 2)), 200);
    // An empty frame gives a fully transparent picture of the canvas size.
    ASSERT_TRUE(basGdiPlus::RenderFrameImageToPng(png, canvas, QByteArray()));
    ASSERT_TRUE(out.loadFromData(png, "PNG"));
    EXPECT_EQ(out.size(), QSize(700, 525));
    EXPECT_EQ(qAlpha(out.pixel(0, 0)), 0);
}

// The grey value is the plain mean of the three channels times 1.05, cut off at 255: pure red
// gives 85 x 1.05 = 89.25 and so 89, while white would reach 267.75 and stays 255.
TEST(DrawBitmapGrayscale, EvenGreyFivePercentBrighter)
{
    EXPECT_EQ(render::GreyOf(255, 0, 0), 89);
    EXPECT_EQ(render::GreyOf(255, 255, 255), 255);
    EXPECT_EQ(render::GreyOf(0, 0, 0), 0);
    EXPECT_EQ(render::GreyOf(100, 100, 100), 105);
    QImage src(4, 2, QImage::Format_RGB32);
    src.fill(qRgb(255, 0, 0));
    src.setPixel(1, 0, qRgb(255, 255, 255));
    QImage dst(6, 3, QImage::Format_RGB32);
    dst.fill(Qt::blue);
    basGdiPlus::DrawBitmapGrayscale(dst, src, 3, 2);
    EXPECT_EQ(dst.pixel(0, 0), qRgb(89, 89, 89));
    EXPECT_EQ(dst.pixel(1, 0), qRgb(255, 255, 255));
    EXPECT_EQ(dst.pixel(3, 0), qRgb(0, 0, 255)); // outside (0, 0, w, h)
}

TEST(DrawImageRect, StretchesIntoTheRectangleAndIgnoresBadInput)
{
    QImage src(8, 8, QImage::Format_RGB32);
    src.fill(Qt::green);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    src.save(&b, "PNG");
    QImage dst(50, 50, QImage::Format_RGB32);
    dst.fill(Qt::black);
    // The numbers are left, top, width and height, so the green area covers x 10 to 39 and y 20 to
    // 24. The point (25, 30) lies just below it.
    basGdiPlus::DrawImageBytesRect(dst, bytes, 10, 20, 30, 5);
    EXPECT_EQ(dst.pixel(25, 22), qRgb(0, 255, 0));
    EXPECT_EQ(dst.pixel(25, 30), qRgb(0, 0, 0));
    // QImage shares its pixels until one copy is written to, so this keeps the present state even
    // if dst is drawn on later.
    const QImage before = dst;
    basGdiPlus::DrawImageBytesRect(dst, QByteArray(), 0, 0, 50, 50);
    basGdiPlus::DrawImageBytesRect(dst, QByteArray("not a picture"), 0, 0, 50, 50);
    basGdiPlus::DrawImageFileRect(dst, QStringLiteral("/nonexistent.png"), 0, 0, 50, 50);
    EXPECT_EQ(dst, before);
    // The same full-size rectangle with a readable file does change the picture, so the calls
    // before it were without effect because of their input, not their rectangle.
    basGdiPlus::DrawImageFileRect(dst, Fixture("jpeg/valid/rgb.jpg"), 0, 0, 50, 50);
    EXPECT_NE(dst, before);
}

} // namespace
