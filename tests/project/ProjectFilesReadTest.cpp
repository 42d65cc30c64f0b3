// The reader: round trips, the rectangles of photos stored without texts, migrations, refusal of
// sets that miss or mistype a required key, and the transition choice.
#include "ProjectTestSupport.h"

#include "project/ProjectFiles.h"

#include <QProcess>
#include <functional>
#include <limits>
#include <optional>
#include <gtest/gtest.h>

namespace {

using platform::PropertySet;
using platform::PropValue;

// Builds the project that the tests in this file start from and returns it with PropBag already
// filled by StoreProjectToBag. Key names and expected values further down depend on it, so a
// changed photo, song or setting here must be followed there.
AppModel SavedProject()
{
    AppModel m;
    UseScreen(m);
    m.Settings.BackGroundPicture = "/photos/back.jpg";
    m.Settings.TitleText[1] = "开场";
    m.Settings.MuteSound = true;
    m.Settings.ImgDrawScale = 1;
    m.Settings.BackGroundSet = "2";
    m.Settings.SolidColor = 0x00123456;
    m.Settings.EndColor = 0xFFFFFFF0; // a system colour is stored as a negative Long
    m.Settings.TxtSetting = {"名称", "作者", "", "", "", "版权"};
    m.Settings.TxtExportPW = "密码";
    // The interval is entered as text. After a round trip the reader delivers it as the number
    // TimeInterval, 7.25f in RestoresWhatWasSaved.
    m.Settings.TxtTime = "7.25";
    // Differs from 0, the default the reader gives this key, so a test can tell a restored value
    // from a defaulted one.
    m.Settings.PictureFrameNum = -1;
    m.Settings.PictureFrameImage = "/frames/mine.png";
    m.Frames.FrameFileBytes = QByteArray("png");
    m.Styles.fFontName[3] = "WenQuanYi Micro Hei";
    m.Styles.fFontSize[1] = 33;
    m.Styles.LyricDynamicFontPattern = 8;
    m.Rects.LyricPosH = 44;
    m.Songs.LyricFolder = "/lyrics/";
    // The three photos cover the text cases: photo 1 has a caption and a headline, photo 2 has
    // neither, photo 3 has a headline alone. RequiredKeys, the rectangle test and the
    // HeadPattern(3) migration rows rely on this split.
    AddPhoto(m, "/photos/1.jpg", "海边的日落", "第一张");
    m.Photos.SlideDuration[1] = 4.5f;
    m.Photos.ImgPosX[1] = -3;
    m.Photos.CapPosW[1] = 500;
    m.Photos.HeadDynamicStyle[1] = 7;
    m.Photos.HeadPattern[1] = 12;
    m.Photos.HeadStartColor[1] = 0x00ABCDEF;
    AddPhoto(m, "/photos/2.jpg");
    AddPhoto(m, "/photos/3.jpg", "", "只有动态文字");
    // Both songs carry a length above zero. A stored length of 0 would make the reader measure the
    // file, and these paths are mere names.
    AddSong(m, "/music/a.mp3", 181.25f);
    AddSong(m, "/music/b.wma", 60.0f);
    m.Songs.ListLyricFile = {"/music/a.lrc"};
    // Has to come last: the set is written from the model as it stands, so a field changed after
    // this call would be missing from PropBag.
    StoreProjectToBag(m);
    return m;
}

// A model with a screen set up and ready for a full load. Callers then hand it a set through
// PropBag and call LoadProjectFromBag.
AppModel FreshTarget()
{
    AppModel t;
    UseScreen(t);
    // With this flag true the reader takes settings alone and leaves the photo, song and lyric
    // lists empty, so the list checks need it false.
    t.Editor.IsSettingsOnlyLoad = false;
    return t;
}

// Copies the set entry by entry in the same order and skips those whose key matches, repeated ones
// included. A key that is not present gives a full copy without complaint, so a misspelt key goes
// unnoticed here.
PropertySet Without(const PropertySet& bag, const QString& key)
{
    PropertySet out;
    for (const auto& e : bag.Entries())
        if (e.key != key)
            out.Write(e.key, e.value);
    return out;
}

// Copies the set in the same order with the new value in place of the old one. It does not add a
// key: when none matches, the result equals the input, which is why the range test first asserts
// that the key exists.
PropertySet Replaced(const PropertySet& bag, const QString& key, const PropValue& value)
{
    PropertySet out;
    for (const auto& e : bag.Entries())
        out.Write(e.key, e.key == key ? value : e.value);
    return out;
}

// A target whose settings differ from every default, to see that a refusal keeps them.
AppModel CustomisedTarget()
{
    AppModel t = FreshTarget();
    t.Settings.MuteSound = true;
    t.Settings.TimeInterval = 42.0f;
    t.Settings.TxtSetting[0] = "旧名称";
    t.Settings.StyleListSelected[3] = false;
    t.Styles.fFontSize[2] = 99;
    t.Rects.TitlePosX = 7;
    t.Songs.LyricFolder = "/old/";
    return t;
}

// Checks what a refused load must leave behind: settings, styles, rectangles and lists as they
// were, the loading flag down and the set emptied. The last two are compared with fixed values,
// not with the earlier model, so this does not suit a refusal inside an outer load.
void ExpectUnchanged(const AppModel& before, const AppModel& after)
{
    EXPECT_EQ(after.Settings, before.Settings);
    EXPECT_EQ(after.Styles, before.Styles);
    EXPECT_EQ(after.Rects, before.Rects);
    EXPECT_EQ(after.Songs.LyricFolder, before.Songs.LyricFolder);
    EXPECT_EQ(after.Photos.NowI, before.Photos.NowI);
    EXPECT_EQ(after.Photos.ImgList, before.Photos.ImgList);
    EXPECT_EQ(after.Songs.MusicList, before.Songs.MusicList);
    EXPECT_EQ(after.Songs.ListLyricFile, before.Songs.ListLyricFile);
    EXPECT_FALSE(after.Editor.IsLoading);
    // The reader uses up the set on refusal as well as on success, so a caller cannot retry with
    // the same model without filling PropBag again.
    EXPECT_TRUE(after.PropBag.IsEmpty());
}

TEST(ProjectReader, RestoresWhatWasSaved)
{
    AppModel saved = SavedProject();
    AppModel t = FreshTarget();
    // Copies the set into the target, because the reader works on the model's own PropBag and
    // empties it. The saved model keeps its set and can serve a second load.
    t.PropBag = saved.PropBag;
    ASSERT_TRUE(LoadProjectFromBag(t));
    EXPECT_TRUE(t.PropBag.IsEmpty());
    EXPECT_FALSE(t.Editor.IsLoading);

    EXPECT_EQ(t.Settings.BackGroundPicture, "/photos/back.jpg");
    EXPECT_EQ(t.Settings.TitleText[1], "开场");
    EXPECT_TRUE(t.Settings.MuteSound);
    EXPECT_EQ(t.Settings.ImgDrawScale, 1);
    EXPECT_EQ(t.Settings.BackGroundSet, "2");
    EXPECT_EQ(t.Settings.SolidColor, 0x00123456u);
    // The top bit is set, so as a signed 32-bit number this colour is -16. Reading it back as the
    // same unsigned value shows that the sign survives the trip.
    EXPECT_EQ(t.Settings.EndColor, 0xFFFFFFF0u);
    EXPECT_EQ(t.Settings.TxtSetting[5], "版权");
    EXPECT_EQ(t.Settings.TxtExportPW, "密码");
    EXPECT_EQ(t.Settings.TimeInterval, 7.25f);
    EXPECT_EQ(t.Settings.PictureFrameNum, -1);
    EXPECT_EQ(t.Settings.PictureFrameImage, "/frames/mine.png");
    EXPECT_EQ(t.Styles, saved.Styles);
    EXPECT_EQ(t.Rects, saved.Rects);
    EXPECT_EQ(t.Songs.LyricFolder, "/lyrics/");

    EXPECT_EQ(t.Photos.NowI, 3);
    // ImgList counts from 0 while the arrays beside it count from 1: ImgList[0] is
    // "/photos/1.jpg", and its caption is ImgCaption[1].
    EXPECT_EQ(t.Photos.ImgList, QStringList({"/photos/1.jpg", "/photos/2.jpg", "/photos/3.jpg"}));
    EXPECT_EQ(t.Photos.ImgCaption[1], "海边的日落");
    EXPECT_EQ(t.Photos.SlideDuration[1], 4.5f);
    EXPECT_EQ(t.Photos.ImgPosX[1], -3);
    EXPECT_EQ(t.Photos.CapPosW[1], 500);
    EXPECT_EQ(t.Photos.HeadDynamicStyle[1], 7);
    EXPECT_EQ(t.Photos.HeadPattern[1], 12);
    EXPECT_EQ(t.Photos.HeadStartColor[1], 0x00ABCDEFu);
    EXPECT_EQ(t.Photos.ImgHeadline[3], "只有动态文字");
    EXPECT_EQ(t.Songs.NowM, 2);
    EXPECT_EQ(t.Songs.MusicList, QStringList({"/music/a.mp3", "/music/b.wma"}));
    EXPECT_EQ(t.Songs.SongDuration[1], 181.25f);
    EXPECT_EQ(t.Songs.LyricFilesCount, 1);
    // The same lyric file is held twice, at index 1 of LyricFiles and at index 0 of ListLyricFile.
    // Both have to be filled by the load.
    EXPECT_EQ(t.Songs.LyricFiles[1], "/music/a.lrc");
    EXPECT_EQ(t.Songs.ListLyricFile, QStringList({"/music/a.lrc"}));
}

// The reader walks the set once; that must not depend on the order the writer keeps, and a key
// stored twice still answers its first entry.
TEST(ProjectReader, FindsKeysInAnyOrderAndTakesTheFirstOfARepeatedKey)
{
    AppModel saved = SavedProject();
    PropertySet reordered;
    const auto entries = saved.PropBag.Entries();
    // The condition compares first and decrements afterwards, so the body sees size-1 down to 0.
    // An empty set ends the loop at once, without the unsigned index wrapping round.
    for (size_t i = entries.size(); i-- > 0;)
        reordered.Write(entries[i].key, entries[i].value);
    // These four repeats are written after the originals, so they are the later entries and must
    // lose. SongDuration(2), for instance, has to stay 60 and not become 1.
    reordered.Write("TitleText(1)", QStringLiteral("later"));
    reordered.Write("ImgCaption(1)", QStringLiteral("later"));
    reordered.Write("ImgNames(2)", QStringLiteral("/later.jpg"));
    reordered.Write("SongDuration(2)", 1.0f);
    // Indices beyond every list are no list entries and cost nothing.
    reordered.Write("ImgNames(2147483647)", QStringLiteral("/far.jpg"));
    // This index does not fit 32 bits, while 2147483647 above is the largest that does. Sizing a
    // list by either would fail or take huge amounts of memory, so the stored count has to decide.
    reordered.Write("HeadSize(99999999999)", int32_t{1});
    // The nearest miss: NowI is 3, so index 4 is the first one outside the photo list.
    reordered.Write("ImgNames(4)", QStringLiteral("/beyond.jpg"));
    // A second load from the set in its normal order gives the reference, so whole groups of
    // fields can be compared without listing values again.
    AppModel straight = FreshTarget();
    straight.PropBag = saved.PropBag;
    ASSERT_TRUE(LoadProjectFromBag(straight));
    AppModel t = FreshTarget();
    t.PropBag = reordered;
    ASSERT_TRUE(LoadProjectFromBag(t));
    EXPECT_EQ(t.Settings, straight.Settings);
    EXPECT_EQ(t.Styles, straight.Styles);
    EXPECT_EQ(t.Rects, straight.Rects);
    EXPECT_EQ(t.Photos.ImgList, straight.Photos.ImgList);
    EXPECT_EQ(t.Photos.ImgCaption[1], "海边的日落");
    EXPECT_EQ(t.Songs.SongDuration[2], 60.0f);
    EXPECT_EQ(t.Songs.ListLyricFile, straight.Songs.ListLyricFile);
}

// Photo 2 was saved without texts, so its caption and headline geometry and its headline style
// must be supplied by the reader. The expected pixels belong to the screen that UseScreen sets up,
// and a different size there changes them.
TEST(ProjectReader, GivesPhotosWithoutTextsTheirScreenRectangles)
{
    AppModel saved = SavedProject();
    AppModel t = FreshTarget();
    // Set on the target, not in the saved project. The headline style expected for photo 2 below
    // is this 5.
    t.Settings.FontListIndex = 5;
    t.PropBag = saved.PropBag;
    ASSERT_TRUE(LoadProjectFromBag(t));
    const PhotoEntry& p = t.Photos;
    EXPECT_EQ(p.ImgCaption[2], "");
    // Caption and headline rectangles share a centre: 20 + 983 / 2 is 511.5 and 461 + 102 / 2 is
    // 512 across, 383.5 and 384.5 down.
    EXPECT_EQ((std::array<int32_t, 4>{p.CapPosX[2], p.CapPosY[2], p.CapPosW[2], p.CapPosH[2]}),
              (std::array<int32_t, 4>{20, 15, 983, 737}));
    EXPECT_EQ((std::array<int32_t, 4>{p.HeadPosX[2], p.HeadPosY[2], p.HeadPosW[2], p.HeadPosH[2]}),
              (std::array<int32_t, 4>{461, 346, 102, 77}));
    EXPECT_EQ(p.HeadDynamicStyle[2], 5);
    // The two indices mean different things although both are 2: on the left it is the photo, on
    // the right the text style slot, which runs from 1 to 4.
    EXPECT_EQ(p.HeadSize[2], t.Styles.fFontSize[2]);
    EXPECT_EQ(p.HeadPattern[2], t.Styles.fFontPattern[2]);
    EXPECT_EQ(p.HeadBorder[2], t.Styles.fBorderWidth[2]);
    EXPECT_EQ(p.HeadStyle[2], t.Styles.fFontStyle[2]);
    EXPECT_EQ(p.HeadStartColor[2], t.Styles.FontStartColor[2]);
    EXPECT_EQ(p.HeadEndColor[2], t.Styles.FontEndColor[2]);
    EXPECT_EQ(p.HeadBorderColor[2], t.Styles.BorderColor[2]);
    EXPECT_EQ(p.SlideDuration[2], 0.0f);
    EXPECT_EQ(p.ImgPosX[2], 0);
    EXPECT_EQ(p.ImgPosY[2], 0);
    // Photo 3 has a headline but no caption.
    EXPECT_EQ(p.CapPosX[3], 20);
}

// One row: the key to overwrite, the pattern number put into the set and the number expected in
// the model after loading.
struct MigrationCase {
    const char* key;
    int32_t stored;
    int32_t loaded;
};

class ProjectReaderMigration : public ::testing::TestWithParam<MigrationCase> {};

// Pattern 2 is translated differently by key: 6 for fFontPattern(2), 0 for HeadPattern(3), and
// unchanged for fFontPattern(1). The rows with 4 show that other numbers pass through.
TEST_P(ProjectReaderMigration, MapsTheOldRainbowPatterns)
{
    AppModel saved = SavedProject();
    AppModel t = FreshTarget();
    t.PropBag = Replaced(saved.PropBag, GetParam().key, PropValue(GetParam().stored));
    ASSERT_TRUE(LoadProjectFromBag(t));
    const QString key = GetParam().key;
    // Picks the field that belongs to the key. A key not named here falls through to
    // HeadPattern[3], so a row with a new key needs its own branch.
    const int32_t got = key == "fFontPattern(2)"   ? t.Styles.fFontPattern[2]
                        : key == "fFontPattern(1)" ? t.Styles.fFontPattern[1]
                                                   : t.Photos.HeadPattern[3];
    EXPECT_EQ(got, GetParam().loaded);
}

INSTANTIATE_TEST_SUITE_P(Patterns, ProjectReaderMigration,
                         ::testing::Values(MigrationCase{"fFontPattern(2)", 2, 6}, MigrationCase{"fFontPattern(2)", 4, 4},
                                           MigrationCase{"fFontPattern(1)", 2, 2}, MigrationCase{"HeadPattern(3)", 2, 0},
                                           MigrationCase{"HeadPattern(3)", 4, 4}));

// An empty set lacks the required keys, so it is refused like a damaged one and does not reset the
// model to defaults.
TEST(ProjectReader, RefusesAnEmptySetWithoutChangingTheSettings)
{
    AppModel t = CustomisedTarget();
    const AppModel before = t;
    EXPECT_FALSE(LoadProjectFromBag(t));
    ExpectUnchanged(before, t);
}

// The reader has to put the loading flag back to the value it found, not simply clear it.
// Otherwise a refused set would end the loading state of the caller around it. The second call
// covers the plain case, where the flag starts and ends false.
TEST(ProjectReader, ARefusedSetInsideAnOuterLoadKeepsTheOuterLoadingFlag)
{
    AppModel t = CustomisedTarget();
    t.Editor.IsLoading = true; // opening a project holds it around the reader
    EXPECT_FALSE(LoadProjectFromBag(t));
    EXPECT_TRUE(t.Editor.IsLoading);
    t.Editor.IsLoading = false;
    EXPECT_FALSE(LoadProjectFromBag(t));
    EXPECT_FALSE(t.Editor.IsLoading);
}

// Every key the reader requires, for the project stored by SavedProject.
std::vector<std::string> RequiredKeys()
{
    // Caption keys appear for photo 1 and headline keys for photo 3 because those photos own such
    // a text. NowI is absent on purpose: a set without it loads with empty lists. NowM belongs
    // here because it is required once NowI announces lists.
    std::vector<std::string> keys;
    for (const char* k :
         {"PlayPhotoInRamdomOrder", "IgnoreMouseMove", "ShowCursor", "MuteSound", "EnableTransition",
          "EnableHeadlineEffect", "EnableOpening", "EnableEnding", "FilenameAsCaption", "IsPackage", "EnableCaption",
          "EnableExport", "ImgDrawScale", "BackgroundDrawScale", "BackgroundGradientMode", "EnableLyric", "TitleStyle",
          "EnableSync", "PlayMusicOrder", "BackGroundSet", "SolidColor", "BeginColor", "EndColor", "IsShowTip",
          "LyricPosX", "LyricPosY", "LyricPosW", "LyricPosH", "TitlePosX", "TitlePosY", "TitlePosW", "TitlePosH",
          "LyricDynamicFontPattern", "LyricDynamicFontStartColor", "LyricDynamicFontEndColor", "LyricStyle",
          "TimeInterval", "OpeningDurationTime", "EndingDurationTime", "NowM", "LyricFilesCount", "CapPosX(1)",
          "CapPosY(1)", "CapPosW(1)", "CapPosH(1)", "HeadPosX(3)", "HeadPosY(3)", "HeadPosW(3)", "HeadPosH(3)",
          "HeadDynamicStyle(3)", "HeadSize(3)", "HeadPattern(3)", "HeadBorder(3)", "HeadStyle(3)",
          "HeadStartColor(3)", "HeadEndColor(3)", "HeadBorderColor(3)"})
        keys.push_back(k);
    // Four style slots times eight names add 32 keys, from FontStartColor(1) to fFontStyle(4).
    // fFontName is left out since a missing name loads as an empty text.
    for (int i = 1; i <= 4; ++i)
        for (const char* k : {"FontStartColor", "FontEndColor", "BorderColor", "fFontSize", "fFontAlign",
                              "fFontPattern", "fBorderWidth", "fFontStyle"})
            keys.push_back(QString("%1(%2)").arg(k).arg(i).toStdString());
    return keys;
}

class ProjectReaderRequired : public ::testing::TestWithParam<std::string> {};

// Runs once per entry of RequiredKeys and removes that single key from an otherwise complete set,
// so the refusal can come from nothing else. The target holds unusual settings, which would show
// any value written before the reader noticed the gap.
TEST_P(ProjectReaderRequired, RefusesTheSetWhenTheKeyIsMissing)
{
    AppModel saved = SavedProject();
    const QString key = QString::fromStdString(GetParam());
    // Without ignores unknown keys, so a misspelt name would leave the set complete and the load
    // would succeed. This check separates such a slip from a reader that has stopped requiring the
    // key.
    ASSERT_TRUE(saved.PropBag.Contains(key)) << GetParam();
    AppModel t = CustomisedTarget();
    // Taken before the set is assigned, so the copy holds the settings and lists that a refusal
    // must preserve.
    const AppModel before = t;
    t.PropBag = Without(saved.PropBag, key);
    EXPECT_FALSE(LoadProjectFromBag(t));
    ExpectUnchanged(before, t);
}

INSTANTIATE_TEST_SUITE_P(Keys, ProjectReaderRequired, ::testing::ValuesIn(RequiredKeys()));

// One row: a key, the value of possibly another type to store under it, and whether the load as a
// whole should succeed.
struct TypedCase {
    const char* key;
    PropValue value;
    bool accepted;
};

class ProjectReaderTypes : public ::testing::TestWithParam<TypedCase> {};

// Puts one value of a foreign type or size into a complete set. A refusal must again leave the
// target as it was. For accepted rows the success of the load is all that is tested, not the
// number that results.
TEST_P(ProjectReaderTypes, AcceptsOnlyValuesThatConvert)
{
    AppModel saved = SavedProject();
    AppModel t = CustomisedTarget();
    const AppModel before = t;
    t.PropBag = Replaced(saved.PropBag, GetParam().key, GetParam().value);
    EXPECT_EQ(LoadProjectFromBag(t), GetParam().accepted) << GetParam().key;
    if (!GetParam().accepted)
        ExpectUnchanged(before, t);
}

// Text counts when it reads as the wanted type: "True" for a Boolean, "2" for a Long, but not
// "abc" or an empty interval. Conversion alone is not enough: BackGroundSet "7" is a number and
// still refused, and 99999999999 is more than 32 bits hold. List counts are refused when they are
// no number, negative or far too large.
INSTANTIATE_TEST_SUITE_P(
    Values, ProjectReaderTypes,
    ::testing::Values(TypedCase{"MuteSound", PropValue(QString("abc")), false},
                      TypedCase{"MuteSound", PropValue(QString("True")), true},
                      TypedCase{"MuteSound", PropValue(int32_t(1)), true},
                      TypedCase{"ImgDrawScale", PropValue(QString("groß")), false},
                      TypedCase{"ImgDrawScale", PropValue(QString("2")), true},
                      TypedCase{"ImgDrawScale", PropValue(QByteArray("\x01\x02")), false},
                      TypedCase{"TimeInterval", PropValue(QString("")), false},
                      TypedCase{"TimeInterval", PropValue(int32_t(12)), true},
                      TypedCase{"SolidColor", PropValue(QString("99999999999")), false},
                      TypedCase{"BackGroundSet", PropValue(QString("7")), false},
                      TypedCase{"NowI", PropValue(QString("x")), false},
                      TypedCase{"NowI", PropValue(int32_t(-1)), false},
                      TypedCase{"NowI", PropValue(int32_t(2000000000)), false},
                      TypedCase{"NowM", PropValue(int32_t(100000)), false},
                      TypedCase{"HeadSize(3)", PropValue(QString("big")), false},
                      TypedCase{"CapPosX(1)", PropValue(1.5f), true}));

// A number no key can hold (NaN, an infinity, beyond the key's type) is treated like any other
// value of that key that does not convert: a required key refuses the set, an optional one
// takes its default. One row per key class and value.
struct RangeCase {
    // Becomes the last part of the test name, so it has to be unique among the rows and made of
    // letters, digits and underscores.
    const char* name;
    const char* key;
    PropValue value;
    bool accepted;
    // Optional look at the loaded model. It runs for accepted rows alone, and an empty function
    // means that the result of the load is the whole test.
    std::function<void(const AppModel&)> check = {};
};

// GoogleTest finds this overload by the argument type and prints the row's name. Without it a
// failure would show the raw bytes of the struct.
void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class ProjectReaderRanges : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ProjectReaderRanges, TreatsNumbersBeyondAKeyLikeAnyValueThatDoesNotConvert)
{
    const RangeCase& c = GetParam();
    AppModel saved = SavedProject();
    // Replaced does nothing for a key that is not there. An accepted row would then load the
    // untouched project and could pass without testing its value.
    ASSERT_TRUE(saved.PropBag.Contains(c.key));
    AppModel t = CustomisedTarget();
    const AppModel before = t;
    t.PropBag = Replaced(saved.PropBag, c.key, c.value);
    // Stops the test on a wrong result, since the checks below make sense only when the load went
    // the expected way.
    ASSERT_EQ(LoadProjectFromBag(t), c.accepted);
    if (!c.accepted)
        ExpectUnchanged(before, t);
    else if (c.check)
        c.check(t);
}

