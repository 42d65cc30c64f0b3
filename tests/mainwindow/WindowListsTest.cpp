// The photo and music panels driven headless: the add roads with their folders and progress, the
// list buttons, the strip's slots, keys and scroll bar.
#include "TestPrinters.h"
#include "app/FrmMain.h"
#include "app/PicBtn.h"
#include "app/PreviewCanvas.h"
#include "app/ProgramFolder.h"
#include "app/ThumbStripView.h"
#include "app/ToolBar.h"
#include "app/panels/PanelMusic.h"
#include "app/panels/PanelPhotos.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <limits>

namespace {

// Starts a real main window without a user and drives the photo list, music list and thumbnail
// strip through button clicks, keys and direct handler calls, then compares three views of the
// same state: the model, the list widgets and the strip. The two dialog hooks answer from fixture
// fields, so a test sets an answer, clicks, and reads back what the dialog was asked. Questions,
// messages and project dialogs go through the base fixture's prompter instead. List rows and strip
// slots count from 0 while photo numbers count from 1, so row 2 belongs to photo 3.
class WindowLists : public ProgramFolder {
protected:
    // The window has to exist before the hooks go in, because they live in its own dialog object.
    // They read the answer fields when called, so a test can change an answer between two clicks
    // without installing anything again.
    void SetUp() override
    {
        ProgramFolder::SetUp();
        w_ = Start();
        w_->Dialogs().BrowseForFolder = [this](const QString& start, const QString&) {
            browsedFrom_ = start;
            return folderAnswer_;
        };
        w_->Dialogs().OpenPictures = [this](const platform::FileDialogRequest& r) {
            pictureRequest_ = r;
            return picturesAnswer_;
        };
    }

    AppModel& M() { return w_->Model(); }
    QListWidget* ImgList() { return w_->Panels().Photos->ImgList; }
    QListWidget* MusicList() { return w_->Panels().Music->MusicList; }
    void Click(int button) { QTest::mouseClick(w_->Tools().Button(button), Qt::LeftButton); }

    // The folder must end with a slash, since the file name is appended directly. Two-digit
    // numbers (p01, p02) make name order equal creation order up to 99 files, which lets the
    // returned list serve as the expected sorted list. The red value is i * 10, so it stays within
    // 255 up to the 25th picture.
    QStringList MakePictures(const QString& folder, int n)
    {
        QDir().mkpath(folder);
        QStringList paths;
        for (int i = 1; i <= n; ++i) {
            const QString path = folder + QStringLiteral("p%1.png").arg(i, 2, 10, QChar('0'));
            EXPECT_EQ(QProcess::execute("convert", {"-size", "40x30", QStringLiteral("xc:rgb(%1,90,40)").arg(i * 10), path}), 0);
            paths << path;
        }
        return paths;
    }

    // Reads the selection row by row so that the result is ascending, whatever order the rows were
    // selected in.
    QList<int> Selected(QListWidget* list)
    {
        QList<int> rows;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->isSelected())
                rows << i;
        return rows;
    }

    std::unique_ptr<FrmMain> w_;
    QString folderAnswer_, browsedFrom_;
    QStringList picturesAnswer_;
    platform::FileDialogRequest pictureRequest_;
};

TEST_F(WindowLists, TheFolderRoadAddsSortedPicturesAndRemembersTheFolders)
{
    const QStringList pictures = MakePictures(root_ + "pics/", 3);
    folderAnswer_ = root_ + "pics";
    M().Env.FolderBrowserStart = root_;
    Click(19);
    // The browser is offered the folder that was remembered before the click. The setting then
    // moves to the chosen folder, with a slash added to the answer, which had none.
    EXPECT_EQ(browsedFrom_, root_);
    EXPECT_EQ(M().Photos.ImgList, pictures);
    EXPECT_EQ(ImgList()->count(), 3);
    EXPECT_EQ(Selected(ImgList()), QList<int>{0});
    EXPECT_EQ(M().Editor.CurrentPhoto, 1);
    EXPECT_EQ(M().Env.FolderBrowserStart, root_ + "pics/");
    EXPECT_EQ(M().Env.PictureDialogFolder, root_ + "pics/");
    EXPECT_FALSE(M().Editor.IsBusy);
    // Slot 2 is the third slot, and the map holds photo numbers, hence 3.
    EXPECT_EQ(M().Thumbs.StripPhotoMap[2], 3);

    folderAnswer_.clear(); // cancelled: nothing changes
    Click(19);
    EXPECT_EQ(M().Photos.NowI, 3);
    EXPECT_EQ(M().Env.FolderBrowserStart, root_ + "pics/");
}

