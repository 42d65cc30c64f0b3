/*
 * Checks how photos become thumbnails and how a strip of seven slots shows them. BuildThumbnails
 * draws photos 1 to 100 into the cells of one large picture and writes later ones as JPEG files,
 * reporting through optional hooks. RefreshThumbnailStrip then fills the slots from cells or files
 * and frames the current photo, while PicList_KeyDown turns a key into a selection or removal
 * request. Photo numbers start at 1 but ImgList starts at 0, and the number 0 marks an empty cell
 * or slot.
 */
#include "render/ThumbStrip.h"

#include "project/model/AppModel.h"
#include "project/model/ModelDefaults.h"
#include "render/ColorUtil.h"
#include "render/ReEncode.h"

#include "TestPrinters.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

constexpr int kCellW = 80;
constexpr int kCellH = 60;

// Gives neighbouring photos clearly different colours, so a thumbnail in the wrong cell is
// noticed. Colour(1) is (37, 91, 153) and Colour(5) is (185, 199, 109); red differs by 37, or by
// 219 after wrapping, well beyond the tolerance of Near.
QRgb Colour(int n) { return qRgb((n * 37) % 256, (n * 91) % 256, (n * 53 + 100) % 256); }

// Alpha is ignored, and the wide default tolerance allows for JPEG loss and scaling.
bool Near(QRgb a, QRgb b, int tol = 12)
{
    return std::abs(qRed(a) - qRed(b)) <= tol && std::abs(qGreen(a) - qGreen(b)) <= tol && std::abs(qBlue(a) - qBlue(b)) <= tol;
}

QRgb ButtonFace() { return render::QColorFromBgr(render::TranslateColor(render::SysColorButtonFace)).rgb(); }

class Thumbs : public ::testing::Test {
protected:
    QTemporaryDir dir;
    AppModel model;
    ThumbSurfaces s;
    QString photoDir;

    void SetUp() override
    {
        model.Env.AppDir = dir.path() + "/";
        photoDir = dir.filePath("photos");
        QDir().mkpath(photoDir);
        // Thumbnails after the hundredth are saved in this folder, so it is created before any
        // build.
        QDir().mkpath(dir.filePath("Temp"));
        CreateThumbCache(model, s, kCellW, kCellH);
        // Slots are 1200 wide and start 1300 apart. Slot 4 therefore starts at 300 + 4 * 1300 =
        // 5500, the figure the frame test works from.
        for (int k = 0; k < 7; ++k)
            s.SlotTwips[static_cast<size_t>(k)] = QRect(300 + 1300 * k, 9000, 1200, 900);
    }

    // Photo n is a picture of its own colour; even ones are JPEG, odd ones PNG.
    QString MakePhoto(int n, QSize size = QSize(200, 100))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Colour(n));
        const QString path = QStringLiteral("%1/p%2.%3").arg(photoDir).arg(n).arg(n % 2 ? "png" : "jpg");
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns a string.
        EXPECT_TRUE(image.save(path, nullptr, 100));
        return path;
    }

    void AddPhotos(int count)
    {
        // Numbering continues from the photos already present, so AddPhotos(100) followed by
        // AddPhotos(3) creates 101 to 103.
        const int from = model.Photos.NowI + 1;
        for (int n = from; n < from + count; ++n) {
            const QString path = MakePhoto(n);
            ++model.Photos.NowI;
            model.Photos.ImgList.append(path);
            // The arrays are grown before ImgNames is written at index n. That array is indexed by
            // photo number, whereas the same photo sits at n - 1 in ImgList.
            GrowPhotoArrays(model);
            model.Photos.ImgNames[n] = path;
        }
    }

    QImage Cell(int n) const
    {
        // Only valid for photos 1 to 100, the ones that have a cell.
        return s.PicMemoryDC.copy(model.Thumbs.ThumbCellX[n], model.Thumbs.ThumbCellY[n], kCellW, kCellH);
    }
};

} // namespace

TEST_F(Thumbs, CellsStartOnTheTenByTenGrid)
{
    EXPECT_EQ(s.PicMemoryDC.size(), QSize(10 * kCellW, 10 * kCellH));
    // Photo n sits in column (n - 1) mod 10 and row (n - 1) / 10. Photo 55 gives column 4 and row
    // 5, and photo 11 is the first in the second row.
    const int n[] = {1, 2, 10, 11, 55, 100};
    const int x[] = {0, kCellW, 9 * kCellW, 0, 4 * kCellW, 9 * kCellW};
    const int y[] = {0, 0, 0, kCellH, 5 * kCellH, 9 * kCellH};
    for (size_t i = 0; i < std::size(n); ++i) {
        EXPECT_EQ(model.Thumbs.ThumbCellX[n[i]], x[i]) << n[i];
        EXPECT_EQ(model.Thumbs.ThumbCellY[n[i]], y[i]) << n[i];
        EXPECT_EQ(model.Thumbs.ThumbCellPhoto[n[i]], 0);
    }
}

