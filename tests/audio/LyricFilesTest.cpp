/*
 * Checks how the lyric file of a song is found and how the project's lyric list follows its songs.
 * Each test builds real files in a temporary folder, fills model.Songs and calls FindLyricFile,
 * RescanLyricFiles or RemoveLyricOfSong on it. The search looks beside the song first and then in
 * the lyric folder, while the two list functions edit ListLyricFile in place.
 */
#include "audio/LyricFiles.h"

#include "project/model/AppModel.h"

#include "Mp3Synth.h"
#include "TestPrinters.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class Lyrics : public testing::Test {
protected:
    // Creates a file (and its folders) under the temporary folder; returns its full path.
    QString Touch(const QString& relative)
    {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        // An EXPECT, because the fatal ASSERT macros only work in functions that return void.
        EXPECT_TRUE(mp3synth::WriteFile(path, "x"));
        return path;
    }
    QString Path(const QString& relative) const { return dir.filePath(relative); }
    void AddSongs(const QStringList& relative)
    {
        for (const QString& r : relative)
            model.Songs.MusicList << Touch(r);
        // NowM holds the number of songs and has to stay in step with MusicList; tests that
        // replace the list set it again.
        model.Songs.NowM = int32_t(model.Songs.MusicList.size());
    }

    QTemporaryDir dir;
    AppModel model;
};

TEST_F(Lyrics, TheNeighbourWinsOverTheLyricFolder)
{
    const QString song = Touch("music/a.mp3");
    const QString beside = Touch("music/a.lrc");
    Touch("lyrics/a.lrc");
    model.Songs.LyricFolder = Path("lyrics") + '/';
    EXPECT_EQ(FindLyricFile(model, song), beside);
}

TEST_F(Lyrics, TheLyricFolderIsSearchedByFileTitle)
{
    // Only the last extension is dropped, so the title is "a.b" and the file looked for is
    // a.b.lrc.
    const QString song = Touch("music/a.b.wma");
    const QString inFolder = Touch("lyrics/a.b.lrc");
    model.Songs.LyricFolder = Path("lyrics") + '/';
    EXPECT_EQ(FindLyricFile(model, song), inFolder);
    model.Songs.LyricFolder = Path("lyrics"); // without the trailing separator
    EXPECT_EQ(FindLyricFile(model, song), inFolder);
    model.Songs.LyricFolder.clear();
    EXPECT_EQ(FindLyricFile(model, song), QString());
}

TEST_F(Lyrics, TheExtensionMayBeInAnyCase)
{
    const QString song = Touch("music/b.mp3");
    const QString upper = Touch("music/b.LRC");
    EXPECT_EQ(FindLyricFile(model, song), upper);
    const QString other = Touch("music/c.wav");
    const QString inFolder = Touch("lyrics/c.Lrc");
    model.Songs.LyricFolder = Path("lyrics") + '/';
    EXPECT_EQ(FindLyricFile(model, other), inFolder);
    // This makes a second file only where the file system tells upper from lower case.
    Touch("music/b.lrc"); // the exact lower-case name comes first
    EXPECT_EQ(FindLyricFile(model, song), Path("music/b.lrc"));
}

TEST_F(Lyrics, OnlyAnAbsoluteLyricFolderIsSearched)
{
    const QString song = Touch("music/a.mp3");
    Touch("lyrics/a.lrc");
    const QString previous = QDir::currentPath();
    // From here "lyrics/" would lead to the existing a.lrc if a relative folder were followed, so
    // an empty result proves that it is not.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    for (const QString& folder : {QStringLiteral("lyrics/"), QStringLiteral("\\\\server\\share\\"), QStringLiteral("C:\\lyrics\\"), QStringLiteral("l/")})
    {
        model.Songs.LyricFolder = folder;
        EXPECT_EQ(FindLyricFile(model, song), QString()) << folder.toStdString();
    }
    // The current folder belongs to the whole process, so it is put back before the fixture
    // deletes the temporary one. The checks above are EXPECTs so that this line is reached even
    // when one fails.
    QDir::setCurrent(previous);
}

