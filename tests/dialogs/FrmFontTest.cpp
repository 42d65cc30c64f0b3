// The text-style dialog driven through its lists and swatches for each of the five slots: what
// each slot offers and locks, what " 确定 " stores (and only it), the headline of the current
// photo, and the working copy kept apart from the project's default font.
#include "DialogTestUtil.h"
#include "TestPrinters.h"
#include "project/model/AppModel.h"
#include "project/model/ModelDefaults.h"
#include "ui/FrmFont.h"
#include "ui/TextButton.h"

#include <QLabel>
#include <QListWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Tests pick fonts by row, so the order matters: row 1 is DejaVu Sans, row 2 Noto Serif, row 3
// WenQuanYi Micro Hei. The name list is expected to show them in this same order.
const QStringList kFonts{"Arial", "DejaVu Sans", "Noto Serif", "WenQuanYi Micro Hei"};

// Gives each test a fresh model with three photos and a scripted colour picker. Tests that inspect
// an open dialog use Open(); tests that check what gets stored use Run(), which goes through the
// modal call and returns its result.
class FontDialog : public testing::Test {
protected:
    FontDialog()
    {
        model_.Env.InstalledFonts = kFonts;
        for (int i = 1; i <= 3; ++i) {
            // NowI is raised before the arrays grow, one photo at a time. Photos count from 1
            // here, so the Head arrays are later read at [1] to [3], and 0 is left to mean no
            // current photo.
            model_.Photos.NowI = i;
            GrowPhotoArrays(model_);
            model_.Photos.ImgList << QStringLiteral("/p/%1.jpg").arg(i);
        }
    }

    FrmFont& Open(int slot)
    {
        // Assigning here destroys the dialog from an earlier Open(), so a reference returned
        // before is dead after the next call. The slot goes in as an argument, and FontDialogSlot
        // in the model is left alone.
        dialog_ = std::make_unique<FrmFont>(model_, slot, [this](uint32_t initial, QWidget*) { return Pick(initial); });
        dialog_->show();
        // A non-fatal check, because the fatal ASSERT form returns nothing and cannot be used in a
        // function that returns a reference.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog_.get(), 5000));
        return *dialog_;
    }

    // Runs the modal road for the slot: drive, then " 确定 " (or the close box).
    FontDialogResult Run(int slot, const std::function<void(FrmFont&)>& drive, bool ok = true)
    {
        // The static Run takes no slot argument; the slot travels through the model. The field
        // keeps this value afterwards, which is why expected styles in the tests set
        // FontDialogSlot too.
        model_.Styles.FontDialogSlot = slot;
        // The driver has to be arranged before the modal call below, since that call gives control
        // back only once the dialog has been closed.
        WhenModal<FrmFont>([=](FrmFont& d) {
            drive(d);
            if (ok)
                QTest::mouseClick(d.LblBtn[0], Qt::LeftButton);
            else
                d.close();
        });
        return FrmFont::Run(model_, nullptr, [this](uint32_t initial, QWidget*) { return Pick(initial); });
    }

    int64_t Pick(uint32_t initial)
    {
        // Stands in for the colour picker: it notes the colour it was asked to start from, then
        // answers with next_colour_. The wider signed return type leaves room for -1, which no
        // 32-bit colour can equal, to mean cancelled.
        picked_from_.push_back(initial);
        return next_colour_;
    }

    // A swatch shows its colour as the label's background, so the palette's Window role is what
    // has to be read.
    static QColor Swatch(const QLabel* l) { return l->palette().color(QPalette::Window); }

    AppModel model_;
    // Declared after model_, so it is destroyed first and the dialog never outlives the model it
    // was built on.
    std::unique_ptr<FrmFont> dialog_;
    // Grows through a whole test and is never cleared, so its size is the total number of times
    // the picker was asked.
    std::vector<uint32_t> picked_from_;
    // Starts as cancelled; a test that wants a colour chosen sets this before the click.
    int64_t next_colour_ = -1;
};

// ---- what each slot offers ----

struct SlotCase {
    int slot;
    // Sizes run from 16 in steps of 8: up to 112 gives (112 - 16) / 8 + 1 = 13 entries, up to 200
    // gives (200 - 16) / 8 + 1 = 24.
    int sizes;
    const char* lastSize;
    // 10 with the rainbow entry, 9 without it; only slot 2 lacks it.
    int patterns;
    bool alignUsable;
    bool highlight; // only the pattern and the start and end colours
};

