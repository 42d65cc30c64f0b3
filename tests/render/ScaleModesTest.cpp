// Where a picture goes in a box in each ImageFitMode, and the drawing that follows the geometry.
#include "PictureTestHelpers.h"
#include "TestPrinters.h"
#include "project/model/EditorState.h"
#include "render/PictureDraw.h"
#include "render/PictureLoadTgaPcx.h"
#include "render/ScaleModes.h"
#include "platform/VbRandom.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using render::FitRectF;

// SW and SH are the box, W and H the picture, and the table fills them by position, so a new
// member in the middle would shift each row's values.
struct FitCase {
    const char* name;
    float SW, SH;
    int W, H;
    FitRectF expected;
};

TEST(FitRectangle, Table)
{
    // The scale is the smaller of box over picture on the two sides, and the other side is
    // centred. For 2000 x 1000 in 1024 x 768 the scale is 0.512, the height 512 and the top (768 -
    // 512) / 2 = 128. The offset comes from the rounded size while the size itself stays
    // unrounded: in odd_box the height is 150.5, rounded to 150, so Y is (201 - 150) / 2 = 25.5.
    const FitCase cases[] = {
        {"wider_picture", 1024, 768, 2000, 1000, {0, 128, 1024, 512}},
        {"taller_picture", 1024, 768, 1000, 2000, {320, 0, 384, 768}},
        {"same_aspect_takes_width_branch", 1024, 768, 2048, 1536, {0, 0, 1024, 768}},
        {"small_picture_enlarged", 800, 600, 100, 50, {0, 100, 800, 400}},
        {"odd_box", 301, 201, 600, 300, {0, 25.5f, 301, 150.5f}},
        // dh = round(50.5) = 50 and round(51.5) = 52: halves go to the even neighbour.
        {"half_height_rounds_down_to_even", 100, 100, 200, 101, {0, 25, 100, 50.5f}},
        {"half_height_rounds_up_to_even", 100, 100, 200, 103, {0, 24, 100, 51.5f}},
        {"half_width_rounds_to_even", 100, 100, 101, 200, {25, 0, 50.5f, 100}},
    };
    for (const FitCase& c : cases) {
        const FitRectF f = render::FitRectangle(c.SW, c.SH, c.W, c.H);
        EXPECT_FLOAT_EQ(f.X, c.expected.X) << c.name;
        EXPECT_FLOAT_EQ(f.Y, c.expected.Y) << c.name;
        EXPECT_FLOAT_EQ(f.Width, c.expected.Width) << c.name;
        EXPECT_FLOAT_EQ(f.Height, c.expected.Height) << c.name;
    }
    // r = 0.512 in single precision for the first case.
    EXPECT_FLOAT_EQ(1024.0f / 2000.0f, 0.512f);
}

TEST(CentredPosition, HalvesRoundToEven)
{
    struct {
        float SW;
        int W;
        int x;
    } rows[] = {{1024, 300, 362}, {105, 100, 2}, {107, 100, 4}, {106, 100, 3}, {101, 100, 0}, {103, 100, 2}};
    for (const auto& r : rows)
        EXPECT_EQ(render::CentredPosition(r.SW, 10, r.W, 10).x(), r.x) << r.SW << " " << r.W;
    EXPECT_EQ(render::CentredPosition(1024, 768, 300, 200), QPoint(362, 284));
}

TEST(TileCount, ColumnsAndRowsIncludeThePartialOnes)
{
    // The expected counts are the whole quotient plus one. 250 / 100 gives 2 + 1 = 3 columns, and
    // a side that fits exactly still counts one more: 100 / 100 gives 1 + 1 = 2 rows.
    EXPECT_EQ(render::TileCount(250, 100, 100, 100), QSize(3, 2));
    EXPECT_EQ(render::TileCount(50, 50, 100, 100), QSize(1, 1));
}

// The free range is box minus picture: 1000 - 200 = 800 across and 800 - 100 = 700 down. A picture
// larger than its box makes the range negative, 100 - 300 = -200, so the position lies between
// -200 and 0 and the picture still covers the box.
TEST(RandomPosition, StaysWithinTheFreeRangeAndMayBeNegative)
{
    bool moved = false;
    QPoint first = render::RandomPosition(1000, 800, 200, 100);
    for (int i = 0; i < 50; ++i) {
        const QPoint p = render::RandomPosition(1000, 800, 200, 100);
        EXPECT_GE(p.x(), 0);
        EXPECT_LE(p.x(), 800);
        EXPECT_GE(p.y(), 0);
        EXPECT_LE(p.y(), 700);
        // One position that differs from the first is enough; neighbouring draws may coincide by
        // chance.
        moved = moved || p != first;
        const QPoint big = render::RandomPosition(100, 100, 300, 300);
        EXPECT_LE(big.x(), 0);
        EXPECT_GE(big.x(), -200);
    }
    EXPECT_TRUE(moved);
}

