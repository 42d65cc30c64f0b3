/*
 * Encodes generated pictures as GIF and decodes them again to compare pixels. One picture has few
 * enough colours to survive exactly, the other has thousands and must be reduced to a palette,
 * where the mean error and the kept colour are measured. Qt's reader does the decoding, and the
 * last test sets its result against that of an outside program.
 */
#include "TestPrinters.h"
#include "tools/GifWriter.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One common format lets pixels and whole images be compared directly. Data that cannot be decoded
// gives a null image, which the size checks catch before pixels are read.
QImage Decode(const QByteArray& gif)
{
    return QImage::fromData(gif, "GIF").convertToFormat(QImage::Format_ARGB32);
}

// Few colours, a clear part and a half-covered edge.
QImage SmallPicture()
{
    QImage img(300, 40, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, and columns 201 to 299 are never set below, so this
    // fill is what makes them clear.
    img.fill(Qt::transparent);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 300; ++x) {
            if (x < 100)
                img.setPixel(x, y, qRgba(200, 30, 30, 255));
            else if (x < 200)
                img.setPixel(x, y, (x + y) % 2 ? qRgba(0, 0, 255, 255) : qRgba(255, 255, 255, 255));
            else if (x == 200)
                img.setPixel(x, y, qRgba(0, 0, 0, 128));
        }
    return img;
}

TEST(GifWriter, FewColoursAndTransparencyDecodeExactly)
{
    const QImage img = SmallPicture();
    const QByteArray gif = gifwriter::EncodeImage(img, QColor(240, 240, 240));
    ASSERT_TRUE(gif.startsWith("GIF89a"));
    const QImage back = Decode(gif);
    ASSERT_EQ(back.size(), img.size());
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // GIF has no partial alpha, so the half-covered column is blended with the matte: 240
            // * 127 / 255 is about 120. Fully clear pixels stay clear.
            const QRgb want = x == 200 ? qRgba(120, 120, 120, 255) // half black over the matte
                              : qAlpha(img.pixel(x, y)) == 0 ? 0u
                                                             : img.pixel(x, y);
            const QRgb got = back.pixel(x, y);
            ASSERT_EQ(qAlpha(got), qAlpha(want)) << x << "," << y;
            // The colour behind a clear pixel carries no meaning, so only its alpha is compared.
            if (qAlpha(want) != 0) {
                ASSERT_EQ(got, want) << x << "," << y;
            }
        }
}

QImage Gradient()
{
    // Red and green vary independently, giving 256 * 64 = 16384 colours before the white rows are
    // set. Red and blue add up to 255, so the formula itself never yields white.
    QImage img(256, 64, QImage::Format_ARGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 256; ++x)
            img.setPixel(x, y, qRgb(x, y * 4, 255 - x));
    // A few pure white pixels amid near-white ones.
    for (int x = 0; x < 20; ++x) {
        img.setPixel(x, 0, qRgb(255, 255, 255));
        img.setPixel(x, 1, qRgb(254, 254, 254));
        img.setPixel(x, 2, qRgb(250, 252, 255));
    }
    return img;
}

TEST(GifWriter, ManyColoursAreReducedCloselyAndKeptColoursStayExact)
{
    const QImage img = Gradient();
    // The last argument lists colours that must keep an exact palette entry.
    const gifwriter::IndexedPicture pic = gifwriter::Quantize(img, Qt::white, {qRgb(255, 255, 255)});
    EXPECT_LE(pic.palette.size(), 256);
    // The gradient is opaque, so no palette entry is set aside for transparency.
    EXPECT_EQ(pic.transparentIndex, -1);
    const QImage back = Decode(gifwriter::Encode(pic));
    ASSERT_EQ(back.size(), img.size());
    double error = 0;
    int white = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb a = img.pixel(x, y), b = back.pixel(x, y);
            error += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
            white += (b & 0xFFFFFFu) == 0xFFFFFFu;
        }
    // The sum is averaged over pixels and their three channels, 256 * 64 * 3 = 49152 values.
    EXPECT_LT(error / (img.width() * img.height() * 3), 6.0) << "a plain colour cube would be near 12";
    // If near-white pixels snapped to the kept white, the count would rise above 20.
    EXPECT_EQ(white, 20) << "only the pure white pixels come out pure white";
}

TEST(GifWriter, RefusesPicturesItCannotStore)
{
    EXPECT_TRUE(gifwriter::Encode(gifwriter::IndexedPicture{}).isEmpty());
    gifwriter::IndexedPicture wide;
    // GIF stores sizes in 16 bits, so 70000 would wrap to 4464. Palette and pixel count are valid,
    // which leaves the width as the reason for refusal.
    wide.width = 70000;
    wide.height = 1;
    wide.palette = {qRgb(0, 0, 0)};
    wide.pixels = QByteArray(70000, '\0');
    EXPECT_TRUE(gifwriter::Encode(wide).isEmpty());
}

// netpbm's decoder, written by others, reads the same pixels.
TEST(GifWriter, IndependentDecoderAgrees)
{
    const QString giftopnm = QStandardPaths::findExecutable("giftopnm");
    if (giftopnm.isEmpty())
        GTEST_SKIP() << "giftopnm (netpbm) is not installed";
    QTemporaryDir dir;
    const QImage img = Gradient();
    const QByteArray gif = gifwriter::EncodeImage(img, Qt::white);
    QFile f(dir.filePath("g.gif"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(gif) == gif.size());
    // Closing flushes the data, so the other program finds the whole file.
    f.close();
    QProcess p;
    p.start(giftopnm, {dir.filePath("g.gif")});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // PPM carries no alpha, which loses nothing here because the gradient is opaque.
    const QImage theirs = QImage::fromData(p.readAllStandardOutput(), "PPM").convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(theirs, Decode(gif));
}

} // namespace