class SlotOffers : public FontDialog, public testing::WithParamInterface<SlotCase> {};

TEST_P(SlotOffers, ListsAndLockedControls)
{
    const SlotCase& c = GetParam();
    FrmFont& d = Open(c.slot);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("选择字体风格"));
    EXPECT_EQ(ItemTexts(d.ListName), kFonts);
    // Fatal on a mismatch, because item() returns null past the end and the lines below would
    // dereference it.
    ASSERT_EQ(d.ListSize->count(), c.sizes);
    EXPECT_EQ(d.ListSize->item(0)->text(), QStringLiteral("16"));
    EXPECT_EQ(d.ListSize->item(c.sizes - 1)->text(), QString::fromLatin1(c.lastSize));
    EXPECT_EQ(d.ListPattern->count(), c.patterns);
    // Without the rainbow the later entries move up by one, so row 1 already tells the two lists
    // apart.
    EXPECT_EQ(d.ListPattern->item(1)->text(), c.patterns == 9 ? QStringLiteral("左右渐变") : QStringLiteral("彩虹颜色"));
    EXPECT_EQ(ItemTexts(d.ListAlign).size(), 9);
    EXPECT_EQ(ItemTexts(d.ListBorderSize), (QStringList{"0", "1", "2", "3", "4", "5"}));
    EXPECT_EQ(ItemTexts(d.ListStyle), (QStringList{"正常", "粗体", "斜体", "粗斜体"}));

    EXPECT_EQ(d.ListAlign->isEnabled(), c.alignUsable);
    EXPECT_EQ(d.ListName->isEnabled(), !c.highlight);
    EXPECT_EQ(d.ListSize->isEnabled(), !c.highlight);
    EXPECT_EQ(d.ListBorderSize->isEnabled(), !c.highlight);
    EXPECT_EQ(d.ListStyle->isEnabled(), !c.highlight);
    EXPECT_EQ(d.LblBorderColor->isEnabled(), !c.highlight);
    EXPECT_TRUE(d.ListPattern->isEnabled());
    EXPECT_TRUE(d.LblStartColor->isEnabled());
    EXPECT_TRUE(d.LblEndColor->isEnabled());

    // The slot's values are selected (slot 5 shows the lyric slot's apart from its own three).
    const int from = c.slot == 5 ? 3 : c.slot;
    const TextStyle& s = model_.Styles;
    // With nothing selected currentItem() is null; turning that into an empty string makes the
    // check fail instead of crashing.
    EXPECT_EQ(d.ListSize->currentItem() ? d.ListSize->currentItem()->text() : QString(), QString::number(s.fFontSize[from]));
    // Outline and style need no lookup: the row number is the stored value, 0 to 5 and 0 to 3.
    EXPECT_EQ(d.ListBorderSize->currentRow(), s.fBorderWidth[from]);
    EXPECT_EQ(d.ListStyle->currentRow(), s.fFontStyle[from]);
    EXPECT_EQ(d.ListName->currentItem() ? d.ListName->currentItem()->text() : QString(), s.fFontName[from]);
    const uint32_t start = c.slot == 5 ? s.LyricDynamicFontStartColor : s.FontStartColor[from];
    // Colours are packed with red in the lowest byte, then green, then blue. 0x00FF8000 gives red
    // 0x00, green 0x80 = 128, blue 0xFF = 255. The blue shift has no mask, so it relies on the top
    // byte being zero.
    EXPECT_EQ(Swatch(d.LblStartColor), QColor(start & 0xFF, (start >> 8) & 0xFF, start >> 16));
}

INSTANTIATE_TEST_SUITE_P(Slots, SlotOffers,
                         testing::Values(SlotCase{1, 13, "112", 10, true, false}, SlotCase{2, 13, "112", 9, false, false},
                                         SlotCase{3, 13, "112", 10, false, false}, SlotCase{4, 24, "200", 10, false, false},
                                         SlotCase{5, 13, "112", 10, false, true}),
                         [](const testing::TestParamInfo<SlotCase>& i) { return "slot" + std::to_string(i.param.slot); });

// ---- what " 确定 " stores ----

