// Scaled JPEG decoding: which of the decoder's M/8 scales is taken on the way to a target size,
// and that the picture comes out at the target size looking as a full decode scaled down would.
#include "render/PictureLoad.h"

#include "TestPrinters.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(FastJpegDecodeSize, TakesTheFastestScaleThatCoversTheTarget)
{
    const struct {
        const char* name;
        QSize native;
        QSize target;
        QSize decode; // invalid: Qt chooses
    } cases[] = {
        {"3/8 would do: 1/2 is faster", {6000, 4000}, {1920, 1080}, {3000, 2000}},
        {"exactly 3/8 wide", {6000, 4000}, {2250, 1500}, {3000, 2000}},
        {"one pixel more than 1/4", {6000, 4000}, {1501, 1000}, {3000, 2000}},
        {"exactly 1/4", {6000, 4000}, {1500, 1000}, {1500, 1000}},
        {"1/8", {6000, 4000}, {700, 500}, {750, 500}},
        {"height decides", {6000, 4000}, {100, 1900}, {3000, 2000}},
        {"5/8 stays", {6000, 4000}, {3750, 2500}, {3750, 2500}},
        {"6/8: the full size is faster", {6000, 4000}, {3840, 2160}, {6000, 4000}},
        {"7/8: the full size is faster", {6000, 4000}, {5000, 3300}, {6000, 4000}},
        {"1/2 of an odd size is not whole", {6001, 4001}, {1920, 1080}, {}},
        {"1/2 of an even size that is no multiple of 8", {6004, 4002}, {1920, 1080}, {3002, 2001}},
        {"no target", {6000, 4000}, {0, 0}, {}},
        {"no picture", {0, 0}, {10, 10}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(render::FastJpegDecodeSize(c.native, c.target), c.decode) << c.name;
}

QByteArray PhotoLikeJpeg(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb((x * 255) / w, (y * 255) / h, ((x / 24 + y / 18) % 2) * 120 + 60));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "JPG", 92);
    return bytes;
}

double MeanDifference(const QImage& a, const QImage& b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

TEST(ScaledJpegDecode, ComesOutAtTheTargetSizeLookingLikeTheFullPictureScaled)
{
    const struct {
        const char* name;
        QSize native;
        QSize target;
    } cases[] = {
        {"decoded at 1/2 for 3/8", {800, 600}, {256, 192}},
        {"decoded whole for 6/8", {800, 600}, {560, 420}},
        {"odd size left to Qt", {801, 601}, {256, 192}},
        {"decoded at 1/4", {800, 600}, {200, 150}},
    };
    for (const auto& c : cases) {
        const QByteArray jpeg = PhotoLikeJpeg(c.native.width(), c.native.height());
        const render::CodecImage scaled = render::DecodeCodecBytes(jpeg, [&](QSize) { return c.target; });
        ASSERT_FALSE(scaled.Image.isNull()) << c.name;
        EXPECT_EQ(scaled.Native, c.native) << c.name;
        ASSERT_EQ(scaled.Image.size(), c.target) << c.name;
        const QImage reference = render::DecodeCodecBytes(jpeg).Image.scaled(c.target, Qt::IgnoreAspectRatio,
                                                                              Qt::SmoothTransformation);
        const double ours = MeanDifference(scaled.Image.convertToFormat(QImage::Format_RGB32),
                                           reference.convertToFormat(QImage::Format_RGB32));
        EXPECT_LT(ours, 5.0) << c.name;
        // Never further from the full picture than Qt's own choice of scale.
        QBuffer buffer;
        buffer.setData(jpeg);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "jpeg");
        reader.setScaledSize(c.target);
        const double qts = MeanDifference(reader.read().convertToFormat(QImage::Format_RGB32),
                                          reference.convertToFormat(QImage::Format_RGB32));
        EXPECT_LE(ours, qts + 0.25) << c.name;
    }
}

} // namespace