TEST_F(Thumbs, FivePhotosFillFiveCellsAndSlotsAndSelectTheFirst)
{
    // Keeps the sixth slot as it is before the build, to show later that slots without a photo are
    // not repainted.
    const QImage untouched = s.PicList[5];
    AddPhotos(5);
    // The -1 stays if the hook is never called, which is what is expected with five photos.
    int scrollMax = -1, selectCalls = 0;
    ThumbBuildHooks hooks;
    hooks.SetScrollMax = [&](int v) { scrollMax = v; };
    hooks.SelectFirstPhoto = [&] { ++selectCalls; };
    BuildThumbnails(model, s, hooks);
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(model.Thumbs.ThumbCellPhoto[n], n);
        EXPECT_EQ(model.Thumbs.StripPhotoMap[static_cast<size_t>(n - 1)], n);
        // The slot must hold an exact copy of the cell, so no tolerance is used.
        EXPECT_EQ(s.PicList[static_cast<size_t>(n - 1)], Cell(n));
        // 200 x 100 shrunk into 80 x 60: 80 x 40 from y = 10, button face above.
        EXPECT_TRUE(Near(Cell(n).pixel(40, 30), Colour(n))) << n;
        EXPECT_EQ(Cell(n).pixel(40, 3), ButtonFace()) << n;
    }
    EXPECT_EQ(model.Thumbs.ThumbCellPhoto[6], 0);
    EXPECT_EQ(model.Thumbs.StripPhotoMap[5], 0);
    EXPECT_EQ(model.Thumbs.StripPhotoMap[6], 0);
    EXPECT_EQ(s.PicList[5], untouched);
    EXPECT_EQ(scrollMax, -1);
    EXPECT_EQ(model.Editor.CurrentPhoto, 1);
    EXPECT_EQ(selectCalls, 1);
    EXPECT_TRUE(s.SelectionVisible);
    EXPECT_FALSE(model.Editor.IsBusy);
}

TEST_F(Thumbs, ThumbnailIsTheCodecPictureShrunkToTheCell)
{
    // A large JPEG decoded scaled gives what drawing the whole picture into the cell would.
    QImage big(2400, 1600, QImage::Format_RGB32);
    QPainter p(&big);
    // Blue everywhere with a yellow top left quarter: a picture that is flipped, cropped or
    // shifted puts the wrong colour at one of the two sample points.
    p.fillRect(big.rect(), QColor(20, 60, 200));
    p.fillRect(QRect(0, 0, 1200, 800), QColor(240, 200, 20));
    p.end();
    const QString path = dir.filePath("big.jpg");
    ASSERT_TRUE(big.save(path, "JPG", 95));
    const QImage thumb = RenderThumbnail(path, QSize(kCellW, kCellH), 0x00C0C0C0);
    ASSERT_EQ(thumb.size(), QSize(kCellW, kCellH));
    // 3:2 into 80 x 60: 80 x 53.33 from y = 3.33.
    EXPECT_EQ(thumb.pixel(40, 1), qRgb(0xC0, 0xC0, 0xC0));
    // At a scale of 1 / 30 the yellow quarter covers x 0 to 40 and y 3.33 to 30, so (15, 15) is
    // well inside it and (65, 45) well inside the blue.
    EXPECT_TRUE(Near(thumb.pixel(15, 15), qRgb(240, 200, 20)));
    EXPECT_TRUE(Near(thumb.pixel(65, 45), qRgb(20, 60, 200)));
}

TEST_F(Thumbs, UnreadablePhotoGivesAnEmptyCellThatCountsAsFilled)
{
    AddPhotos(2);
    // Index 1 is photo 2. Its file is replaced before the first build, so no earlier thumbnail can
    // hide the failure.
    QFile broken(model.Photos.ImgList[1]);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("garbage");
    broken.close();
    BuildThumbnails(model, s);
    // The cell gets its photo number even though nothing could be decoded. Its centre, where the
    // picture would be, shows the background.
    EXPECT_EQ(model.Thumbs.ThumbCellPhoto[2], 2);
    EXPECT_EQ(Cell(2).pixel(40, 30), ButtonFace());
}

