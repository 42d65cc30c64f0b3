/*
 * Lays text out as vector outlines, paints it into images and checks the resulting geometry and
 * pixels. LayoutTextPath gives line count, bounds and path, DrawTextPath paints the same
 * arguments, RenderTextToPngBytes returns such a painting as PNG bytes, and TextPathArea predicts
 * which pixels a painting may touch. The drawing tests paint onto a prepared canvas and then count
 * or compare pixels, some of them using the layout to find where an edge must lie. Rows of block
 * characters give wide areas of fully covered pixels, whose colour can be compared without
 * antialiasing getting in the way.
 */
#include "render/TextPath.h"
#include "render/TextPathLayout.h"

#include "TestPrinters.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace basGdiPlus;

namespace {

// Both families must be installed under exactly these names. An unknown family yields no path at
// all, so the pixel counts further down would fail for want of ink.
const QString kLatin = QStringLiteral("DejaVu Sans");
const QString kChinese = QStringLiteral("WenQuanYi Micro Hei");
// Fill start, fill end and outline each own one channel. A test can therefore tell pen from fill
// by looking at a single channel, even on half-covered edge pixels.
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kGreen = 0xFF00FF00;
// Full blocks touch each other, so a row of them is solid ink.
const QString kBlocks = QString(12, QChar(0x2588));

QImage Transparent(int w, int h)
{
    // A new QImage holds uninitialised memory, so the fill is needed before any pixel can be read
    // as "no ink".
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QRect InkBox(const QImage& image)
{
    // The box starts out null, and uniting a null rectangle with a pixel gives just that pixel. An
    // image without ink therefore returns a box for which isEmpty() is true.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                box |= QRect(x, y, 1, 1);
    return box;
}

int CountPixels(const QImage& image, const std::function<bool(QRgb)>& pred)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += pred(image.pixel(x, y)) ? 1 : 0;
    return n;
}

// The tolerance is inclusive and applies to each channel separately, alpha included, so an opaque
// and a half-covered pixel of the same colour do not match.
bool Near(QRgb a, QRgb b, int tol = 3)
{
    return std::abs(qRed(a) - qRed(b)) <= tol && std::abs(qGreen(a) - qGreen(b)) <= tol &&
           std::abs(qBlue(a) - qBlue(b)) <= tol && std::abs(qAlpha(a) - qAlpha(b)) <= tol;
}

// Takes pattern before outline, whereas DrawTextPath takes outline before pattern; keep this in
// mind when moving a call from one to the other. Family and style are fixed to kLatin and 0.
void Draw(QImage& image, const QString& text, const QRectF& rect, int pattern, int outline = 0, bool noOutline = false,
          const TextFillContext& fill = {}, int align = 0, double em = 40, uint32_t outlineColour = kGreen)
{
    DrawTextPath(image, fill, text, align, kLatin, em, 0, rect, outline, pattern, noOutline, kRed, kBlue, outlineColour);
}

} // namespace

TEST(TextPathFonts, TestFontsAreInstalled)
{
    // A failure here explains failures elsewhere: without the font the other tests have nothing to
    // measure.
    ASSERT_TRUE(LayoutTextPath("x", kLatin, 20, 0, QRectF(0, 0, 100, 100), 0).HasFont);
    ASSERT_TRUE(LayoutTextPath("x", kChinese, 20, 0, QRectF(0, 0, 100, 100), 0).HasFont);
}

// Alignment: column = align mod 3, row = align div 3. "HH" has no ink outside its line box, so the
// layout's bounds are the line box itself.
struct AlignCase {
    int align;
    int column, row;
};
class TextAlignment : public ::testing::TestWithParam<AlignCase> {};

