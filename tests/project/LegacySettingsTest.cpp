// The older record format: the record map, the flags, blanks for "none", the stop after three
// retries, the defaults of the photos it brings, and CP936 texts.
#include "ProjectTestSupport.h"
#include "TestData.h"

#include "platform/FileBytes.h"
#include "project/LegacySettings.h"

#include <gtest/gtest.h>
#include <map>

namespace {

// 128-byte records from texts already in the file's code page; unlisted records are empty.
QByteArray Records(const std::map<int, QByteArray>& texts)
{
    // The map is sorted, so its last key is the highest record number. An empty map gives no bytes
    // at all.
    const int last = texts.empty() ? 0 : texts.rbegin()->first;
    QByteArray out;
    for (int n = 1; n <= last; ++n) {
        QByteArray rec(128, '\0');
        const auto it = texts.find(n);
        if (it != texts.end()) {
            const QByteArray& t = it->second;
            // A record starts with the text's length in two bytes, low byte first, and the text
            // follows from offset 2. "10" is stored as 02 00 31 30 and then zeros. Texts may have
            // at most 126 bytes; a longer one would make the record grow and shift those after it.
            rec[0] = char(t.size() & 0xFF);
            rec[1] = char(t.size() >> 8);
            rec.replace(2, t.size(), t);
        }
        out += rec;
    }
    return out;
}

// A settings record file with m songs and n photos from list base b; list record r holds "r" or
// a path made from it.
std::map<int, QByteArray> ListFile(int b, int m, int n)
{
    // Fixed records: 4 holds the flags, 5 the time, 6 and 7 colours, 9 and 44 picture paths, 11
    // and 12 the photo and song counts and 21 the list base. A single blank in 9 and 44 stands for
    // no picture.
    std::map<int, QByteArray> t{{4, "00000000"}, {5, "10"}, {6, "0"}, {7, "0"}, {8, "0"}, {9, " "},
                                {11, QByteArray::number(n)}, {12, QByteArray::number(m)}, {21, QByteArray::number(b)},
                                {30, "1"}, {44, " "}};
    const int first = 50 + b;
    for (int i = 1; i <= m; ++i)
        t[first + i] = "/s/" + QByteArray::number(first + i) + ".mp3";
    // Six lists of n records follow the songs: path, left, top, caption, caption left and caption
    // top. For base 3 with one song and two photos, the song is record 54, the paths are 55 and 56
    // and the captions 61 and 62. Since the values contain their record number, a wrong offset
    // shows in the value read.
    for (int k = 0; k < 6; ++k)
        for (int i = 1; i <= n; ++i) {
            const int r = first + m + k * n + i;
            t[r] = k == 0 ? "/p/" + QByteArray::number(r) + ".jpg" : k == 3 ? "c" + QByteArray::number(r) : QByteArray::number(r);
        }
    return t;
}

class LegacyFile : public ProjectFolderTest {
protected:
    // Writes to the same file name each time and loads into the same model, so a second call in a
    // test shows what a new load does to values already there.
    LegacyReadResult Load(const QByteArray& bytes)
    {
        const QString path = dir.filePath("old.kvx");
        WriteFile(path, bytes);
        return LoadLegacySettingsFile(m, path);
    }
};

// Arguments for ListFile: the list base, the number of songs and the number of photos.
struct MapCase {
    int b, m, n;
};

class LegacyMap : public LegacyFile, public ::testing::WithParamInterface<MapCase> {};

TEST_P(LegacyMap, ReadsTheListsFromTheirRecords)
{
    // The song count gets a longer name because m is the model here and must not be hidden.
    const auto [b, songs, n] = GetParam();
    ASSERT_EQ(Load(Records(ListFile(b, songs, n))), LegacyReadResult::Complete);
    EXPECT_FALSE(m.Editor.IsLoading);
    const int first = 50 + b;
    ASSERT_EQ(m.Songs.NowM, songs);
    for (int i = 1; i <= songs; ++i)
        EXPECT_EQ(m.Songs.MusicList[i - 1], QString("/s/%1.mp3").arg(first + i));
    EXPECT_EQ(m.Songs.SongDuration.Count(), songs);
    ASSERT_EQ(m.Photos.NowI, n);
    ASSERT_EQ(m.Photos.ImgList.size(), n);
    const PhotoEntry& p = m.Photos;
    for (int i = 1; i <= n; ++i) {
        // The record before the first path; photo i then lies at base + k * n + i in list k,
        // counted from 0.
        const int base = first + songs;
        EXPECT_EQ(p.ImgNames[i], QString("/p/%1.jpg").arg(base + i));
        // One photo stands in both lists, at index i - 1 in the first and at i in the second.
        EXPECT_EQ(p.ImgList[i - 1], p.ImgNames[i]);
        EXPECT_EQ(p.ImgPosX[i], base + n + i);
        EXPECT_EQ(p.ImgPosY[i], base + 2 * n + i);
        EXPECT_EQ(p.ImgCaption[i], QString("c%1").arg(base + 3 * n + i));
        EXPECT_EQ(p.CapPosX[i], base + 4 * n + i);
        EXPECT_EQ(p.CapPosY[i], base + 5 * n + i);
    }
}

// The cases cover songs and photos together, lists moved by a base and lists that begin with the
// photos because there are no songs.
INSTANTIATE_TEST_SUITE_P(Bases, LegacyMap, ::testing::Values(MapCase{0, 2, 3}, MapCase{3, 1, 2}, MapCase{0, 0, 1}));

// Uses written-out record numbers, so the expected values do not come from the same formula that
// ListFile is built with.
TEST_F(LegacyFile, PutsTheFirstListRecordsWhereTheMapSays)
{
    // b = 0, m = 2, n = 3: songs 51-52, paths 53-55, left 56-58, top 59-61, captions 62-64,
    // caption left 65-67, caption top 68-70.
    ASSERT_EQ(Load(Records(ListFile(0, 2, 3))), LegacyReadResult::Complete);
    EXPECT_EQ(m.Songs.MusicList, QStringList({"/s/51.mp3", "/s/52.mp3"}));
    EXPECT_EQ(m.Photos.ImgList, QStringList({"/p/53.jpg", "/p/54.jpg", "/p/55.jpg"}));
    EXPECT_EQ(m.Photos.ImgPosX[1], 56);
    EXPECT_EQ(m.Photos.ImgPosY[3], 61);
    EXPECT_EQ(m.Photos.ImgCaption[1], "c62");
    EXPECT_EQ(m.Photos.CapPosX[3], 67);
    EXPECT_EQ(m.Photos.CapPosY[3], 70);
}

TEST_F(LegacyFile, GivesItsPhotosTheDefaultsOfANewPhoto)
{
    m.Settings.FontListIndex = 4;
    ASSERT_EQ(Load(Records(ListFile(0, 0, 2))), LegacyReadResult::Complete);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(m.Photos.CapPosW[i], 922); // 90% of 1024
        EXPECT_EQ(m.Photos.CapPosH[i], 691); // 90% of 768
        EXPECT_EQ(m.Photos.ImgHeadline[i], "");
        EXPECT_EQ(m.Photos.HeadPosX[i], 461);
        EXPECT_EQ(m.Photos.HeadDynamicStyle[i], 4);
        EXPECT_EQ(m.Photos.HeadSize[i], m.Styles.fFontSize[2]);
        EXPECT_EQ(m.Photos.HeadStartColor[i], m.Styles.FontStartColor[2]);
        EXPECT_EQ(m.Photos.SlideDuration[i], 0.0f);
    }
}

