/*
 * Checks that measuring text and laying it out for drawing give the same lines, that headline
 * boxes are sized from those measures, and that installed fonts are listed and found by name. Text
 * is measured within a picture size and laid out again in a rectangle rounded up from the result,
 * and the line starts of both layouts are compared. The headline tests repeat that rounding to get
 * their expected sizes. The DejaVu and WenQuanYi families have to be installed on the machine,
 * since a missing family measures as empty.
 */
#include "render/Fonts.h"
#include "render/TextMeasure.h"
#include "render/TextPath.h"
#include "render/TextPathLayout.h"

#include "project/model/AppModel.h"

#include "TestData.h"
#include "TestPrinters.h"

#include <QFontDatabase>
#include <gtest/gtest.h>
#include <tuple>

using namespace basGdiPlus;

namespace {
const QString kLatin = QStringLiteral("DejaVu Sans");
const QString kSerif = QStringLiteral("DejaVu Serif");
const QString kChinese = QStringLiteral("WenQuanYi Micro Hei");
} // namespace

// Measuring and drawing share one layout: what is drawn lies inside the measured box, and a
// rectangle of the measured size rounded up by one pixel holds the text on the same lines.
using MeasureRow = std::tuple<QString, double, int, QString>;
class MeasureAgainstDrawing : public ::testing::TestWithParam<MeasureRow> {};

TEST_P(MeasureAgainstDrawing, DrawnPathFitsTheMeasureAndDoesNotWrapInIt)
{
    const auto& [font, size, style, text] = GetParam();
    const QSize pic(1366, 768);
    const QRectF measured = MeasureText(pic, text, font, size, style);
    ASSERT_GT(measured.width(), 0);
    ASSERT_GT(measured.height(), 0);

    const TextPathLayout wide = LayoutTextPath(text, font, size, style, QRectF(0, 0, pic.width(), pic.height()), 0);
    EXPECT_TRUE(measured.adjusted(-1e-3, -1e-3, 1e-3, 1e-3).contains(wide.Path.boundingRect()));

    // Adding 1 before rounding leaves at least half a pixel of slack: 100.4 becomes 101. Without
    // it, rounding down could push the end of a line onto a new one.
    const QRectF fitted(0, 0, std::nearbyint(measured.width() + 1), std::nearbyint(measured.height() + 1));
    const TextPathLayout inFit = LayoutTextPath(text, font, size, style, fitted, 0);
    EXPECT_EQ(inFit.LineStarts, wide.LineStarts);
    EXPECT_EQ(inFit.Path.boundingRect(), wide.Path.boundingRect());
    EXPECT_TRUE(QRectF(measured.topLeft(), fitted.size()).contains(inFit.Path.boundingRect()));

    // The preview draws the rectangle and the em size scaled by its ratio: still the same lines.
    for (double r : {0.5, 700.0 / 1366.0, 0.37}) {
        // Em size and rectangle shrink by the same ratio, so the line breaks have to stay where
        // they were.
        const QRectF scaled(0, 0, fitted.width() * r, fitted.height() * r);
        EXPECT_EQ(LayoutTextPath(text, font, size * r, style, scaled, 0).LineStarts, wide.LineStarts) << r;
    }
}

INSTANTIATE_TEST_SUITE_P(
    FontsSizesStyles, MeasureAgainstDrawing,
    ::testing::Combine(::testing::Values(kLatin, kSerif, kChinese), ::testing::Values(9.0, 20.5, 56.0, 120.0),
                       ::testing::Values(0, 1, 2, 3),
                       ::testing::Values(QStringLiteral("Kovex"), QStringLiteral("屏幕保护"), QStringLiteral("A屏保j"),
                                         QStringLiteral("fij, Wy! 中文 mixed"), QStringLiteral("two\r\nlines"))));

