// Removing, clearing and moving photos on the model with the thumbnail cache following: after
// every operation each cached cell and each thumbnail file beyond the hundredth shows the photo
// that now has its number.
#include "TestPrinters.h"
#include "app/FakePrompter.h"
#include "app/PhotoSongLists.h"
#include "project/model/AppModel.h"
#include "project/model/ModelDefaults.h"
#include "render/ThumbStrip.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A tiny size is enough, since a cell or file is one flat colour and is read at its centre pixel
// only.
constexpr int CellW = 8;
constexpr int CellH = 6;

// Photo id k is painted in a flat colour whose red channel is k (ids 1..200), so a cell or a
// thumbnail file tells which photo it shows even after JPEG.
QColor ColourOf(int id) { return QColor(id, 255 - id, 60); }
// Undoes ColourOf. JPEG may shift the channel slightly, which is why the cache check allows a
// difference of 3.
int IdOf(QRgb c) { return qRed(c); }

// Each photo carries its id in its name, its caption and the colour of its thumbnail. After an
// operation the three are compared at every number, so an array, a cell or a file that did not
// move along with the others shows up.
class ListOperations : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // Ends in a slash because the paths below are made by plain appending.
        m_.Env.AppDir = dir_.path() + "/";
        QDir().mkpath(m_.Env.AppDir + "Temp");
        // Lays out the cell positions that MakePhotos paints at, so it has to come first.
        CreateThumbCache(m_, thumbs_, CellW, CellH);
    }

    // n photos named p<id>.jpg, cells 1..100 filled, files 101..n written.
    void MakePhotos(int n)
    {
        PhotoEntry& p = m_.Photos;
        for (int i = 1; i <= n; ++i) {
            // The count goes up before the arrays grow, and index i is written only after that.
            // The arrays count from 1, while ImgList counts from 0 and is appended to, so a second
            // call needs a fresh PhotoEntry.
            p.NowI = i;
            GrowPhotoArrays(m_);
            p.ImgNames[i] = Name(i);
            p.ImgCaption[i] = QString::number(i);
            p.ImgList << Name(i);
            if (i <= ThumbCache::CellCount) {
                QPainter painter(&thumbs_.PicMemoryDC);
                painter.fillRect(m_.Thumbs.ThumbCellX[i], m_.Thumbs.ThumbCellY[i], CellW, CellH, ColourOf(i));
                // Marks the cell as filled; 0 means an empty cell.
                m_.Thumbs.ThumbCellPhoto[i] = i;
            } else {
                QImage file(CellW, CellH, QImage::Format_RGB32);
                file.fill(ColourOf(i));
                ASSERT_TRUE(file.save(ThumbnailFile(m_, i), "JPG", 92));
            }
        }
        m_.Editor.CurrentPhoto = 1;
    }

    static QString Name(int id) { return QStringLiteral("/photos/p%1.jpg").arg(id); }
    // "/photos/p" has 9 characters and ".jpg" has 4, so "/photos/p12.jpg" gives 12.
    int IdAt(int n) const { return m_.Photos.ImgNames[n].mid(9).chopped(4).toInt(); }

    // Looks the position up through ThumbCellX and ThumbCellY, so it holds whether an operation
    // moved the pixels or exchanged the positions.
    int IdInCell(int n) const
    {
        const ThumbCache& c = m_.Thumbs;
        return IdOf(thumbs_.PicMemoryDC.pixel(c.ThumbCellX[n] + CellW / 2, c.ThumbCellY[n] + CellH / 2));
    }

    // Gives 0 for a file that is missing or unreadable, far from the ids these tests bring beyond
    // the hundredth place, so the comparison fails.
    int IdInFile(int n) const
    {
        const QImage file(ThumbnailFile(m_, n));
        return file.isNull() ? 0 : IdOf(file.pixel(CellW / 2, CellH / 2));
    }

    // Every thumbnail shows the photo that has its number now; nothing is left in transit.
    void ExpectCacheFollowsPhotos(const char* when)
    {
        // Checks that everything agrees with the names, not that the names are in the right order;
        // the order is left to the caller's own expectations.
        const PhotoEntry& p = m_.Photos;
        ASSERT_EQ(p.NowI, p.ImgList.size()) << when;
        for (int n = 1; n <= p.NowI; ++n) {
            ASSERT_EQ(p.ImgList[n - 1], p.ImgNames[n]) << when << " photo " << n;
            ASSERT_EQ(p.ImgCaption[n], QString::number(IdAt(n))) << when << " photo " << n;
            if (n <= ThumbCache::CellCount) {
                ASSERT_NE(m_.Thumbs.ThumbCellPhoto[n], 0) << when << " cell " << n;
                EXPECT_NEAR(IdInCell(n), IdAt(n), 3) << when << " cell " << n;
            } else {
                EXPECT_NEAR(IdInFile(n), IdAt(n), 3) << when << " file " << n;
            }
        }
        // Goes past 150, the largest number of photos made here, so files left behind by a removal
        // are found.
        for (int n = p.NowI + 1; n <= 160; ++n)
            EXPECT_FALSE(QFileInfo::exists(ThumbnailFile(m_, n))) << when << " stale file " << n;
        EXPECT_FALSE(QFileInfo::exists(m_.Env.AppDir + "Temp/tmp")) << when;
        EXPECT_FALSE(QFileInfo::exists(m_.Env.AppDir + "Temp/tmp2")) << when;
        // The cell positions stay a permutation of the grid.
        QSet<QPair<int, int>> cells;
        // A set keeps one of each pair, so two numbers sharing a grid place would make it smaller
        // than CellCount.
        for (int n = 1; n <= ThumbCache::CellCount; ++n)
            cells.insert({m_.Thumbs.ThumbCellX[n], m_.Thumbs.ThumbCellY[n]});
        EXPECT_EQ(cells.size(), ThumbCache::CellCount) << when;
    }

    // lists_ works on the three members before it and so comes after them; dir_ is first and
    // therefore deletes its folder last.
    QTemporaryDir dir_;
    AppModel m_;
    ThumbSurfaces thumbs_;
    FakePrompter prompter_;
    PhotoSongLists lists_{m_, thumbs_, prompter_};
};