// The state before s in the runtime generator (its multiplier is odd, so the step inverts).
uint32_t PreviousState(uint32_t s)
{
    // The generator steps by s * a + 0xC39EC3 modulo 2^24. Going back means subtracting the
    // constant and multiplying by the inverse of a, which exists because a is odd.
    const uint32_t a = 0x43FD43FDu;
    uint32_t inv = a;
    // Newton's iteration for an inverse modulo a power of two. An odd number is its own inverse
    // modulo 8, so the start has 3 correct low bits, and each round doubles them: 6, 12, 24, 48.
    // Five rounds are therefore more than enough for 32 bits.
    for (int i = 0; i < 5; ++i)
        inv *= 2u - a * inv;
    // The subtraction may wrap below zero. That does no harm, since unsigned arithmetic is modulo
    // 2^32 and the mask keeps the low 24 bits.
    return ((s - 0xC39EC3u) * inv) & 0xFFFFFFu;
}

TEST(RandomPosition, FirstNumberForXSecondForY)
{
    // The second row leaves a single pixel of free width, so x is 0 or 1, and the third has a
    // picture larger than its box, so both products are zero or negative.
    struct {
        float SW, SH;
        int W, H;
    } rows[] = {{1024, 768, 300, 200}, {640, 480, 639, 1}, {100, 100, 300, 250}};
    for (const auto& r : rows) {
        const QPoint p = render::RandomPosition(r.SW, r.SH, r.W, r.H);
        // The state is read after the call, so it is the one that gave the last number. Stepping
        // back once gives the number before it. This holds only while the call takes x first, then
        // y, and nothing else draws from the shared generator in between.
        const uint32_t second = platform::SharedRandom().State();
        const uint32_t first = PreviousState(second);
        // Dividing by 2^24 puts the state in the range from 0 up to but not including 1. The
        // product below is in single precision as well, so that a value near a half rounds the
        // same way as in the code tested.
        const float rx = static_cast<float>(first) / 16777216.0f;
        const float ry = static_cast<float>(second) / 16777216.0f;
        EXPECT_EQ(p.x(), render::RoundToInt((r.SW - static_cast<float>(r.W)) * rx)) << r.SW;
        EXPECT_EQ(p.y(), render::RoundToInt((r.SH - static_cast<float>(r.H)) * ry)) << r.SW;
    }
}

// A W x H picture of one colour, as PNG bytes.
QByteArray Png(int w, int h, QRgb colour)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    QByteArray bytes;
    // The buffer writes into bytes through the pointer, so bytes has to be declared before it and
    // outlive it.
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return bytes;
}

using testpic::Covered;

// W and H are the picture's size, x and y the position handed to the drawing. A null covered
// rectangle means that no pixel of the box may change.
struct DrawCase {
    const char* name;
    int mode, boxW, boxH, W, H, x, y;
    QRect covered;
};

class DrawByMode : public testing::TestWithParam<DrawCase> {};

// The same picture goes through both ways of drawing, once as PNG bytes and once as a ready
// bitmap. Red on a black box lets Covered find the rectangle by comparing pixels with the fill.
TEST_P(DrawByMode, CodecAndDecodedBitmapCoverTheSameRectangle)
{
    const DrawCase& c = GetParam();
    const QRgb fill = qRgb(0, 0, 0);
    QImage box(c.boxW, c.boxH, QImage::Format_RGB32);
    box.fill(fill);
    basGdiPlus::DrawImageBytesByMode(box, Png(c.W, c.H, qRgb(255, 0, 0)), c.mode, c.x, c.y);
    EXPECT_EQ(Covered(box, fill), c.covered) << "codec";

    QImage bitmap(c.W, c.H, QImage::Format_RGB32);
    bitmap.fill(qRgb(255, 0, 0));
    // Without this second fill the red left by the codec drawing would pass for the decoded one.
    box.fill(fill);
    LoadTgaPcx::DrawDecodedBitmapByMode(box, bitmap, c.mode, c.x, c.y);
    EXPECT_EQ(Covered(box, fill), c.covered) << "decoded";
}