// NaN compares false with any bound, so a test of the form "below the minimum or above the
// maximum" lets it through. The NaN rows cover that for several key types.
const float Nan = std::numeric_limits<float>::quiet_NaN();
const float Inf = std::numeric_limits<float>::infinity();

// The float rows sit on the edges of their types. 2147483648 is one above the largest Long and
// refused; 2147483520 is the largest float below it and accepted; -2147483648 is the lowest Long
// and fits. 2^63 no longer fits 64 bits either, so widening first does not help. A Boolean takes
// 1e30 because it is not zero. Sizes and outlines are limited instead of refused: 1000000000
// becomes 112 in slot 2, the largest int becomes 200 in slot 4, negative sizes become 16, and
// outlines stay within 0 to 5.
INSTANTIATE_TEST_SUITE_P(
    Keys, ProjectReaderRanges,
    ::testing::Values(
        // Long, required
        RangeCase{"long_nan", "ImgDrawScale", PropValue(Nan), false},
        RangeCase{"long_inf", "LyricPosW", PropValue(-Inf), false},
        RangeCase{"long_1e10", "LyricPosW", PropValue(1e10f), false},
        RangeCase{"long_2p31", "LyricPosW", PropValue(2147483648.0f), false},
        RangeCase{"long_2p63", "TitlePosX", PropValue(9223372036854775808.0f), false},
        RangeCase{"long_1e30", "LyricStyle", PropValue(1e30f), false},
        RangeCase{"long_3_4e38", "PlayMusicOrder", PropValue(3.4e38f), false},
        RangeCase{"long_text_1e30", "TitleStyle", PropValue(QString("1e30")), false},
        RangeCase{"long_lowest", "LyricPosX", PropValue(-2147483648.0f), true,
                  [](const AppModel& m) { EXPECT_EQ(m.Rects.LyricPosX, std::numeric_limits<int32_t>::min()); }},
        RangeCase{"long_largest_single", "LyricPosW", PropValue(2147483520.0f), true,
                  [](const AppModel& m) { EXPECT_EQ(m.Rects.LyricPosW, 2147483520); }},
        // colour
        RangeCase{"colour_nan", "SolidColor", PropValue(Nan), false},
        RangeCase{"colour_1e10", "FontStartColor(2)", PropValue(1e10f), false},
        // Boolean
        RangeCase{"bool_nan", "MuteSound", PropValue(Nan), false},
        RangeCase{"bool_inf", "ShowCursor", PropValue(Inf), false},
        RangeCase{"bool_1e30", "IsShowTip", PropValue(1e30f), true,
                  [](const AppModel& m) { EXPECT_TRUE(m.Settings.IsShowTip); }},
        // Single, required
        RangeCase{"single_nan", "TimeInterval", PropValue(Nan), false},
        RangeCase{"single_inf", "OpeningDurationTime", PropValue(Inf), false},
        RangeCase{"single_text_1e39", "EndingDurationTime", PropValue(QString("1e39")), false},
        RangeCase{"single_3_4e38", "TimeInterval", PropValue(3.4e38f), true,
                  [](const AppModel& m) { EXPECT_EQ(m.Settings.TimeInterval, 3.4e38f); }},
        RangeCase{"single_negative", "EndingDurationTime", PropValue(-1e30f), true,
                  [](const AppModel& m) { EXPECT_EQ(m.Settings.EndingDurationTime, -1e30f); }},
        // list counts
        RangeCase{"count_nan", "NowI", PropValue(Nan), false},
        RangeCase{"count_1e10", "NowM", PropValue(1e10f), false},
        RangeCase{"count_negative", "LyricFilesCount", PropValue(-1e30f), false},
        // per photo, required
        RangeCase{"photo_long_nan", "CapPosW(1)", PropValue(Nan), false},
        RangeCase{"photo_long_2p63", "HeadPosX(3)", PropValue(9223372036854775808.0f), false},
        RangeCase{"photo_colour_inf", "HeadEndColor(3)", PropValue(Inf), false},
        // optional: the default
        RangeCase{"optional_long_nan", "ImgPosX(1)", PropValue(Nan), true,
                  [](const AppModel& m) { EXPECT_EQ(m.Photos.ImgPosX[1], 0); }},
        RangeCase{"optional_long_1e30", "PictureFrameNum", PropValue(1e30f), true,
                  [](const AppModel& m) { EXPECT_EQ(m.Settings.PictureFrameNum, 0); }},
        RangeCase{"optional_single_nan", "SlideDuration(1)", PropValue(Nan), true,
                  [](const AppModel& m) { EXPECT_EQ(m.Photos.SlideDuration[1], 0.0f); }},
        RangeCase{"optional_single_inf", "SongDuration(1)", PropValue(Inf), true,
                  [](const AppModel& m) { EXPECT_EQ(m.Songs.SongDuration[1], 0.0f); }}, // measured again: gone
        RangeCase{"optional_single_song_nan", "SongDuration(2)", PropValue(Nan), true,
                  [](const AppModel& m) { EXPECT_EQ(m.Songs.SongDuration[2], 0.0f); }},
        RangeCase{"optional_single_1e30", "SlideDuration(1)", PropValue(1e30f), true,
                  [](const AppModel& m) { EXPECT_EQ(m.Photos.SlideDuration[1], 1e30f); }},
        // sizes and outlines: held to what the text-style dialog offers
        RangeCase{"size_1e9", "fFontSize(2)", PropValue(int32_t(1000000000)), true,
                  [](const AppModel& m) { EXPECT_EQ(m.Styles.fFontSize[2], 112); }},
        RangeCase{"title_size_max", "fFontSize(4)", PropValue(std::numeric_limits<int32_t>::max()), true,
                  [](const AppModel& m) { EXPECT_EQ(m.Styles.fFontSize[4], 200); }},
        RangeCase{"size_negative", "fFontSize(3)", PropValue(std::numeric_limits<int32_t>::min()), true,
                  [](const AppModel& m) { EXPECT_EQ(m.Styles.fFontSize[3], 16); }},
        RangeCase{"size_off_the_list_kept", "fFontSize(1)", PropValue(int32_t(20)), true,
                  [](const AppModel& m) { EXPECT_EQ(m.Styles.fFontSize[1], 20); }},
        RangeCase{"outline_1e9", "fBorderWidth(1)", PropValue(int32_t(1000000000)), true,
                  [](const AppModel& m) { EXPECT_EQ(m.Styles.fBorderWidth[1], 5); }},
        RangeCase{"outline_negative", "fBorderWidth(4)", PropValue(int32_t(-3)), true,
                  [](const AppModel& m) { EXPECT_EQ(m.Styles.fBorderWidth[4], 0); }},
        RangeCase{"headline_size_1e9", "HeadSize(3)", PropValue(1e9f), true,
                  [](const AppModel& m) { EXPECT_EQ(m.Photos.HeadSize[3], 112); }},
        RangeCase{"headline_outline_1e9", "HeadBorder(3)", PropValue(int32_t(1000000000)), true,
                  [](const AppModel& m) { EXPECT_EQ(m.Photos.HeadBorder[3], 5); }}),
    [](const ::testing::TestParamInfo<RangeCase>& i) { return std::string(i.param.name); });