TEST_P(TextAlignment, LineBoxSitsWhereTheAlignmentSays)
{
    // The rectangle is off the origin and wider than it is high, so a layout that ignores the
    // offset or swaps the axes cannot pass by chance.
    const QRectF rect(30, 20, 400, 220);
    const TextPathLayout l = LayoutTextPath("HH", kLatin, 40, 0, rect, GetParam().align);
    ASSERT_EQ(l.LineCount, 1);
    // Each array holds the distance between rectangle and line box at the start, centre and end of
    // one axis, and only the entry the alignment selects has to be zero. Align 5 gives column 2
    // and row 1, so the right edges and the vertical centres must meet.
    const double xs[] = {rect.left() - l.Bounds.left(), rect.center().x() - l.Bounds.center().x(), rect.right() - l.Bounds.right()};
    const double ys[] = {rect.top() - l.Bounds.top(), rect.center().y() - l.Bounds.center().y(), rect.bottom() - l.Bounds.bottom()};
    EXPECT_NEAR(xs[GetParam().column], 0.0, 0.02);
    EXPECT_NEAR(ys[GetParam().row], 0.0, 0.02);

    QImage image = Transparent(460, 260);
    Draw(image, "HH", rect, 0, 0, false, {}, GetParam().align);
    const QRect ink = InkBox(image);
    EXPECT_FALSE(ink.isEmpty());
    // Line boxes have fractional edges while ink is found in whole pixels, so the box is widened
    // by one pixel on each side before the test.
    EXPECT_TRUE(l.Bounds.adjusted(-1, -1, 1, 1).contains(QRectF(ink)));
}

INSTANTIATE_TEST_SUITE_P(AllNine, TextAlignment,
                         ::testing::Values(AlignCase{0, 0, 0}, AlignCase{1, 1, 0}, AlignCase{2, 2, 0}, AlignCase{3, 0, 1},
                                           AlignCase{4, 1, 1}, AlignCase{5, 2, 1}, AlignCase{6, 0, 2}, AlignCase{7, 1, 2},
                                           AlignCase{8, 2, 2}));

TEST(TextPathLayout, LinesWrapAtTheRectangleWidthAndAlignEach)
{
    const QRectF rect(10, 10, 180, 400);
    // Alignment 2 is top right. Every line is pushed to the right edge, where a line that was
    // wrapped too late would show up in the bounds.
    const TextPathLayout l = LayoutTextPath("one two three four five six seven", kLatin, 24, 0, rect, 2);
    EXPECT_GT(l.LineCount, 2);
    EXPECT_LE(l.Bounds.right(), rect.right() + 0.01);
    EXPECT_GE(l.Bounds.left(), rect.left() - 0.01);
    // A word longer than the width is broken inside.
    const TextPathLayout word = LayoutTextPath("Pneumonoultramicroscopic", kLatin, 40, 0, QRectF(0, 0, 120, 400), 0);
    EXPECT_GT(word.LineCount, 1);
    // This measures the outlines and not the line boxes, hence the 5 units of slack beyond the
    // width of 120.
    EXPECT_LE(word.Path.boundingRect().right(), 125);
}

TEST(TextPathLayout, CrLfLfAndCrEachEndALine)
{
    const QRectF rect(0, 0, 600, 600);
    const TextPathLayout crlf = LayoutTextPath("First\r\nSecond", kLatin, 30, 0, rect, 0);
    const TextPathLayout lf = LayoutTextPath("First\nSecond", kLatin, 30, 0, rect, 0);
    const TextPathLayout cr = LayoutTextPath("First\rSecond", kLatin, 30, 0, rect, 0);
    EXPECT_EQ(crlf.LineCount, 2);
    EXPECT_EQ(lf.LineCount, 2);
    EXPECT_EQ(cr.LineCount, 2);
    // Exact equality is intended: the three kinds of line end must give the same glyph positions,
    // not just the same number of lines.
    EXPECT_EQ(crlf.Path.boundingRect(), lf.Path.boundingRect());
    EXPECT_EQ(crlf.Path.boundingRect(), cr.Path.boundingRect());
    // The line end must add no outline of its own. If CR or LF were drawn as a glyph, the two-line
    // path would have more elements than the same letters in one word.
    EXPECT_EQ(crlf.Path.elementCount(), LayoutTextPath("FirstSecond", kLatin, 30, 0, rect, 0).Path.elementCount());
}