TEST_F(LegacyFile, SetsOnlyTheFlagsItsTextCovers)
{
    // These four flags lie beyond an eight-character text. They are preset to both true and false,
    // so that neither clearing nor setting them by mistake goes unseen.
    m.Settings.FilenameAsCaption = true;
    m.Settings.IsPackage = true;
    m.Settings.EnableCaption = false;
    m.Settings.EnableExport = true;
    auto t = ListFile(0, 0, 0);
    t[4] = "11112011";
    ASSERT_EQ(Load(Records(t)), LegacyReadResult::Complete);
    EXPECT_TRUE(m.Settings.PlayPhotoInRamdomOrder);
    EXPECT_TRUE(m.Settings.IgnoreMouseMove);
    EXPECT_TRUE(m.Settings.ShowCursor);
    EXPECT_TRUE(m.Settings.MuteSound);
    EXPECT_TRUE(m.Settings.EnableTransition);
    EXPECT_TRUE(m.Settings.EnableHeadlineEffect);
    EXPECT_TRUE(m.Settings.FilenameAsCaption);
    EXPECT_TRUE(m.Settings.IsPackage);
    EXPECT_FALSE(m.Settings.EnableCaption);
    EXPECT_TRUE(m.Settings.EnableExport);

    // Twenty characters reach the four flags too, and the zeros now clear those that the short
    // text had left set.
    t[4] = "00000000000000000000";
    ASSERT_EQ(Load(Records(t)), LegacyReadResult::Complete);
    EXPECT_FALSE(m.Settings.FilenameAsCaption);
    EXPECT_FALSE(m.Settings.IsPackage);
    EXPECT_FALSE(m.Settings.EnableCaption);
    EXPECT_FALSE(m.Settings.EnableExport);
}