TEST(MeasureText, WrappedTextKeepsItsLinesInTheMeasuredWidth)
{
    const QString text = QStringLiteral("这是一段很长的标题文字 with some Latin words that wraps more than once");
    for (const QString& font : {kLatin, kChinese}) {
        for (int style = 0; style < 4; ++style) {
            const QSize pic(300, 800);
            const QRectF measured = MeasureText(pic, text, font, 28, style);
            const TextPathLayout inPic = LayoutTextPath(text, font, 28, style, QRectF(0, 0, 300, 800), 0);
            // Makes sure that the text does wrap; on a single line the comparisons below would
            // prove little.
            ASSERT_GT(inPic.LineCount, 2);
            const QRectF fitted(0, 0, std::nearbyint(measured.width() + 1), 800);
            const TextPathLayout inFit = LayoutTextPath(text, font, 28, style, fitted, 0);
            EXPECT_EQ(inFit.LineStarts, inPic.LineStarts) << font.toStdString() << " style " << style;
            EXPECT_EQ(inFit.Path.boundingRect(), inPic.Path.boundingRect());
            const QRectF half(0, 0, fitted.width() / 2, 400);
            EXPECT_EQ(LayoutTextPath(text, font, 14, style, half, 0).LineStarts, inPic.LineStarts);
        }
    }
}

// No other font may stand in for a missing family.
TEST(MeasureText, MissingFamilyMeasuresNothing)
{
    EXPECT_TRUE(MeasureText(QSize(800, 600), "Text", "No Such Family 123", 40, 0).isEmpty());
}

TEST(MeasureText, LineHeightIsTheSampleHeightPlusOneRounded)
{
    const QRectF sample = MeasureText(QSize(800, 600), QStringLiteral("A屏保j"), kChinese, 40, 0);
    // Holds only while MeasureLineHeight measures this same sample string and rounds the same way.
    EXPECT_EQ(MeasureLineHeight(QSize(800, 600), kChinese, 40, 0), std::nearbyint(sample.height() + 1));
    EXPECT_GT(MeasureLineHeight(QSize(800, 600), kChinese, 40, 0), 40);
    EXPECT_GT(MeasureLineHeight(QSize(800, 600), kLatin, 80, 0), MeasureLineHeight(QSize(800, 600), kLatin, 40, 0));
}

namespace {

// The arrays run from 1 to 4, one slot for each photo. Tests that set no style count on it being
// 0.
struct Headlines {
    VbArray<QString> texts{1, 4};
    VbArray<int32_t> sizes{1, 4}, styles{1, 4}, widths{1, 4}, heights{1, 4};
};

} // namespace

TEST(MeasureHeadlineTexts, RefitsEveryPhotoButTheCurrentOne)
{
    Headlines h;
    for (int i = 1; i <= 4; ++i) {
        h.texts[i] = QStringLiteral("标题 %1").arg(i);
        h.sizes[i] = 30 + 10 * i;
        h.styles[i] = i % 4;
        // No measured size can be -7, so finding it afterwards proves that the slot was left
        // alone.
        h.widths[i] = -7;
        h.heights[i] = -7;
    }
    const QSize screen(1600, 900);
    // Four photos, the second being the current one: slot 2 keeps its values, while 1, 3 and 4 are
    // filled.
    MeasureHeadlineTexts(screen, h.texts, kChinese, h.sizes, h.styles, h.widths, h.heights, 4, 2, 1600);
    EXPECT_EQ(h.widths[2], -7);
    EXPECT_EQ(h.heights[2], -7);
    for (int i : {1, 3, 4}) {
        const QRectF m = MeasureText(screen, h.texts[i], kChinese, h.sizes[i], h.styles[i]);
        EXPECT_EQ(h.widths[i], std::nearbyint(m.width() + 1)) << i;
        EXPECT_EQ(h.heights[i], std::nearbyint(m.height() + 1)) << i;
    }
    EXPECT_GT(h.widths[4], h.widths[1]);
}