TEST_F(Thumbs, PhotosAtTheCacheBoundary)
{
    // One more than the cells can hold, so a single build takes both routes.
    AddPhotos(101);
    int scrollMax = -1;
    ThumbBuildHooks hooks;
    hooks.SetScrollMax = [&](int v) { scrollMax = v; };
    BuildThumbnails(model, s, hooks);
    // With more photos than slots the hook is called, and the maximum is the number of photos.
    EXPECT_EQ(scrollMax, 101);
    // Photo 100 is the last cell, bottom right; photo 101 is a file and no cell.
    EXPECT_EQ(model.Thumbs.ThumbCellPhoto[100], 100);
    // Photo 100 lies in column 9 and row 9, so its cell starts at (720, 540) and its centre is
    // (760, 570).
    EXPECT_TRUE(Near(s.PicMemoryDC.pixel(9 * kCellW + 40, 9 * kCellH + 30), Colour(100)));
    EXPECT_FALSE(QFile::exists(ThumbnailFile(model, 100)));
    const QString file101 = ThumbnailFile(model, 101);
    EXPECT_EQ(file101, dir.path() + "/Temp/101.jpg");
    ASSERT_TRUE(QFile::exists(file101));
    QImage written(file101);
    EXPECT_EQ(written.size(), QSize(kCellW, kCellH));
    EXPECT_TRUE(Near(written.pixel(40, 30), Colour(101)));
    // Exactly the thumbnail encoded at quality 92.
    const QString reference = dir.filePath("ref.jpg");
    // Renders and encodes the same photo separately with the same size, background and quality, so
    // even the bytes must agree. Any change to one of these values in the build shows up here.
    ASSERT_TRUE(basGdiPlus::SaveBitmapAsJpeg(RenderThumbnail(model.Photos.ImgList[100], QSize(kCellW, kCellH),
                                                             render::TranslateColor(render::SysColorButtonFace)),
                                             reference, 92));
    QFile a(file101), b(reference);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
}

TEST_F(Thumbs, LaterPhotosWriteFilesOnceAndNoCells)
{
    AddPhotos(100);
    // The first build fills all hundred cells, so the second one has only files left to write.
    BuildThumbnails(model, s);
    AddPhotos(3);
    int started = 0;
    std::vector<double> progress;
    ThumbBuildHooks hooks;
    hooks.Started = [&] { ++started; };
    hooks.Progress = [&](double v) { progress.push_back(v); };
    BuildThumbnails(model, s, hooks);
    for (int n : {101, 102, 103})
        EXPECT_TRUE(QFile::exists(ThumbnailFile(model, n))) << n;
    EXPECT_EQ(started, 1);
    ASSERT_EQ(progress.size(), 3u);
    // The percentage counts only the photos this build has to do, here three, and not all 103.
    EXPECT_NEAR(progress[0], 100.0 / 3, 1e-9);
    EXPECT_NEAR(progress[1], 200.0 / 3, 1e-9);
    EXPECT_NEAR(progress[2], 100.0, 1e-9);

    // Building again leaves existing files alone.
    QFile marker(ThumbnailFile(model, 102));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly | QIODevice::Truncate));
    marker.write("kept");
    marker.close();
    started = 0;
    progress.clear();
    BuildThumbnails(model, s, hooks);
    // With nothing to build the start hook must not run either, so no progress display appears for
    // an empty run.
    EXPECT_EQ(started, 0);
    EXPECT_TRUE(progress.empty());
    QFile kept(ThumbnailFile(model, 102));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("kept"));
}

TEST_F(Thumbs, ProgressCountsFromTheFirstMissingPhoto)
{
    AddPhotos(3);
    BuildThumbnails(model, s);
    AddPhotos(2);
    int started = 0, finished = 0;
    std::vector<double> progress;
    ThumbBuildHooks hooks;
    hooks.Started = [&] { ++started; };
    hooks.Finished = [&] { ++finished; };
    hooks.Progress = [&](double v) { progress.push_back(v); };
    BuildThumbnails(model, s, hooks);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(finished, 1);
    // Photos 4 and 5 are the work of this build: 1 / 2 is 50 % and 2 / 2 is 100 %. Counting all
    // five photos would give 80 and 100.
    EXPECT_EQ(progress, (std::vector<double>{50.0, 100.0}));
    EXPECT_TRUE(Near(Cell(5).pixel(40, 30), Colour(5)));
}

