/*
 * Checks a scaler that shrinks an image by averaging the source area under each target pixel.
 * Prepare fixes the two sizes and must succeed before Scale fills a rectangle of the target;
 * DestinationOf maps a changed source rectangle to the target pixels to redo. The tests compare
 * the output with a floating-point mean, with its own partial results and with Qt's smooth
 * scaling, all on generated images that are the same in each run.
 */
#include "render/AreaScale.h"

#include "TestPrinters.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using render::AreaScaler;

namespace {

// Gradients, sharp edges and grain: every way two neighbouring pixels can differ.
QImage PhotoLike(QSize size, quint32 seed)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor(250, 30, 90));
    g.setColorAt(1, QColor(10, 200, 240));
    p.fillRect(image.rect(), g);
    QRandomGenerator rnd(seed);
    for (int i = 0; i < 40; ++i)
        p.fillRect(QRect(rnd.bounded(size.width()), rnd.bounded(size.height()), rnd.bounded(1, 60), rnd.bounded(1, 60)),
                   QColor::fromRgb(rnd.generate() | 0xFF000000u));
    // Painting has to end before setPixel works on the same image directly.
    p.end();
    // The starting column shifts from row to row (0 in row 0, 1 in row 3, 2 in row 6), so the
    // grain does not line up in columns. The OR keeps each random colour opaque.
    for (int y = 0; y < size.height(); y += 3)
        for (int x = (y * 7) % 5; x < size.width(); x += 5)
            image.setPixel(x, y, rnd.generate() | 0xFF000000u);
    return image;
}

QImage ScaleWhole(AreaScaler& scaler, const QImage& src, QSize dst)
{
    // A new QImage holds undefined pixels, so it is filled first; a pixel the scaler skipped then
    // shows as black in each run. The scaler must already be prepared for these two sizes.
    QImage out(dst, QImage::Format_RGB32);
    out.fill(Qt::black);
    scaler.Scale(src, out, out.rect());
    return out;
}

// Takes its bounds from a, so b must be at least as large.
int MaxChannelDifference(const QImage& a, const QImage& b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}

struct SizesCase {
    const char* name;
    QSize src, dst;
};
class AreaScaling : public ::testing::TestWithParam<SizesCase> {};

} // namespace

// The mean of the covered area, computed in floating point, is what every pixel holds (to one
// step of rounding).
TEST_P(AreaScaling, PixelIsTheMeanOfItsArea)
{
    const SizesCase& c = GetParam();
    const QImage src = PhotoLike(c.src, 1);
    AreaScaler scaler;
    ASSERT_TRUE(scaler.Prepare(c.src, c.dst));
    const QImage out = ScaleWhole(scaler, src, c.dst);
    // Source pixels per target pixel, 1920 / 1000 = 1.92 in the first case. They are not whole
    // numbers in general, so border pixels count in part.
    const double fx = static_cast<double>(c.src.width()) / c.dst.width();
    const double fy = static_cast<double>(c.src.height()) / c.dst.height();
    // Looks at a grid of samples, as the full sum for each pixel would be slow. The lower limit of
    // 1 keeps the step from being 0 for small targets, which would loop forever.
    for (int y = 0; y < c.dst.height(); y += std::max(1, c.dst.height() / 23)) {
        for (int x = 0; x < c.dst.width(); x += std::max(1, c.dst.width() / 31)) {
            double sum[3] = {0, 0, 0};
            // The upper limit is clamped because rounding in (y + 1) * fy could push the ceiling
            // one row past the image.
            for (int sy = static_cast<int>(std::floor(y * fy)); sy < std::min(c.src.height(), static_cast<int>(std::ceil((y + 1) * fy))); ++sy) {
                const double wy = std::min(sy + 1.0, (y + 1) * fy) - std::max(static_cast<double>(sy), y * fy);
                for (int sx = static_cast<int>(std::floor(x * fx)); sx < std::min(c.src.width(), static_cast<int>(std::ceil((x + 1) * fx))); ++sx) {
                    // The weight is the overlap in both directions. At 1.92 per pixel, target
                    // column 1 covers 1.92 to 3.84: source column 1 counts 0.08, column 2 counts 1
                    // and column 3 counts 0.84, together 1.92. Dividing by fx * fy below turns the
                    // sum into a mean.
                    const double w = wy * (std::min(sx + 1.0, (x + 1) * fx) - std::max(static_cast<double>(sx), x * fx));
                    const QRgb p = src.pixel(sx, sy);
                    sum[0] += w * qRed(p);
                    sum[1] += w * qGreen(p);
                    sum[2] += w * qBlue(p);
                }
            }
            const QRgb got = out.pixel(x, y);
            const int want[3] = {static_cast<int>(std::lround(sum[0] / (fx * fy))), static_cast<int>(std::lround(sum[1] / (fx * fy))),
                                 static_cast<int>(std::lround(sum[2] / (fx * fy)))};
            EXPECT_LE(std::abs(qRed(got) - want[0]), 1) << x << "," << y;
            EXPECT_LE(std::abs(qGreen(got) - want[1]), 1) << x << "," << y;
            EXPECT_LE(std::abs(qBlue(got) - want[2]), 1) << x << "," << y;
            EXPECT_EQ(qAlpha(got), 255);
        }
    }
}