// centred_native sits at (100 - 30) / 2 = 35 and (80 - 20) / 2 = 30, while centred_shrunk halves
// 200 x 100 to fit and lands at y = (80 - 50) / 2 = 15. fixed_position uses (0, 5) because mode 1
// with (0, 0) picks a random place. The case names become test names, which googletest limits to
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Modes, DrawByMode,
    testing::Values(DrawCase{"centred_native", 0, 100, 80, 30, 20, 0, 0, QRect(35, 30, 30, 20)},
                    DrawCase{"centred_shrunk", 0, 100, 80, 200, 100, 0, 0, QRect(0, 15, 100, 50)},
                    DrawCase{"fixed_position", 1, 100, 80, 30, 20, 0, 5, QRect(0, 5, 30, 20)},
                    DrawCase{"tiles_clipped", 2, 25, 10, 10, 10, 0, 0, QRect(0, 0, 25, 10)},
                    DrawCase{"keep_aspect", 3, 100, 80, 50, 50, 0, 0, QRect(10, 0, 80, 80)},
                    DrawCase{"stretched", 4, 100, 80, 10, 30, 0, 0, QRect(0, 0, 100, 80)},
                    DrawCase{"unknown_mode_draws_nothing", 5, 100, 80, 10, 30, 0, 0, QRect()}),
    [](const testing::TestParamInfo<DrawCase>& i) { return std::string(i.param.name); });