// Missing optional keys fall into two groups. Most listed here reset their field to empty or 0,
// even over a value the target had. TxtSetting and EnableOpenFolder leave the target's value
// alone.
TEST(ProjectReader, TakesDefaultsForOptionalKeys)
{
    AppModel saved = SavedProject();
    PropertySet bag = saved.PropBag;
    for (const char* k : {"TitleText(1)", "LyricFolder", "ExportPassword", "PictureFrameNum", "PictureFrameImage",
                          "fFontName(3)", "TxtSetting(1)", "EnableOpenFolder", "SlideDuration(1)", "ImgPosX(1)",
                          "BackGroundPicture"})
        bag = Without(bag, k);
    AppModel t = CustomisedTarget();
    // These three values are put in beforehand so that keeping and resetting can be told apart:
    // the first two must survive the load, the password must be emptied.
    t.Settings.EnableOpenFolder = false;
    t.Settings.TxtSetting[1] = "原作者";
    t.Settings.TxtExportPW = "old";
    t.PropBag = bag;
    ASSERT_TRUE(LoadProjectFromBag(t));
    EXPECT_EQ(t.Settings.TitleText[1], "");
    EXPECT_EQ(t.Songs.LyricFolder, "");
    EXPECT_EQ(t.Settings.TxtExportPW, "");
    EXPECT_EQ(t.Settings.PictureFrameNum, 0);
    EXPECT_EQ(t.Settings.PictureFrameImage, "");
    EXPECT_EQ(t.Styles.fFontName[3], "");
    EXPECT_EQ(t.Settings.TxtSetting[1], "原作者"); // the box keeps its text
    // The counterpart to the line above: TxtSetting(0) is still in the set, so the target's old
    // name is replaced.
    EXPECT_EQ(t.Settings.TxtSetting[0], "名称");
    EXPECT_FALSE(t.Settings.EnableOpenFolder);   // applied only when present
    EXPECT_EQ(t.Photos.SlideDuration[1], 0.0f);
    EXPECT_EQ(t.Photos.ImgPosX[1], 0);
    EXPECT_EQ(t.Settings.BackGroundPicture, "");
    EXPECT_FALSE(t.Settings.EnableFloating);
}

