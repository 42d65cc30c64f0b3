// The writer: key order, types and the "written when" rules.
#include "ProjectTestSupport.h"

#include "project/ProjectFiles.h"

#include <gtest/gtest.h>

namespace {

using platform::PropType;

// Two photos (the first with everything, the second bare), one song, one lyric file.
AppModel FullProject()
{
    // UseScreen runs ApplyModelDefaults, so the values set after it are the ones this project adds
    // to the defaults, and the keys expected below mix both kinds.
    AppModel m;
    UseScreen(m);
    m.Env.AppVersion = "1.47";
    m.Settings.BackGroundPicture = "/photos/back.jpg";
    m.Settings.OpeningImage = "/photos/open.jpg";
    m.Settings.EndingImage = "/photos/end.jpg";
    m.Settings.LogoImage = "/photos/logo.png";
    // Six texts with just slots 0 and 4 filled. Empty ones are not written, so the order test
    // expects TxtSetting(0) and TxtSetting(4) and nothing between them.
    m.Settings.TxtSetting = {"我的屏幕保护", "", "", "", "说明", ""};
    // AddPhoto raises NowI to 1, and the per-photo arrays are indexed by that number, so the three
    // lines below belong to this photo. They are what makes SlideDuration(1), ImgPosX(1) and
    // ImgPosY(1) appear in the bag.
    AddPhoto(m, "/photos/1.jpg", "海边", "日出");
    m.Photos.SlideDuration[1] = 12.0f;
    m.Photos.ImgPosX[1] = 5;
    m.Photos.ImgPosY[1] = 6;
    // With no caption, headline, time or position, this photo adds the single key ImgNames(2).
    AddPhoto(m, "/photos/2.jpg");
    AddSong(m, "/music/a.mp3", 180.5f);
    // The writer fills LyricFiles and LyricFilesCount from this list, so setting the list is
    // enough to get LyricFiles(1).
    m.Songs.ListLyricFile = {"/music/a.lrc"};
    return m;
}

// Compares the whole key list at once, so a key that is missing, added or moved fails the test. A
// change to the writer's order must be repeated here by hand.
TEST(ProjectWriter, StoresTheKeysInTheFixedOrder)
{
    AppModel m = FullProject();
    StoreProjectToBag(m);
    QStringList expected = QString(
        "BackGroundPicture OpeningImage EndingImage LogoImage "
        "TitleText(1) TitleText(2) PlayPhotoInRamdomOrder IgnoreMouseMove ShowCursor EnableFloating MuteSound "
        "EnableTransition EnableHeadlineEffect EnableOpening EnableEnding FilenameAsCaption IsPackage EnableCaption "
        "EnableExport AppVersion LyricFolder ImgDrawScale BackgroundDrawScale BackgroundGradientMode EnableLyric "
        "TitleStyle EnableSync PlayMusicOrder BackGroundSet ExportPassword SolidColor BeginColor EndColor IsShowTip "
        "EnableOpenFolder PictureFrameNum PictureFrameImage").split(' ');
    // The font keys are grouped by index and not by name: all nine keys of index 1, then those of
    // index 2, up to 4, which makes 36 keys.
    for (int i = 1; i <= 4; ++i)
        for (const char* k : {"FontStartColor", "FontEndColor", "BorderColor", "fFontName", "fFontSize", "fFontAlign",
                              "fFontPattern", "fBorderWidth", "fFontStyle"})
            expected << QString("%1(%2)").arg(k).arg(i);
    // The three counts stand before the lists they describe. Songs and lyric files follow, and the
    // photos close the bag, the bare second one with its name alone.
    expected << QString(
                    "LyricPosX LyricPosY LyricPosW LyricPosH TitlePosX TitlePosY TitlePosW TitlePosH "
                    "LyricDynamicFontPattern LyricDynamicFontStartColor LyricDynamicFontEndColor LyricStyle "
                    "TxtSetting(0) TxtSetting(4) TimeInterval OpeningDurationTime EndingDurationTime StyleSelect "
                    "NowI NowM LyricFilesCount MusicNames(1) SongDuration(1) LyricFiles(1) "
                    "ImgNames(1) SlideDuration(1) ImgPosX(1) ImgPosY(1) ImgCaption(1) CapPosX(1) CapPosY(1) CapPosW(1) "
                    "CapPosH(1) ImgHeadline(1) HeadPosX(1) HeadPosY(1) HeadPosW(1) HeadPosH(1) HeadDynamicStyle(1) "
                    "HeadSize(1) HeadPattern(1) HeadBorder(1) HeadStyle(1) HeadStartColor(1) HeadEndColor(1) "
                    "HeadBorderColor(1) ImgNames(2)")
                    .split(' ');
    EXPECT_EQ(KeysOf(m.PropBag), expected);
}

// The key carries its index where it has one, as in "SongDuration(1)", because it is passed to
// Read unchanged.
struct TypeCase {
    const char* key;
    PropType type;
};

class ProjectWriterTypes : public ::testing::TestWithParam<TypeCase> {};

// Runs once per TypeCase, each time on a freshly stored project, and names the key in the message
// so a failing row can be found. The ASSERT must stay ahead of the type check, since reading
// through an empty optional is undefined.
TEST_P(ProjectWriterTypes, StoresEachKeyWithItsType)
{
    AppModel m = FullProject();
    StoreProjectToBag(m);
    const auto v = m.PropBag.Read(GetParam().key);
    ASSERT_TRUE(v.has_value()) << GetParam().key;
    EXPECT_EQ(platform::TypeOf(*v), GetParam().type) << GetParam().key;
}

// A hand-picked sample covering the four types String, Boolean, Long and Single. It doesn't use
// TableType, so a mistake in that table can't hide a wrong type for these keys.
INSTANTIATE_TEST_SUITE_P(
    Keys, ProjectWriterTypes,
    ::testing::Values(TypeCase{"BackGroundPicture", PropType::String}, TypeCase{"TitleText(1)", PropType::String},
                      TypeCase{"MuteSound", PropType::Boolean}, TypeCase{"AppVersion", PropType::String},
                      TypeCase{"ImgDrawScale", PropType::Long}, TypeCase{"BackGroundSet", PropType::String},
                      TypeCase{"ExportPassword", PropType::String}, TypeCase{"SolidColor", PropType::Long},
                      TypeCase{"PictureFrameNum", PropType::Long}, TypeCase{"fFontName(3)", PropType::String},
                      TypeCase{"fFontStyle(4)", PropType::Long}, TypeCase{"LyricDynamicFontEndColor", PropType::Long},
                      TypeCase{"TimeInterval", PropType::Single}, TypeCase{"OpeningDurationTime", PropType::Single},
                      TypeCase{"StyleSelect", PropType::String}, TypeCase{"NowI", PropType::Long},
                      TypeCase{"SongDuration(1)", PropType::Single}, TypeCase{"SlideDuration(1)", PropType::Single},
                      TypeCase{"HeadBorderColor(1)", PropType::Long}));

// The type of every key the writer stores, by its name without the index.
PropType TableType(const QString& key)
{
    // "fFontName(3)" has its bracket at position 9 and gives "fFontName". For a key without a
    // bracket indexOf returns -1, and left with a negative count returns the whole string.
    const QString name = key.left(key.indexOf('('));
    static const QStringList strings = {
        "BackGroundPicture", "OpeningImage", "EndingImage", "LogoImage", "TitleText", "AppVersion", "LyricFolder",
        "BackGroundSet", "ExportPassword", "PictureFrameImage", "fFontName", "TxtSetting", "StyleSelect",
        "MusicNames", "LyricFiles", "ImgNames", "ImgCaption", "ImgHeadline"};
    static const QStringList singles = {"TimeInterval", "OpeningDurationTime", "EndingDurationTime", "SongDuration",
                                        "SlideDuration"};
    static const QStringList booleans = {
        "PlayPhotoInRamdomOrder", "IgnoreMouseMove", "ShowCursor", "EnableFloating", "MuteSound", "EnableTransition",
        "EnableHeadlineEffect", "EnableOpening", "EnableEnding", "FilenameAsCaption", "IsPackage", "EnableCaption",
        "EnableExport", "EnableLyric", "EnableSync", "IsShowTip", "EnableOpenFolder"};
    if (strings.contains(name))
        return PropType::String;
    if (singles.contains(name))
        return PropType::Single;
    if (booleans.contains(name))
        return PropType::Boolean;
    // Everything not listed above is expected to be a Long: colours, positions, sizes, styles and
    // counts. A new key of another type has to join one of the lists, or the test below will
    // demand a Long for it.
    return PropType::Long;
}

// Walks over the entries really stored, so a key added to the writer is checked here without being
// named in the test.
TEST(ProjectWriter, StoresEveryKeyWithTheTypeOfItsTable)
{
    AppModel m = FullProject();
    StoreProjectToBag(m);
    // Keeps the loop from passing on an almost empty bag. The full project stores 120 keys: 37
    // general ones, 36 for the fonts and 47 from the lyric position onwards.
    ASSERT_GT(m.PropBag.Entries().size(), 100u);
    for (const auto& e : m.PropBag.Entries())
        EXPECT_EQ(platform::TypeOf(e.value), TableType(e.key)) << e.key.toStdString();
    // No transition was chosen in this project, yet the text still has its full width. A missing
    // key or a value of another type makes value() or std::get throw, which fails the test too.
    EXPECT_EQ(std::get<QString>(m.PropBag.Read("StyleSelect").value()).size(), 128);
}

// A default model has no photos, and both ways of writing keys must then leave the bag empty, not
// just drop the photo lists.
TEST(ProjectWriter, WritesNothingWithoutPhotos)
{
    AppModel m;
    StoreProjectToBag(m);
    WriteSettingsKeys(m);
    EXPECT_TRUE(m.PropBag.IsEmpty());
}

TEST(ProjectWriter, LeavesTheListsOutWhileClosing)
{
    AppModel m = FullProject();
    // This flag ends the writing after StyleSelect, so the counts, songs, lyric files and photos
    // are left out. The settings file relies on the same cut.
    m.Editor.IsClosing = true;
    StoreProjectToBag(m);
    const QStringList keys = KeysOf(m.PropBag);
    EXPECT_EQ(keys.last(), "StyleSelect");
    EXPECT_FALSE(m.PropBag.Contains("NowI"));
    EXPECT_FALSE(m.PropBag.Contains("ImgNames(1)"));
}

// The two paths lie on either side of the length limit: 6 characters are dropped and 8 are kept. A
// length of 7 is not pinned down here.
TEST(ProjectWriter, SkipsEmptyTextsAndShortPaths)
{
    AppModel m = FullProject();
    m.Settings.TitleText[1].clear();
    m.Settings.BackGroundPicture = "/a.jpg";   // 6 characters: not a path
    m.Settings.LogoImage = "/abc.jpg";         // 8 characters
    StoreProjectToBag(m);
    EXPECT_FALSE(m.PropBag.Contains("TitleText(1)"));
    EXPECT_TRUE(m.PropBag.Contains("TitleText(2)"));
    EXPECT_FALSE(m.PropBag.Contains("BackGroundPicture"));
    EXPECT_TRUE(m.PropBag.Contains("LogoImage"));
    EXPECT_FALSE(m.PropBag.Contains("TxtSetting(1)"));
    // Leaving out is for texts. A Boolean that is false is still written, so a reader can tell
    // false from absent.
    EXPECT_EQ(m.PropBag.Read("EnableFloating").value(), platform::PropValue(false));
}

// The caption and headline positions and colours depend on their text: photo 2 has neither text,
// so not even their default values may be stored.
TEST(ProjectWriter, StoresNoTimeOrPositionForAPhotoWithoutThem)
{
    AppModel m = FullProject();
    StoreProjectToBag(m);
    for (const char* k : {"SlideDuration(2)", "ImgPosX(2)", "ImgPosY(2)", "ImgCaption(2)", "CapPosX(2)",
                          "ImgHeadline(2)", "HeadBorderColor(2)"})
        EXPECT_FALSE(m.PropBag.Contains(k)) << k;
}

// One typed text with its two results: the number that goes into the bag and the text the box must
// show afterwards.
struct TimeCase {
    const char* box;
    float stored;
    const char* shown;
};

class ProjectWriterTime : public ::testing::TestWithParam<TimeCase> {};

// Storing also changes the model: the corrected number goes back into TimeInterval and its text
// into TxtTime. Code that stores a project must expect both to differ from what was typed.
TEST_P(ProjectWriterTime, NormalisesTheTimeBoxBeforeStoring)
{
    AppModel m = FullProject();
    m.Settings.TxtTime = GetParam().box;
    StoreProjectToBag(m);
    EXPECT_EQ(m.PropBag.Read("TimeInterval").value(), platform::PropValue(GetParam().stored));
    EXPECT_EQ(m.Settings.TimeInterval, GetParam().stored);
    EXPECT_EQ(m.Settings.TxtTime, GetParam().shown);
}

// A number that is too small but usable is raised: "2" becomes 3.5. Text that is empty or no
// number, and "0.5", fall back to 10. Longer fractions are rounded to three decimals, so "12.3456"
// gives 12.346.
INSTANTIATE_TEST_SUITE_P(Boxes, ProjectWriterTime,
                         ::testing::Values(TimeCase{"2", 3.5f, "3.5"}, TimeCase{"3.5", 3.5f, "3.5"},
                                           TimeCase{"abc", 10.0f, "10"}, TimeCase{"", 10.0f, "10"},
                                           TimeCase{"0.5", 10.0f, "10"}, TimeCase{"12.3456", 12.346f, "12.346"},
                                           TimeCase{"5-", 10.0f, "10"}, TimeCase{"20", 20.0f, "20"}));

// The durations come from the text boxes and replace what the settings held before, so the box
// wins if the two disagree.
TEST(ProjectWriter, TakesTheTitleTimesFromTheirBoxes)
{
    AppModel m = FullProject();
    m.Settings.TxtOpeningTime = "6";
    m.Settings.TxtEndingTime = "12";
    StoreProjectToBag(m);
    EXPECT_EQ(m.PropBag.Read("OpeningDurationTime").value(), platform::PropValue(6.0f));
    EXPECT_EQ(m.PropBag.Read("EndingDurationTime").value(), platform::PropValue(12.0f));
    EXPECT_EQ(m.Settings.OpeningDurationTime, 6.0f);
}

// Position i of the text stands for entry i of the list: '1' if chosen, a blank if not. Entries 0,
// 4 and 22 therefore mark characters 0, 4 and 22, and blanks fill the rest up to 128.
TEST(ProjectWriter, StoresTheTransitionChoiceAs128Characters)
{
    AppModel m = FullProject();
    m.Settings.StyleListSelected.assign(ProjectSettings::StyleListCount, false);
    m.Settings.StyleListSelected[0] = true;
    m.Settings.StyleListSelected[4] = true;
    m.Settings.StyleListSelected[22] = true;
    StoreProjectToBag(m);
    QString expected(128, ' ');
    expected[0] = '1';
    expected[4] = '1';
    expected[22] = '1';
    EXPECT_EQ(m.PropBag.Read("StyleSelect").value(), platform::PropValue(expected));
    EXPECT_EQ(m.Settings.StyleSelect, expected);
}

// A frame number is of use only together with its picture bytes. FullProject loads none, so number
// 3 is stored as 0, while the second model has bytes and keeps its 3.
TEST(ProjectWriter, ForgetsAFrameWhoseBytesAreNotLoaded)
{
    AppModel m = FullProject();
    m.Settings.PictureFrameNum = 3;
    StoreProjectToBag(m);
    EXPECT_EQ(m.PropBag.Read("PictureFrameNum").value(), platform::PropValue(int32_t(0)));

    AppModel loaded = FullProject();
    loaded.Settings.PictureFrameNum = 3;
    // The explicit length takes just these four bytes, without the closing zero of the literal.
    loaded.Frames.FrameFileBytes = QByteArray("\x89PNG", 4);
    StoreProjectToBag(loaded);
    EXPECT_EQ(loaded.PropBag.Read("PictureFrameNum").value(), platform::PropValue(int32_t(3)));
}

// The list decides, not the old count: the stale 7 becomes 2 in the bag and in the model.
// LyricFiles is numbered from 1, so its entry 2 is the second path of the list.
TEST(ProjectWriter, RebuildsTheLyricFilesFromTheList)
{
    AppModel m = FullProject();
    m.Songs.ListLyricFile = {"/music/a.lrc", "/music/b.lrc"};
    m.Songs.LyricFilesCount = 7; // stale
    StoreProjectToBag(m);
    EXPECT_EQ(m.PropBag.Read("LyricFilesCount").value(), platform::PropValue(int32_t(2)));
    EXPECT_EQ(m.Songs.LyricFilesCount, 2);
    EXPECT_EQ(m.Songs.LyricFiles.Value(2), "/music/b.lrc");
}

} // namespace
