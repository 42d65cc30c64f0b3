// The text buttons' three looks and the hot/skip protocol, driven with real mouse and key events.
#include "TestPrinters.h"
#include "ui/LeaveCheck.h"
#include "ui/ListRoutines.h"
#include "ui/TextButton.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A caption size in points with the padding and corner expected for it in pixels.
struct SizeCase {
    int points;
    int padding;
    int corner;
};

class ButtonSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ButtonSize, PaddingAndCornerFollowTheCaptionFont)
{
    TextButton b(" 确定 ");
    QFont f = b.font();
    f.setPointSize(GetParam().points);
    b.setFont(f);
    const int p = GetParam().padding;
    EXPECT_EQ(b.Padding(), p);
    EXPECT_EQ(b.Corner(), GetParam().corner);
    const QFontMetrics fm(f);
    // The caption has 2p on its left and right and one and a half p above and below. Padding 4
    // adds 16 to the width and 12 to the height, with the caption at (8, 6); padding 6 adds 24 and
    // 18, with it at (12, 9). The spaces around the caption count in its width.
    EXPECT_EQ(b.size(), QSize(fm.horizontalAdvance(" 确定 ") + 4 * p, fm.height() + 3 * p));
    EXPECT_EQ(b.CaptionOffset(), QPoint(2 * p, p * 3 / 2));
}

INSTANTIATE_TEST_SUITE_P(Points, ButtonSize,
                         ::testing::Values(SizeCase{8, 4, 4}, SizeCase{10, 4, 4}, SizeCase{11, 6, 5}));

// The caption is the fixed point, not the button's corner. With padding 4 the button stands at
// (92, 44); at 11 points the padding is 6 and it must move to (88, 41).
TEST(TextButton, CaptionKeepsItsPlaceWhenTheFontGrows)
{
    QDialog d;
    TextButton b(" 保存 ", &d);
    b.PlaceCaptionAt(QPoint(100, 50));
    EXPECT_EQ(b.pos() + b.CaptionOffset(), QPoint(100, 50));
    QFont f = b.font();
    f.setPointSize(11);
    b.setFont(f);
    EXPECT_EQ(b.pos() + b.CaptionOffset(), QPoint(100, 50));
}

// Two buttons in a shown dialog, which owns them as their parent; the raw pointers are not deleted
// here.
class ButtonDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        dialog.resize(300, 120);
        first = new TextButton(" 保存 ", &dialog);
        second = new TextButton(" 取消 ", &dialog);
        first->move(20, 40);
        second->move(160, 40);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }
    // In the widget's own coordinates, which the QTest mouse calls expect.
    QPoint Centre(QWidget* w) const { return w->rect().center(); }
    // Row 2 lies below the outline and above the caption, which starts at least 6 pixels down, so
    // the pixel is pure fill.
    QColor Pixel(TextButton* b) const { return b->grab().toImage().pixelColor(b->width() / 2, 2); }

    QDialog dialog;
    TextButton* first = nullptr;
    TextButton* second = nullptr;
};

TEST_F(ButtonDialog, PressPaintsPressedReleaseRunsTheActionAndPaintsNormal)
{
    QSignalSpy clicks(first, &TextButton::clicked);
    QTest::mousePress(first, Qt::LeftButton, {}, Centre(first));
    EXPECT_EQ(first->State(), TextButton::Pressed);
    EXPECT_EQ(Pixel(first), TextButton::LookOf(TextButton::Pressed).Fill);
    QTest::mouseRelease(first, Qt::LeftButton, {}, Centre(first));
    EXPECT_EQ(first->State(), TextButton::Normal);
    EXPECT_EQ(Pixel(first), TextButton::LookOf(TextButton::Normal).Fill);
    EXPECT_EQ(clicks.count(), 1);
}

// An ordinary Qt button drops the click when the mouse is released outside it; this one must still
// send it.
TEST_F(ButtonDialog, ReleaseAfterDraggingOffStillRunsTheAction)
{
    QSignalSpy clicks(first, &TextButton::clicked);
    QTest::mousePress(first, Qt::LeftButton, {}, Centre(first));
    QTest::mouseRelease(first, Qt::LeftButton, {}, QPoint(-30, -30));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(first->State(), TextButton::Normal);
}

