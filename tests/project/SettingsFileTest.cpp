// The settings file: written at shutdown with at least two photos, read at start-up without lists.
#include "ProjectTestSupport.h"

#include "project/ProjectFiles.h"
#include "project/PropertyBagFiles.h"
#include "project/SettingsFile.h"

#include <gtest/gtest.h>
#include <map>

namespace {

using SettingsFileTest = ProjectFolderTest;

TEST_F(SettingsFileTest, IsNotWrittenWithFewerThanTwoPhotos)
{
    // The old content acts as a marker: the test must find it untouched, which rules out a file
    // that was emptied or partly written before the refusal.
    WriteFile(SettingsFilePath(m), "old");
    AddPhoto(m, "/a.jpg");
    EXPECT_FALSE(SaveSettingsFile(m));
    EXPECT_EQ(ReadFile(SettingsFilePath(m)), "old");
    // The closing flag must not stay set after a refusal, or the next project stored from this
    // model would lose its lists.
    EXPECT_FALSE(m.Editor.IsClosing);
}

TEST_F(SettingsFileTest, HoldsThePromptFlagAndTheSettingsButNoLists)
{
    AddPhoto(m, "/a.jpg", "说明");
    AddPhoto(m, "/b.jpg");
    m.Settings.IsPrompt1 = true;
    m.Settings.BackGroundPicture = "/photos/back.jpg";
    ASSERT_TRUE(SaveSettingsFile(m));
    EXPECT_FALSE(m.Editor.IsClosing);

    // A fresh model whose bag alone is of interest. It shows what is in the file without applying
    // it to any settings.
    AppModel f;
    ASSERT_TRUE(basPropertyBag::LoadBagFromFile(f, SettingsFilePath(m)));
    const QStringList keys = KeysOf(f.PropBag);
    // Stops the test before keys[0] and keys[1] are read from a list that is too short.
    ASSERT_GE(keys.size(), 3);
    EXPECT_EQ(keys[0], "IsPrompt1");
    // The prompt flag is stored as the text "True" and not as a Boolean, and it stands ahead of
    // the keys the project writer stores.
    EXPECT_EQ(f.PropBag.Read("IsPrompt1").value(), platform::PropValue(QString("True")));
    EXPECT_EQ(keys[1], "BackGroundPicture");
    EXPECT_EQ(keys.last(), "StyleSelect");
    EXPECT_FALSE(f.PropBag.Contains("NowI"));
}

TEST_F(SettingsFileTest, IsReadAtStartUpWithoutTheLists)
{
    AddPhoto(m, "/a.jpg");
    AddPhoto(m, "/b.jpg");
    m.Settings.IsPrompt1 = true;
    m.Settings.MuteSound = true;
    m.Styles.fFontSize[3] = 77;
    StoreProjectToBag(m); // even a whole project read as the settings file brings no lists
    // StoreProjectToBag doesn't write this key, so it is added here to make the bag usable as a
    // settings file.
    m.PropBag.Write("IsPrompt1", QString("True"));
    ASSERT_TRUE(basPropertyBag::SaveBagToFile(m, SettingsFilePath(m)));

    AppModel start = StartingModel();
    ModelHost startHost(start);
    EXPECT_EQ(LoadSettingsFile(start, startHost), SettingsFileResult::Loaded);
    EXPECT_TRUE(start.Settings.IsPrompt1);
    EXPECT_TRUE(start.Settings.MuteSound);
    EXPECT_EQ(start.Styles.fFontSize[3], 77);
    // The bag held two photos, so a count of 0 shows that the lists were skipped and not that they
    // were empty.
    EXPECT_EQ(start.Photos.NowI, 0);
    EXPECT_TRUE(start.Photos.ImgList.isEmpty());
    EXPECT_TRUE(startHost.calls.contains("ShowSettings"));
}

TEST_F(SettingsFileTest, ReadsARecordFileWithItsListsAtStartUp)
{
    // Records 4 (flags), 5 (time), 11 (photos), 12 (songs), 21 (list base), 30 (background);
    // from 50: one song, then two photos with path, left, top, caption, caption left and top.
    std::map<int, QByteArray> texts{{4, "00010000"}, {5, "12"}, {6, "0"}, {7, "0"}, {8, "0"}, {9, " "},
                                    {11, "2"},       {12, "1"},  {21, "0"}, {30, "2"}, {44, " "}, {51, "/s/a.mp3"},
                                    {52, "/p/1.jpg"}, {53, "/p/2.jpg"}};
    // The fields come one after another, each for both photos: 54 and 55 are left, 56 and 57 top,
    // 58 and 59 the captions, 60 to 63 the caption positions. Each text holds its own record
    // number, so "c59" and 63 below show exactly which record was read.
    for (int r = 54; r <= 63; ++r)
        texts[r] = (r == 58 || r == 59 ? "c" : "") + QByteArray::number(r);
    QByteArray file;
    for (int n = 1; n <= 63; ++n) {
        QByteArray rec(128, '\0');
        if (const auto it = texts.find(n); it != texts.end()) {
            // Every record is 128 bytes: a two-byte length with the low byte first, then the text
            // from offset 2. The texts are short, so the high byte stays 0. A "12" is stored as 2,
            // 0, '1', '2' and then zeros.
            rec[0] = char(it->second.size());
            rec.replace(2, it->second.size(), it->second);
        }
        file += rec;
    }
    WriteFile(SettingsFilePath(m), file);

    AppModel start = StartingModel();
    ModelHost startHost(start);
    EXPECT_EQ(LoadSettingsFile(start, startHost), SettingsFileResult::Legacy);
    EXPECT_TRUE(start.Settings.MuteSound);
    EXPECT_EQ(start.Settings.TimeInterval, 12.0f);
    EXPECT_EQ(start.Settings.BackGroundSet, "2");
    // The record reader brings its lists even into a settings-only load.
    EXPECT_EQ(start.Photos.ImgList, QStringList({"/p/1.jpg", "/p/2.jpg"}));
    EXPECT_EQ(start.Songs.MusicList, QStringList({"/s/a.mp3"}));
    EXPECT_EQ(start.Photos.ImgCaption[2], "c59");
    EXPECT_EQ(start.Photos.CapPosY[2], 63);
    EXPECT_TRUE(startHost.calls.contains("ShowSettings"));
    EXPECT_EQ(startHost.shown.TxtTime, "12");
    EXPECT_FALSE(start.Editor.IsLoading);
}

// Without a file the host isn't called at all, not even to show the settings. A refused file
// differs in this, as the last test shows.
TEST_F(SettingsFileTest, LeavesTheDefaultsWithoutAFile)
{
    AppModel start = StartingModel();
    ModelHost startHost(start);
    const ProjectSettings defaults = start.Settings;
    EXPECT_EQ(LoadSettingsFile(start, startHost), SettingsFileResult::NoFile);
    EXPECT_EQ(start.Settings, defaults);
    EXPECT_TRUE(startHost.calls.isEmpty());
}

TEST_F(SettingsFileTest, RefusesADamagedFileAndKeepsTheDefaults)
{
    AddPhoto(m, "/a.jpg");
    AddPhoto(m, "/b.jpg");
    StoreProjectToBag(m);
    // Copies the bag with one key left out and the rest in order. The result is still a
    // well-formed bag, so the refusal has to come from the missing key and not from unreadable
    // bytes.
    platform::PropertySet damaged;
    for (const auto& e : m.PropBag.Entries())
        if (e.key != "IsShowTip")
            damaged.Write(e.key, e.value);
    damaged.Write("IsPrompt1", QString("True"));
    WriteFile(SettingsFilePath(m), damaged.Contents());

    AppModel start = StartingModel();
    ModelHost startHost(start);
    // Copied before loading, so the comparison afterwards catches any single value that was
    // applied before the file was refused.
    const ProjectSettings defaults = start.Settings;
    EXPECT_EQ(LoadSettingsFile(start, startHost), SettingsFileResult::Refused);
    EXPECT_EQ(start.Settings, defaults); // IsPrompt1 included
    EXPECT_TRUE(startHost.calls.contains("ShowSettings"));
}

} // namespace