TEST_F(Thumbs, WindowEventsRunWhileThumbnailsAreBuilt)
{
    // Large photos make the build last long enough for timer events to arrive in between.
    for (int n = 1; n <= 24; ++n) {
        const QString path = MakePhoto(n, QSize(1600, 1200));
        ++model.Photos.NowI;
        model.Photos.ImgList.append(path);
        GrowPhotoArrays(model);
    }
    int ticks = 0;
    bool busyDuringBuild = false;
    QTimer timer;
    // An interval of 0 fires whenever the event loop runs. Nothing else in this test runs the
    // loop, so any tick proves that the build itself processes events.
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        // Remembers whether the busy flag was ever seen set. Because events run during a build,
        // this flag is what tells other handlers, such as the strip's keys, to hold back.
        busyDuringBuild = busyDuringBuild || model.Editor.IsBusy;
    });
    timer.start();
    std::vector<int> slotsChanged;
    ThumbBuildHooks hooks;
    hooks.SlotChanged = [&](int k) { slotsChanged.push_back(k); };
    BuildThumbnails(model, s, hooks);
    timer.stop();
    EXPECT_GT(ticks, 0);
    EXPECT_TRUE(busyDuringBuild);
    EXPECT_FALSE(model.Editor.IsBusy);
    // Each of the seven slots is reported once, from left to right, even though 24 photos are
    // built.
    EXPECT_EQ(slotsChanged, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    // Every cell is checked, because events running in between must not make a thumbnail land in
    // another photo's cell.
    for (int n = 1; n <= 24; ++n)
        EXPECT_TRUE(Near(Cell(n).pixel(40, 30), Colour(n))) << n;
}

TEST_F(Thumbs, StripShowsTheSevenPhotosEndingAtTheScrollValue)
{
    AddPhotos(12);
    BuildThumbnails(model, s);
    model.Editor.CurrentPhoto = 8;
    // Slot k shows photo 10 - 6 + k, so the strip runs from 4 to 10 and the current photo 8 is in
    // slot 4.
    RefreshThumbnailStrip(model, s, 10);
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(model.Thumbs.StripPhotoMap[static_cast<size_t>(k)], 4 + k);
        EXPECT_EQ(s.LblNum[static_cast<size_t>(k)], QString::number(4 + k));
        EXPECT_EQ(s.PicList[static_cast<size_t>(k)], Cell(4 + k));
    }
    EXPECT_TRUE(s.SelectionVisible);
    EXPECT_EQ(model.Editor.SelectedStripSlot, 4);
    // Frame lines around slot 4 (L 5500, T 9000, W 1200, H 900).
    EXPECT_EQ(s.Lnn[0], (ThumbSurfaces::Line{5480, 5480, 8970, 9910}));
    EXPECT_EQ(s.Lnn[1], (ThumbSurfaces::Line{6710, 6710, 8970, 9910}));
    EXPECT_EQ(s.Lnn[2], (ThumbSurfaces::Line{5470, 6710, 8980, 8980}));
    EXPECT_EQ(s.Lnn[3], (ThumbSurfaces::Line{5470, 6710, 9910, 9910}));

    // The current photo scrolled out of the strip: no frame.
    model.Editor.CurrentPhoto = 2;
    // The strip now shows photos 6 to 12, and 2 is not among them.
    RefreshThumbnailStrip(model, s, 12);
    EXPECT_FALSE(s.SelectionVisible);
}

TEST_F(Thumbs, SlotsBeforeTheFirstPhotoAreEmpty)
{
    AddPhotos(3);
    BuildThumbnails(model, s);
    RefreshThumbnailStrip(model, s, 3);
    EXPECT_EQ(model.Thumbs.StripPhotoMap[0], 0);
    // Slot 0 works out as 3 - 6 = -3. The label shows that number as it is, while the map stores 0
    // for a slot without a photo. Slot 4 is the first with a real one, 3 - 6 + 4 = 1.
    EXPECT_EQ(s.LblNum[0], QStringLiteral("-3"));
    EXPECT_EQ(s.PicList[0].pixel(5, 5), ButtonFace());
    EXPECT_EQ(model.Thumbs.StripPhotoMap[6], 3);
    EXPECT_EQ(model.Thumbs.StripPhotoMap[4], 1);
}

TEST_F(Thumbs, StripBeyondTheHundredthReadsTheFiles)
{
    AddPhotos(103);
    BuildThumbnails(model, s);
    // Removed after the build and before the refresh, so the slot for photo 102 has no file to
    // read.
    ASSERT_TRUE(QFile::remove(ThumbnailFile(model, 102)));
    model.Editor.CurrentPhoto = 101;
    RefreshThumbnailStrip(model, s, 103);
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(model.Thumbs.StripPhotoMap[static_cast<size_t>(k)], 97 + k);
    // Photo 100 is the last one copied from a cell, so it matches exactly. The slots after it come
    // from JPEG files and are compared with a tolerance.
    EXPECT_EQ(s.PicList[3], Cell(100));
    EXPECT_TRUE(Near(s.PicList[4].pixel(40, 30), Colour(101)));
    EXPECT_EQ(s.PicList[5].pixel(40, 30), ButtonFace()); // its file is missing: an empty slot
    EXPECT_TRUE(Near(s.PicList[6].pixel(40, 30), Colour(103)));
    EXPECT_EQ(model.Editor.SelectedStripSlot, 4);
}