TEST(TextPathLayout, MissingFamilyDrawsNothing)
{
    const TextPathLayout l = LayoutTextPath("Text", "No Such Family 123", 30, 0, QRectF(0, 0, 300, 100), 0);
    EXPECT_FALSE(l.HasFont);
    EXPECT_TRUE(l.Path.isEmpty());
    // An alias is no family either.
    EXPECT_FALSE(LayoutTextPath("Text", "sans-serif", 30, 0, QRectF(0, 0, 300, 100), 0).HasFont);
    QImage image = Transparent(300, 100);
    // An outline width of 2 is passed so that the pen, too, is shown to leave no mark when there
    // is no path.
    DrawTextPath(image, {}, "Text", 0, "No Such Family 123", 30, 0, QRectF(0, 0, 300, 100), 2, 0, false, kRed, kBlue, kGreen);
    EXPECT_TRUE(InkBox(image).isEmpty());
}

TEST(TextPathLayout, BoldAndItalicChangeTheOutlines)
{
    for (const QString& family : {kLatin, kChinese}) {
        const QRectF rect(0, 0, 800, 200);
        // The style argument is 0 for regular, 1 for bold and 2 for italic. The text mixes Latin
        // and Chinese, so both scripts are measured in both families.
        const QRectF regular = LayoutTextPath("Wide 屏保", family, 40, 0, rect, 0).Path.boundingRect();
        const QRectF bold = LayoutTextPath("Wide 屏保", family, 40, 1, rect, 0).Path.boundingRect();
        const QRectF italic = LayoutTextPath("Wide 屏保", family, 40, 2, rect, 0).Path.boundingRect();
        EXPECT_GT(bold.width(), regular.width()) << family.toStdString();
        // Slanting moves the outlines without having to widen the text, so only a difference is
        // required here, not a greater width.
        EXPECT_NE(italic, regular) << family.toStdString();
    }
}

// Gradients: every fully covered pixel has the colour of its place in the gradient. t(x, y) is
// the position from colour1 (0) to colour2 (1), before mirroring.
struct GradientCase {
    int pattern;
    // Values may leave the range 0 to 1 in either direction; the test folds them back. Pattern 18
    // gives -0.5 at the top right corner, which folds to 0.5.
    std::function<double(double, double)> t; // over the unit rectangle
};
class TextGradient : public ::testing::TestWithParam<GradientCase> {};

TEST_P(TextGradient, FillFollowsTheGradient)
{
    const QRectF rect(20, 10, 200, 120);
    QImage image = Transparent(240, 140);
    DrawTextPath(image, {}, kBlocks, 0, kLatin, 48, 0, rect, 0, GetParam().pattern, false, kRed, kBlue, kGreen);
    int checked = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // A partly covered pixel has an alpha below 255 and a colour rounded by
            // premultiplication, so only fully covered ones are compared.
            if (qAlpha(p) != 255)
                continue;
            // The gradient is sampled at pixel centres, hence the 0.5. Column 20 is the first one
            // in the rectangle and gives x = 0.5 / 200 = 0.0025.
            double t = GetParam().t((x + 0.5 - rect.x()) / rect.width(), (y + 0.5 - rect.y()) / rect.height());
            // Mirrored repetition is symmetric about 0 and has a period of 2, so abs and fmod lose
            // nothing. For example, -0.5 becomes 0.5, and 1.5 becomes 2 - 1.5 = 0.5.
            t = std::fmod(std::abs(t), 2.0);
            if (t > 1.0)
                t = 2.0 - t;
            // Red falls as blue rises: t = 0.25 gives red 191 and blue 64.
            const QRgb want = qRgb(static_cast<int>(std::lround(255 * (1 - t))), 0, static_cast<int>(std::lround(255 * t)));
            ASSERT_TRUE(Near(p, want, 6)) << "pattern " << GetParam().pattern << " at " << x << "," << y << " got "
                                           << std::hex << p << " want " << want;
            ++checked;
        }
    }
    // Without this bound the test would pass on an empty picture, since the loop skips every pixel
    // that is not opaque.
    EXPECT_GT(checked, 4000);
}