TEST_F(Lyrics, AFolderNamedLikeALyricFileIsNotOne)
{
    const QString song = Touch("music/a.mp3");
    QDir().mkpath(Path("music/a.lrc"));
    EXPECT_EQ(FindLyricFile(model, song), QString());
}

TEST_F(Lyrics, RescanAppendsWhatIsMissingAndNeverRemoves)
{
    AddSongs({"one/a.mp3", "two/a.mp3", "one/b.mp3", "one/b.wav", "one/c.mp3"});
    const QString a1 = Touch("one/a.lrc"), a2 = Touch("two/a.lrc"), b = Touch("one/b.lrc");
    // This file does not exist, yet its entry has to survive the scan.
    model.Songs.ListLyricFile << Path("gone/old.lrc");
    RescanLyricFiles(model);
    // Two songs of one title in two folders both contribute; b.lrc found twice is listed once.
    EXPECT_EQ(model.Songs.ListLyricFile, QStringList({Path("gone/old.lrc"), a1, a2, b}));
    EXPECT_EQ(model.Songs.LyricFilesCount, 4);
    RescanLyricFiles(model);
    EXPECT_EQ(model.Songs.LyricFilesCount, 4);
}

TEST_F(Lyrics, RescanSkipsTitlesListedBeforeAndPathsInAnyCase)
{
    AddSongs({"one/a.mp3", "one/b.mp3"});
    Touch("one/a.lrc");
    const QString b = Touch("one/b.lrc");
    // The title "a" is already listed from another folder, in another case, so one/a.lrc is left
    // out. Titles are compared with the entries from before the scan, which is why two new files
    // of one title can both be added.
    model.Songs.ListLyricFile << Path("elsewhere/A.lrc");
    RescanLyricFiles(model);
    EXPECT_EQ(model.Songs.ListLyricFile, QStringList({Path("elsewhere/A.lrc"), b}));

    model.Songs.ListLyricFile = QStringList{b.toUpper()};
    model.Songs.MusicList = QStringList{Path("one/b.mp3")};
    model.Songs.NowM = 1;
    RescanLyricFiles(model);
    EXPECT_EQ(model.Songs.ListLyricFile.size(), 1);
}

TEST_F(Lyrics, RescanWithoutSongsChangesNothing)
{
    model.Songs.ListLyricFile << "x.lrc";
    // A count that does not match the list on purpose: a scan that recounted would turn 7 into 1.
    model.Songs.LyricFilesCount = 7;
    RescanLyricFiles(model);
    EXPECT_EQ(model.Songs.LyricFilesCount, 7);
}

TEST_F(Lyrics, RemovingASongTakesTheLastEntryOfItsTitleOnly)
{
    // Both a.lrc and A.lrc match the title "a" and the later one goes. The folder plays no part,
    // and ab.lrc stays because the whole title has to match.
    model.Songs.ListLyricFile = {"/x/a.lrc", "/y/b.lrc", "/z/A.lrc", "/w/ab.lrc"};
    model.Songs.LyricFilesCount = 4;
    RemoveLyricOfSong(model, "/music/a.mp3");
    EXPECT_EQ(model.Songs.ListLyricFile, QStringList({"/x/a.lrc", "/y/b.lrc", "/w/ab.lrc"}));
    EXPECT_EQ(model.Songs.LyricFilesCount, 4); // the project writer recounts
    RemoveLyricOfSong(model, "/music/none.mp3");
    EXPECT_EQ(model.Songs.ListLyricFile.size(), 3);
    model.Songs.ListLyricFile.clear();
    RemoveLyricOfSong(model, "/music/a.mp3");
    EXPECT_TRUE(model.Songs.ListLyricFile.isEmpty());
}

} // namespace