TEST_F(WindowLists, TheDialogRoadStartsInTheLastFolderAndASingleFileSetsIt)
{
    const QStringList pictures = MakePictures(root_ + "one/", 1);
    M().Env.PictureDialogFolder = root_;
    picturesAnswer_ = pictures;
    Click(20);
    EXPECT_EQ(pictureRequest_.initialDir, root_);
    EXPECT_TRUE(pictureRequest_.multiSelect);
    EXPECT_EQ(pictureRequest_.title, QStringLiteral("添加图片文件"));
    EXPECT_EQ(M().Photos.NowI, 1);
    EXPECT_EQ(M().Env.PictureDialogFolder, root_ + "one/");
    Click(20); // the same file again is a duplicate
    EXPECT_EQ(M().Photos.NowI, 1);
    picturesAnswer_.clear();
    // The first click left the setting at one/, so it is put back to another value here; a
    // cancelled dialog that still wrote the folder would then show up.
    M().Env.PictureDialogFolder = root_;
    Click(20);
    EXPECT_EQ(M().Env.PictureDialogFolder, root_); // a cancelled dialog changes nothing
}

TEST_F(WindowLists, ButtonsMoveRemoveAndClearThroughTheLists)
{
    const QStringList p = MakePictures(root_ + "pics/", 4);
    w_->AddPhotoPaths(p);
    // Row 2 is p[2]. Moving it up swaps it with p[1], and the selection follows the picture to row
    // 1, so the next click moves the same picture down again.
    w_->ShowPhotoList({2});
    Click(22); // up
    EXPECT_EQ(M().Photos.ImgList, QStringList({p[0], p[2], p[1], p[3]}));
    EXPECT_EQ(Selected(ImgList()), QList<int>{1});
    EXPECT_EQ(ImgList()->item(1)->text(), p[2]);
    Click(23); // down again
    EXPECT_EQ(M().Photos.ImgList, p);
    Click(21); // remove item 2: photo 4 moves into its place
    EXPECT_EQ(M().Photos.ImgList, QStringList({p[0], p[1], p[3]}));
    // The removed row was 2 and p[3] slid into it, so the current photo is 2 + 1 = 3, which is now
    // also the last one.
    EXPECT_EQ(M().Editor.CurrentPhoto, 3);
    EXPECT_EQ(Selected(ImgList()), QList<int>{2});
    // One answer for each click on the clear button: Cancel leaves the three photos alone, Ok
    // empties the list.
    prompter_.answers = {platform::MsgResult::Cancel, platform::MsgResult::Ok};
    Click(24);
    EXPECT_EQ(M().Photos.NowI, 3);
    Click(24);
    EXPECT_EQ(prompter_.messages.value(1), QStringLiteral("你确定要从列表中清空所有图片吗？"));
    EXPECT_EQ(M().Photos.NowI, 0);
    EXPECT_EQ(ImgList()->count(), 0);
    // With no photos the bar's maximum stays at 7, the same number as its minimum, instead of
    // falling to 0.
    EXPECT_EQ(w_->Strip->HScrollPicList()->maximum(), 7);
}

TEST_F(WindowLists, TheSidewaysExtentFollowsTheWidestPhotoAsPhotosComeAndGo)
{
    const QFontMetrics fm(w_->font());
    // Works out the expected extent independently from the row texts: the widest text in the
    // window's font plus 10 pixels, or 0 for an empty list.
    auto widest = [&] {
        int w = 0;
        for (int i = 0; i < ImgList()->count(); ++i)
            w = std::max(w, fm.horizontalAdvance(ImgList()->item(i)->text()) + 10);
        return w;
    };
    auto extent = [&] { return ImgList()->property("HorizontalExtent").toInt(); };
    const QStringList shortNames = MakePictures(root_ + "p/", 2);
    w_->AddPhotoPaths(shortNames);
    EXPECT_EQ(extent(), widest());
    // Kept while only the two short names are listed. The same two rows remain after the removal
    // below, so the extent has to return to exactly this number.
    const int narrow = extent();
    w_->AddPhotoPaths(MakePictures(root_ + "a folder with a much longer name than the first/", 1));
    ASSERT_EQ(ImgList()->count(), 3);
    EXPECT_GT(extent(), narrow);
    EXPECT_EQ(extent(), widest());
    w_->ShowPhotoList({2});
    Click(21); // the long one goes: the extent narrows again
    ASSERT_EQ(ImgList()->count(), 2);
    EXPECT_EQ(extent(), narrow);
}

