/*
 * Checks how the main window empties and shrinks its photo and song lists and how it builds
 * thumbnails. Each test gets a fresh window, fills the model directly or through the helpers,
 * calls the window's own methods and then compares the model, files under Temp or the messages
 * recorded by the prompter. The model's arrays count from 1, while the string lists and the
 * indices given for removal count from 0.
 */
#include "ProgramFolder.h"
#include "TestData.h"
#include "TestPrinters.h"
#include "app/FrmMain.h"
#include "ui/FrmFullScreen.h"
#include "app/PreviewCanvas.h"
#include "project/model/ModelDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

class ClearAndRemove : public ProgramFolder {
protected:
    // The override replaces the base's set-up, so that has to be called by name, and before
    // Start().
    void SetUp() override
    {
        ProgramFolder::SetUp();
        w_ = Start();
    }

    AppModel& M() { return w_->Model(); }
    // Hides the base's function of the same name, hence the qualified call. Photo 1 becomes
    // current so that clearing has a value to put back to 0.
    void AddPhotos(int n)
    {
        ProgramFolder::AddPhotos(*w_, n);
        M().Editor.CurrentPhoto = 1;
    }

    // Appends to what is there. Durations are 10 times the 1-based position, so a song can be
    // recognised after others are removed: the third carries 30.
    void AddSongs(const QStringList& titles)
    {
        SongEntry& s = M().Songs;
        for (const QString& t : titles) {
            s.MusicList << root_ + t + ".mp3";
            // The count is raised first because it is the new upper bound of the duration array,
            // whose last slot is written next.
            s.NowM = static_cast<int32_t>(s.MusicList.size());
            s.SongDuration.ReDimPreserve(s.NowM, 1);
            s.SongDuration[s.NowM] = 10.0f * s.NowM;
            s.ListLyricFile << root_ + t + ".lrc";
        }
        s.LyricFilesCount = static_cast<int32_t>(s.ListLyricFile.size());
    }

    std::unique_ptr<FrmMain> w_;
};

TEST_F(ClearAndRemove, ClearingThePhotosResetsWhatBelongsToThem)
{
    // With 102 photos, two lie beyond the hundredth; their thumbnails are the files 101.jpg and
    // 102.jpg, not cells.
    AddPhotos(102);
    ProjectSettings& st = M().Settings;
    st.OpeningImage = root_ + "opening.jpg";
    st.LogoImage = root_ + "logo.jpg";
    st.BackGroundPicture = root_ + "back.jpg";
    st.BackGroundSet = "3";
    M().Editor.UseCustomIcon = true;
    M().Editor.CurrentProjectFile = root_ + "mine.kvx";
    // Set by hand because no thumbnails are built here; a non-zero entry must be back at 0 after
    // clearing.
    M().Thumbs.ThumbCellPhoto[5] = 1;
    Touch(root_ + "Temp/101.jpg");
    Touch(root_ + "Temp/102.jpg");
    Touch(root_ + "Temp/icofinal.ico");
    M().Editor.IsSilentClear = true;

    w_->ClearPhotos();

    EXPECT_TRUE(prompter_.messages.isEmpty());
    EXPECT_EQ(M().Photos.NowI, 0);
    EXPECT_TRUE(M().Photos.ImgList.isEmpty());
    EXPECT_EQ(M().Photos.ImgNames.Lower(), 1);
    // One empty slot remains after clearing, so the bounds are 1 to 1 while NowI is 0: the count,
    // not the upper bound, tells how many photos there are.
    EXPECT_EQ(M().Photos.ImgNames.Upper(), 1);
    EXPECT_TRUE(M().Photos.ImgCaption[1].isEmpty());
    EXPECT_EQ(M().Thumbs.ThumbCellPhoto[5], 0);
    EXPECT_FALSE(QFileInfo::exists(root_ + "Temp/101.jpg"));
    EXPECT_FALSE(QFileInfo::exists(root_ + "Temp/102.jpg"));
    EXPECT_FALSE(QFileInfo::exists(root_ + "Temp/icofinal.ico"));
    EXPECT_TRUE(st.OpeningImage.isEmpty() && st.LogoImage.isEmpty() && st.BackGroundPicture.isEmpty());
    EXPECT_EQ(st.BackGroundSet, "1");
    EXPECT_FALSE(M().Editor.UseCustomIcon);
    EXPECT_TRUE(M().Editor.CurrentProjectFile.isEmpty());
    EXPECT_EQ(M().Editor.CurrentPhoto, 0);
}

TEST_F(ClearAndRemove, ClearingAsksFirstUnlessSilent)
{
    const struct {
        const char* name;
        platform::MsgResult answer;
        bool cleared;
    } rows[] = {{"cancel", platform::MsgResult::Cancel, false}, {"ok", platform::MsgResult::Ok, true}};
    for (const auto& r : rows) {
        AddPhotos(2);
        AddSongs({"a"});
        prompter_.messages.clear();
        // One answer for each question: ClearPhotos takes the first, ClearMusic the second.
        prompter_.answers = {r.answer, r.answer};
        w_->ClearPhotos();
        w_->ClearMusic();
        EXPECT_EQ(prompter_.messages.size(), 2) << r.name;
        EXPECT_EQ(prompter_.messages.value(0), QStringLiteral("你确定要从列表中清空所有图片吗？")) << r.name;
        EXPECT_EQ(prompter_.messages.value(1), QStringLiteral("你确定要从列表中清空所有音乐文件吗？")) << r.name;
        EXPECT_EQ(M().Photos.NowI == 0, r.cleared) << r.name;
        EXPECT_EQ(M().Songs.NowM == 0, r.cleared) << r.name;
        // After the cancel row the photos and the song are still listed. Clearing silently lets
        // the next row start empty, and the flag goes off again so that the next row is asked.
        M().Editor.IsSilentClear = true;
        w_->ClearPhotos();
        w_->ClearMusic();
        M().Editor.IsSilentClear = false;
    }
}

