// What a new user sees: the defaults of a fresh model and the ones that follow the screen and
// the installed fonts.
#include "ProjectTestSupport.h"

#include "project/ProjectFilesNumbers.h"
#include "project/ProjectFilesValues.h"

#include <gtest/gtest.h>

namespace {

// Checks the values a new model starts with and the helpers that turn a screen size, a font list
// or a stored text into a setting. Fixed defaults are read straight from a new AppModel or
// TextStyle, while the screen and font cases set up the model first and then look at what was
// worked out from it. The last two tables run texts and property values through their converters
// and need no model.
TEST(ModelDefaults, AFreshModelHoldsTheStartUpValues)
{
    const AppModel m;
    const ProjectSettings& s = m.Settings;
    EXPECT_EQ(s.TimeInterval, 10.0f);
    EXPECT_EQ(s.OpeningDurationTime, 8.0f);
    EXPECT_EQ(s.EndingDurationTime, 8.0f);
    EXPECT_TRUE(s.EnableCaption && s.EnableHeadlineEffect && s.EnableTransition && s.EnableLyric);
    EXPECT_FALSE(s.EnableOpening || s.EnableEnding || s.EnableSync || s.EnableExport || s.EnableFloating);
    EXPECT_FALSE(s.FilenameAsCaption || s.PlayPhotoInRamdomOrder || s.MuteSound || s.IgnoreMouseMove || s.ShowCursor);
    EXPECT_FALSE(s.IsPackage);
    EXPECT_TRUE(s.IsShowTip && s.EnableOpenFolder);
    EXPECT_EQ(s.BackGroundSet, "1");
    EXPECT_EQ(s.SolidColor, 0x00000000u);
    EXPECT_EQ(s.BeginColor, 0x0080FFFFu);
    EXPECT_EQ(s.EndColor, 0x000000FFu);
    EXPECT_EQ(s.BackgroundGradientMode, 1);
    EXPECT_EQ(s.BackgroundDrawScale, 2);
    EXPECT_EQ(s.ImgDrawScale, 3);
    EXPECT_EQ(s.LyricStyle, 1);
    EXPECT_EQ(s.TitleStyle, 1);
    EXPECT_EQ(s.StyleListSelected, std::vector<bool>(23, true));
    // The text is 128 characters wide: 23 ones, as many as the flags checked above, padded with
    // 105 spaces.
    EXPECT_EQ(s.StyleSelect, QString(23, '1') + QString(105, ' '));
    EXPECT_EQ(s.TxtTime, "10");
    EXPECT_EQ(s.TxtSetting[0], "我的屏幕保护");
    EXPECT_EQ(m.Editor.TransitionDuration, 1000);
    EXPECT_EQ(m.Editor.TitlePreviewMode, 1);
    EXPECT_EQ(m.Editor.TransitionPictureNo, 1);
    EXPECT_EQ(m.Editor.CurrentPhoto, 0);
    EXPECT_TRUE(m.Editor.IsPreviewMode && m.Editor.IsSettingsOnlyLoad && m.Editor.EnableListClick);
    EXPECT_FALSE(m.Editor.UseCustomIcon || m.Editor.IsAutoSaving || m.Editor.IsClosing || m.Editor.IsBusy);
}

struct SlotCase {
    int slot;
    uint32_t start, end, border;
    int size, align, pattern, borderWidth, style;
};

class TextStyleDefaults : public ::testing::TestWithParam<SlotCase> {};

// The slot number indexes parallel arrays, so the eight values checked here describe one text
// together. The table counts the slots from 1 to 4.
TEST_P(TextStyleDefaults, StartEachSlotWithItsStyle)
{
    const TextStyle t;
    const SlotCase& c = GetParam();
    EXPECT_EQ(t.FontStartColor[c.slot], c.start);
    EXPECT_EQ(t.FontEndColor[c.slot], c.end);
    EXPECT_EQ(t.BorderColor[c.slot], c.border);
    EXPECT_EQ(t.fFontSize[c.slot], c.size);
    EXPECT_EQ(t.fFontAlign[c.slot], c.align);
    EXPECT_EQ(t.fFontPattern[c.slot], c.pattern);
    EXPECT_EQ(t.fBorderWidth[c.slot], c.borderWidth);
    EXPECT_EQ(t.fFontStyle[c.slot], c.style);
}

INSTANTIATE_TEST_SUITE_P(Slots, TextStyleDefaults,
                         ::testing::Values(SlotCase{1, 0xFFFFFF, 0xFF0000, 0x010101, 56, 8, 0, 2, 1},
                                           SlotCase{2, 0x0000FF, 0x00FFFF, 0x010101, 64, 4, 6, 2, 1},
                                           SlotCase{3, 0xFFFFFF, 0xFF0000, 0x010101, 56, 4, 0, 2, 1},
                                           SlotCase{4, 0xFFFFFF, 0xFF0000, 0x010101, 120, 4, 0, 3, 1}));

// The highlight has fields of its own outside the slot arrays; its expected pattern and colours
// equal those of slot 2 above.
TEST(ModelDefaults, LyricHighlightSlot)
{
    const TextStyle t;
    EXPECT_EQ(t.LyricDynamicFontPattern, 6);
    EXPECT_EQ(t.LyricDynamicFontStartColor, 0x0000FFu);
    EXPECT_EQ(t.LyricDynamicFontEndColor, 0x00FFFFu);
}

struct ScreenCase {
    int w, h;
    std::array<int32_t, 3> lyric; // X, Y, W
    std::array<int32_t, 4> title;
};

class ScreenDefaults : public ::testing::TestWithParam<ScreenCase> {};

// The rectangles are shares of the screen rounded to whole pixels. At 1024 x 768 the lyric gets
// 0.05 x 1024 = 51.2, so 51, for X, and the title gets 0.2 x 768 = 153.6, so 154, for Y.
TEST_P(ScreenDefaults, PlaceTheLyricAndTitleRectangles)
{
    AppModel m;
    UseScreen(m, GetParam().w, GetParam().h);
    // The extra parentheses keep the macro from taking the commas inside the braces as separate
    // arguments.
    EXPECT_EQ((std::array<int32_t, 3>{m.Rects.LyricPosX, m.Rects.LyricPosY, m.Rects.LyricPosW}), GetParam().lyric);
    EXPECT_EQ((std::array<int32_t, 4>{m.Rects.TitlePosX, m.Rects.TitlePosY, m.Rects.TitlePosW, m.Rects.TitlePosH}),
              GetParam().title);
}

// 0.75 x 766 = 574.5 goes to the even 574.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenDefaults,
                         ::testing::Values(ScreenCase{1024, 768, {51, 576, 922}, {102, 154, 819, 461}},
                                           ScreenCase{1920, 1080, {96, 810, 1728}, {192, 216, 1536, 648}},
                                           ScreenCase{1024, 766, {51, 574, 922}, {102, 153, 819, 460}}));

