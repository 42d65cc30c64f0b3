// Selection sentinels, text search in lists and combo boxes, extents and the number boxes.
#include "TestPrinters.h"
#include "ui/LeaveCheck.h"
#include "ui/ListRoutines.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// These tests pin down the list and number box helpers that dialogs rely on: which row is
// selected, where a text is found, how wide a list must scroll, and what a number box accepts.
// Selection and search run as tables of cases against small lists. The number box tests cover two
// separate stages, DigitKeyFilter dropping keys while typing and LeaveCheck correcting the
// finished text when the focus leaves or a command runs. Text that gets past the first stage, such
// as a paste, is left for the second.
struct SelectionCase {
    const char* name;
    QAbstractItemView::SelectionMode mode;
    std::vector<int> selected;
    int index;
    std::vector<int> indices;
};

class ListSelection : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(ListSelection, ReportsTheSentinelsAndTheRows)
{
    const SelectionCase& c = GetParam();
    QListWidget list;
    list.setSelectionMode(c.mode);
    list.addItems({"a", "b", "c", "d"});
    // Rows are selected in the order given, so {3, 1} coming back as {1, 3} shows that the result
    // follows the rows and not the order of selection.
    for (int row : c.selected)
        list.item(row)->setSelected(true);
    // The index is the row when one is selected, -1 when none is and -2 when several are, so a
    // caller has to test for negative values before using it as a row.
    EXPECT_EQ(basPubicSubs::GetListSelectedIndex(list), c.index);
    // The odd starting values show what gets written. The count is always set, while the index
    // list keeps its 99 when nothing is selected, so callers must go by the count and not by the
    // size of the list.
    QList<int> idx{99};
    int count = -7;
    basPubicSubs::GetListSelectedIndices(list, idx, count);
    EXPECT_EQ(count, static_cast<int>(c.indices.size()));
    if (count > 0)
        EXPECT_EQ(std::vector<int>(idx.begin(), idx.end()), c.indices);
    else
        EXPECT_EQ(idx, QList<int>{99});
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ListSelection,
    ::testing::Values(
        SelectionCase{"MultiNone", QAbstractItemView::ExtendedSelection, {}, -1, {}},
        SelectionCase{"MultiOne", QAbstractItemView::ExtendedSelection, {2}, 2, {2}},
        SelectionCase{"MultiTwoAscending", QAbstractItemView::MultiSelection, {3, 1}, -2, {1, 3}},
        SelectionCase{"SingleNone", QAbstractItemView::SingleSelection, {}, -1, {}},
        SelectionCase{"SingleOne", QAbstractItemView::SingleSelection, {1}, 1, {1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ListSelection, EmptyListLeavesTheIndicesAlone)
{
    QListWidget list;
    // An empty list behaves like one without a selection: the count goes from 3 to 0 and the old 5
    // stays.
    QList<int> idx{5};
    int count = 3;
    basPubicSubs::GetListSelectedIndices(list, idx, count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(idx, QList<int>{5});
}

struct FindCase {
    const char* text;
    bool exact;
    int index;
};

class FindText : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindText, SameAnswerInListsAndComboBoxes)
{
    QComboBox combo;
    combo.addItems({"Arial", "Arial Black", "宋体"});
    QListWidget list;
    list.addItems({"Arial", "Arial Black", "宋体"});
    const FindCase& c = GetParam();
    // The same items are in both widgets, so a single expected index serves for the two kinds.
    EXPECT_EQ(basPubicSubs::ListFindText(&combo, c.text, c.exact), c.index);
    EXPECT_EQ(basPubicSubs::ListFindText(&list, c.text, c.exact), c.index);
    EXPECT_EQ(basPubicSubs::ListContainsText(&list, c.text, c.exact), c.index != -1);
}

// Case never matters, even in an exact search: "ARIAL BLACK" finds row 1. Without exact the text
// has to start the item, and the first hit wins: "Ari" gives row 0, while "Black" gives -1
// although row 1 contains it.
INSTANTIATE_TEST_SUITE_P(Rows, FindText,
                         ::testing::Values(FindCase{"arial black", false, 1}, FindCase{"Arial", true, 0},
                                           FindCase{"Ari", false, 0}, FindCase{"Ari", true, -1},
                                           FindCase{"ARIAL BLACK", true, 1}, FindCase{"宋", false, 2},
                                           FindCase{"Black", false, -1}));

TEST(FindText, OtherWidgetsFindNothing)
{
    QLabel label("Arial");
    EXPECT_EQ(basPubicSubs::ListFindText(&label, "Arial", true), -1);
    EXPECT_FALSE(basPubicSubs::ListContainsText(&label, "Arial", true));
    // A null widget gets the same answer as an unsupported one, so callers need no check of their
    // own.
    EXPECT_EQ(basPubicSubs::ListFindText(nullptr, "Arial", true), -1);
}

TEST(HorizontalExtent, WidestItemInTheWindowFontPlusTen)
{
    QDialog form;
    QFont f("DejaVu Sans", 11);
    form.setFont(f);
    auto* list = new QListWidget(&form);
    // The list gets a smaller font than its window, so a width measured in the list's own font
    // would come out too small and fail.
    list->setFont(QFont("DejaVu Sans", 6));
    // An empty list gives 0, not the bare margin of 10.
    EXPECT_EQ(basPubicSubs::SetListHorizontalExtent(*list), 0);
    list->addItems({"short", "a much longer item text", "mid item"});
    EXPECT_EQ(basPubicSubs::SetListHorizontalExtent(*list),
              QFontMetrics(f).horizontalAdvance("a much longer item text") + 10);
}

TEST(HorizontalExtent, WideningMeasuresTheAppendedRowsAgainstTheExtentSet)
{
    QDialog form;
    QFont f("DejaVu Sans", 11);
    form.setFont(f);
    auto* list = new QListWidget(&form);
    const QFontMetrics fm(f);
    list->addItems({"short", "a much longer item text"});
    // Never set: every row is measured.
    EXPECT_EQ(basPubicSubs::WidenListHorizontalExtent(*list, 1), fm.horizontalAdvance("a much longer item text") + 10);
    list->addItem("tiny");
    // The number is the first row to measure, here the row just added. "tiny" is narrower than the
    // extent already set, so the extent stays; widening never shrinks it.
    EXPECT_EQ(basPubicSubs::WidenListHorizontalExtent(*list, 2), fm.horizontalAdvance("a much longer item text") + 10);
    list->addItem("the longest item text of them all by far");
    EXPECT_EQ(basPubicSubs::WidenListHorizontalExtent(*list, 3),
              fm.horizontalAdvance("the longest item text of them all by far") + 10);
    // The extent is kept in a property of the list, which is how the next widening knows what to
    // compare with.
    EXPECT_EQ(list->property("HorizontalExtent").toInt(), fm.horizontalAdvance("the longest item text of them all by far") + 10);
    // A full measure forgets what was set: the list shrank.
    delete list->takeItem(3);
    EXPECT_EQ(basPubicSubs::SetListHorizontalExtent(*list), fm.horizontalAdvance("a much longer item text") + 10);
}

TEST(FilterDigitKey, DigitsAndBackspacePassEverythingElseIsCancelled)
{
    // The key is changed in place, and 0 means cancelled. Backspace (8) has to pass or typing
    // could not be corrected, while Return (13) is dropped like a letter.
    const std::pair<int, int> rows[] = {{'0', '0'}, {'9', '9'}, {8, 8}, {'a', 0}, {'.', 0}, {'-', 0}, {' ', 0}, {13, 0}};
    for (auto [in, out] : rows) {
        int key = in;
        basPubicSubs::FilterDigitKey(key);
        EXPECT_EQ(key, out) << "key " << in;
    }
}

TEST(NumberBox, TypingKeepsDigitsAndTheEditingKeysWork)
{
    QDialog form;
    auto* whole = new QLineEdit(&form);
    auto* decimal = new QLineEdit(&form);
    // The flag decides whether a decimal point may be typed. From "1a2.3-" the first box keeps 123
    // and the second 12.3; the minus sign is dropped in both.
    new DigitKeyFilter(whole, false);
    new DigitKeyFilter(decimal, true);
    form.show();
    QTest::keyClicks(whole, "1a2.3-");
    EXPECT_EQ(whole->text(), "123");
    QTest::keyClicks(decimal, "1a2.3-");
    EXPECT_EQ(decimal->text(), "12.3");

    // Left puts the cursor between 2 and 3, so Backspace removes the 2 and leaves 13. Home and
    // Delete then remove the 1.
    QTest::keyClick(whole, Qt::Key_Left);
    QTest::keyClick(whole, Qt::Key_Backspace);
    EXPECT_EQ(whole->text(), "13");
    QTest::keyClick(whole, Qt::Key_Home);
    QTest::keyClick(whole, Qt::Key_Delete);
    EXPECT_EQ(whole->text(), "3");

    // Paste is not filtered here; the check on leaving the box deals with it.
    QApplication::clipboard()->setText("45x");
    // The cursor is still at the start after Delete, so the pasted text lands before the 3.
    QTest::keyClick(whole, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(whole->text(), "45x3");

    // Tab still moves on to the next box.
    QApplication::setActiveWindow(&form);
    whole->setFocus();
    QTest::keyClick(whole, Qt::Key_Tab);
    EXPECT_TRUE(decimal->hasFocus());
}

TEST(NumberBox, LeavingTheBoxOrACommandChecksTheNumberOnce)
{
    QDialog form;
    auto* box = new QLineEdit(&form);
    auto* next = new QLineEdit(&form);
    QStringList seen;
    new LeaveCheck(box, [box, &seen] {
        // The text is recorded after the correction, so the list holds both the result and the
        // number of checks.
        basPubicSubs::ValidateNumberText(*box, "10");
        seen << box->text();
    });
    form.show();
    // Focus moves are only reported in the active window, and without them the check would not
    // run.
    QApplication::setActiveWindow(&form);
    // Numbers are rounded to three decimals, so 12.3456 becomes 12.346. A leading zero or an empty
    // box falls back to the default "10", and a plain 7 stays.
    const std::pair<const char*, const char*> rows[] = {{"12.3456", "12.346"}, {"05", "10"}, {"", "10"}, {"7", "7"}};
    for (auto [typed, shown] : rows) {
        box->setFocus();
        box->setText(typed);
        next->setFocus();
        EXPECT_EQ(box->text(), shown) << typed;
    }
    // Four entries for four departures: a check that ran twice on one departure would add a fifth.
    EXPECT_EQ(seen, (QStringList{"12.346", "10", "10", "7"}));

    // A command while the box keeps the focus runs the same check; another box's focus runs none.
    box->setFocus();
    box->setText("3.14159");
    // The widget passed in is not the box, yet the focused box is checked, as when a command
    // button is pressed without taking the focus.
    LeaveCheck::RunFocused(next);
    EXPECT_EQ(box->text(), "3.142");
    EXPECT_TRUE(box->hasFocus());
    // Moving the focus runs the check once more, so the record is cleared only afterwards. The
    // "05" is set while the box has no focus and has to stay uncorrected.
    next->setFocus();
    seen.clear();
    box->setText("05");
    LeaveCheck::RunFocused(&form);
    EXPECT_EQ(box->text(), "05");
    EXPECT_TRUE(seen.isEmpty());
}

} // namespace
