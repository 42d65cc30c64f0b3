// The layout arithmetic for the screen size and resolution.
#include "TestPrinters.h"
#include "app/LayoutCalculator.h"

#include <gtest/gtest.h>

namespace {

using namespace LayoutCalculator;

// Above 96 dpi the factor is 96 / dpi and the height plays no part: 144 dpi at 600 px gives 96 /
// 144, not 600 / 740. At exactly 96 dpi a height under 700 gives height / 740. No value means no
// scaling, as below 96 dpi even on a low screen.
TEST(Layout, DpiFactor)
{
    const struct {
        const char* name;
        int dpi, height;
        std::optional<double> f;
    } rows[] = {
        {"standard768", 96, 768, std::nullopt},
        {"standard700", 96, 700, std::nullopt},
        {"standard699", 96, 699, 699.0 / 740},
        {"standard600", 96, 600, 600.0 / 740},
        {"dpi120", 120, 1080, 0.8},
        {"dpi144", 144, 600, 96.0 / 144},
        {"below96", 72, 400, std::nullopt},
    };
    for (const auto& r : rows) {
        const auto f = DpiScaleFactor(r.dpi, r.height);
        ASSERT_EQ(f.has_value(), r.f.has_value()) << r.name;
        if (f) {
            EXPECT_DOUBLE_EQ(*f, *r.f) << r.name;
        }
    }
    // 600 px high: the window becomes about 778 x 600.
    EXPECT_EQ(RoundEven(DesignWidthPx * *DpiScaleFactor(96, 600)), 778);
}

// The factor turns to 1.2 between the aspects 1.49 and 1.496, so 1496 x 1000 already counts as
// wide although it is under 1.5. A height of 0 gives 1.0 instead of a division by zero.
TEST(Layout, WideScreen)
{
    const struct {
        const char* name;
        int w, h;
        double factor;
    } rows[] = {
        {"1280x1024", 1280, 1024, 1.0}, {"1024x768", 1024, 768, 1.0}, {"1440x900", 1440, 900, 1.2},
        {"1920x1080", 1920, 1080, 1.2}, {"1366x768", 1366, 768, 1.2}, {"aspect149", 1490, 1000, 1.0},
        {"aspect150", 1500, 1000, 1.2}, {"aspect1496", 1496, 1000, 1.2}, {"zeroHeight", 1920, 0, 1.0},
    };
    for (const auto& r : rows)
        EXPECT_EQ(WideScreenFactor(r.w, r.h), r.factor) << r.name;
}

TEST(Layout, CanvasTrimmedToAMultipleOfFour)
{
    // Rounds down, never to the nearest: 403 becomes 400, and a width under 4 becomes 0.
    const int rows[][2] = {{400, 400}, {401, 400}, {402, 400}, {403, 400}, {672, 672}, {1, 0}, {0, 0}};
    for (const auto& r : rows)
        EXPECT_EQ(TrimCanvasWidth(r[0]), r[1]) << r[0];
    EXPECT_EQ(WideScreenExtra(560), 112);
}

TEST(Layout, OptionStripAndListHeights)
{
    // The free width is 560 - 0 - 120 - 28 = 412. The strip takes 95% of it, 391, starts at 140
    // and gives each option 176. For the 100 px canvas the free width is -48, which is cut to 0.
    const OptionStrip s = FitOptionStrip(560, 0, 120, 28);
    EXPECT_EQ(s.Width, RoundEven(0.95 * 412));
    EXPECT_EQ(s.Left, RoundEven(120 + 0.05 * 0.95 * 412));
    EXPECT_EQ(s.OptionWidth, RoundEven(0.45 * 0.95 * 412));
    EXPECT_EQ(FitOptionStrip(100, 0, 120, 28).Width, 0); // a narrow canvas leaves no strip
    EXPECT_EQ(FitListHeight(10, 110), 95);
    // A list whose bottom lies above its top gets height 0, not a negative one.
    EXPECT_EQ(FitListHeight(110, 10), 0);
}

TEST(Layout, TheFrameIsKeptOnTheDesktopsFreeArea)
{
    // 1366 x 768 with a 27-pixel panel on top; a title bar of 30 and borders of 1 around a
    // 1072 x 740 client make a 1074 x 771 frame.
    const QRect desk(0, 27, 1366, 741);
    const QSize client(1072, 740);
    // The client shrinks by just the frame's excess over the area: 771 - 741 = 30 makes 740 into
    // 710, and 1074 - 1024 = 50 makes 1072 into 1022. A frame that fits is only moved: the area
    // ends at 27 + 741 = 768, so one 700 high goes up to 68. An empty area leaves everything as it
    // was.
    const struct {
        const char* name;
        QRect frame;
        QRect area;
        QPoint topLeft;
        QSize client;
    } rows[] = {
        {"fits", QRect(100, 40, 1074, 700), desk, QPoint(100, 40), client},
        {"tooHigh", QRect(146, 0, 1074, 771), desk, QPoint(146, 27), QSize(1072, 710)},
        {"belowTheBottom", QRect(10, 100, 1074, 700), desk, QPoint(10, 68), client},
        {"underThePanel", QRect(10, 5, 1074, 700), desk, QPoint(10, 27), client},
        {"leftOfTheScreen", QRect(-50, 40, 1074, 700), desk, QPoint(0, 40), client},
        {"tooWide", QRect(0, 40, 1074, 700), QRect(0, 0, 1024, 768), QPoint(0, 40), QSize(1022, 740)},
        {"sideDock", QRect(0, 40, 1074, 700), QRect(64, 0, 1302, 768), QPoint(64, 40), client},
        {"noArea", QRect(-50, -50, 1074, 771), QRect(), QPoint(-50, -50), client},
    };
    for (const auto& r : rows) {
        const WindowFit fit = FitFrameIntoArea(r.frame, client, r.area);
        EXPECT_EQ(fit.FrameTopLeft, r.topLeft) << r.name;
        EXPECT_EQ(fit.ClientSize, r.client) << r.name;
    }
}

} // namespace