// Both ends are included: Items(0, 149, 3) gives 0, 3, ... 147, which is 50 items. The step must
// be positive, or the loop would not end.
QList<int> Items(int from, int to, int step)
{
    QList<int> items;
    for (int i = from; i <= to; i += step)
        items << i;
    return items;
}

// Items count from 0 as in the list widget, photo numbers from 1, so item 99 is photo 100. The
// pairs in expect are samples around the places where something shifts.
struct Row {
    const char* name;
    enum { Remove, Up, Down } op;
    QList<int> items;                        // 0-based list items
    std::vector<std::pair<int, int>> expect; // photo number -> id afterwards
    int count;                               // photos afterwards
};

class ListOperationRows : public ListOperations, public ::testing::WithParamInterface<Row> {};

TEST_P(ListOperationRows, CacheFollowsThePhotos)
{
    const Row& r = GetParam();
    // Fills all 100 cells and writes 50 files, so an operation near the hundredth photo has to
    // carry a thumbnail between a cell and a file.
    MakePhotos(150);
    switch (r.op) {
    case Row::Remove: lists_.RemovePhotos(r.items); break;
    case Row::Up: lists_.MovePhotosUp(r.items); break;
    case Row::Down: lists_.MovePhotosDown(r.items); break;
    }
    EXPECT_EQ(m_.Photos.NowI, r.count);
    for (const auto& [n, id] : r.expect)
        EXPECT_EQ(IdAt(n), id) << "photo " << n;
    ExpectCacheFollowsPhotos(r.name);
}