// The lookup ignores letter case, but the name stored is the one from UiFontName, not the spelling
// in the installed list.
TEST(ModelDefaults, TakesTheUiFontWhenInstalledElseArial)
{
    AppModel m;
    m.Env.UiFontName = "Noto Sans CJK SC";
    m.Env.InstalledFonts = {"DejaVu Sans", "noto sans cjk sc"};
    ApplyModelDefaults(m);
    EXPECT_EQ(m.Styles.CurFontName, "Noto Sans CJK SC");
    for (int slot = 1; slot <= 4; ++slot)
        EXPECT_EQ(m.Styles.fFontName[slot], "Noto Sans CJK SC");

    // Applying the defaults a second time replaces the names set by the first pass, so it does not
    // merely fill empty slots.
    m.Env.InstalledFonts = {"DejaVu Sans"};
    ApplyModelDefaults(m);
    EXPECT_EQ(m.Styles.CurFontName, "Arial");
    EXPECT_EQ(m.Styles.fFontName[2], "Arial");
}

struct NumberCase {
    const char* text;
    const char* result;
};

class NumberText : public ::testing::TestWithParam<NumberCase> {};

// The second argument is the fallback: a text that is refused gives back "8".
TEST_P(NumberText, KeepsValidNumbersToThreeDecimals)
{
    EXPECT_EQ(basPubicSubs::ValidateNumberText(GetParam().text, "8"), GetParam().result);
}

// Spaces around a number are dropped and 12.3456 is rounded to 12.346. A text that starts with a
// zero or a point is refused here, as is 1e39, which is beyond the range of a float, while the
// long row of nines still fits and comes out as 1E+20.
INSTANTIATE_TEST_SUITE_P(Texts, NumberText,
                         ::testing::Values(NumberCase{"", "8"}, NumberCase{"0.5", "8"}, NumberCase{".5", "8"},
                                           NumberCase{"05", "8"}, NumberCase{"5-", "8"}, NumberCase{"abc", "8"},
                                           NumberCase{"3.5", "3.5"}, NumberCase{"12.3456", "12.346"},
                                           NumberCase{"-4", "-4"}, NumberCase{"10", "10"}, NumberCase{" 7 ", "7"},
                                           NumberCase{"99999999999999999999", "1E+20"}, NumberCase{"1e39", "8"},
                                           NumberCase{"-1e39", "8"}, NumberCase{"1e400", "8"}));

struct LongCase {
    platform::PropValue value;
    std::optional<int32_t> result;
};

class StoredLong : public ::testing::TestWithParam<LongCase> {};

TEST_P(StoredLong, ConvertsAsTheRuntimeDoes)
{
    EXPECT_EQ(projectvalues::ToLong(GetParam().value), GetParam().result);
}

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. True becomes -1. The text
// 2147483648 is one above the largest 32-bit value, and 12abc is refused as a whole rather than
// read up to the letters.
INSTANTIATE_TEST_SUITE_P(
    Values, StoredLong,
    ::testing::Values(LongCase{platform::PropValue(2.5f), 2}, LongCase{platform::PropValue(3.5f), 4},
                      LongCase{platform::PropValue(QString("-7")), -7}, LongCase{platform::PropValue(QString("1e3")), 1000},
                      LongCase{platform::PropValue(true), -1}, LongCase{platform::PropValue(int16_t(-3)), -3},
                      LongCase{platform::PropValue(QString("")), std::nullopt},
                      LongCase{platform::PropValue(QString("2147483648")), std::nullopt},
                      LongCase{platform::PropValue(QString("12abc")), std::nullopt},
                      LongCase{platform::PropValue(QByteArray("1")), std::nullopt}));

} // namespace
