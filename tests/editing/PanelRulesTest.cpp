// The settings panels' rules on texts and the model.
#include "app/PanelRules.h"
#include "project/model/AppModel.h"
#include "project/model/ModelDefaults.h"
#include "TestPrinters.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Input and expected text of one box check. Both are UTF-8 and go through fromUtf8, because some
// rows hold Chinese text.
struct TextRow {
    const char* in;
    const char* out;
};

TEST(PanelRules, PhotoTimeBox)
{
    // Text that is not a number gives 10, as does an empty box, while 2 and -4 are raised to the
    // minimum of 3.5. The row with 0.5 is the exception to keep in mind: it gives 10, not the
    // minimum. At most three decimals are kept, so 12.3456 becomes 12.346.
    const TextRow rows[] = {{"2", "3.5"},   {"abc", "10"}, {"", "10"},        {"12.3456", "12.346"},
                            {"0.5", "10"},  {"3.5", "3.5"}, {"3.4999", "3.5"}, {"-4", "3.5"},
                            {"25", "25"}};
    for (const TextRow& r : rows)
        EXPECT_EQ(panelrules::PhotoTimeText(QString::fromUtf8(r.in)), QString::fromUtf8(r.out)) << r.in;
}

TEST(PanelRules, TitleTimeBoxesAreWholeSecondsOfAtLeastFive)
{
    // Halves go to the even second: 6.5 gives 6, 7.5 gives 8 and 12.5 gives 12. The minimum of 5
    // catches 3, and text that is not a number gives 8.
    const TextRow rows[] = {{"6.5", "6"}, {"7.5", "8"}, {"3", "5"},   {"x", "8"},
                            {"5", "5"},   {"9.49", "9"}, {"4.9", "5"}, {"12.5", "12"}};
    for (const TextRow& r : rows)
        EXPECT_EQ(panelrules::TitleTimeText(QString::fromUtf8(r.in)), QString::fromUtf8(r.out)) << r.in;
}

TEST(PanelRules, NumberKeys)
{
    // Backspace arrives as a character too, so it has to be accepted or the box could not be
    // corrected.
    for (QChar c : QStringLiteral("0123456789.\b"))
        EXPECT_TRUE(panelrules::AcceptsNumberKey(c)) << int(c.unicode());
    for (QChar c : QStringLiteral("a-+, e"))
        EXPECT_FALSE(panelrules::AcceptsNumberKey(c)) << int(c.unicode());
}

TEST(PanelRules, ScreensaverNameWithACharacterFileNamesCannotHold)
{
    // One forbidden character replaces the whole name with the default; it is not just cut out.
    // Dots and spaces are allowed, so "a.b c" stays as typed.
    const TextRow rows[] = {{"我的屏幕保护", "我的屏幕保护"}, {"a:b", "未命名屏幕保护"}, {"a\\b", "未命名屏幕保护"},
                            {"a/b", "未命名屏幕保护"},     {"why?", "未命名屏幕保护"}, {"\"q\"", "未命名屏幕保护"},
                            {"*", "未命名屏幕保护"},       {"<x>", "未命名屏幕保护"}, {"a.b c", "a.b c"}};
    for (const TextRow& r : rows)
        EXPECT_EQ(panelrules::ScreensaverNameText(QString::fromUtf8(r.in)), QString::fromUtf8(r.out)) << r.in;
}

TEST(PanelRules, FileTitlesAsCaptionsDropOnlyTheLastExtension)
{
    AppModel m;
    for (const char* path : {"/p/sea.jpg", "/p/beach.2024.png", "/p/noext"}) {
        // Count, arrays and list grow together for each photo, so that the file added first
        // belongs to caption 1.
        ++m.Photos.NowI;
        GrowPhotoArrays(m);
        m.Photos.ImgList << QString::fromUtf8(path);
    }
    panelrules::ApplyFileTitlesAsCaptions(m);
    // The folder goes as well as the extension. In "beach.2024.png" the cut is at the last dot,
    // which keeps the year, and a name without a dot stays whole.
    EXPECT_EQ(m.Photos.ImgCaption[1], "sea");
    EXPECT_EQ(m.Photos.ImgCaption[2], "beach.2024");
    EXPECT_EQ(m.Photos.ImgCaption[3], "noext");
}

TEST(PanelRules, BackgroundPictureModeStoresTheFitModeCode)
{
    // The position in the list is not the stored code: 0 is stored as 2 and 1 as 4.
    EXPECT_EQ(panelrules::BackgroundDrawScaleFor(0), 2);
    EXPECT_EQ(panelrules::BackgroundDrawScaleFor(1), 4);
}

TEST(PanelRules, BackgroundKindShowsItsControlsAndRedrawsUnlessThePictureIsGone)
{
    QTemporaryDir dir;
    const QString kept = dir.filePath("bg.png");
    QFile f(kept);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // One byte is no valid picture, yet the row using this file expects a redraw. What matters to
    // the rule is that the file exists, not that it can be decoded.
    f.write("x");
    f.close();
    struct Row {
        const char* name;
        int index;
        QString picture;
        int current;
        bool redraw;
        const char* set;
    };
    // BackGroundSet is written in all rows, also where no redraw is wanted. A missing redraw has
    // two causes here: a chosen picture that is no longer on disk, or no current photo. An empty
    // or blank path counts as not chosen yet and still redraws.
    const Row rows[] = {
        {"solid", 0, "", 1, true, "1"},
        {"gradient", 1, "", 1, true, "2"},
        {"picture not chosen yet", 2, "", 1, true, "3"},
        {"picture a blank", 2, " ", 1, true, "3"},
        {"picture kept", 2, kept, 1, true, "3"},
        {"picture deleted", 2, dir.filePath("gone.png"), 1, false, "3"},
        {"no current photo", 1, "", 0, false, "2"},
    };
    for (const Row& r : rows) {
        AppModel m;
        m.Settings.BackGroundPicture = r.picture;
        m.Editor.CurrentPhoto = r.current;
        EXPECT_EQ(panelrules::ChooseBackgroundKind(m, r.index), r.redraw) << r.name;
        EXPECT_EQ(m.Settings.BackGroundSet, r.set) << r.name;
        const auto c = panelrules::BackgroundControlsFor(r.index);
        // The three flags are added as numbers, so a sum of 1 means that exactly one group of
        // controls is shown.
        EXPECT_EQ(c.SolidColor + c.Gradient + c.Picture, 1) << r.name;
        EXPECT_EQ(c.Picture, r.index == 2) << r.name;
    }
}

} // namespace