// Without NowI the set counts as settings alone, and NowM is then not needed. Removing NowM by
// itself is refused, as RequiredKeys shows, so the two cases differ by NowI. The settings must
// still arrive.
TEST(ProjectReader, ReadsNoListsFromASetWithoutNowI)
{
    AppModel saved = SavedProject();
    AppModel t = FreshTarget();
    t.PropBag = Without(Without(saved.PropBag, "NowI"), "NowM");
    ASSERT_TRUE(LoadProjectFromBag(t));
    EXPECT_TRUE(t.Settings.MuteSound);
    EXPECT_EQ(t.Settings.BackGroundPicture, "/photos/back.jpg");
    EXPECT_EQ(t.Photos.NowI, 0);
    EXPECT_TRUE(t.Photos.ImgList.isEmpty());
    EXPECT_TRUE(t.Songs.MusicList.isEmpty());
}

// The flag on the target overrides the content: the set still holds three photos and a lyric file,
// yet the lists stay empty and their counts 0.
TEST(ProjectReader, ReadsOnlySettingsFromTheSettingsFile)
{
    AppModel saved = SavedProject();
    AppModel t = FreshTarget();
    t.Editor.IsSettingsOnlyLoad = true;
    // Filled so that the clearing is visible: a settings load must not leave the model tied to a
    // project file.
    t.Editor.CurrentProjectFile = "/somewhere/x.kvx";
    t.PropBag = Without(saved.PropBag, "NowM"); // not required when the lists are not read
    ASSERT_TRUE(LoadProjectFromBag(t));
    EXPECT_TRUE(t.Settings.MuteSound);
    EXPECT_EQ(t.Photos.NowI, 0);
    EXPECT_EQ(t.Songs.NowM, 0);
    EXPECT_EQ(t.Songs.LyricFilesCount, 0);
    EXPECT_TRUE(t.Photos.ImgList.isEmpty());
    EXPECT_EQ(t.Editor.CurrentProjectFile, "");
}