// Keys on a strip slot: (key, current photo, photo count) -> what happens.
struct KeyCase {
    const char* name;
    // Raw key codes as PicList_KeyDown receives them; the case names say which key each one is.
    int key, current, count;
    PicListKeyAction::Kind action;
    // Compared only when the action is SelectPhoto, so the other cases simply carry 0.
    int photo;
};
class StripKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(StripKeys, MoveSelectionOrRemove)
{
    AppModel model;
    const KeyCase& c = GetParam();
    model.Photos.NowI = c.count;
    for (int i = 0; i < c.count; ++i)
        model.Photos.ImgList.append(QStringLiteral("p%1.jpg").arg(i));
    model.Editor.CurrentPhoto = c.current;
    // The key handler works on the model alone, so no thumbnails or surfaces are needed. The test
    // checks the action it returns.
    const PicListKeyAction a = PicList_KeyDown(model, c.key);
    EXPECT_EQ(a.Action, c.action);
    if (c.action == PicListKeyAction::SelectPhoto) {
        EXPECT_EQ(a.Photo, c.photo);
    }
}

// Page keys move by seven, the width of the strip, and stop at the ends: 3 + 7 = 10 is cut to 9
// when there are 9 photos, and 5 - 7 = -2 becomes 1. Arrow keys move by one. A move that would
// leave the current photo unchanged gives None, as does a model without photos.
INSTANTIATE_TEST_SUITE_P(
    Keys, StripKeys,
    ::testing::Values(KeyCase{"pgdn_3_of_9", 34, 3, 9, PicListKeyAction::SelectPhoto, 9},
                      KeyCase{"pgdn_3_of_10", 34, 3, 10, PicListKeyAction::SelectPhoto, 10},
                      KeyCase{"pgdn_3_of_11", 34, 3, 11, PicListKeyAction::SelectPhoto, 10},
                      KeyCase{"pgdn_last", 34, 9, 9, PicListKeyAction::None, 0},
                      KeyCase{"pgup_5", 33, 5, 9, PicListKeyAction::SelectPhoto, 1},
                      KeyCase{"pgup_9", 33, 9, 9, PicListKeyAction::SelectPhoto, 2},
                      KeyCase{"pgup_1", 33, 1, 9, PicListKeyAction::None, 0},
                      KeyCase{"end", 35, 2, 9, PicListKeyAction::SelectPhoto, 9},
                      KeyCase{"end_last", 35, 9, 9, PicListKeyAction::None, 0},
                      KeyCase{"home", 36, 4, 9, PicListKeyAction::SelectPhoto, 1},
                      KeyCase{"home_first", 36, 1, 9, PicListKeyAction::None, 0},
                      KeyCase{"left", 37, 4, 9, PicListKeyAction::SelectPhoto, 3},
                      KeyCase{"up_first", 38, 1, 9, PicListKeyAction::None, 0},
                      KeyCase{"right", 39, 4, 9, PicListKeyAction::SelectPhoto, 5},
                      KeyCase{"right_last", 39, 9, 9, PicListKeyAction::None, 0},
                      KeyCase{"down", 40, 8, 9, PicListKeyAction::SelectPhoto, 9},
                      KeyCase{"delete", 46, 3, 9, PicListKeyAction::RemoveSelected, 0},
                      KeyCase{"other_key", 65, 3, 9, PicListKeyAction::None, 0},
                      KeyCase{"no_photos", 39, 0, 0, PicListKeyAction::None, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StripKeysBusy, IgnoredWhileBusy)
{
    AppModel model;
    model.Photos.NowI = 3;
    model.Photos.ImgList = QStringList{"a.jpg", "b.jpg", "c.jpg"};
    model.Editor.CurrentPhoto = 1;
    // The lock needs a name so that it lasts until the end of the test; a temporary would be gone
    // before the keys are tried. Without it key 39 would select photo 2 and key 46 would ask for
    // removal.
    BusyLock busy(model.Editor);
    EXPECT_EQ(PicList_KeyDown(model, 39).Action, PicListKeyAction::None);
    EXPECT_EQ(PicList_KeyDown(model, 46).Action, PicListKeyAction::None);
}