struct TimeCase {
    const char* record;
    float interval;
};

class LegacyTime : public LegacyFile, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(LegacyTime, TakesTheDefaultTimeByTheBoxRule)
{
    // A value that the valid records do not give, so getting it back means that the record left
    // the time alone. Text that is no number, or an empty record, does that and the read is still
    // complete, unlike in a colour record.
    m.Settings.TimeInterval = 42.0f;
    auto t = ListFile(0, 0, 0);
    t[5] = GetParam().record;
    ASSERT_EQ(Load(Records(t)), LegacyReadResult::Complete);
    EXPECT_EQ(m.Settings.TimeInterval, GetParam().interval);
}

// A 2 comes out as 3.5, and 7.1234 is cut to three decimals.
INSTANTIATE_TEST_SUITE_P(Records, LegacyTime,
                         ::testing::Values(TimeCase{"12", 12.0f}, TimeCase{"2", 3.5f}, TimeCase{"7.1234", 7.123f},
                                           TimeCase{"abc", 42.0f}, TimeCase{"", 42.0f}));

// Old paths are set first, so an empty result means that the blank cleared them and not that the
// record was skipped.
TEST_F(LegacyFile, ReadsASingleBlankAsNoPicture)
{
    m.Settings.BackGroundPicture = "/old/back.jpg";
    m.Settings.LogoImage = "/old/logo.png";
    ASSERT_EQ(Load(Records(ListFile(0, 0, 0))), LegacyReadResult::Complete);
    EXPECT_EQ(m.Settings.BackGroundPicture, "");
    EXPECT_EQ(m.Settings.LogoImage, "");

    auto t = ListFile(0, 0, 0);
    t[9] = "/b/back.jpg";
    t[44] = "/b/logo.png";
    ASSERT_EQ(Load(Records(t)), LegacyReadResult::Complete);
    EXPECT_EQ(m.Settings.BackGroundPicture, "/b/back.jpg");
    EXPECT_EQ(m.Settings.LogoImage, "/b/logo.png");
}

// Records are taken in order and written to the model as they are read. The time and the first
// colour before record 7 are therefore kept, while the values after it stay as they were.
TEST_F(LegacyFile, StopsAtARecordThatIsNoNumberKeepingWhatCameBefore)
{
    auto t = ListFile(0, 1, 2);
    t[5] = "6";
    t[6] = "255";
    t[7] = "rot";
    m.Settings.BeginColor = 0x00ABCDEF;
    m.Settings.BackGroundPicture = "/kept.jpg";
    EXPECT_EQ(Load(Records(t)), LegacyReadResult::Partial);
    EXPECT_EQ(m.Settings.TxtTime, "6");
    EXPECT_EQ(m.Settings.TimeInterval, 6.0f);
    EXPECT_EQ(m.Settings.SolidColor, 255u);
    EXPECT_EQ(m.Settings.BeginColor, 0x00ABCDEFu);
    // Record 9 holds a blank, which would have cleared this path had the read gone on.
    EXPECT_EQ(m.Settings.BackGroundPicture, "/kept.jpg");
    EXPECT_EQ(m.Photos.NowI, 0);
    EXPECT_EQ(m.Songs.NowM, 0);
    EXPECT_FALSE(m.Editor.IsLoading); // a read that stops early does not leave the flag raised
}