// The limit is 0.9 * 1600 = 1440. Sixty full-width characters at size 60 need about 3600 pixels
// and so wrap, yet the height has to be that of one line, less than the wrapped text measures.
TEST(MeasureHeadlineTexts, TextWiderThanNineTenthsOfTheScreenGetsOneLineHeight)
{
    Headlines h;
    h.texts[1] = QString(60, QChar(0x5C4F)); // 屏 repeated: wraps in a 1600-pixel box
    h.sizes[1] = 60;
    const QSize screen(1600, 900);
    MeasureHeadlineTexts(screen, h.texts, kChinese, h.sizes, h.styles, h.widths, h.heights, 1, 0, 1600);
    ASSERT_GT(h.widths[1], 1440);
    EXPECT_EQ(h.heights[1], MeasureLineHeight(screen, kChinese, 60, 0));
    EXPECT_LT(h.heights[1], std::nearbyint(MeasureText(screen, h.texts[1], kChinese, 60, 0).height() + 1));
}

// A lone i is narrower than its line is high, so its width has to be raised to the height.
TEST(MeasureHeadlineTexts, NarrowTextGetsASquare)
{
    Headlines h;
    h.texts[1] = QStringLiteral("i");
    h.sizes[1] = 64;
    MeasureHeadlineTexts(QSize(1024, 768), h.texts, kLatin, h.sizes, h.styles, h.widths, h.heights, 1, 0, 1024);
    EXPECT_GT(h.heights[1], 0);
    EXPECT_EQ(h.widths[1], h.heights[1]);
}

// Current photo 0 lies below the first index, so it excludes none. The second call asks for 9
// photos from arrays of 4 and has only to return.
TEST(MeasureHeadlineTexts, NoPhotosChangeNothing)
{
    Headlines h;
    h.widths[1] = 5;
    MeasureHeadlineTexts(QSize(1024, 768), h.texts, kLatin, h.sizes, h.styles, h.widths, h.heights, 0, 0, 1024);
    EXPECT_EQ(h.widths[1], 5);
    // Photos beyond the arrays are skipped, not read.
    MeasureHeadlineTexts(QSize(1024, 768), h.texts, kLatin, h.sizes, h.styles, h.widths, h.heights, 9, 0, 1024);
}

TEST(InstalledFonts, ListHoldsTheSystemFamiliesWhole)
{
    AppModel model;
    LoadInstalledFonts(model);
    EXPECT_TRUE(model.Env.InstalledFonts.contains(kChinese));
    EXPECT_TRUE(model.Env.InstalledFonts.contains(kLatin));
    EXPECT_TRUE(model.Env.InstalledFonts.contains(QStringLiteral("DejaVu Sans Mono")));
    // List and lookup have to agree on each name. The lookup also ignores case and rejects an
    // empty name.
    for (const QString& name : model.Env.InstalledFonts)
        EXPECT_TRUE(IsFontInstalled(name)) << name.toStdString();
    EXPECT_TRUE(IsFontInstalled(QStringLiteral("wenquanyi micro hei")));
    EXPECT_FALSE(IsFontInstalled(QString()));
}

// A family name of more than 31 characters comes through whole: listed, found and drawn; its
// first 31 characters name no family.
TEST(InstalledFonts, LongFamilyNameComesThroughWhole)
{
    const QString family = QStringLiteral("Kovex Test Family Name Longer Than 31 Chars");
    // The font is registered for the whole process, so this comes before the list is loaded and is
    // undone at the end, or later tests could see the family.
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(KOVEX_TEST_DATA_DIR "/fonts/long_family_name.ttf"));
    ASSERT_NE(id, -1);
    AppModel model;
    LoadInstalledFonts(model);
    EXPECT_TRUE(model.Env.InstalledFonts.contains(family));
    EXPECT_TRUE(IsFontInstalled(family));
    // The full name has 43 characters. Cut to 31 it ends in "Longer T", and such a prefix must not
    // count as installed.
    EXPECT_FALSE(IsFontInstalled(family.left(31)));
    const TextPathLayout l = LayoutTextPath("Kovex", family, 40, 0, QRectF(0, 0, 400, 100), 0);
    EXPECT_TRUE(l.HasFont);
    EXPECT_FALSE(l.Path.isEmpty());
    EXPECT_GT(MeasureText(QSize(400, 100), "Kovex", family, 40, 0).width(), 40);
    QFontDatabase::removeApplicationFont(id);
}