// Patterns 4 to 10 run once from colour1 to colour2: across, down, and along the two diagonals.
// Patterns 12 to 18 run twice as fast and mirror, so colour2 is reached halfway and colour1
// returns. For pattern 16, t is x + y: 0 at the top left, 1 at the centre and 2, folded to 0, at
// the bottom right.
INSTANTIATE_TEST_SUITE_P(
    EightGradients, TextGradient,
    ::testing::Values(GradientCase{4, [](double x, double) { return x; }},
                      GradientCase{6, [](double, double y) { return y; }},
                      GradientCase{8, [](double x, double y) { return (x + y) / 2; }},
                      GradientCase{10, [](double x, double y) { return (1 - x + y) / 2; }},
                      GradientCase{12, [](double x, double) { return 2 * x; }},
                      GradientCase{14, [](double, double y) { return 2 * y; }},
                      GradientCase{16, [](double x, double y) { return (2 * x + 2 * y) / 2; }},
                      GradientCase{18, [](double x, double y) { return (2 * (0.5 - x) + 2 * y) / 2; }}));

TEST(TextFill, HalfWidthGradientRunsColourOneTwoOne)
{
    // A 200-pixel-wide rectangle filled with blocks: colour1 at both edges, colour2 in the middle.
    QImage image = Transparent(200, 80);
    DrawTextPath(image, {}, kBlocks, 0, kLatin, 60, 0, QRectF(0, 0, 200, 80), 0, 12, false, kRed, kBlue, kGreen);
    const int y = 30;
    ASSERT_EQ(qAlpha(image.pixel(0, y)), 255);
    // Column 0 has its centre at 0.5, so t = 2 * 0.5 / 200 = 0.005, which is 1 part blue and 254
    // parts red.
    EXPECT_TRUE(Near(image.pixel(0, y), qRgb(254, 0, 1), 4));
    int middle = -1; // the covered pixel nearest to x = 100 (blocks leave hairline seams)
    // The search widens by one column at a time to both sides and stops at distance 3. Column 97
    // still has t = 0.975, or blue 249 and red 6, which stays within the tolerance of 10.
    for (int d = 0; d <= 3 && middle < 0; ++d)
        for (int x : {100 - d, 100 + d})
            if (middle < 0 && qAlpha(image.pixel(x, y)) == 255)
                middle = x;
    // A failed search leaves -1, so the test must stop before that is used as a column.
    ASSERT_GE(middle, 0);
    ASSERT_EQ(qAlpha(image.pixel(middle, y)), 255);
    EXPECT_TRUE(Near(image.pixel(middle, y), qRgb(0, 0, 255), 10)) << middle;
    // Right-aligned blocks reach the right edge.
    QImage right = Transparent(200, 80);
    DrawTextPath(right, {}, kBlocks, 2, kLatin, 60, 0, QRectF(0, 0, 200, 80), 0, 12, false, kRed, kBlue, kGreen);
    int last = 199;
    // Antialiasing can leave the outermost column partly covered, so the search steps inwards, at
    // the latest to column 195, until it finds an opaque pixel.
    while (last > 195 && qAlpha(right.pixel(last, y)) != 255)
        --last;
    ASSERT_EQ(qAlpha(right.pixel(last, y)), 255);
    EXPECT_TRUE(Near(right.pixel(last, y), qRgb(255, 0, 0), 10)) << last;
}

TEST(TextFill, SolidFillIsColourOne)
{
    QImage image = Transparent(300, 80);
    Draw(image, kBlocks, QRectF(0, 0, 300, 80), 0);
    EXPECT_GT(CountPixels(image, [](QRgb p) { return p == kRed; }), 3000);
    // Together with the count above this pins the fill down: there is plenty of pure colour1, and
    // no opaque pixel has another colour. Blended edge pixels are left out by their alpha.
    EXPECT_EQ(CountPixels(image, [](QRgb p) { return qAlpha(p) == 255 && p != kRed; }), 0);
}

TEST(TextFill, OddPatternsAndLargeValuesOnlyOutline)
{
    // The filling patterns are the even numbers from 0 to 18. 1, 5 and 17 are odd, 20 and 22 are
    // even but too large, and both kinds must behave alike.
    for (int pattern : {1, 5, 17, 20, 22}) {
        QImage outlined = Transparent(300, 80);
        Draw(outlined, kBlocks, QRectF(0, 0, 300, 80), pattern, 2);
        EXPECT_GT(CountPixels(outlined, [](QRgb p) { return p == kGreen; }), 100) << pattern;
        // Any trace of red or blue, even on an antialiased edge, would mean that a fill had been
        // painted.
        EXPECT_EQ(CountPixels(outlined, [](QRgb p) { return qRed(p) > 0 || qBlue(p) > 0; }), 0) << pattern;
        // Inside the block there is neither fill nor outline.
        EXPECT_EQ(qAlpha(outlined.pixel(40, 40)), 0) << pattern;

        QImage nothing = Transparent(300, 80);
        // Outline width 0 has to mean no pen at all. A QPen of width 0 would still draw a line one
        // pixel wide.
        Draw(nothing, kBlocks, QRectF(0, 0, 300, 80), pattern, 0);
        EXPECT_TRUE(InkBox(nothing).isEmpty()) << pattern;
    }
}