struct StoreCase {
    const char* name;
    int slot;
    // May be left empty, in which case the slot keeps the model's defaults.
    std::function<void(TextStyle&)> before;  // the slot as stored when the dialog opens
    std::function<void(FrmFont&)> drive;     // what the user does
    // Called without a check, so a case that expects no change still has to pass a function that
    // does nothing.
    std::function<void(TextStyle&)> change;  // the stored change expected, applied to the old styles
};

// Each case compares the styles after a confirmed run with a copy of the old styles edited by
// hand, so a stray write to another slot or field shows up as well as a missing one.
class Stores : public FontDialog, public testing::WithParamInterface<StoreCase> {};

TEST_P(Stores, OnlyTheChosenValuesChange)
{
    const StoreCase& c = GetParam();
    if (c.before)
        c.before(model_.Styles);
    // No current photo, so the headline cases exercise the slot alone; the photo side has its own
    // test below.
    model_.Editor.CurrentPhoto = 0;
    // Copied after the case's preparation, so the prepared values count as the old state.
    TextStyle expected = model_.Styles;
    c.change(expected);
    expected.FontDialogSlot = c.slot;
    const FontDialogResult r = Run(c.slot, c.drive);
    EXPECT_TRUE(r.Stored);
    // These three arrays are compared by themselves first so that a failure names the field; the
    // whole-object comparison at the end only says that something differs.
    EXPECT_EQ(model_.Styles.fFontPattern.Data(), expected.fFontPattern.Data());
    EXPECT_EQ(model_.Styles.fFontSize.Data(), expected.fFontSize.Data());
    EXPECT_EQ(model_.Styles.fFontName.Data(), expected.fFontName.Data());
    EXPECT_TRUE(model_.Styles == expected);
}

// Builds a driver that clicks one pattern row. The row is captured by value because the driver
// runs after this call has returned.
auto Row = [](int row) { return [row](FrmFont& d) { ClickRow(d.ListPattern, row); }; };

// With the rainbow, row r stores 2 * r: row 1 gives 2. In slot 2, which lacks it, rows from 1 on
// store 2 * (r + 1): row 1 gives 4, row 8 gives 18. A stored value with no matching row leaves the
// list at -1, and confirming then keeps the old value. Two cases do change on a bare confirm: a
// rainbow headline opens as solid and stores 0, and a font name differing only in case takes the
// listed spelling.
INSTANTIATE_TEST_SUITE_P(
    Cases, Stores,
    testing::Values(
        StoreCase{"headline_left_right_gradient_is_4", 2, {}, Row(1), [](TextStyle& s) { s.fFontPattern[2] = 4; }},
        StoreCase{"headline_last_gradient_is_18", 2, {}, Row(8), [](TextStyle& s) { s.fFontPattern[2] = 18; }},
        StoreCase{"headline_rainbow_opens_solid_and_stores_0", 2, [](TextStyle& s) { s.fFontPattern[2] = 2; },
                  [](FrmFont& d) { EXPECT_EQ(d.ListPattern->currentRow(), 0); }, [](TextStyle& s) { s.fFontPattern[2] = 0; }},
        StoreCase{"caption_rainbow_is_2", 1, {}, Row(1), [](TextStyle& s) { s.fFontPattern[1] = 2; }},
        StoreCase{"caption_bottom_right_is_8", 1, [](TextStyle& s) { s.fFontAlign[1] = 4; },
                  [](FrmFont& d) { ClickRow(d.ListAlign, 8); }, [](TextStyle& s) { s.fFontAlign[1] = 8; }},
        StoreCase{"lyric_alignment_cannot_be_clicked", 3, {}, [](FrmFont& d) { ClickRow(d.ListAlign, 0); }, [](TextStyle&) {}},
        StoreCase{"size_20_not_listed_stays_20", 1, [](TextStyle& s) { s.fFontSize[1] = 20; },
                  [](FrmFont& d) { EXPECT_EQ(d.ListSize->currentRow(), -1); }, [](TextStyle&) {}},
        StoreCase{"odd_pattern_selects_none_and_stays", 3, [](TextStyle& s) { s.fFontPattern[3] = 3; },
                  [](FrmFont& d) { EXPECT_EQ(d.ListPattern->currentRow(), -1); }, [](TextStyle&) {}},
        StoreCase{"pattern_beyond_the_list_stays", 1, [](TextStyle& s) { s.fFontPattern[1] = 20; },
                  [](FrmFont& d) { EXPECT_EQ(d.ListPattern->currentRow(), -1); }, [](TextStyle&) {}},
        StoreCase{"title_size_200", 4, {}, [](FrmFont& d) { ClickRow(d.ListSize, 23); }, [](TextStyle& s) { s.fFontSize[4] = 200; }},
        StoreCase{"missing_font_stays", 1, [](TextStyle& s) { s.fFontName[1] = "Gone Font"; },
                  [](FrmFont& d) { EXPECT_EQ(d.ListName->currentRow(), -1); }, [](TextStyle&) {}},
        StoreCase{"font_name_matched_whatever_the_case", 1, [](TextStyle& s) { s.fFontName[1] = "noto serif"; },
                  [](FrmFont& d) { EXPECT_EQ(d.ListName->currentRow(), 2); }, [](TextStyle& s) { s.fFontName[1] = "Noto Serif"; }},
        StoreCase{"outline_and_style", 3, {},
                  [](FrmFont& d) {
                      ClickRow(d.ListBorderSize, 5);
                      ClickRow(d.ListStyle, 3);
                      ClickRow(d.ListName, 3);
                  },
                  [](TextStyle& s) {
                      s.fBorderWidth[3] = 5;
                      s.fFontStyle[3] = 3;
                      s.fFontName[3] = "WenQuanYi Micro Hei";
                  }},
        StoreCase{"highlight_stores_only_its_three", 5, {},
                  [](FrmFont& d) {
                      // Row 4 stores 2 * 4 = 8, in the highlight's own pattern field and not in
                      // slot 3, whose values the locked lists display.
                      ClickRow(d.ListPattern, 4);
                      ClickRow(d.ListSize, 0);   // locked
                      ClickRow(d.ListStyle, 0);  // locked
                  },
                  [](TextStyle& s) { s.LyricDynamicFontPattern = 8; }}),
    [](const testing::TestParamInfo<StoreCase>& i) { return std::string(i.param.name); });