// With base 0 and no songs, the paths are records 51 to 53 and the left positions 54 to 56.
// Without 55 to 68 the file ends after the first left position, so the read stops in the middle of
// the photo lists. The checks ask only that the count and both lists agree.
TEST_F(LegacyFile, KeepsTheListConsistentWhenAPhotoRecordStopsTheRead)
{
    auto t = ListFile(0, 0, 3);
    t.erase(55); // the third path: a truncated file ends before it
    for (int r = 55; r <= 68; ++r)
        t.erase(r);
    EXPECT_EQ(Load(Records(t)), LegacyReadResult::Partial);
    EXPECT_EQ(m.Photos.NowI, m.Photos.ImgList.size());
    EXPECT_EQ(m.Photos.ImgNames.Count(), m.Photos.NowI);
}

TEST_F(LegacyFile, RefusesAFileThatIsNoRecordFile)
{
    // A refused file must leave the settings untouched, so they are compared with this copy after
    // all the refused loads.
    const ProjectSettings before = m.Settings;
    // Taken as a record, these bytes would give a length of 0xC3C3, or 50115, far more than a
    // record of 128 bytes can hold.
    EXPECT_EQ(Load(QByteArray(2000, '\xC3')), LegacyReadResult::Refused);
    EXPECT_EQ(Load(QByteArray("short")), LegacyReadResult::Refused);
    EXPECT_EQ(Load(QByteArray()), LegacyReadResult::Refused);
    QByteArray bag = platform::PropertySet().Contents();
    // The padding makes the file several records long, so it is not turned away just for being
    // short.
    bag += QByteArray(600, '\0');
    bag[4] = char(0xFF); // a damaged property set
    EXPECT_EQ(Load(bag), LegacyReadResult::Refused);
    EXPECT_EQ(m.Settings, before);
    EXPECT_FALSE(m.Editor.IsLoading);
    EXPECT_EQ(LoadLegacySettingsFile(m, dir.filePath("missing.kvx")), LegacyReadResult::Refused);
}

struct LargeFileCase {
    const char* name;
    // Whether valid records come before the zeros; without them the file is nothing but zeros.
    bool recordsInFront;
    LegacyReadResult result;
};

class LegacyLargeFile : public LegacyFile, public ::testing::WithParamInterface<LargeFileCase> {};