TEST(TextFill, NoOutlineSuppressesThePen)
{
    QImage image = Transparent(300, 80);
    // The width of 3 would normally draw a pen, so only the flag can keep green out of the
    // picture.
    Draw(image, kBlocks, QRectF(0, 0, 300, 80), 0, 3, true);
    EXPECT_EQ(CountPixels(image, [](QRgb p) { return qGreen(p) > 0; }), 0);
    EXPECT_GT(CountPixels(image, [](QRgb p) { return p == kRed; }), 3000);
}

TEST(TextFill, OutlineLiesOnTopOfTheFillAcrossTheEdge)
{
    const QRectF rect(10, 10, 300, 80);
    const QString blocks(4, QChar(0x2588));
    const TextPathLayout l = LayoutTextPath(blocks, kLatin, 40, 0, rect, 0);
    ASSERT_EQ(l.LineCount, 1);
    QImage image = Transparent(330, 100);
    Draw(image, blocks, rect, 0, 4);
    const QRectF ink = l.Path.boundingRect();
    const int y = static_cast<int>(ink.center().y());
    // The pen is 4 wide and centred on the edge. With ink.left() = 10.3, edge is 10 and the pen
    // covers 8.3 to 12.3, so pixels 9 and 11 are wholly pen. This holds for any fraction, which is
    // why the tests use edge - 1 and edge + 1.
    const int edge = static_cast<int>(std::floor(ink.left()));
    // Two pixels either side of the left edge are pen; further in is fill.
    EXPECT_EQ(image.pixel(edge - 1, y), kGreen);
    EXPECT_EQ(image.pixel(edge + 1, y), kGreen);
    EXPECT_EQ(image.pixel(edge + 6, y), kRed);
    // The outline colour's alpha is kept.
    QImage faint = Transparent(330, 100);
    // Pattern 5 paints no fill, so the alpha read at the edge comes from the pen alone.
    Draw(faint, blocks, rect, 5, 4, false, {}, 0, 40, 0xAA00FF00);
    EXPECT_EQ(qAlpha(faint.pixel(edge, y)), 0xAA);
}

TEST(TextFill, ClearLeavesAlmostTransparentBlack)
{
    QImage image = Transparent(50, 50);
    image.fill(Qt::white);
    // The text is empty and the canvas white, so the result can only come from clearing, which the
    // trailing arguments ask for. Clearing must replace the pixels: painting alpha 1 over white
    // would leave them opaque.
    DrawTextPath(image, {}, "", 0, kLatin, 20, 0, QRectF(0, 0, 50, 50), 0, 0, false, kRed, kBlue, kGreen, true, true);
    EXPECT_EQ(image.pixel(25, 25), 0x01000000u);
}

namespace {

// Four vertical stripes of 8 pixels: red, green, blue, white.
QByteArray StripeTexturePng()
{
    // Column x belongs to stripe x / 8, so 0 to 7 are stripe 0 and 24 to 31 are stripe 3. All four
    // colours differ, which makes a mirrored tile distinguishable from a repeated one.
    QImage t(32, 8, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)};
    for (int x = 0; x < 32; ++x)
        for (int y = 0; y < 8; ++y)
            t.setPixel(x, y, colours[x / 8]);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // PNG is lossless, so the stripe colours come back exactly and the tests can use a small
    // tolerance.
    t.save(&buffer, "PNG");
    return bytes;
}

QRgb Stripe(int k)
{
    // Keep this table in the same order as the one in StripeTexturePng; the expected stripe
    // numbers index it.
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)};
    return colours[k];
}

} // namespace