TEST_F(FontDialog, ClosingWithTheCloseBoxStoresNothing)
{
    for (int slot = 1; slot <= 5; ++slot) {
        model_.Styles.FontDialogSlot = slot;
        const TextStyle before = model_.Styles;
        // A real colour, so that the start colour is truly altered in the working copy before the
        // dialog is closed; a cancelled pick would prove nothing.
        next_colour_ = 0x00123456;
        const FontDialogResult r = Run(
            slot,
            [](FrmFont& d) {
                ClickRow(d.ListPattern, 3);
                QTest::mouseClick(d.LblStartColor, Qt::LeftButton);
            },
            false);
        EXPECT_FALSE(r.Stored) << slot;
        EXPECT_TRUE(model_.Styles == before) << slot;
    }
}

TEST_F(FontDialog, HeadlineStoredRestylesTheCurrentPhotoOnly)
{
    // The last of the three photos is current, leaving 1 and 2 as controls that must keep their
    // values.
    model_.Editor.CurrentPhoto = 3;
    const PhotoEntry before = model_.Photos;
    next_colour_ = 0x00203040;
    const FontDialogResult r = Run(2, [](FrmFont& d) {
        // Row 2 is 16 + 2 * 8 = 32.
        ClickRow(d.ListSize, 2);       // 32
        ClickRow(d.ListPattern, 2);    // 上下渐变: 6
        ClickRow(d.ListBorderSize, 4);
        ClickRow(d.ListStyle, 2);
        QTest::mouseClick(d.LblBorderColor, Qt::LeftButton);
    });
    ASSERT_TRUE(r.Stored);
    const PhotoEntry& p = model_.Photos;
    EXPECT_EQ(p.HeadSize[3], 32);
    EXPECT_EQ(p.HeadPattern[3], 6);
    EXPECT_EQ(p.HeadBorder[3], 4);
    EXPECT_EQ(p.HeadStyle[3], 2);
    EXPECT_EQ(p.HeadBorderColor[3], 0x00203040u);
    // The start and end colours were not touched in the dialog, yet the photo must match the slot
    // in them too: the whole headline style is applied, not just the edited parts.
    EXPECT_EQ(p.HeadStartColor[3], model_.Styles.FontStartColor[2]);
    EXPECT_EQ(p.HeadEndColor[3], model_.Styles.FontEndColor[2]);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(p.HeadSize[i], before.HeadSize[i]);
        EXPECT_EQ(p.HeadBorderColor[i], before.HeadBorderColor[i]);
    }
    // The flag reports a changed font name only; new size, pattern, outline and style do not raise
    // it.
    EXPECT_FALSE(r.HeadlineFontChanged);
}