// The release makes the button ignore one move, so the first move leaves it Normal and the second
// turns it to Hover. The two points differ, so each is a real movement.
TEST_F(ButtonDialog, FirstMoveAfterAReleaseIsSkippedThenHoverShows)
{
    QTest::mouseClick(first, Qt::LeftButton, {}, Centre(first));
    QTest::mouseMove(first, Centre(first) + QPoint(1, 0));
    EXPECT_EQ(first->State(), TextButton::Normal);
    QTest::mouseMove(first, Centre(first) + QPoint(2, 0));
    EXPECT_EQ(first->State(), TextButton::Hover);
    EXPECT_EQ(Pixel(first), TextButton::LookOf(TextButton::Hover).Fill);
}

TEST_F(ButtonDialog, MovingBetweenButtonsAndOntoTheWindowRepaintsTheOldOne)
{
    QTest::mouseMove(first, Centre(first));
    EXPECT_EQ(first->State(), TextButton::Hover);
    QTest::mouseMove(second, Centre(second));
    EXPECT_EQ(first->State(), TextButton::Normal);
    EXPECT_EQ(second->State(), TextButton::Hover);
    // A point on the bare dialog, clear of both buttons.
    QTest::mouseMove(&dialog, QPoint(140, 100));
    EXPECT_EQ(second->State(), TextButton::Normal);
}

TEST_F(ButtonDialog, EnterClicksTheDefaultButtonFromATextBox)
{
    auto* box = new QLineEdit(&dialog);
    box->move(20, 5);
    box->show();
    // The default is the second button, so a click that simply went to the first one created would
    // be noticed.
    second->SetDefault(true);
    QSignalSpy firstClicks(first, &TextButton::clicked);
    QSignalSpy secondClicks(second, &TextButton::clicked);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(secondClicks.count(), 1);
    EXPECT_EQ(firstClicks.count(), 0);
    // A focused text button is the one Enter and Space click.
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Space);
    // Key_Enter is the keypad's key and Key_Return, used above, the main one. The second button is
    // still the default here, yet its count stays at 1.
    QTest::keyClick(first, Qt::Key_Enter);
    EXPECT_EQ(firstClicks.count(), 2);
    EXPECT_EQ(secondClicks.count(), 1);
}

// Return does not move the focus out of the box, so the check has to be run on purpose before the
// click. "05" is replaced by "10", and the action must read "10".
TEST_F(ButtonDialog, EnterChecksTheNumberBoxBeforeTheDefaultButtonActs)
{
    auto* box = new QLineEdit(&dialog);
    box->move(20, 5);
    box->show();
    new LeaveCheck(box, [box] { basPubicSubs::ValidateNumberText(*box, "10"); });
    second->SetDefault(true);
    QString seen;
    QObject::connect(second, &TextButton::clicked, [&] { seen = box->text(); });
    // Focus takes effect just in the active window.
    QApplication::setActiveWindow(&dialog);
    box->setFocus();
    box->setText("05");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(seen, "10") << "the action saw the text before its check";
}

// The focused button must let Escape through to the dialog, which rejects once.
TEST_F(ButtonDialog, EscClosesTheDialog)
{
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Escape);
    EXPECT_EQ(rejected.count(), 1);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(ButtonDialog, AnActionThatDeletesTheWindowLeavesNothingBehind)
{
    auto* owned = new QDialog;
    auto* b = new TextButton(" 确定 ", owned);
    // The button is a child of the dialog, so it is destroyed while its own clicked signal is
    // still being sent. Nothing in the button may touch its members after that signal.
    QObject::connect(b, &TextButton::clicked, owned, [owned] { delete owned; });
    owned->show();
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5)); // ASan reports a use after the delete
    // There is no value to compare: getting here without a crash is the result.
    SUCCEED();
}

} // namespace
