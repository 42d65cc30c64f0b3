// Which photos and songs are taken, in which order the checks run, and what a new entry holds.
// Pictures are made by ImageMagick, songs by sox and lame.
#include "TestPrinters.h"
#include "app/MediaAdder.h"
#include "project/model/AppModel.h"
#include "project/model/ModelDefaults.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Makes the parent folders first, so a test can write into a folder that does not exist yet. A
// failed ASSERT leaves only this helper, not the test that called it.
void Write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Makes a 32x24 picture of one colour. ImageMagick takes the file type from the extension; a
// format such as "png:" put before the path sets it for a name without one. The folder must
// already exist, as convert does not make it.
void Convert(const QString& path, const char* colour = "#4080c0", const QString& format = {})
{
    ASSERT_EQ(QProcess::execute("convert", {"-size", "32x24", QStringLiteral("xc:") + colour, format + path}), 0)
        << path.toStdString();
}

class Adding : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // Ends with a slash because the tests append file names to it directly.
        root_ = dir_.path() + "/";
        m_.Env.AppDir = root_;
        // A round screen size keeps the expected default positions easy to check by hand.
        m_.Env.ScreenWidthPx = 1000;
        m_.Env.ScreenHeightPx = 800;
    }
    QTemporaryDir dir_;
    QString root_;
    AppModel m_;
};

// The dot must belong to the file name and have something before it: "/a/.jpg" and "/a.jpg/b" are
// both refused.
TEST(PictureExtension, TheSevenWithADotInAnyCase)
{
    const struct {
        const char* path;
        bool taken;
    } rows[] = {
        {"/a/b.jpg", true}, {"/a/b.JPG", true}, {"/a/b.Tga", true}, {"/a/b.pcx", true}, {"/a/b.tif", true},
        {"/a/b.bmp", true}, {"/a/b.gif", true}, {"/a/b.png", true}, {"/a/b.jpeg", false}, {"/a/b.tiff", false},
        {"/a/bjpg", false}, {"/a/.jpg", false}, {"/a/b.txt", false}, {"/a.jpg/b", false},
    };
    for (const auto& r : rows)
        EXPECT_EQ(MediaAdder::HasPictureExtension(QString::fromLatin1(r.path)), r.taken) << r.path;
    EXPECT_TRUE(MediaAdder::HasMusicExtension("/m/song.Mp3"));
    EXPECT_FALSE(MediaAdder::HasMusicExtension("/m/song.ogg"));
}

TEST_F(Adding, AFolderGivesItsPicturesSortedWithoutHiddenFilesOrSubFolders)
{
    const QString folder = root_ + "pics/";
    // A folder named like a picture: it must neither be listed itself nor have its inner.jpg
    // picked up.
    QDir().mkpath(folder + "sub.jpg");
    Convert(folder + "b.png");
    Convert(folder + "A.jpg");
    Convert(folder + "c.tga");
    Convert(folder + ".hidden.png");
    // Real PNG data under a name without an extension: the listing goes by name, so it is left
    // out, while fake.jpg gets in and is only stopped later by AddPhotos.
    Convert(folder + "noextensionjpg", "#4080c0", "png:");
    Write(folder + "notes.txt", "text");
    Write(folder + "fake.jpg", "this is text, not a picture");
    Convert(folder + "sub.jpg/inner.jpg");

    const QStringList files = MediaAdder::PictureFilesInFolder(folder);
    EXPECT_EQ(files, QStringList({folder + "A.jpg", folder + "b.png", folder + "c.tga", folder + "fake.jpg"}));
    EXPECT_EQ(MediaAdder::AddPhotos(m_, files, 2), 3); // the text file named .jpg fails the probe
    EXPECT_EQ(m_.Photos.ImgList, QStringList({folder + "A.jpg", folder + "b.png", folder + "c.tga"}));
}

TEST_F(Adding, ChecksRunInOrderDuplicateExtensionProbe)
{
    Convert(root_ + "p.png");
    Write(root_ + "junk.png", "junk");
    Write(root_ + "junk.dat", "junk");
    m_.Photos.ImgList << root_ + "junk.png"; // listed already (as a project might hold it)
    // The first two rows would each fail a later check as well, so the result shows which check
    // ran first: junk.png is listed but is also no picture, and junk.dat has a wrong extension and
    // unreadable content.
    const struct {
        const char* name;
        QString path;
        MediaAdder::PhotoCheck check;
    } rows[] = {
        {"listedJunkIsADuplicateFirst", root_ + "junk.png", MediaAdder::PhotoCheck::Duplicate},
        {"junkWithOtherExtension", root_ + "junk.dat", MediaAdder::PhotoCheck::Extension},
        {"missingFileFailsTheProbe", root_ + "gone.png", MediaAdder::PhotoCheck::NotAPicture},
        {"picture", root_ + "p.png", MediaAdder::PhotoCheck::Accepted},
        {"otherCaseIsAnotherFile", root_ + "JUNK.png", MediaAdder::PhotoCheck::NotAPicture},
    };
    for (const auto& r : rows)
        EXPECT_EQ(MediaAdder::CheckPhoto(m_, r.path), r.check) << r.name;
}

TEST_F(Adding, DuplicatesInOneBatchAndCaseSensitivePaths)
{
    Convert(root_ + "a.png");
    Convert(root_ + "A.png", "#c08040");
    // The second a.png is compared with the entry added a moment earlier in the same call, so a
    // batch cannot bring in its own duplicates. A.png differs in case and counts as another file.
    EXPECT_EQ(MediaAdder::AddPhotos(m_, {root_ + "a.png", root_ + "a.png", root_ + "A.png"}, 0), 2);
    EXPECT_EQ(MediaAdder::AddPhotos(m_, {root_ + "A.png"}, 0), 0);
    EXPECT_EQ(m_.Photos.NowI, 2);
}