TEST_F(ClearAndRemove, RemovingPhotosShiftsEveryArray)
{
    AddPhotos(4);
    // Items 2 and 0, given out of order, are photo3 and photo1. Photos 2 and 4 stay, and caption 4
    // moves to slot 2 with its photo.
    w_->RemovePhotos({2, 0});
    const PhotoEntry& p = M().Photos;
    ASSERT_EQ(p.NowI, 2);
    EXPECT_EQ(p.ImgList, QStringList({root_ + "photo2.jpg", root_ + "photo4.jpg"}));
    EXPECT_EQ(p.ImgNames[1], root_ + "photo2.jpg");
    EXPECT_EQ(p.ImgCaption[2], "caption 4");
    EXPECT_EQ(p.CapPosW.Upper(), 2);

    w_->RemovePhotos({0, 1}); // every photo: the list is cleared
    EXPECT_EQ(M().Photos.NowI, 0);
    EXPECT_TRUE(prompter_.messages.isEmpty());
}

TEST_F(ClearAndRemove, IndicesOutsideTheListAreNotCountedAsSelected)
{
    // Two photos, items 0 and 5: only item 0 exists, so one photo stays and nothing is cleared.
    AddPhotos(2);
    // Clearing the list would empty this name, so finding it unchanged shows that one photo was
    // removed and the list was not cleared.
    M().Editor.CurrentProjectFile = root_ + "mine.kvx";
    w_->RemovePhotos({0, 5});
    ASSERT_EQ(M().Photos.NowI, 1);
    EXPECT_EQ(M().Photos.ImgList, QStringList({root_ + "photo2.jpg"}));
    EXPECT_EQ(M().Editor.CurrentProjectFile, root_ + "mine.kvx");

    AddSongs({"a", "b"});
    // Only item 1, song b, exists. Three indices against two songs must not count as the whole
    // list.
    w_->RemoveSongs({1, 7, -1});
    EXPECT_EQ(M().Songs.MusicList, QStringList({root_ + "a.mp3"}));
}

TEST_F(ClearAndRemove, RemovingSongsTakesTheirDurationsAndLyricsAlong)
{
    AddSongs({"a", "b", "c"});
    w_->RemoveSongs({1});
    const SongEntry& s = M().Songs;
    ASSERT_EQ(s.NowM, 2);
    EXPECT_EQ(s.MusicList, QStringList({root_ + "a.mp3", root_ + "c.mp3"}));
    // Song c moved from slot 3 to slot 2 and kept its 30.
    EXPECT_EQ(s.SongDuration[2], 30.0f);
    EXPECT_EQ(s.ListLyricFile, QStringList({root_ + "a.lrc", root_ + "c.lrc"}));

    w_->RemoveSongs({0, 1});
    EXPECT_EQ(M().Songs.NowM, 0);
    EXPECT_TRUE(M().Songs.ListLyricFile.isEmpty());
    // Removing the last songs clears the list without the question that ClearMusic asks.
    EXPECT_TRUE(prompter_.messages.isEmpty());
}

} // namespace

namespace {

TEST_F(ClearAndRemove, ThumbnailsAreBuiltWithTheProgressStripShown)
{
    // Real JPEG files are needed here because the build decodes them. The count goes up before the
    // arrays grow, and slot i is written only after that.
    for (int i = 1; i <= 3; ++i) {
        QImage photo(320, 240, QImage::Format_RGB32);
        photo.fill(QColor(40 * i, 200, 90));
        const QString path = root_ + QString("t%1.jpg").arg(i);
        ASSERT_TRUE(photo.save(path, "JPG"));
        M().Photos.NowI = i;
        GrowPhotoArrays(M());
        M().Photos.ImgNames[i] = path;
        M().Photos.ImgList << path;
    }
    // Events run during the build: a repeating timer sees the strip while it is up.
    bool shownWhileBuilding = false;
    QTimer watch;
    // Interval 0 fires on each pass of the event loop, so even a short build is likely to be
    // sampled while the strip is up.
    watch.setInterval(0);
    // The strip lies in the window, centred and slightly below the middle.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (w_->PicProgress->isVisibleTo(w_.get())) {
            shownWhileBuilding = true;
            EXPECT_EQ(w_->PicProgress->pos(), FrmFullScreen::StripPosition(w_->size()));
        }
    });
    watch.start();
    w_->BuildThumbnails();
    watch.stop();
    EXPECT_TRUE(shownWhileBuilding);
    for (int n = 1; n <= 3; ++n)
        EXPECT_NE(M().Thumbs.ThumbCellPhoto[n], 0) << n;
    EXPECT_EQ(w_->Progress.LastPercent, 100);
    EXPECT_FALSE(w_->PicProgress->isVisibleTo(w_.get()));
}

} // namespace