// Guards against loading a whole file into memory: of 300 MiB, less than 1 MiB may be read,
// whether the file is accepted or refused.
TEST_P(LegacyLargeFile, ReadsOnlyTheRecordsItNeeds)
{
    const QString path = dir.filePath("large.kvx");
    WriteFile(path, GetParam().recordsInFront ? Records(ListFile(0, 1, 2)) : QByteArray());
    {
        // The inner scope closes the file before it is loaded.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(int64_t(300) << 20)); // sparse: costs no disk
    }
    int64_t bytesRead = 0;
    basPubicSubs::SetFileTransferHook([&](basPubicSubs::FileTransfer kind, int64_t, int64_t count) {
        if (kind == basPubicSubs::FileTransfer::Read)
            bytesRead += count;
        return true;
    });
    const LegacyReadResult result = LoadLegacySettingsFile(m, path);
    // The hook outlives this test and refers to a local variable, so it is removed before that
    // variable goes away.
    basPubicSubs::SetFileTransferHook({});
    EXPECT_EQ(result, GetParam().result);
    EXPECT_LT(bytesRead, int64_t(1) << 20);
    if (GetParam().recordsInFront) {
        EXPECT_EQ(m.Photos.ImgList, QStringList({"/p/52.jpg", "/p/53.jpg"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Files, LegacyLargeFile,
                         ::testing::Values(LargeFileCase{"zeros", false, LegacyReadResult::Refused},
                                           LargeFileCase{"records_then_zeros", true, LegacyReadResult::Complete}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LegacyFile, DecodesChineseTextsFromCp936)
{
    // Set to false first, so the true expected below can only come from the file.
    m.Settings.EnableCaption = false;
    const QString path = QString(KOVEX_TEST_DATA_DIR) + "/project/valid/chinese_records.dat";
    ASSERT_EQ(LoadLegacySettingsFile(m, path), LegacyReadResult::Complete);
    const ProjectSettings& s = m.Settings;
    EXPECT_TRUE(s.PlayPhotoInRamdomOrder);
    EXPECT_FALSE(s.IgnoreMouseMove);
    EXPECT_TRUE(s.ShowCursor);
    EXPECT_FALSE(s.MuteSound);
    EXPECT_TRUE(s.EnableTransition);
    EXPECT_TRUE(s.EnableHeadlineEffect);
    EXPECT_TRUE(s.FilenameAsCaption);
    EXPECT_TRUE(s.EnableCaption);
    EXPECT_EQ(s.TxtTime, "8");
    EXPECT_EQ(s.TimeInterval, 8.0f);
    // In hexadecimal the three colours are 0000FF, 00FF00 and FF0000, one byte each, so mixed-up
    // records or bytes would show.
    EXPECT_EQ(s.SolidColor, 255u);
    EXPECT_EQ(s.BeginColor, 65280u);
    EXPECT_EQ(s.EndColor, 16711680u);
    EXPECT_EQ(s.BackGroundPicture, "/图片/背景.jpg");
    EXPECT_EQ(s.BackGroundSet, "3");
    EXPECT_EQ(s.TxtSetting[0], "我的屏保");
    EXPECT_EQ(s.TxtSetting[1], "张三");
    EXPECT_EQ(s.TxtSetting[3], "http://example.com");
    EXPECT_EQ(s.TxtSetting[5], "版权所有");
    EXPECT_EQ(s.LogoImage, "");
    EXPECT_EQ(s.TxtExportPW, "密码");
    EXPECT_EQ(m.Songs.MusicList, QStringList({"/音乐/歌曲.mp3"}));
    EXPECT_EQ(m.Photos.ImgList, QStringList({"/图片/一.jpg", "/图片/二.jpg"}));
    EXPECT_EQ(m.Photos.ImgPosX[2], 20);
    EXPECT_EQ(m.Photos.ImgPosY[1], 30);
    EXPECT_EQ(m.Photos.ImgCaption[2], "第二张");
    EXPECT_EQ(m.Photos.CapPosX[1], 5);
    EXPECT_EQ(m.Photos.CapPosY[2], 8);
}

// Four bytes make two characters here, as each pair is one character in CP936. A lone 0x81 is the
// first half of a pair with nothing after it; it becomes U+FFFD and the text before it is kept.
TEST(AnsiText, ReplacesBytesThatAreNoCp936)
{
    EXPECT_EQ(DecodeAnsiText(QByteArray("\xC6\xC1\xB1\xA3")), "屏保");
    EXPECT_EQ(DecodeAnsiText(QByteArray("ab\x81")), QString("ab") + QChar(0xFFFD));
    EXPECT_EQ(DecodeAnsiText(QByteArray()), "");
}

} // namespace

// The loader has to put back the value it found rather than simply clear the flag. Both ways of
// ending are tried with both starting values, since an early stop leaves by a different path than
// a complete read.
TEST_F(LegacyFile, LeavesTheLoadingFlagAsItFoundIt)
{
    auto partial = ListFile(0, 1, 2);
    // Text in a colour record ends the read early, before the lists are reached.
    partial[7] = "rot";
    const struct {
        const char* name;
        QByteArray bytes;
        LegacyReadResult result;
    } rows[] = {
        {"complete", Records(ListFile(0, 0, 0)), LegacyReadResult::Complete},
        {"partial", Records(partial), LegacyReadResult::Partial},
    };
    for (const auto& r : rows)
        for (const bool outer : {false, true}) {
            m.Editor.IsLoading = outer; // an outer load (opening a project) holds the flag
            EXPECT_EQ(Load(r.bytes), r.result) << r.name;
            EXPECT_EQ(m.Editor.IsLoading, outer) << r.name << " outer " << outer;
        }
}