TEST(TextFill, RainbowTextureTilesMirroredAcrossX)
{
    // The first pair of sizes is the preview and the second the screen. They are equal here, so
    // the texture is drawn at its own size, 32 pixels to a tile.
    TextFillContext fill{StripeTexturePng(), 1400, 1050, 1400, 1050};
    QImage image = Transparent(300, 80);
    Draw(image, kBlocks, QRectF(0, 0, 300, 80), 2, 0, false, fill, 0, 60);
    const int y = 30;
    // First tile as stored, second mirrored, third as stored again.
    const int xs[] = {4, 12, 20, 28, 36, 44, 52, 60, 68, 76};
    // The samples lie in the middle of the stripes. Column 36 is column 4 of the second tile;
    // mirrored, that is column 31 - 4 = 27, which is in stripe 3.
    const int stripes[] = {0, 1, 2, 3, 3, 2, 1, 0, 0, 1};
    for (size_t i = 0; i < std::size(xs); ++i) {
        ASSERT_EQ(qAlpha(image.pixel(xs[i], y)), 255) << xs[i];
        EXPECT_TRUE(Near(image.pixel(xs[i], y), Stripe(stripes[i]), 2)) << xs[i];
    }
}

TEST(TextFill, RainbowTextureScalesWithAReducedPreview)
{
    // A 700-pixel preview of a 1400-pixel screen shows the stripes 4 pixels wide.
    TextFillContext half{StripeTexturePng(), 700, 525, 1400, 1050};
    QImage image = Transparent(300, 80);
    Draw(image, kBlocks, QRectF(0, 0, 300, 80), 2, 0, false, half, 0, 60);
    // At a scale of 700 / 1400 a tile is 16 pixels wide. Column 18 corresponds to column 36 of the
    // unscaled case and so shows stripe 3 again.
    const int xs[] = {2, 6, 10, 14, 18, 22};
    const int stripes[] = {0, 1, 2, 3, 3, 2};
    for (size_t i = 0; i < std::size(xs); ++i)
        EXPECT_TRUE(Near(image.pixel(xs[i], 30), Stripe(stripes[i]), 2)) << xs[i];
}

TEST(TextFill, EmptyOrBrokenRainbowTextureLeavesTheOutline)
{
    // No bytes and undecodable bytes must act alike: the fill is dropped, with no fallback to
    // colour1, and the pen is still drawn.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("not a picture")}) {
        TextFillContext fill{bytes, 1400, 1050, 1400, 1050};
        QImage image = Transparent(300, 80);
        Draw(image, kBlocks, QRectF(0, 0, 300, 80), 2, 2, false, fill);
        EXPECT_GT(CountPixels(image, [](QRgb p) { return p == kGreen; }), 100);
        EXPECT_EQ(qAlpha(image.pixel(40, 40)), 0);
        QImage none = Transparent(300, 80);
        Draw(none, kBlocks, QRectF(0, 0, 300, 80), 2, 0, false, fill);
        EXPECT_TRUE(InkBox(none).isEmpty());
    }
}

namespace {
QImage DecodePng(const QByteArray& bytes)
{
    QImage image;
    // If decoding fails the image stays null with size 0 x 0, so the size checks of the callers
    // catch it.
    image.loadFromData(bytes, "PNG");
    return image;
}
} // namespace

TEST(RenderTextToPngBytes, SizeIsTheRectangleRoundedHalfToEven)
{
    // Halves go to the even neighbour: 99.5 becomes 100 but 50.5 becomes 50. The second picture
    // has the opposite mix, 98.5 to 98 and 41.5 to 42, so rounding always up or always down fails.
    const QImage a = DecodePng(RenderTextToPngBytes({}, "Hi", 4, kLatin, 30, 0, QRectF(0, 0, 99.5, 50.5), 2, 0, false, kRed, kBlue, kGreen));
    EXPECT_EQ(a.size(), QSize(100, 50));
    const QImage b = DecodePng(RenderTextToPngBytes({}, "Hi", 4, kLatin, 30, 0, QRectF(0, 0, 98.5, 41.5), 2, 0, false, kRed, kBlue, kGreen));
    EXPECT_EQ(b.size(), QSize(98, 42));
}