// A picture decoded at the size its rectangle rounds to is copied pixel for pixel when the
// rectangle is that size but for float rounding, and resampled when it truly is not.
TEST(DrawDecodedByMode, CopiesAPictureWhoseRectangleIsItsOwnSizeButForRounding)
{
    // The first case scales by 1080 / 4000 = 0.27, and 6000 * 0.27 is 1620 but for float error, so
    // the pixels are copied. The second scales by 700 / 6000, which makes the height 466.67, a
    // third of a pixel short of the 467 decoded rows, so resampling is due.
    const struct {
        const char* name;
        QSize box, native, decoded;
        bool copied;
    } cases[] = {
        {"1620.0001 wide for 1620", {1920, 1080}, {6000, 4000}, {1620, 1080}, true},
        {"466.67 high for 467", {700, 525}, {6000, 4000}, {700, 467}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage img(c.decoded, QImage::Format_RGB32);
        // Neighbouring pixels alternate between two strong colours, so the least blending or shift
        // shows in the comparison.
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                img.setPixel(x, y, (x + y) % 2 ? qRgb(250, 10, 90) : qRgb(5, 240, 30));
        const QRgb fill = qRgb(0, 0, 255);
        QImage box(c.box, QImage::Format_RGB32);
        box.fill(fill);
        render::DrawDecodedByMode(box, img, c.native, render::FitKeepAspect, 0, 0);
        // The rectangle comes from the native size, not from the decoded one; the decoded size
        // would hide the fraction that decides between copying and resampling.
        const FitRectF f = render::FitRectangle(float(c.box.width()), float(c.box.height()), c.native.width(), c.native.height());
        QImage expected(c.box, QImage::Format_RGB32);
        expected.fill(fill);
        QPainter p(&expected);
        if (c.copied) {
            p.drawImage(QPoint(render::RoundToInt(f.X), render::RoundToInt(f.Y)), img);
        } else {
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(QRectF(f.X, f.Y, f.Width, f.Height), img);
        }
        p.end();
        // Equality is exact, so even one resampled pixel in the copied case fails.
        EXPECT_TRUE(box == expected);
    }
}

// The box is no whole number of tiles wide: 5 = 2 + 2 + 1, so the last tile is cut after its red
// pixel, and the one-pixel-high tile has to repeat downwards too.
TEST(DrawByModeTiles, CopiesTheFirstTileOverTheBox)
{
    // A 2 x 1 picture (red, green) tiled over a 5 x 2 box.
    QImage pic(2, 1, QImage::Format_RGB32);
    pic.setPixel(0, 0, qRgb(255, 0, 0));
    pic.setPixel(1, 0, qRgb(0, 255, 0));
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    pic.save(&b, "PNG");
    QImage box(5, 2, QImage::Format_RGB32);
    box.fill(Qt::black);
    basGdiPlus::DrawImageBytesByMode(box, bytes, 2, 0, 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(box.pixel(x, y), x % 2 == 0 ? qRgb(255, 0, 0) : qRgb(0, 255, 0)) << x << "," << y;
}

TEST(DrawByModeTiles, CodecTilesRepeatTheFirstTileWithTheBackgroundUnderIt)
{
    // Opaque red then transparent; the box below is a ramp, so each tile shows the background
    // of the first tile, while the decoded bitmap's tiles are plain copies of the bitmap.
    QImage pic(2, 1, QImage::Format_ARGB32);
    pic.setPixel(0, 0, qRgba(255, 0, 0, 255));
    pic.setPixel(1, 0, qRgba(0, 0, 0, 0));
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    pic.save(&b, "PNG");
    QImage box(7, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x)
            box.setPixel(x, y, qRgb(x * 30, y * 60, 9));
    // Both drawings start from copies, which leaves box itself as the untouched ramp that the
    // expected background is read from.
    QImage codec = box;
    basGdiPlus::DrawImageBytesByMode(codec, bytes, 2, 0, 0);
    QImage decoded = box;
    // The conversion to RGB32 drops alpha, so the transparent pixel becomes opaque black and its
    // tiles show black instead of the ramp.
    LoadTgaPcx::DrawDecodedBitmapByMode(decoded, pic.convertToFormat(QImage::Format_RGB32), 2, 0, 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x) {
            // The background expected in odd columns is that of pixel (1, 0), qRgb(30, 0, 9), in
            // all rows and tiles. Drawing each tile over its own background would give the ramp's
            // colour at (x, y) instead.
            EXPECT_EQ(codec.pixel(x, y), x % 2 == 0 ? qRgb(255, 0, 0) : box.pixel(1, 0)) << x << "," << y;
            EXPECT_EQ(decoded.pixel(x, y), x % 2 == 0 ? qRgb(255, 0, 0) : qRgb(0, 0, 0)) << x << "," << y;
        }
}

TEST(DrawImageFileByMode, RandomPositionMovesTheShapeEveryDraw)
{
    QImage img(30, 20, QImage::Format_RGB32);
    img.fill(Qt::red);
    // A folder of its own: another run of this program may be drawing at the same time.
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("shape.png"));
    ASSERT_TRUE(img.save(path, "PNG"));
    QImage box(400, 300, QImage::Format_RGB32);
    PhotoShape shape;
    // Set to true beforehand so that the drawing has to clear it for the check in the loop to
    // pass.
    shape.Visible = true;
    QSet<QPair<float, float>> positions;
    for (int i = 0; i < 6; ++i) {
        box.fill(Qt::black);
        basGdiPlus::DrawImageFileByMode(box, path, 1, 0, 0, &shape);
        EXPECT_FALSE(shape.Visible);
        EXPECT_EQ(shape.Width, 30);
        EXPECT_EQ(shape.Height, 20);
        // The shape has to report the place where the picture was really drawn. The free range is
        // 370 x 280, so the picture lies wholly inside the box and the covered size stays 30 x 20.
        EXPECT_EQ(Covered(box, qRgb(0, 0, 0)), QRect(int(shape.Left), int(shape.Top), 30, 20));
        positions.insert({shape.Left, shape.Top});
    }
    // Six draws may repeat a place, so the test asks for more than one distinct position, not for
    // six.
    EXPECT_GT(positions.size(), 1);
    // (0, 5) is a fixed position.
    basGdiPlus::DrawImageFileByMode(box, path, 1, 0, 5, &shape);
    EXPECT_EQ(shape.Left, 0);
    EXPECT_EQ(shape.Top, 5);
    // An undecodable file draws nothing and leaves the shape.
    box.fill(Qt::black);
    // The position (7, 7) differs from the last one, so a shape updated in spite of the failure
    // would show Top as 7 instead of 5.
    basGdiPlus::DrawImageFileByMode(box, QStringLiteral("/nonexistent/x.png"), 1, 7, 7, &shape);
    EXPECT_EQ(shape.Top, 5);
    EXPECT_TRUE(Covered(box, qRgb(0, 0, 0)).isNull());
    QFile::remove(path);
}

// The source is larger than the target rectangle, and the rectangle smaller than the destination.
// Drawing at the source's own size would cover all 30 x 30 pixels, so the result shows that the
// picture is scaled and the rest left black.
TEST(DrawBitmapScaled, FillsTheGivenRectangleOnly)
{
    QImage src(40, 40, QImage::Format_RGB32);
    src.fill(Qt::blue);
    QImage dst(30, 30, QImage::Format_RGB32);
    dst.fill(Qt::black);
    basGdiPlus::DrawBitmapScaled(dst, src, 20, 10);
    EXPECT_EQ(Covered(dst, qRgb(0, 0, 0)), QRect(0, 0, 20, 10));
}

} // namespace