// Any part of the canvas computed alone equals the same part of a whole scale, and a change of
// the source shows only inside DestinationOf of the changed rectangle.
TEST_P(AreaScaling, PartsComeOutAsTheWholeDoes)
{
    const SizesCase& c = GetParam();
    QImage src = PhotoLike(c.src, 2);
    AreaScaler scaler;
    ASSERT_TRUE(scaler.Prepare(c.src, c.dst));
    const QImage whole = ScaleWhole(scaler, src, c.dst);

    QRandomGenerator rnd(7);
    for (int round = 0; round < 12; ++round) {
        const QPoint a(rnd.bounded(c.src.width()), rnd.bounded(c.src.height()));
        // The corner lies inside the source, so clipping can shorten the rectangle but not empty
        // it.
        const QRect changed = QRect(a, QSize(rnd.bounded(1, c.src.width() / 3 + 2), rnd.bounded(1, c.src.height() / 3 + 2)))
                                  .intersected(QRect(QPoint(0, 0), c.src));
        QImage edited = src.copy();
        QPainter(&edited).fillRect(changed, QColor::fromRgb(rnd.generate() | 0xFF000000u));

        // Starts from the result for the unedited source. If DestinationOf returned too small an
        // area, the pixels left out would keep their old colours and differ from the full scale.
        QImage partial = whole.copy();
        const QRect redo = scaler.DestinationOf(changed);
        ASSERT_FALSE(redo.isEmpty());
        scaler.Scale(edited, partial, redo);
        ASSERT_EQ(partial, ScaleWhole(scaler, edited, c.dst)) << round;
    }
}

// Covers ratios with fractions, an exact 2 to 1, one direction left unscaled, no scaling at all
// and a whole image averaged into one pixel. The names become part of the test names, so they may
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Sizes, AreaScaling,
    ::testing::Values(SizesCase{"screen_1920_into_1000", QSize(1920, 1080), QSize(1000, 563)},
                      SizesCase{"screen_1366_into_700", QSize(1366, 768), QSize(700, 394)},
                      SizesCase{"primes", QSize(641, 479), QSize(227, 113)},
                      SizesCase{"halves", QSize(400, 300), QSize(200, 150)},
                      SizesCase{"width_only", QSize(500, 120), QSize(333, 120)},
                      SizesCase{"same_size", QSize(97, 61), QSize(97, 61)},
                      SizesCase{"one_pixel", QSize(300, 200), QSize(1, 1)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AreaScaler, SameSizeIsACopy)
{
    const QImage src = PhotoLike(QSize(120, 80), 3);
    AreaScaler scaler;
    ASSERT_TRUE(scaler.Prepare(src.size(), src.size()));
    // Exact equality, without the one step of tolerance allowed elsewhere: at ratio 1 each pixel
    // covers just itself.
    EXPECT_EQ(ScaleWhole(scaler, src, src.size()), src);
}

TEST(AreaScaler, ShrinkingOnly)
{
    AreaScaler scaler;
    // Growing by one pixel in a single direction is enough for a refusal, even if the other
    // direction shrinks.
    EXPECT_FALSE(scaler.Prepare(QSize(100, 100), QSize(101, 50)));
    EXPECT_FALSE(scaler.Prepare(QSize(100, 100), QSize(50, 101)));
    EXPECT_FALSE(scaler.Prepare(QSize(100, 100), QSize(0, 50)));
    EXPECT_FALSE(scaler.Prepare(QSize(), QSize(1, 1)));
    EXPECT_FALSE(scaler.IsPrepared());
    // Without a successful Prepare there is no mapping, so the answer is an empty rectangle.
    EXPECT_TRUE(scaler.DestinationOf(QRect(0, 0, 10, 10)).isEmpty());
}

// The preview's final copy looked like Qt's smooth shrinking before; it still does.
TEST(AreaScaler, CloseToQtSmoothShrinking)
{
    const QImage src = PhotoLike(QSize(1366, 768), 4);
    AreaScaler scaler;
    ASSERT_TRUE(scaler.Prepare(src.size(), QSize(700, 394)));
    const QImage ours = ScaleWhole(scaler, src, QSize(700, 394));
    // Qt may return another pixel format from smooth scaling, so both images are brought to the
    // same one before comparing.
    const QImage qt = src.scaled(700, 394, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
    EXPECT_LE(MaxChannelDifference(ours, qt), 3);
}