TEST(RenderTextToPngBytes, TransparentPictureWithTheSameTextAsDrawing)
{
    const QRectF rect(0, 0, 240, 90);
    const QByteArray png = RenderTextToPngBytes({}, "Kovex 屏保", 4, kChinese, 36, 1, rect, 2, 6, false, kRed, kBlue, 0xAA00FF00);
    // QImage treats pictures of different formats as unequal, so both sides are brought to ARGB32
    // before they are compared.
    const QImage decoded = DecodePng(png).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(decoded.size(), QSize(240, 90));
    EXPECT_EQ(qAlpha(decoded.pixel(0, 0)), 0);
    QImage drawn = Transparent(240, 90);
    DrawTextPath(drawn, {}, "Kovex 屏保", 4, kChinese, 36, 1, rect, 2, 6, false, kRed, kBlue, 0xAA00FF00);
    EXPECT_EQ(decoded, drawn.convertToFormat(QImage::Format_ARGB32));
}

TEST(RenderTextToPngBytes, ZeroSizeGivesNoBytes)
{
    // This call shows that the arguments do produce a picture, so the empty results below are due
    // to the size alone. 0.4 and 0.5 both round to 0, and a negative width is refused as well.
    EXPECT_FALSE(RenderTextToPngBytes({}, "Hi", 0, kLatin, 30, 0, QRectF(0, 0, 100, 50), 0, 0, false, kRed, kBlue, kGreen).isEmpty());
    EXPECT_TRUE(RenderTextToPngBytes({}, "Hi", 0, kLatin, 30, 0, QRectF(0, 0, 0.4, 50), 0, 0, false, kRed, kBlue, kGreen).isEmpty());
    EXPECT_TRUE(RenderTextToPngBytes({}, "Hi", 0, kLatin, 30, 0, QRectF(0, 0, 100, 0.5), 0, 0, false, kRed, kBlue, kGreen).isEmpty());
    EXPECT_TRUE(RenderTextToPngBytes({}, "Hi", 0, kLatin, 30, 0, QRectF(0, 0, -10, 50), 0, 0, false, kRed, kBlue, kGreen).isEmpty());
}