// RemoveAcrossTheHundredth takes out photos 3, 99, 101 and 140: photo 98 drops to 97, 100 to 98,
// 102 to 99, and 146 remain. In BlockAcrossTheHundredthUp photos 100 to 102 each go up one and 99
// steps over them to 102. A selection holding the first photo on the way up, or the last on the
// way down, stops the whole move, so item 5 stays as well. The row names become test names, so
// they must be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    OnHundredFifty, ListOperationRows,
    ::testing::Values(
        Row{"RemovePhoto100", Row::Remove, {99}, {{99, 99}, {100, 101}, {101, 102}, {149, 150}}, 149},
        Row{"RemovePhoto1", Row::Remove, {0}, {{1, 2}, {99, 100}, {100, 101}}, 149},
        Row{"RemovePhoto101", Row::Remove, {100}, {{100, 100}, {101, 102}}, 149},
        Row{"RemoveThePhotoLast", Row::Remove, {149}, {{149, 149}}, 149},
        Row{"RemoveAcrossTheHundredth", Row::Remove, {2, 98, 100, 139}, {{3, 4}, {97, 98}, {98, 100}, {99, 102}}, 146},
        Row{"RemoveEveryThird", Row::Remove, Items(0, 149, 3), {{1, 2}, {2, 3}, {3, 5}, {67, 101}, {100, 150}}, 100},
        Row{"KeepOnlyTheLast", Row::Remove, Items(0, 148, 1), {{1, 150}}, 1},
        Row{"KeepTheFilesAboveTheHundredth", Row::Remove, Items(0, 89, 1), {{1, 91}, {60, 150}}, 60},
        Row{"Move101Up", Row::Up, {100}, {{100, 101}, {101, 100}}, 150},
        Row{"Move150Up", Row::Up, {149}, {{149, 150}, {150, 149}}, 150},
        Row{"Move100Up", Row::Up, {99}, {{99, 100}, {100, 99}}, 150},
        Row{"Move100Down", Row::Down, {99}, {{100, 101}, {101, 100}}, 150},
        Row{"Move120Down", Row::Down, {119}, {{120, 121}, {121, 120}}, 150},
        Row{"BlockAcrossTheHundredthUp", Row::Up, {99, 100, 101}, {{99, 100}, {100, 101}, {101, 102}, {102, 99}}, 150},
        Row{"FirstUpMovesNothing", Row::Up, {0, 5}, {{1, 1}, {6, 6}}, 150},
        Row{"LastDownMovesNothing", Row::Down, {3, 149}, {{4, 4}, {150, 150}}, 150}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListOperations, MovingKeepsTheEditedPhotoCurrent)
{
    // current counts from 1, the items and the returned selection from 0. In
    // neighbourSteppingOverIt photo 6 moves up to 5, so the edited photo 5 becomes 6. In blockDown
    // photos 2 and 3 become 3 and 4, the edited 2 follows to 3, and items 2 and 3 are selected. A
    // refused move returns the selection unchanged.
    const struct {
        const char* name;
        int current;
        QList<int> items;
        int direction;
        int currentAfter;
        QList<int> selectedAfter;
    } rows[] = {
        {"movedPhotoIsFollowed", 5, {4}, -1, 4, {3}},
        {"neighbourSteppingOverIt", 5, {5}, -1, 6, {4}},
        {"unaffectedStays", 9, {2}, +1, 9, {3}},
        {"nothingMovedStays", 3, {0}, -1, 3, {0}},
        {"blockDown", 2, {1, 2}, +1, 3, {2, 3}},
    };
    for (const auto& r : rows) {
        m_.Photos = PhotoEntry{};
        MakePhotos(10);
        // Set after MakePhotos, which puts the current photo back to 1.
        m_.Editor.CurrentPhoto = r.current;
        const QList<int> selected = r.direction < 0 ? lists_.MovePhotosUp(r.items) : lists_.MovePhotosDown(r.items);
        EXPECT_EQ(m_.Editor.CurrentPhoto, r.currentAfter) << r.name;
        EXPECT_EQ(selected, r.selectedAfter) << r.name;
        // The flags must be back after a refused move too, or the list would stay locked.
        EXPECT_FALSE(m_.Editor.IsBusy) << r.name;
        EXPECT_TRUE(m_.Editor.EnableListClick) << r.name;
    }
}

TEST_F(ListOperations, RemovalSelectsThePhotoInTheRemovedOnesPlace)
{
    // After a single removal the photo that slid into the gap becomes current: item 3 out makes
    // photo 4 current, which is item 3 again. When the last one goes, or several do, it is the
    // first photo. An index given twice counts as one removal, so {4, 4} ends on 5 and not on 1.
    const struct {
        const char* name;
        QList<int> items;
        int current;
        int select;
    } rows[] = {
        {"middle", {3}, 4, 3},
        {"last", {9}, 1, 0},
        {"several", {2, 6}, 1, 0},
        {"repeatedIndexCountsOnce", {4, 4}, 5, 4},
    };
    for (const auto& r : rows) {
        m_.Photos = PhotoEntry{};
        MakePhotos(10);
        const PhotoSongLists::Removal out = lists_.RemovePhotos(r.items);
        EXPECT_TRUE(out.Removed) << r.name;
        EXPECT_FALSE(out.Cleared) << r.name;
        EXPECT_EQ(m_.Editor.CurrentPhoto, r.current) << r.name;
        EXPECT_EQ(out.SelectItem, r.select) << r.name;
        // 0 is no photo's number, so the record of the last drawn photo does not point at a
        // renumbered one.
        EXPECT_EQ(m_.Editor.LastDrawnPhoto, 0) << r.name;
    }
}

