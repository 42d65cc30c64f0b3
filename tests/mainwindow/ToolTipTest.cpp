// The tool-tip state machine tick by tick, the tip box's size and its place beside the cursor.
#include "TestPrinters.h"
#include "app/ToolTipController.h"

#include <gtest/gtest.h>

namespace {

using Action = ToolTipController::TickAction;

// Runs two ticks past the hide to show that an expired tip does not start again by itself. Expiry
// also disarms the tip and empties its text.
TEST(ToolTip, ShownOnTheSecondTickAndHiddenOnTheTwelfth)
{
    ToolTipController tips;
    tips.Arm(QStringLiteral("a tip"), true);
    std::vector<Action> seen;
    for (int t = 1; t <= 14; ++t)
        seen.push_back(tips.Tick(true));
    std::vector<Action> expected(14, Action::None);
    expected[1] = Action::Show;  // tick 2
    expected[11] = Action::Hide; // tick 12
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(tips.IsTipArmed());
    EXPECT_TRUE(tips.TipText().isEmpty());
}

TEST(ToolTip, ProtocolCases)
{
    const struct {
        const char* name;
        bool tipsOn;
        bool resetBetween; // the mouse passed over a background before re-arming
        // Left empty, it stands for the usual pattern of Show on tick 2 and Hide on tick 12,
        // filled in below.
        std::vector<Action> secondVisit;
    } rows[] = {
        {"restingAfterExpiryShowsNothing", true, false, std::vector<Action>(12, Action::None)},
        {"aNewVisitShowsAgain", true, true, {}},
        {"tipsOffNeverShow", false, true, std::vector<Action>(12, Action::None)},
    };
    for (const auto& r : rows) {
        ToolTipController tips;
        tips.Arm(QStringLiteral("x"), r.tipsOn);
        // Twelve ticks use up the first visit completely, so the second Arm starts from an expired
        // tip.
        for (int t = 0; t < 12; ++t)
            tips.Tick(r.tipsOn);
        // Without this reset, arming again after expiry does not bring the tip back.
        if (r.resetBetween)
            tips.HoverReset();
        tips.Arm(QStringLiteral("x"), r.tipsOn);
        std::vector<Action> seen;
        for (int t = 0; t < 12; ++t)
            seen.push_back(tips.Tick(r.tipsOn));
        std::vector<Action> expected = r.secondVisit;
        if (expected.empty()) {
            expected.assign(12, Action::None);
            expected[1] = Action::Show;
            expected[11] = Action::Hide;
        }
        if (!r.tipsOn)
            EXPECT_FALSE(tips.IsTipArmed()) << r.name;
        // With tips on, an expired visit is disarmed on its twelfth tick even when nothing shows.
        if (r.tipsOn && !r.resetBetween)
            expected[11] = Action::Hide;
        EXPECT_EQ(seen, expected) << r.name;
    }
}

TEST(ToolTip, TheFirstControlTouchedKeepsItsText)
{
    ToolTipController tips;
    tips.Arm(QStringLiteral("first"), true);
    tips.Arm(QStringLiteral("second"), true);
    EXPECT_EQ(tips.TipText(), QStringLiteral("first"));
    tips.ClearText(); // a click empties the text but the tip stays armed
    EXPECT_TRUE(tips.IsTipArmed());
    // The armed flag decides, not the text: a tip emptied by a click takes no new text while it is
    // still armed.
    tips.Arm(QStringLiteral("third"), true);
    EXPECT_TRUE(tips.TipText().isEmpty());
}

TEST(ToolTip, TickCounterWrapsAtTwelveWithTipsOff)
{
    ToolTipController tips;
    // Nothing is armed and tips are off, yet the counter must read 0 after the twelfth call, not
    // 12.
    for (int t = 1; t <= 12; ++t)
        tips.Tick(false);
    EXPECT_EQ(tips.TipTicks(), 0);
}

// Stands in for real font metrics: 7 pixels a character and 12 a line, so the expected boxes do
// not depend on installed fonts.
QSize Measure(const QString& t) { return QSize(7 * static_cast<int>(t.size()), 12); }

// The limit for one line is 100 bytes, with a Chinese character counting as two, but wrapped lines
// are counted in characters. 100 letters give 100 * 7 + 20 = 720 wide; 101 letters need three
// lines of 40, so 3 * 12 + 20 = 56 high; 51 Chinese characters need only two, so 44. The 20 is a
// margin of 10 on each side.
TEST(TipBox, ShortTextsOnOneLineLongOnesWrapAtFortyCharacters)
{
    const struct {
        const char* name;
        QString text;
        bool wrap;
        QSize box;
    } rows[] = {
        {"hundredBytes", QString(100, 'a'), false, QSize(720, 32)},
        {"fiftyChineseAreHundredBytes", QString(50, QChar(0x56FE)), false, QSize(370, 32)},
        {"hundredOneBytes", QString(101, 'a'), true, QSize(300, 3 * 12 + 20)},
        {"fiftyOneChinese", QString(51, QChar(0x56FE)), true, QSize(300, 2 * 12 + 20)},
    };
    for (const auto& r : rows) {
        const TipBoxLayout l = LayoutTipBox(r.text, Measure);
        EXPECT_EQ(l.WordWrap, r.wrap) << r.name;
        EXPECT_EQ(l.BoxSize, r.box) << r.name;
        EXPECT_EQ(l.TextRect.topLeft(), QPoint(10, 10)) << r.name;
    }
}

// The box goes 10 pixels right of and below the cursor, and each axis flips by itself. At x = 700
// the right side would reach 700 + 10 + 200 = 910, past 800, so the box moves to 700 - 200 - 10 =
// 490. At y = 570 the bottom would reach 620, past 600, so it moves to 520.
TEST(TipBox, PlacedBesideTheCursorOrLeftAndAboveNearTheEdges)
{
    const QSize window(800, 600), box(200, 40);
    const struct {
        const char* name;
        QPoint cursor;
        QPoint at;
    } rows[] = {
        {"middle", {100, 100}, {110, 110}},
        {"rightEdge", {700, 100}, {490, 110}},
        {"bottomEdge", {100, 570}, {110, 520}},
        {"corner", {700, 570}, {490, 520}},
    };
    for (const auto& r : rows)
        EXPECT_EQ(PlaceTipBox(r.cursor, box, window), r.at) << r.name;
}

TEST(TipBox, ChineseCountsTwoBytes)
{
    // 1 + 1 + 2 + 2; UTF-8 would give 8 and the QString's size 4.
    EXPECT_EQ(AnsiByteLength(QStringLiteral("ab图片")), 6);
}

} // namespace