// Position k of the 128-character text stands for transition k, counted from 0, and a '1' selects
// it. Marks at 0 and 4 therefore select the first and the fifth.
TEST(ProjectReader, SelectsTheStoredTransitions)
{
    AppModel saved = SavedProject();
    QString select(128, ' ');
    select[0] = '1';
    select[4] = '1';
    AppModel t = FreshTarget();
    t.PropBag = Replaced(saved.PropBag, "StyleSelect", PropValue(select));
    ASSERT_TRUE(LoadProjectFromBag(t));
    std::vector<bool> expected(ProjectSettings::StyleListCount, false);
    expected[0] = expected[4] = true;
    EXPECT_EQ(t.Settings.StyleListSelected, expected);
    EXPECT_EQ(t.Settings.StyleSelect, select);
}

// "0001" is filled up with blanks to 128 characters and still selects transition 3. A set without
// the key is accepted too, and the result is an empty selection, not one left over from the
// target.
TEST(ProjectReader, PadsAShortTransitionChoiceAndSelectsNothingWithoutOne)
{
    AppModel saved = SavedProject();
    AppModel t = FreshTarget();
    t.PropBag = Replaced(saved.PropBag, "StyleSelect", PropValue(QString("0001")));
    ASSERT_TRUE(LoadProjectFromBag(t));
    EXPECT_EQ(t.Settings.StyleSelect.size(), 128);
    EXPECT_TRUE(t.Settings.StyleListSelected[3]);
    EXPECT_FALSE(t.Settings.StyleListSelected[0]);

    AppModel u = FreshTarget();
    u.PropBag = Without(saved.PropBag, "StyleSelect");
    ASSERT_TRUE(LoadProjectFromBag(u));
    EXPECT_EQ(u.Settings.StyleListSelected, std::vector<bool>(ProjectSettings::StyleListCount, false));
}