TEST_F(ListOperations, EmptyListsAndEmptySelectionsChangeNothing)
{
    EXPECT_FALSE(lists_.RemovePhotos({0}).Removed);
    EXPECT_FALSE(lists_.RemoveSongs({0}).Removed);
    EXPECT_TRUE(lists_.MovePhotosUp({0}).isEmpty() || m_.Photos.NowI == 0);
    EXPECT_FALSE(lists_.ClearPhotos());
    EXPECT_FALSE(lists_.ClearMusic());
    // Clearing an empty list must not put a message before the user.
    EXPECT_TRUE(prompter_.messages.isEmpty());
    MakePhotos(3);
    EXPECT_FALSE(lists_.RemovePhotos({}).Removed);
    // Indices outside the list, above or below, are ignored; with three photos neither 7 nor -1
    // names one.
    EXPECT_FALSE(lists_.RemovePhotos({7, -1}).Removed);
    EXPECT_EQ(m_.Photos.NowI, 3);
}

// With 150 photos both kinds of thumbnail are there to clear: files 101 to 150 and the 100 cells.
// The current photo becomes 0, meaning none.
TEST_F(ListOperations, ClearingRemovesTheThumbnailFilesAndEmptiesTheCells)
{
    MakePhotos(150);
    m_.Editor.IsSilentClear = true;
    ASSERT_TRUE(lists_.ClearPhotos());
    for (int n = 101; n <= 150; ++n)
        EXPECT_FALSE(QFileInfo::exists(ThumbnailFile(m_, n))) << n;
    for (int n = 1; n <= ThumbCache::CellCount; ++n)
        EXPECT_EQ(m_.Thumbs.ThumbCellPhoto[n], 0) << n;
    EXPECT_EQ(m_.Editor.CurrentPhoto, 0);
}

TEST_F(ListOperations, SongsMoveWithTheirDurationsAndKeepTheirLyrics)
{
    SongEntry& s = m_.Songs;
    for (int i = 1; i <= 4; ++i) {
        s.MusicList << QStringLiteral("/music/s%1.mp3").arg(i);
        s.NowM = i;
        // The durations count from 1, while the song and lyric lists count from 0. Each duration
        // is ten times the song's number, so its value tells which song it belongs to.
        s.SongDuration.ReDimPreserve(i, 1);
        s.SongDuration[i] = 10.0f * i;
        s.ListLyricFile << QStringLiteral("/music/s%1.lrc").arg(i);
    }
    // Item 1 is song 2, which changes places with song 3: its 20 seconds go to duration 3, and 30
    // come back to duration 2. The lyric list is not reordered, so its entry 1 is still s2.lrc.
    EXPECT_EQ(lists_.MoveSongsDown({1}), QList<int>({2}));
    EXPECT_EQ(s.MusicList.value(2), "/music/s2.mp3");
    EXPECT_EQ(s.SongDuration[3], 20.0f);
    EXPECT_EQ(s.SongDuration[2], 30.0f);
    EXPECT_EQ(s.ListLyricFile.value(1), "/music/s2.lrc");
    EXPECT_EQ(lists_.MoveSongsUp({0, 3}), QList<int>({0, 3})); // the first is selected: nothing moves
    EXPECT_EQ(s.MusicList.value(3), "/music/s4.mp3");
}

// A leftover temporary file must neither block the swap nor end up under one of the two names, so
// its text differs from both and the file must be gone afterwards.
TEST(FileNames, SwapThroughATemporaryThatMayBeLeftOver)
{
    QTemporaryDir dir;
    const QString a = dir.filePath("a"), b = dir.filePath("b"), tmp = dir.filePath("tmp");
    auto write = [](const QString& path, const char* text) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    // Returns "-" for a file that cannot be opened, which none of the written texts equals.
    auto read = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QStringLiteral("-");
    };
    write(a, "A");
    write(b, "B");
    write(tmp, "old");
    EXPECT_TRUE(SwapFileNames(a, b, tmp));
    EXPECT_EQ(read(a), "B");
    EXPECT_EQ(read(b), "A");
    EXPECT_FALSE(QFileInfo::exists(tmp));
    // After the first swap a holds "B", so with b removed that text has to arrive under b and
    // leave a missing.
    QFile::remove(b);
    EXPECT_TRUE(SwapFileNames(a, b, tmp)); // only one of them exists: it takes the other name
    EXPECT_EQ(read(a), "-");
    EXPECT_EQ(read(b), "B");
}

} // namespace