TEST_F(WindowLists, TheStripSelectsItsPhotoAndAnEmptySlotNothing)
{
    w_->AddPhotoPaths(MakePictures(root_ + "pics/", 3));
    w_->PicList_Click(2);
    EXPECT_EQ(M().Editor.CurrentPhoto, 3);
    EXPECT_EQ(Selected(ImgList()), QList<int>{2});
    // Slot 5 would be photo 6 of 3. The click must leave the selection as it was and also put both
    // flags back, as checked below.
    w_->PicList_Click(5); // beyond the last photo
    EXPECT_EQ(M().Editor.CurrentPhoto, 3);
    EXPECT_EQ(Selected(ImgList()), QList<int>{2});
    EXPECT_FALSE(M().Editor.IsBusy);
    EXPECT_TRUE(M().Editor.EnableListClick);
    w_->PicList_KeyDown(36); // Home
    EXPECT_EQ(M().Editor.CurrentPhoto, 1);
    // From photo 1 a page would run past the end of three photos, so the move stops at the last
    // one.
    w_->PicList_KeyDown(34); // Page Down
    EXPECT_EQ(M().Editor.CurrentPhoto, 3);
}

// A slot clicked with the caption or headline panel open moves the canvas's text outline to that
// photo's rectangle, which a file may have made any size: held to the canvas.
TEST_F(WindowLists, TheStripPlacesTheTextOutlineOnThePhotosRectangle)
{
    w_->AddPhotoPaths(MakePictures(root_ + "pics/", 3));
    const QSize canvas = w_->PicDst->CanvasSize();
    // A screen twice the canvas halves the stored rectangles: a caption at 200, 100 sized 400 by
    // 60 becomes 100, 50 sized 200 by 30.
    M().Env.ScreenWidthPx = 2 * canvas.width();
    M().Env.ScreenHeightPx = 2 * canvas.height();
    constexpr int32_t Max = std::numeric_limits<int32_t>::max();
    constexpr int32_t Min = std::numeric_limits<int32_t>::min();
    PhotoEntry& p = M().Photos;
    p.CapPosX[3] = 200, p.CapPosY[3] = 100, p.CapPosW[3] = 400, p.CapPosH[3] = 60;
    // Photo 2 gets the extreme integers. Halved, they still lie far outside the canvas, so the
    // expected shapes show the limits: positions stop at minus one and plus two canvas sizes,
    // widths and heights at zero and one canvas size.
    p.CapPosX[2] = Max, p.CapPosY[2] = Min, p.CapPosW[2] = Max, p.CapPosH[2] = Max;
    p.HeadPosX[3] = 300, p.HeadPosY[3] = 400, p.HeadPosW[3] = 500, p.HeadPosH[3] = 80;
    p.HeadPosX[2] = Min, p.HeadPosY[2] = Max, p.HeadPosW[2] = Min, p.HeadPosH[2] = 80;
    const double cw = canvas.width(), ch = canvas.height();
    const struct {
        int button, slot;
        QRectF shape;
    } rows[] = {
        {4, 2, QRectF(100, 50, 200, 30)},
        {4, 1, QRectF(2 * cw, -ch, cw, ch)},
        {5, 2, QRectF(150, 200, 250, 40)},
        {5, 1, QRectF(-cw, 2 * ch, 0, 40)},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "button " << r.button << ", slot " << r.slot);
        // The panel has to be opened before the slot is clicked, because the open panel decides
        // whether the caption or the headline rectangle is used. The rows alternate between slots
        // 2 and 1, so each click lands on a photo other than the current one.
        Click(r.button);
        QTest::mouseClick(w_->Strip->PicList(r.slot), Qt::LeftButton);
        ASSERT_EQ(M().Editor.CurrentPhoto, r.slot + 1);
        const PhotoShape& s = M().Editor.ShapeTextPos;
        EXPECT_EQ(QRectF(s.Left, s.Top, s.Width, s.Height), r.shape);
    }
}

TEST_F(WindowLists, ScrollingTheStripNeverChangesTheCurrentPhoto)
{
    w_->AddPhotoPaths(MakePictures(root_ + "pics/", 12));
    QScrollBar* bar = w_->Strip->HScrollPicList();
    // The bar's value is the number of the photo in the last of seven slots. It runs from 7 to the
    // photo count; at 12 the slots hold photos 6 to 12, so slot 0 maps to 12 - 6 = 6.
    EXPECT_EQ(bar->minimum(), 7);
    EXPECT_EQ(bar->maximum(), 12);
    bar->setValue(12);
    EXPECT_EQ(M().Editor.CurrentPhoto, 1);
    EXPECT_EQ(M().Thumbs.StripPhotoMap[0], 6);
    EXPECT_EQ(w_->Strip->LblNum(6)->text(), "12");
    w_->ShowPhotoList({9}); // photo 10: the list click scrolls it into view
    EXPECT_EQ(M().Editor.CurrentPhoto, 10);
    // At 9 the strip would end one photo short of photo 10, so the bar has to stand at 10 or more.
    EXPECT_GE(bar->value(), 10);
}