// One row: the test name, the text stored under StyleSelect and the zero-based transitions
// expected to be selected.
struct StyleSelectCase {
    const char* name;
    std::optional<QString> stored; // nullopt: no key
    std::vector<int> selected;
};

// Builds a blank text of the given length with a '1' at the listed positions. Each position must
// be below the length, since the characters are overwritten in place and the text does not grow.
QString Ones(int length, std::initializer_list<int> at)
{
    QString s(length, ' ');
    for (int k : at)
        s[k] = '1';
    return s;
}

class ProjectReaderStyleSelect : public ::testing::TestWithParam<StyleSelectCase> {};

TEST_P(ProjectReaderStyleSelect, SelectsExactlyTheMarkedTransitions)
{
    AppModel saved = SavedProject();
    AppModel t = FreshTarget();
    const auto& stored = GetParam().stored;
    t.PropBag = stored ? Replaced(saved.PropBag, "StyleSelect", PropValue(*stored)) : Without(saved.PropBag, "StyleSelect");
    ASSERT_TRUE(LoadProjectFromBag(t));
    // Starts with nothing selected and marks the expected entries, so the comparison also catches
    // a transition that was selected by mistake.
    std::vector<bool> expected(ProjectSettings::StyleListCount, false);
    for (int k : GetParam().selected)
        expected[static_cast<size_t>(k)] = true;
    EXPECT_EQ(t.Settings.StyleListSelected, expected);
    ASSERT_EQ(t.Settings.StyleSelect.size(), 128);
    if (stored) {
        // The kept text is cut or filled to 128 characters but its other characters stay. A stored
        // text of 200 loses its tail, and "x1 Y1" keeps the x and the Y although they select
        // nothing.
        EXPECT_EQ(t.Settings.StyleSelect, stored->left(128).leftJustified(128, ' '));
    }
}

