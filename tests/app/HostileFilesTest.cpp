// Named pipes, links to an endless device and folders given where a file is wanted, through the
// roads a user takes: adding and dropping pictures and songs, lyric files beside songs, opening
// projects and starting with a settings file. Every road ends, with the message its file
// deserves (or none where a bad file is skipped silently), under a guard that fails the run
// instead of hanging it.
#include "HangGuard.h"
#include "ProgramFolder.h"
#include "TestPrinters.h"
#include "app/PicBtn.h"
#include "app/panels/PanelScreen.h"
#include "app/ToolBar.h"
#include "audio/LyricFiles.h"
#include "project/ProjectFiles.h"
#include "project/model/ModelDefaults.h"

#include <QListWidget>
#include <QProcess>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <map>
#include <sys/stat.h>

namespace {

// The refusal text up to its closing carriage return; the tests append the path of the refused
// file to it.
const QString SongRefused = QStringLiteral("不支持这个音乐文件！或这是一种不支持的特殊动态码率格式，要添加这个文件，"
                                           "请先使用其他音乐编辑软件将其转换为正常恒定码率的MP3或WMA\r");

// Gives the tests a folder of paths that exist but are not regular files, makers for real pictures
// and songs to set beside them, and clicks on the tool bar to reach the same code as a user.
class HostileFiles : public ProgramFolder {
protected:
    void SetUp() override
    {
        ProgramFolder::SetUp();
        // The closing slash matters, since file names are appended to this string directly.
        hostile_ = root_ + "hostile/";
        QDir().mkpath(hostile_);
    }

    // A named pipe nobody writes to.
    QString Pipe(const QString& path)
    {
        // Opening such a pipe for reading blocks until someone opens it for writing. EXPECT is
        // used because gtest's ASSERT macros cannot be used in a function that returns a value.
        EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << path.toStdString();
        return path;
    }
    // A link to a device that never ends.
    QString Endless(const QString& path)
    {
        // A symbolic link, so a reader that follows it gets zero bytes without ever meeting an end
        // of file.
        EXPECT_TRUE(QFile::link("/dev/zero", path)) << path.toStdString();
        return path;
    }
    QString Folder(const QString& path)
    {
        EXPECT_TRUE(QDir().mkpath(path)) << path.toStdString();
        return path;
    }
    // The three under one extension, in that order, in the hostile folder.
    QStringList AllThree(const QString& ext)
    {
        // A braced list is evaluated from left to right, so index 0 is the pipe, 1 the link and 2
        // the folder. A second call with the same extension in one test fails, because the paths
        // already exist.
        return {Pipe(hostile_ + "pipe." + ext), Endless(hostile_ + "zero." + ext), Folder(hostile_ + "folder." + ext)};
    }

    QString Picture(const QString& path)
    {
        // Runs ImageMagick's convert and waits for it; the file's extension selects the format.
        EXPECT_EQ(QProcess::execute("convert", {"-size", "40x30", "xc:rgb(200,90,40)", path}), 0);
        return path;
    }
    QString Song(const QString& path)
    {
        // Runs sox to write one second of a 300 Hz tone, mono at 8000 Hz: a real song that can be
        // measured.
        EXPECT_EQ(QProcess::execute("sox", {"-n", "-r", "8000", "-c", "1", path, "synth", "1", "sine", "300"}), 0);
        return path;
    }

    void Click(FrmMain& w, int button) { QTest::mouseClick(w.Tools().Button(button), Qt::LeftButton); }