TEST_F(WindowLists, AnOpenedProjectNumbersItsStripSlotsAsAddingDoes)
{
    w_->AddPhotoPaths(MakePictures(root_ + "pics/", 3));
    QStringList added;
    for (int k = 0; k < 7; ++k)
        added << w_->Strip->LblNum(k)->text();
    // Without this check two strips of blank labels would compare equal at the end.
    ASSERT_EQ(added.first(), "1");
    const QString project = root_ + "Project/three.kvx";
    prompter_.saveAnswers.push_back(project);
    Click(13);
    ASSERT_TRUE(QFileInfo(project).isFile());

    // A new session: the strip starts without numbers and gets them from the open alone.
    w_.reset();
    // The old window was destroyed first; assigning alone would build the new one while the old
    // one still existed.
    w_ = Start();
    ASSERT_EQ(w_->Strip->LblNum(0)->text(), "");
    prompter_.openAnswers.push_back({project});
    Click(12);
    ASSERT_EQ(M().Photos.NowI, 3);
    QStringList opened;
    for (int k = 0; k < 7; ++k)
        opened << w_->Strip->LblNum(k)->text();
    EXPECT_EQ(opened, added);
    EXPECT_EQ(M().Thumbs.StripPhotoMap[0], 1);
}

TEST_F(WindowLists, SongsShowProgressAndOneMessageNamingTheLastBadFile)
{
    const QString music = root_ + "music/";
    QDir().mkpath(music);
    ASSERT_EQ(QProcess::execute("sox", {"-n", "-r", "22050", "-c", "1", music + "a.wav", "synth", "1", "sine", "300"}), 0);
    ASSERT_EQ(QProcess::execute("sox", {"-n", "-r", "22050", "-c", "1", music + "b.wav", "synth", "1", "sine", "500"}), 0);
    // Four bytes of text under a music extension give files that exist but cannot be accepted as
    // songs.
    for (const char* junk : {"x1.mp3", "x2.mp3", "x3.mp3"}) {
        QFile f(music + junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("junk");
    }
    // A drop that runs into another operation is refused and leaves its lock alone.
    M().Editor.IsBusy = true;
    w_->MusicList_OLEDragDrop({music + "a.wav", music + "b.wav"});
    EXPECT_EQ(M().Songs.NowM, 0);
    EXPECT_TRUE(M().Editor.IsBusy);
    EXPECT_TRUE(prompter_.messages.isEmpty());
    M().Editor.IsBusy = false;

    bool stripSeen = false;
    QTimer watch;
    // A zero interval fires whenever events are processed, so the timer can catch the progress
    // strip while songs are being added. The flag is latched with |=, because the strip may be
    // hidden again by the time the click returns.
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] { stripSeen |= w_->PicProgress->isVisibleTo(w_.get()); });
    watch.start();
    // Bad files stand first, between and last around the good ones, which shows that a failure
    // does not stop the rest. Three failures give one message, and it names x3.mp3.
    prompter_.openAnswers = {{music + "x1.mp3", music + "a.wav", music + "x2.mp3", music + "b.wav", music + "x3.mp3"}};
    Click(25);
    watch.stop();
    EXPECT_TRUE(stripSeen);
    EXPECT_EQ(w_->Progress.LastPercent, 100);
    EXPECT_EQ(M().Songs.MusicList, QStringList({music + "a.wav", music + "b.wav"}));
    ASSERT_EQ(prompter_.messages.size(), 1);
    EXPECT_EQ(prompter_.messages[0], QStringLiteral("不支持这个音乐文件！或这是一种不支持的特殊动态码率格式，要添加这个文件，"
                                                    "请先使用其他音乐编辑软件将其转换为正常恒定码率的MP3或WMA\r")
                                         + music + "x3.mp3");
    EXPECT_EQ(Selected(MusicList()), QList<int>{0});
    EXPECT_EQ(M().Env.MusicDialogFolder, music);
    EXPECT_FALSE(M().Editor.IsBusy);

    // Dropping only pictures on the music list does nothing; Delete removes the selection.
    w_->MusicList_OLEDragDrop({root_ + "p.png"});
    EXPECT_EQ(M().Songs.NowM, 2);
    // Row 0 is still selected from the add, so a.wav is the song that goes.
    QTest::keyClick(MusicList(), Qt::Key_Delete);
    EXPECT_EQ(M().Songs.MusicList, QStringList({music + "b.wav"}));
    // While another operation runs the music list's Delete is refused like the photo list's.
    MusicList()->item(0)->setSelected(true);
    M().Editor.IsBusy = true;
    QTest::keyClick(MusicList(), Qt::Key_Delete);
    EXPECT_EQ(M().Songs.MusicList, QStringList({music + "b.wav"}));
    M().Editor.IsBusy = false;
    // The same key now removes the song, so it was the lock that refused it before.
    QTest::keyClick(MusicList(), Qt::Key_Delete);
    EXPECT_TRUE(M().Songs.MusicList.isEmpty());
}

} // namespace