TEST_F(Adding, ANewPhotoHasEveryDefault)
{
    Convert(root_ + "a.png");
    // Set before the photo is added, because the new entry takes its headline size and colour from
    // the styles as they are at that moment.
    m_.Styles.fFontSize[HeadlineSlot] = 77;
    m_.Styles.FontStartColor[HeadlineSlot] = 0x123456;
    ASSERT_EQ(MediaAdder::AddPhotos(m_, {root_ + "a.png"}, -1), 1);
    const PhotoEntry& p = m_.Photos;
    // The per-photo arrays are read from index 1, while ImgList starts at 0.
    EXPECT_EQ(p.ImgNames[1], root_ + "a.png");
    EXPECT_EQ(p.CapPosX[1], 50);
    EXPECT_EQ(p.CapPosY[1], 40);
    // On the 1000x800 screen a 900x720 caption box at 50,40 leaves equal margins on opposite
    // sides.
    EXPECT_EQ(p.CapPosW[1], 900);
    EXPECT_EQ(p.CapPosH[1], 720);
    EXPECT_EQ(p.HeadPosX[1], 450);
    EXPECT_EQ(p.HeadPosH[1], 80);
    EXPECT_EQ(p.HeadDynamicStyle[1], -1);
    EXPECT_EQ(p.HeadSize[1], 77);
    EXPECT_EQ(p.HeadStartColor[1], 0x123456u);
    // Zero stands for no time of its own; the slide-time dialog shows the window's interval for
    // such a photo.
    EXPECT_EQ(p.SlideDuration[1], 0.0f);
    EXPECT_TRUE(p.ImgCaption[1].isEmpty());
}

TEST_F(Adding, DropsKeepPicturesOrSongsByExtensionAndOpenFolders)
{
    QDir().mkpath(root_ + "folder.jpg");
    Convert(root_ + "folder.jpg/z.png");
    Convert(root_ + "folder.jpg/Y.gif");
    Write(root_ + "folder.jpg/song.mp3", "x");
    // Neither a.jpg nor s.mp3 exists on disk: drops are sorted by extension alone, and probing is
    // left to the adding step. The folder is replaced, at its place in the list, by the pictures
    // in it. Its song.mp3 appears in neither result, since MusicDrops keeps only the songs dropped
    // directly.
    const QStringList dropped = {root_ + "a.jpg", root_ + "s.mp3", root_ + "folder.jpg", root_ + "t.WAV", root_ + "x.txt"};
    EXPECT_EQ(MediaAdder::PictureDrops(dropped),
              QStringList({root_ + "a.jpg", root_ + "folder.jpg/Y.gif", root_ + "folder.jpg/z.png"}));
    EXPECT_EQ(MediaAdder::MusicDrops(dropped), QStringList({root_ + "s.mp3", root_ + "t.WAV"}));
}

TEST_F(Adding, SongsAreMeasuredWithTheirLyricsAndTheLastUnplayableIsNamed)
{
    const QString music = root_ + "music/";
    QDir().mkpath(music);
    ASSERT_EQ(QProcess::execute("sox", {"-n", "-r", "44100", "-c", "2", music + "tone.wav", "synth", "2", "sine", "440"}), 0);
    ASSERT_EQ(QProcess::execute("lame", {"--quiet", "-b", "128", music + "tone.wav", music + "song.mp3"}), 0);
    // One lyric file lies beside its song and the other in LyricFolder, so both places are
    // searched.
    Write(music + "song.lrc", "[00:01.00]line\n");
    Write(music + "junk1.mp3", "not audio");
    Write(music + "junk2.wav", "not audio either");
    m_.Songs.LyricFolder = root_ + "lyrics/";
    Write(root_ + "lyrics/tone.lrc", "[00:00.50]tone\n");

    std::vector<std::pair<int, int>> progress;
    // Seven candidates give two songs: the second song.mp3 is a duplicate, the two junk files
    // cannot be played, and "/a.mp3" and gone.mp3 add nothing.
    const MediaAdder::SongBatch batch = MediaAdder::AddSongs(
        m_, {music + "junk1.mp3", music + "song.mp3", music + "tone.wav", music + "song.mp3", "/a.mp3", music + "junk2.wav", music + "gone.mp3"},
        [&](int j, int n) { progress.push_back({j, n}); });
    EXPECT_EQ(batch.Added, 2);
    // junk2.wav replaces junk1.mp3 as the last one rejected, and gone.mp3, though it comes later,
    // does not replace junk2.wav.
    EXPECT_EQ(batch.LastRejected, music + "junk2.wav"); // a missing file is dropped silently
    const SongEntry& s = m_.Songs;
    EXPECT_EQ(s.MusicList, QStringList({music + "song.mp3", music + "tone.wav"}));
    EXPECT_EQ(s.NowM, 2);
    // The wider tolerance is for the MP3, whose encoder pads the sound to whole frames; the WAV
    // holds exactly two seconds.
    EXPECT_NEAR(s.SongDuration[1], 2.0, 0.1);
    EXPECT_NEAR(s.SongDuration[2], 2.0, 0.01);
    EXPECT_EQ(s.ListLyricFile, QStringList({music + "song.lrc", root_ + "lyrics/tone.lrc"}));
    EXPECT_EQ(s.LyricFilesCount, 2);
    // Every candidate but the short path reports its step of seven.
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 7}, {2, 7}, {3, 7}, {4, 7}, {6, 7}, {7, 7}}));
}

} // namespace