// In long_cut the mark at 150 lies behind the cut and disappears while 22 stays. In other_marks
// just the '1' characters at 1 and 4 count.
INSTANTIATE_TEST_SUITE_P(
    Texts, ProjectReaderStyleSelect,
    ::testing::Values(StyleSelectCase{"first_and_fifth", Ones(128, {0, 4}), {0, 4}},
                      StyleSelectCase{"all", Ones(128, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17,
                                                      18, 19, 20, 21, 22}),
                                      {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}},
                      StyleSelectCase{"short", QString("0001"), {3}},
                      StyleSelectCase{"long_cut", Ones(200, {22, 150}), {22}},
                      StyleSelectCase{"other_marks", QString("x1 Y1"), {1, 4}},
                      StyleSelectCase{"missing", std::nullopt, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty text is handled like a missing key in both places: an empty NowI means no lists,
// although NowM is still stored, and an empty TxtSetting(0) keeps the target's text. A NowI such
// as "x" is refused instead.
TEST(ProjectReader, ReadsNoListsWhenNowIIsEmptyAndKeepsBoxesForEmptyTexts)
{
    AppModel saved = SavedProject();
    AppModel t = FreshTarget();
    t.Settings.TxtSetting[0] = "旧名称";
    t.PropBag = Replaced(Replaced(saved.PropBag, "NowI", PropValue(QString())), "TxtSetting(0)", PropValue(QString()));
    ASSERT_TRUE(LoadProjectFromBag(t));
    EXPECT_EQ(t.Photos.NowI, 0);
    EXPECT_TRUE(t.Songs.MusicList.isEmpty());
    EXPECT_EQ(t.Settings.TxtSetting[0], "旧名称");
    EXPECT_EQ(t.Settings.TxtSetting[1], "作者");
}

TEST(ProjectReader, MeasuresSongsStoredWithoutALength)
{
    // Must live until the load is done: the directory and the sound file in it are deleted with
    // this object, and the reader opens the file to measure it.
    QTemporaryDir dir;
    const QString wav = dir.filePath("one-second.wav");
    QProcess sox;
    // Writes one second of silence, mono with 16 bits at 8000 samples per second. The sox program
    // has to be installed; if it cannot be started, the wait below returns false and the test
    // fails there.
    sox.start("sox", {"-n", "-r", "8000", "-c", "1", "-b", "16", wav, "trim", "0", "1"});
    ASSERT_TRUE(sox.waitForFinished(30000));
    ASSERT_EQ(sox.exitCode(), 0);

    AppModel m;
    UseScreen(m);
    AddPhoto(m, "/photos/1.jpg");
    // The same file is added twice. A length of 0 asks for measuring and must give 1 second, while
    // 7.5 is taken as stored although the file is shorter, which shows that known lengths are not
    // measured again.
    AddSong(m, wav, 0.0f);
    AddSong(m, wav, 7.5f);
    StoreProjectToBag(m);
    AppModel t = FreshTarget();
    t.PropBag = m.PropBag;
    ASSERT_TRUE(LoadProjectFromBag(t));
    // Compared with a small tolerance because this length is measured from the file; the stored
    // 7.5 must come back exactly.
    EXPECT_FLOAT_EQ(t.Songs.SongDuration[1], 1.0f);
    EXPECT_EQ(t.Songs.SongDuration[2], 7.5f);
}

} // namespace