TEST(TextFill, GlyphByGlyphDrawingMatchesOnePenOverTheWholePath)
{
    // The fill and the translucent outline are drawn glyph by glyph through a layer; the picture
    // is what one fill and one pen over the whole path give.
    for (const QString& family : {kLatin, kChinese}) {
        const QString text = QStringLiteral("Kovex 屏保 fij");
        const QRectF rect(10, 10, 600, 120);
        QImage ours(620, 140, QImage::Format_RGB32);
        ours.fill(Qt::white);
        DrawTextPath(ours, {}, text, 4, family, 64, 1, rect, 3, 6, false, kRed, kBlue, 0xAA102030);

        QImage reference(620, 140, QImage::Format_RGB32);
        reference.fill(Qt::white);
        const TextPathLayout l = LayoutTextPath(text, family, 64, 1, rect, 4);
        QPainter p(&reference);
        p.setRenderHint(QPainter::Antialiasing);
        // The gradient runs down a unit square, and the brush transform stretches that square over
        // the rectangle. Its midpoint 0.5 lands at y = 10 + 0.5 * 120 = 70.
        QLinearGradient g(QPointF(0, 0), QPointF(0, 1));
        g.setColorAt(0, QColor::fromRgba(kRed));
        g.setColorAt(1, QColor::fromRgba(kBlue));
        g.setSpread(QGradient::ReflectSpread);
        QBrush brush(g);
        brush.setTransform(QTransform(rect.width(), 0, 0, rect.height(), rect.x(), rect.y()));
        // The fill has to come before the stroke, because the translucent pen shows the fill
        // through its inner half.
        p.fillPath(l.Path, brush);
        // Cap, join and miter limit shape the corners of the outline; other values here would make
        // the reference differ at sharp glyph corners.
        QPen pen(QColor::fromRgba(0xAA102030), 3, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(5);
        // One stroke over the whole path blends each pixel once. Where outlines of neighbouring
        // glyphs overlap, separate translucent strokes straight onto the picture would darken it
        // twice.
        p.strokePath(l.Path, pen);
        p.end();

        int different = 0, inked = 0;
        for (int y = 0; y < ours.height(); ++y)
            for (int x = 0; x < ours.width(); ++x) {
                inked += reference.pixel(x, y) != 0xFFFFFFFFu ? 1 : 0;
                different += Near(ours.pixel(x, y), reference.pixel(x, y), 4) ? 0 : 1;
            }
        EXPECT_GT(inked, 3000) << family.toStdString();
        // Up to half a percent of the inked pixels may differ, to allow for antialiasing: with
        // 4000 inked pixels, fewer than 20.
        EXPECT_LT(different, inked / 200) << family.toStdString();
    }
}

// What a text may change: every pixel the drawing changes lies in TextPathArea, which the preview
// redraws when the text changes. Near misses would leave stale pixels on the canvas.
struct AreaCase {
    // Becomes the test's name suffix, so only letters, digits and underscores may be used.
    const char* name;
    QString font;
    QString text;
    int align, pattern, outline;
    bool noOutline;
    QRectF rect;
};
class TextArea : public ::testing::TestWithParam<AreaCase> {};

TEST_P(TextArea, DrawingChangesNothingOutsideTheArea)
{
    const AreaCase& c = GetParam();
    const TextFillContext fill{StripeTexturePng(), 700, 394, 1366, 768};
    QImage image(400, 200, QImage::Format_RGB32);
    // The background is none of the drawing colours, so painting over it shows up as a change.
    image.fill(qRgb(17, 34, 51));
    const QImage before = image.copy();
    DrawTextPath(image, fill, c.text, c.align, c.font, 37, 3, c.rect, c.outline, c.pattern, c.noOutline, kRed, kBlue, 0xAA00FF00);
    // The area is computed without pattern or fill context, so one answer has to hold for every
    // way of filling. It does take the outline width and the flag, since the pen reaches beyond
    // the glyphs.
    const QRect area = TextPathArea(image.size(), c.text, c.align, c.font, 37, 3, c.rect, c.outline, c.noOutline);
    int changed = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != before.pixel(x, y)) {
                ++changed;
                ASSERT_TRUE(area.contains(x, y)) << x << "," << y << " outside " << area.x() << "," << area.y() << " "
                                                 << area.width() << "x" << area.height();
            }
    // Guards against a drawing that changes nothing, for which any area would pass.
    EXPECT_GT(changed, 50);
    // The area must be clipped to the canvas, which matters for the case whose rectangle runs from
    // -120 to 520 on a canvas 400 wide.
    EXPECT_TRUE(QRect(0, 0, 400, 200).contains(area));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextArea,
    ::testing::Values(AreaCase{"solid_no_outline", kLatin, "Wavy fj", 0, 0, 0, false, QRectF(20, 20, 300, 150)},
                      AreaCase{"gradient_thick_outline", kLatin, "AVWM", 4, 6, 5, false, QRectF(20, 20, 300, 150)},
                      AreaCase{"outline_only", kChinese, QStringLiteral("屏保 jÅ"), 8, 5, 3, false, QRectF(10, 10, 380, 180)},
                      AreaCase{"rainbow", kChinese, QStringLiteral("彩虹 Rainbow"), 1, 2, 1, false, QRectF(0, 0, 400, 200)},
                      AreaCase{"outline_suppressed", kLatin, "Kovex", 6, 0, 4, true, QRectF(30, 30, 340, 140)},
                      AreaCase{"wrapped", kLatin, "one two three four five", 2, 12, 2, false, QRectF(50, 0, 150, 200)},
                      AreaCase{"past_the_edges", kChinese, QStringLiteral("边缘之外 Edge"), 4, 8, 3, false, QRectF(-120, -40, 640, 120)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextArea, NothingDrawnNoArea)
{
    // Three separate reasons for an empty area: no text, an unknown family, and a rectangle that
    // starts beyond the right and bottom edges of the canvas.
    EXPECT_TRUE(TextPathArea(QSize(400, 200), "", 0, kLatin, 30, 0, QRectF(0, 0, 400, 200), 3, false).isEmpty());
    EXPECT_TRUE(TextPathArea(QSize(400, 200), "Text", 0, "No Such Family 123", 30, 0, QRectF(0, 0, 400, 200), 3, false).isEmpty());
    EXPECT_TRUE(TextPathArea(QSize(400, 200), "Text", 0, kLatin, 30, 0, QRectF(500, 300, 400, 200), 3, false).isEmpty());
}