TEST_F(FontDialog, HeadlineWithoutACurrentPhotoChangesOnlyTheSlot)
{
    model_.Editor.CurrentPhoto = 0;
    const PhotoEntry before = model_.Photos;
    const FontDialogResult r = Run(2, [](FrmFont& d) { ClickRow(d.ListSize, 0); });
    ASSERT_TRUE(r.Stored);
    EXPECT_EQ(model_.Styles.fFontSize[2], 16);
    // Compares the whole array, so a write to any photo's entry, index 0 included, would be
    // caught.
    EXPECT_EQ(model_.Photos.HeadSize.Data(), before.HeadSize.Data());
}

TEST_F(FontDialog, WorkingFontIsNotTheProjectsDefaultFont)
{
    const QString defaultFont = model_.Styles.CurFontName;
    FontDialogResult r = Run(2, [](FrmFont& d) { ClickRow(d.ListName, 2); });
    EXPECT_TRUE(r.HeadlineFontChanged);
    EXPECT_EQ(model_.Styles.fFontName[2], QStringLiteral("Noto Serif"));
    // Closed without confirming: the font picked here must reach neither slot 1 nor the project
    // default. Both are compared with the name saved at the start, so slot 1 has to begin with the
    // default font.
    r = Run(1, [](FrmFont& d) { ClickRow(d.ListName, 1); }, false);
    EXPECT_EQ(model_.Styles.CurFontName, defaultFont);
    EXPECT_EQ(model_.Styles.fFontName[1], defaultFont);
}

TEST_F(FontDialog, SwatchesAskFromTheirColourAndKeepItWhenCancelled)
{
    FrmFont& d = Open(1);
    const uint32_t start = model_.Styles.FontStartColor[1];
    next_colour_ = -1;
    QTest::mouseClick(d.LblStartColor, Qt::LeftButton);
    // Exactly one request, carrying the colour the swatch was showing.
    ASSERT_EQ(picked_from_, std::vector<uint32_t>{start});
    // The working copy is read while the dialog is still open, since nothing has been confirmed.
    EXPECT_EQ(d.WorkingCopy().StartColor, start);
    EXPECT_EQ(Swatch(d.LblStartColor), QColor(start & 0xFF, (start >> 8) & 0xFF, start >> 16));

    next_colour_ = 0x00FF8000; // blue 255, green 128, red 0
    QTest::mouseClick(d.LblEndColor, Qt::LeftButton);
    EXPECT_EQ(d.WorkingCopy().EndColor, 0x00FF8000u);
    EXPECT_EQ(Swatch(d.LblEndColor), QColor(0, 128, 255));
    // The next choice starts from the colour shown.
    QTest::mouseClick(d.LblEndColor, Qt::LeftButton);
    EXPECT_EQ(picked_from_.back(), 0x00FF8000u);
}

TEST_F(FontDialog, LockedSwatchDoesNotAsk)
{
    FrmFont& d = Open(5);
    // A real colour rather than -1, so a click that got through the lock would be noticed. The
    // start swatch is then clicked to show that the picker itself does answer in this slot.
    next_colour_ = 0x00010203;
    QTest::mouseClick(d.LblBorderColor, Qt::LeftButton);
    EXPECT_TRUE(picked_from_.empty());
    QTest::mouseClick(d.LblStartColor, Qt::LeftButton);
    EXPECT_EQ(picked_from_.size(), 1u);
    EXPECT_EQ(d.WorkingCopy().StartColor, 0x00010203u);
}

TEST_F(FontDialog, HighlightStoresPatternAndColoursOnly)
{
    next_colour_ = 0x00445566;
    const TextStyle before = model_.Styles;
    const FontDialogResult r = Run(5, [](FrmFont& d) {
        ClickRow(d.ListPattern, 1);
        QTest::mouseClick(d.LblEndColor, Qt::LeftButton);
    });
    ASSERT_TRUE(r.Stored);
    // Built from the old styles, so the lyric slot's own pattern and colours must come through
    // unchanged although the dialog was opened on values borrowed from it.
    TextStyle expected = before;
    expected.FontDialogSlot = 5;
    expected.LyricDynamicFontPattern = 2;
    expected.LyricDynamicFontEndColor = 0x00445566;
    EXPECT_TRUE(model_.Styles == expected);
}

} // namespace