    QString hostile_;
};

TEST_F(HostileFiles, PicturesThatAreNoFilesAreSkippedOnEveryAddRoad)
{
    auto w = Start();
    const QString good = Picture(root_ + "good.png");
    QStringList offered;
    // Seven extensions with three paths each give 21 entries. The good picture comes after them,
    // so it is added only if the run gets past all of them.
    for (const char* ext : {"jpg", "png", "bmp", "gif", "tif", "tga", "pcx"})
        offered += AllThree(ext);
    QStringList answer = offered;
    answer << good;
    // The lambda holds a reference to answer, which lives until the end of the test.
    w->Dialogs().OpenPictures = [&](const platform::FileDialogRequest&) { return answer; };
    {
        HangGuard guard("adding pictures through the dialog");
        Click(*w, 20);
    }
    EXPECT_EQ(w->Model().Photos.ImgList, QStringList{good});
    {
        HangGuard guard("dropping pictures");
        // The good picture is not among the dropped files, so the list must stay exactly as it
        // was.
        w->ImgList_OLEDragDrop(offered);
    }
    EXPECT_EQ(w->Model().Photos.ImgList, QStringList{good});
    // The chosen folder holds only the unusable entries made above, so adding it must leave the
    // list unchanged too.
    w->Dialogs().BrowseForFolder = [&](const QString&, const QString&) { return hostile_; };
    {
        HangGuard guard("adding a folder of pipes and links");
        Click(*w, 19);
    }
    EXPECT_EQ(w->Model().Photos.ImgList, QStringList{good});
    EXPECT_TRUE(prompter_.messages.isEmpty()) << "pictures that are not pictures are skipped silently";
    EXPECT_FALSE(w->Model().Editor.IsBusy);
}

TEST_F(HostileFiles, SongsThatAreNoFilesAreRefusedWithTheMessageAndFoldersSilently)
{
    auto w = Start();
    QStringList offered;
    // Twelve paths are dropped, yet a single message is expected, and it names the last refused
    // file. The folder of the last group comes after that file but is passed over without a
    // message.
    for (const char* ext : {"wav", "mid", "wma"})
        offered += AllThree(ext);
    offered += AllThree("mp3"); // the link to the device is the last file refused
    {
        HangGuard guard("dropping songs");
        w->MusicList_OLEDragDrop(offered);
    }
    EXPECT_EQ(w->Model().Songs.NowM, 0);
    EXPECT_EQ(prompter_.messages, QStringList{SongRefused + hostile_ + "zero.mp3"});

    prompter_.messages.clear();
    // The outer braces make the queue, the inner ones its single answer of three files. The pipe
    // is the last file refused, as the folder behind it is skipped silently.
    prompter_.openAnswers = {{hostile_ + "zero.wav", hostile_ + "pipe.mp3", hostile_ + "folder.wma"}};
    {
        HangGuard guard("adding songs through the dialog");
        Click(*w, 25);
    }
    EXPECT_EQ(w->Model().Songs.NowM, 0);
    EXPECT_EQ(prompter_.messages, QStringList{SongRefused + hostile_ + "pipe.mp3"});
    EXPECT_FALSE(w->Model().Editor.IsBusy);
}

TEST_F(HostileFiles, LyricFilesThatAreNoFilesAreNotListed)
{
    auto w = Start();
    // The songs are real and carry the titles pipe, zero and folder, so that the three lyric paths
    // made next match them by name.
    const QStringList songs = {Song(hostile_ + "pipe.wav"), Song(hostile_ + "zero.wav"), Song(hostile_ + "folder.wav")};
    AllThree("lrc");
    {
        HangGuard guard("adding songs with lyric files beside them");
        w->MusicList_OLEDragDrop(songs);
    }
    // Unusable lyric files must not keep their songs out of the list.
    EXPECT_EQ(w->Model().Songs.MusicList, songs);
    EXPECT_TRUE(w->Model().Songs.ListLyricFile.isEmpty());
    EXPECT_TRUE(prompter_.messages.isEmpty());

    // The lyric folder holds the same three under the songs' titles.
    const QString lyrics = root_ + "lyrics/";
    QDir().mkpath(lyrics);
    Pipe(lyrics + "pipe.lrc");
    Endless(lyrics + "zero.lrc");
    Folder(lyrics + "folder.lrc");
    // The entries beside the songs go away, so the second search can meet only those in the lyric
    // folder. QFile::remove deletes the pipe and the link themselves; a folder needs QDir.
    QFile::remove(hostile_ + "pipe.lrc");
    QFile::remove(hostile_ + "zero.lrc");
    QDir(hostile_ + "folder.lrc").removeRecursively();
    w->Model().Songs.LyricFolder = lyrics;
    {
        HangGuard guard("looking for lyric files in the lyric folder");
        RescanLyricFiles(w->Model());
    }
    EXPECT_TRUE(w->Model().Songs.ListLyricFile.isEmpty());
}

TEST_F(HostileFiles, ProjectFilesThatAreNoFilesAreRefusedWithTheMessage)
{
    auto w = Start();
    for (const QString& path : AllThree("kvx")) {
        SCOPED_TRACE(path.toStdString());
        prompter_.messages.clear();
        prompter_.openAnswers = {{path}};
        {
            // The inner block ends the guard as soon as the click returns, so the limit covers the
            // opening and not the checks.
            HangGuard guard("opening " + path.toStdString());
            Click(*w, 12);
        }
        EXPECT_EQ(prompter_.messages, QStringList{projectfiles::RefusedFileText()});
        // A refused project must leave the window as it started: no photos, no project name and no
        // loading state left on.
        EXPECT_EQ(w->Model().Photos.NowI, 0);
        EXPECT_TRUE(w->Model().Editor.CurrentProjectFile.isEmpty());
        EXPECT_FALSE(w->Model().Editor.IsLoading);
    }
}

TEST_F(HostileFiles, ChosenPicturesThatAreNoFilesDrawNothingAndEnd)
{
    auto w = Start();
    w->show();
    w->AddPhotoPaths({Picture(root_ + "a.png"), Picture(root_ + "b.png")});
    AppModel& m = w->Model();
    ASSERT_EQ(m.Photos.NowI, 2);
    QString answer;
    // The chooser returns whatever answer holds at that moment, so each pass of the loop only has
    // to assign the next path.
    w->Dialogs().ChooseFile = [&](const choosers::FileChooserRequest&) { return answer; };
    m.D3D.IsD3DReady = true;
    PanelScreen* screen = w->Panels().Screen;
    for (const QString& path : AllThree("png")) {
        SCOPED_TRACE(path.toStdString());
        answer = path;
        HangGuard guard("choosing " + path.toStdString() + " as a picture");
        Click(*w, 3);
        screen->OptBK[2]->click();
        Click(*w, 30);
        // The background setting takes the chosen path even though no picture can be read from it,
        // and so does the opening image below; only the frame refuses it.
        EXPECT_EQ(m.Settings.BackGroundPicture, path);
        // The row is counted from the end, so the choice follows the list's length.
        screen->ListPicFrame->setCurrentRow(screen->ListPicFrame->count() - 2);
        Click(*w, 44);
        EXPECT_NE(m.Settings.PictureFrameImage, path) << "refused as a frame";
        Click(*w, 8);
        Click(*w, 37);
        EXPECT_EQ(m.Settings.OpeningImage, path);
        // Lets pending events, repaints among them, run while the guard is still alive, since
        // drawing may read the chosen file too.
        QCoreApplication::processEvents();
        EXPECT_FALSE(m.Editor.IsBusy);
    }
    EXPECT_TRUE(prompter_.messages.isEmpty()) << prompter_.messages.join('\n').toStdString();
}

TEST_F(HostileFiles, SavingAProjectOverAPipeIsRefusedWithTheNote)
{
    auto w = Start();
    AddPhotos(*w, 2);
    // Both paths are made before the first pass, which is why the folder listing at the end
    // expects the two names together.
    for (const QString& path : {Pipe(hostile_ + "pipe.kvx"), Endless(hostile_ + "zero.kvx")}) {
        SCOPED_TRACE(path.toStdString());
        const QString name = QFileInfo(path).fileName();
        prompter_.messages.clear();
        prompter_.saveAnswers = {path};
        // Yes agrees to replace the existing name; Ok closes the note that replacing failed.
        prompter_.answers = {platform::MsgResult::Yes, platform::MsgResult::Ok};
        {
            HangGuard guard("saving a project as " + path.toStdString());
            Click(*w, 13);
        }
        EXPECT_EQ(prompter_.messages, QStringList({QStringLiteral("文件 '%1' 已经存在，要替换为新的文件吗？").arg(name),
                                                   QStringLiteral("无法替换 '%1'，文件可能正在使用中").arg(name)}));
        EXPECT_TRUE(w->Model().Editor.CurrentProjectFile.isEmpty());
        // QFileInfo follows the link, so a device is seen there. Had the save replaced the pipe or
        // the link, a regular file would be found.
        EXPECT_FALSE(QFileInfo(path).isFile()) << "what the name stands for is left as it was";
        EXPECT_TRUE(QFileInfo(path).exists());
    }
    // Pipes and links to devices are listed only with the System filter, and Hidden brings up
    // names starting with a dot. Exactly two names therefore also means that no temporary file was
    // left behind.
    EXPECT_EQ(QDir(hostile_).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList({"pipe.kvx", "zero.kvx"}));
}

TEST_F(HostileFiles, AProjectNamingPipesAndEndlessFilesOpensWithEmptyThumbnails)
{
    const QString good = Picture(root_ + "good.png");
    const QStringList photos = AllThree("jpg");
    const QString pipeSong = Pipe(hostile_ + "pipe.mp3");
    const QString endlessSong = Endless(hostile_ + "zero.mp3");
    const QString pipeLyric = Pipe(hostile_ + "pipe.lrc");
    const QString pipeFrame = Pipe(hostile_ + "frame.png");

    // This model belongs to no window. It is filled by hand and written as a project, so that the
    // window meets these paths by opening a file and not by adding them.
    AppModel saved;
    saved.Env.ScreenWidthPx = 1024;
    saved.Env.ScreenHeightPx = 768;
    ApplyModelDefaults(saved);
    // The good photo comes first, then the pipe and the link. As elsewhere, the count is raised
    // and the arrays grown before slot NowI is written.
    for (const QString& photo : QStringList{good, photos[0], photos[1]}) {
        ++saved.Photos.NowI;
        GrowPhotoArrays(saved);
        saved.Photos.ImgNames[saved.Photos.NowI] = photo;
        saved.Photos.ImgList << photo;
    }
    saved.Songs.NowM = 2;
    saved.Songs.SongDuration.ReDim(1, 2); // stored without lengths: opening measures them
    saved.Songs.MusicList = {pipeSong, endlessSong};
    saved.Songs.ListLyricFile = {pipeLyric};
    saved.Settings.BackGroundSet = "3";
    saved.Settings.BackGroundPicture = photos[0];
    saved.Settings.EnableOpening = true;
    saved.Settings.OpeningImage = photos[1];
    saved.Settings.PictureFrameNum = -1;
    saved.Settings.PictureFrameImage = pipeFrame;
    const QString project = root_ + "Project/hostile.kvx";
    QDir().mkpath(root_ + "Project");
    ASSERT_TRUE(SaveProjectToFile(saved, project));

    auto w = Start();
    w->show();
    // The project is opened with the same button and dialog a user would take, not by calling the
    // loader.
    prompter_.openAnswers = {{project}};
    {
        HangGuard guard("opening a project that names pipes and endless files");
        Click(*w, 12);
        // Work that opening leaves to the event loop is timed by the guard as well.
        QCoreApplication::processEvents();
    }
    const AppModel& m = w->Model();
    EXPECT_TRUE(prompter_.messages.isEmpty()) << prompter_.messages.join('\n').toStdString();
    EXPECT_EQ(m.Editor.CurrentProjectFile, project);
    // Opening keeps unreadable paths in the lists, unlike adding them, which skips pictures and
    // refuses songs.
    EXPECT_EQ(m.Photos.ImgList, QStringList({good, photos[0], photos[1]}));
    EXPECT_EQ(m.Songs.MusicList, QStringList({pipeSong, endlessSong}));
    ASSERT_EQ(m.Songs.SongDuration.Count(), 2);
    // A song that cannot be measured gets length 0 and still keeps its slot, so durations and
    // songs stay in step.
    EXPECT_EQ(m.Songs.SongDuration[1], 0.0f);
    EXPECT_EQ(m.Songs.SongDuration[2], 0.0f);
    for (int i = 1; i <= 3; ++i)
        EXPECT_NE(m.Thumbs.ThumbCellPhoto[i], 0) << "photo " << i << " has its (empty) thumbnail";
    EXPECT_FALSE(m.Editor.IsBusy);
    EXPECT_FALSE(m.Editor.IsLoading);
}

TEST_F(HostileFiles, ASettingsFileThatIsNoFileGivesTheDefaults)
{
    // The map sorts by name, so the folder comes first, then the link, then the pipe. All are made
    // under the same settings path, one per pass.
    const std::map<std::string, std::function<void(const QString&)>> makers = {
        {"named pipe", [&](const QString& p) { Pipe(p); }},
        {"link to an endless device", [&](const QString& p) { Endless(p); }},
        {"folder", [&](const QString& p) { Folder(p); }},
    };
    for (const auto& [name, make] : makers) {
        SCOPED_TRACE(name);
        const QString settings = root_ + "Kovex.ini";
        make(settings);
        prompter_.messages.clear();
        // Declared outside the guarded block so that the window outlives the guard and can be
        // examined afterwards.
        std::unique_ptr<FrmMain> w;
        {
            HangGuard guard("starting with a settings file that is a " + name);
            w = Start();
        }
        EXPECT_TRUE(prompter_.messages.isEmpty()) << "an unreadable settings file keeps the defaults silently";
        EXPECT_EQ(w->Model().Settings.TimeInterval, 10.0f);
        EXPECT_EQ(w->Model().Photos.NowI, 0);
        // The window goes first, then the path is freed for the next maker. QFile::remove takes a
        // pipe or a link but fails on a folder, which the following call deletes; that call finds
        // nothing to do in the other cases.
        w.reset();
        QFile::remove(settings);
        QDir(settings).removeRecursively();
    }
}

// 128-byte records: a 16-bit length, then the text.
QByteArray Records(const std::map<int, QByteArray>& texts)
{
    // The map must not be empty, as its last key sets the number of records. Numbers without a
    // text become zero-filled records, so record n starts at byte (n - 1) * 128: record 4 at 384.
    QByteArray out;
    for (int n = 1; n <= texts.rbegin()->first; ++n) {
        QByteArray rec(128, '\0');
        if (const auto it = texts.find(n); it != texts.end()) {
            // Only the low byte of the length is written and the high one stays 0. A text must fit
            // in the 126 bytes behind the length, or the record grows and shifts those after it.
            rec[0] = char(it->second.size());
            rec.replace(2, it->second.size(), it->second);
        }
        out += rec;
    }
    return out;
}

TEST_F(HostileFiles, AnOldSettingsFileNamingPipesAndEndlessFilesStarts)
{
    const QStringList songs = {Pipe(hostile_ + "pipe.mp3"), Endless(hostile_ + "zero.mp3"), Pipe(hostile_ + "pipe.wav"),
                               Pipe(hostile_ + "pipe.mid")};
    const QStringList photos = {Pipe(hostile_ + "pipe.jpg"), Endless(hostile_ + "zero.png")};
    std::map<int, QByteArray> records{{4, "00000000"}, {5, "10"}, {6, "0"}, {7, "0"}, {8, "0"},
                                      {9, QFile::encodeName(photos[0])}, {11, "2"}, {12, "4"}, {21, "0"},
                                      {30, "3"}, {44, QFile::encodeName(photos[1])}};
    // Songs fill records 51 to 54. The photo paths follow in 55 and 56, then five more pairs of
    // "0" run from 57 to 66, so the file has 66 records, 8448 bytes.
    for (int i = 0; i < 4; ++i)
        records[51 + i] = QFile::encodeName(songs[i]);
    for (int i = 0; i < 2; ++i) {
        records[55 + i] = QFile::encodeName(photos[i]);
        for (int k = 1; k < 6; ++k)
            records[55 + k * 2 + i] = "0";
    }
    QFile file(root_ + "Kovex.ini");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Records(records));
    // Closing writes out the buffered bytes before the window reads the file.
    file.close();

    std::unique_ptr<FrmMain> w;
    {
        HangGuard guard("starting with an old settings file naming pipes");
        w = Start();
        QCoreApplication::processEvents();
    }
    const AppModel& m = w->Model();
    // The paths come back in record order, with the unreadable ones kept.
    EXPECT_EQ(m.Songs.MusicList, songs);
    ASSERT_EQ(m.Songs.SongDuration.Count(), 4);
    // Slots count from 1, and the four songs have length 0 because none could be measured.
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(m.Songs.SongDuration[i], 0.0f) << "song " << i;
    EXPECT_EQ(m.Photos.ImgList, photos);
    EXPECT_FALSE(m.Editor.IsBusy);
}

} // namespace
