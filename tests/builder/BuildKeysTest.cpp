/*
 * Checks the values that a build adds to the project's property bag, and the texts that report a
 * finished build. Most cases fill the model with songs and lyric files, call WriteBuildKeys and
 * read the bag back; one goes through a whole preview and reads the same keys from the file it
 * wrote. A key may occur several times in the bag, and repeated reads then give its values one
 * after the other, so the order of the reads in a test matters.
 */
#include "BuilderFixture.h"
#include "project/BuilderKeys.h"

#include <limits>

using namespace buildertest;

namespace {

struct TotalCase {
    const char* name;
    std::vector<float> durations;
    int32_t seconds;
};

class TotalSongSecondsCases : public BuilderTest, public ::testing::WithParamInterface<TotalCase> {};

// Below 30000 s the whole part plus one; from there on rounded, halves to even.
TEST_P(TotalSongSecondsCases, Sum)
{
    SetSongs(GetParam().durations);
    EXPECT_EQ(TotalSongSeconds(model), GetParam().seconds);
}

// Three songs sum to 350.75, so 350 + 1 = 351. The whole part is rounded down, also below zero:
// -2.5 gives -3 + 1 = -2. From 30000 on, 30000.5 goes to 30000 and 30001.5 to 30002. 2147483520 is
// the largest float that fits 32 bits; larger sums, infinity included, stop at the limit of the
// type, and a sum that is not a number gives 0.
INSTANTIATE_TEST_SUITE_P(Builder, TotalSongSecondsCases,
                         ::testing::Values(TotalCase{"three_songs", {100.5f, 200.25f, 50.0f}, 351},
                                           TotalCase{"whole_seconds_still_add_one", {120.0f}, 121},
                                           TotalCase{"just_below_30000", {29999.5f}, 30000},
                                           TotalCase{"half_rounds_to_even", {30000.5f}, 30000},
                                           TotalCase{"half_rounds_up_to_even", {30001.5f}, 30002},
                                           TotalCase{"above_half", {20000.0f, 10000.75f}, 30001},
                                           TotalCase{"at_a_long", {2147483520.0f}, 2147483520},
                                           TotalCase{"1e10", {1e10f}, INT32_MAX},
                                           TotalCase{"2p31", {2147483648.0f}, INT32_MAX},
                                           TotalCase{"2p63", {9223372036854775808.0f}, INT32_MAX},
                                           TotalCase{"1e30", {1e30f}, INT32_MAX},
                                           TotalCase{"beyond_a_long", {3e38f, 3e38f}, INT32_MAX},
                                           TotalCase{"negative_1e30", {-1e30f}, INT32_MIN},
                                           TotalCase{"negative_small", {-2.5f}, -2},
                                           TotalCase{"infinite", {std::numeric_limits<float>::infinity()}, INT32_MAX},
                                           TotalCase{"not_a_number", {std::numeric_limits<float>::quiet_NaN()}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// isLong tells whether the real total is expected, as a 32-bit value, or the 16-bit zero written
// in its place.
struct SyncCase {
    const char* name;
    bool enableSync;
    int songs;
    bool isLong;
    int32_t value;
};

class SongDurationTotalCases : public BuilderTest, public ::testing::WithParamInterface<SyncCase> {};

TEST_P(SongDurationTotalCases, LongOnlyWithSyncAndOneToTwentySongs)
{
    // Songs of 10.25 s add up without rounding error: twenty make 205, and the added second gives
    // 206.
    std::vector<float> d(GetParam().songs, 10.25f);
    if (GetParam().songs == 3)
        d = {100.5f, 200.25f, 50.0f};
    SetSongs(d);
    model.Settings.EnableSync = GetParam().enableSync;
    WriteBuildKeys(model);
    // The key has to be there in every case, also when there is no total to store.
    const auto v = model.PropBag.Read("SongDurationTotal");
    ASSERT_TRUE(v);
    if (GetParam().isLong)
        EXPECT_EQ(*v, platform::PropValue(GetParam().value));
    else
        EXPECT_EQ(*v, platform::PropValue(int16_t{0}));
    // The resource size is a 16-bit zero at this point, whatever the songs are.
    EXPECT_EQ(model.PropBag.Read("ResFileSize"), platform::PropValue(int16_t{0}));
}

// Twenty songs are the last count that gets a total; with twenty-one, with none or with sync
// switched off, zero is stored.
INSTANTIATE_TEST_SUITE_P(Builder, SongDurationTotalCases,
                         ::testing::Values(SyncCase{"sync_three_songs", true, 3, true, 351},
                                           SyncCase{"sync_one_song", true, 1, true, 11},
                                           SyncCase{"sync_twenty_songs", true, 20, true, 206},
                                           SyncCase{"sync_twenty_one_songs", true, 21, false, 0},
                                           SyncCase{"sync_no_song", true, 0, false, 0},
                                           SyncCase{"no_sync", false, 3, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Lyric files go to the first song of the same title (any case), one key per lyric file.
TEST_F(BuilderTest, LyricFilesAreKeyedByTheirSong)
{
    // Sets up three songs first; the list of paths is then replaced by names that test the
    // matching.
    SetSongs({10, 20, 30});
    model.Songs.MusicList = QStringList{"/m/Alpha.mp3", "/m/beta.song.wma", "/n/Alpha.wav"};
    // Only the last suffix is dropped before comparing, so BETA.SONG.lrc fits beta.song.wma. Alpha
    // occurs as song 1 and song 3 and the first one wins, while none.lrc fits no song and gets no
    // key.
    model.Songs.ListLyricFile = QStringList{"/l/BETA.SONG.lrc", "/x/none.lrc", "/l/alpha.LRC", "/k/beta.song.lrc"};
    // The count is kept apart from the list, so both have to be set to agree.
    model.Songs.LyricFilesCount = 4;
    WriteBuildKeys(model);
    EXPECT_EQ(model.PropBag.CountOf("MusicLyricFiles(2)"), 2);
    EXPECT_EQ(model.PropBag.Read("MusicLyricFiles(2)"), platform::PropValue(QString("/l/BETA.SONG.lrc")));
    EXPECT_EQ(model.PropBag.Read("MusicLyricFiles(2)"), platform::PropValue(QString("/k/beta.song.lrc")));
    EXPECT_EQ(model.PropBag.CountOf("MusicLyricFiles(1)"), 1);
    EXPECT_EQ(model.PropBag.Read("MusicLyricFiles(1)"), platform::PropValue(QString("/l/alpha.LRC")));
    EXPECT_FALSE(model.PropBag.Contains("MusicLyricFiles(3)"));
    QStringList keys;
    // Both values of the repeated key are still listed although they were read above, so reading
    // does not take entries out. The keys stand in the order of the lyric list, 2, 1, 2, and not
    // sorted by song.
    for (const auto& e : model.PropBag.Entries())
        keys << e.key;
    EXPECT_EQ(keys, (QStringList{"MusicLyricFiles(2)", "MusicLyricFiles(1)", "MusicLyricFiles(2)", "SongDurationTotal",
                                 "ResFileSize"}));
}

// In the built file the repeated key keeps its order for the player.
TEST_F(BuilderTest, BuiltFileKeepsRepeatedLyricKeysInListOrder)
{
    SetSongs({100.5f, 200.25f, 50.0f});
    model.Songs.ListLyricFile = QStringList{"/l/song2.lrc", "/k/SONG2.lrc"};
    model.Songs.LyricFilesCount = 2;
    model.Settings.EnableSync = true;
    ASSERT_EQ(Preview().Outcome, BuildOutcome::Previewed);
    BuiltFile f = BuiltFile::Read(PreviewPath());
    ASSERT_TRUE(f.ok);
    EXPECT_EQ(f.bag.Read("MusicLyricFiles(2)"), platform::PropValue(QString("/l/song2.lrc")));
    EXPECT_EQ(f.bag.Read("MusicLyricFiles(2)"), platform::PropValue(QString("/k/SONG2.lrc")));
    EXPECT_EQ(f.Value("SongDurationTotal"), platform::PropValue(int32_t{351}));
    // The build keys follow the project's in their fixed order, the resources after them.
    const QStringList keys = f.Keys();
    const qsizetype at = keys.indexOf("OrigScreenWidth");
    // Rejects a missing key, which gives -1, and also position 0, since the project's own keys
    // have to come first.
    ASSERT_GT(at, 0);
    EXPECT_EQ(keys.mid(at, 7), (QStringList{"OrigScreenWidth", "OrigScreenHeight", "MusicLyricFiles(2)", "MusicLyricFiles(2)",
                                            "SongDurationTotal", "ResFileSize", "TextureImage_OffSet"}));
}

struct SizeCase {
    const char* name;
    int64_t bytes;
    const char* text;
};

class FileSizeText : public ::testing::TestWithParam<SizeCase> {};

TEST_P(FileSizeText, WholeHundredthsOfAMegabyte)
{
    EXPECT_EQ(FileSizeInMegabytes(GetParam().bytes), QString(GetParam().text));
}

// The size is cut after two decimals: 1048575 bytes are 0.99 and not 1.00, and 1048576 + 10485
// bytes fall just short of 1.01. The last case is more than 32 bits can hold, so the product is
// worked out in 64 bits.
INSTANTIATE_TEST_SUITE_P(Builder, FileSizeText,
                         ::testing::Values(SizeCase{"three_and_a_half", 3670016, "3.50"}, SizeCase{"empty", 0, "0.00"},
                                           SizeCase{"just_below_one", 1048575, "0.99"}, SizeCase{"one", 1048576, "1.00"},
                                           SizeCase{"cut_not_rounded", 1048576 + 10485, "1.00"},
                                           SizeCase{"no_thousands_separator", int64_t{10240} * 1048576, "10240.00"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FinishSummaryText, FiveLinesJoinedByCrLf)
{
    // The two counts differ, so swapped fields would show. The text ends with the path and has no
    // line break after it.
    const FinishSummary s{"我的屏幕保护", 12, 3, 3670016, "/home/u/Output/a.scr"};
    EXPECT_EQ(s.Text(), QString("屏保名称： 我的屏幕保护\r\n图片总数： 12\r\n音乐总数： 3\r\n文件大小： 3.50 MB\r\n"
                                "保存路径： /home/u/Output/a.scr"));
}

} // namespace