namespace {

TEST_F(FontDialog, EveryControlLiesInsideTheDialog)
{
    for (int slot : {1, 4, 5}) {
        FrmFont& d = Open(slot);
        // Only direct children are checked: a widget's geometry is relative to its parent, so
        // deeper ones could not be compared with the dialog's own rectangle.
        for (QWidget* w : d.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            EXPECT_TRUE(d.rect().contains(w->geometry())) << slot << " " << w->metaObject()->className();
        EXPECT_EQ(d.minimumSize(), d.maximumSize()); // fixed
    }
}

} // namespace

namespace {

// The dialog's own texts, word for word: a slip in one item shows the user a wrong choice.
TEST_F(FontDialog, TextsOfHeadingsListsSwatchesAndButton)
{
    FrmFont& d = Open(1);
    // The headings are spread over two label arrays, Label1 and Style, so each label is paired
    // with its text explicitly rather than by looping over indexes.
    const std::vector<std::pair<QLabel*, const char*>> headings{
        {d.Label1[0], "字体"}, {d.Label1[1], "大小"},   {d.Label1[2], "对齐"},   {d.Label1[3], "填充"}, {d.Label1[4], "字边"},
        {d.Style[5], "字型"},  {d.Label1[5], "字体色"}, {d.Label1[6], "渐变色"}, {d.Style[0], "边框色"}};
    for (const auto& [label, text] : headings) {
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), QString::fromUtf8(text));
    }
    EXPECT_EQ(d.LblStartColor->toolTip(), QStringLiteral("点击选择字体颜色"));
    EXPECT_EQ(d.LblEndColor->toolTip(), QStringLiteral("点击选择字体渐变颜色"));
    EXPECT_EQ(d.LblBorderColor->toolTip(), QStringLiteral("点击选择字体边框颜色"));
    EXPECT_EQ(d.LblBtn[0]->Caption(), QStringLiteral(" 确定 "));
    EXPECT_EQ(ItemTexts(d.ListAlign), (QStringList{"左上", "中上", "右上", "左中", "正中", "右中", "左下", "中下", "右下"}));
    const QStringList patterns{"固定颜色",     "彩虹颜色",     "左右渐变",       "上下渐变",      "左上右下渐变",
                               "右上左下渐变", "左中右渐变", "上中下渐变", "左上中右下渐变", "右上中左下渐变"};
    EXPECT_EQ(ItemTexts(d.ListPattern), patterns);
    QStringList headline = patterns;
    // Takes out the rainbow at row 1; the headline list must match the rest in the same order.
    headline.removeAt(1);
    // Opening slot 2 destroys the dialog that d refers to, so all checks through d have to come
    // before this line.
    EXPECT_EQ(ItemTexts(Open(2).ListPattern), headline);
    QStringList sizes;
    for (int s = 16; s <= 112; s += 8)
        sizes << QString::number(s);
    EXPECT_EQ(ItemTexts(Open(3).ListSize), sizes);
}

// Every row of the pattern list stores its own value, for the slots with and without the rainbow.
TEST_F(FontDialog, EachPatternRowStoresItsValue)
{
    // The full tables behind the row rule: the slot without the rainbow skips 2 and is otherwise
    // identical.
    const std::vector<std::pair<int, std::vector<int>>> values{{1, {0, 2, 4, 6, 8, 10, 12, 14, 16, 18}},
                                                               {2, {0, 4, 6, 8, 10, 12, 14, 16, 18}}};
    for (const auto& [slot, stored] : values) {
        for (int row = 0; row < static_cast<int>(stored.size()); ++row) {
            // The model is not reset between rows, so each run opens on the value the previous row
            // stored, and the check after it then proves that the click replaced it.
            Run(slot, [row](FrmFont& d) { ClickRow(d.ListPattern, row); });
            EXPECT_EQ(model_.Styles.fFontPattern[slot], stored[static_cast<size_t>(row)]) << "slot " << slot << " row " << row;
            // and it opens on that row again
            EXPECT_EQ(Open(slot).ListPattern->currentRow(), row) << "slot " << slot << " row " << row;
        }
    }
}

} // namespace
