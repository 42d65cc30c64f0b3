/*
 * Edits the photo and song lists in the model along with the data that depends on them. Photo
 * thumbnails live in two places: numbers up to ThumbCache::CellCount are cells of the shared image
 * PicMemoryDC, later ones are files named by photo number. Removing or moving therefore has to
 * update the arrays, ImgList, the cell tables and the files together. Public calls first reduce
 * the selection to valid sorted indices, then work through the private helpers. List items count
 * from 0, while photo numbers and cells count from 1.
 */
#include "app/PhotoSongLists.h"

#include "app/AppInfo.h"
#include "audio/LyricFiles.h"
#include "platform/PathRoutines.h"
#include "platform/Prompter.h"
#include "project/model/AppModel.h"
#include "project/model/ModelDefaults.h"
#include "render/ColorUtil.h"
#include "render/ThumbStrip.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <numeric>
#include <utility>

namespace {

QColor ButtonFace() { return render::QColorFromBgr(render::TranslateColor(render::SysColorButtonFace)); }

bool Ask(platform::Prompter& prompter, const QString& text)
{
    return prompter.Message(text, platform::MsgButtons::OkCancel, platform::MsgIcon::Information,
                            AppInfo::ProductTitle().trimmed())
           == platform::MsgResult::Ok;
}

// Raises IsSilentClear for a nested clear and gives the outer value back.
class SilentClear {
public:
    explicit SilentClear(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~SilentClear() { flag_ = was_; }

private:
    bool& flag_;
    bool was_;
};

} // namespace

bool MoveFileOver(const QString& from, const QString& to)
{
    if (!QFileInfo::exists(from))
        return !QFileInfo::exists(to) || QFile::remove(to);
    // QFile::rename does not overwrite an existing file, so the target has to go first.
    if (QFileInfo::exists(to) && !QFile::remove(to))
        return false;
    return QFile::rename(from, to);
}

bool SwapFileNames(const QString& a, const QString& b, const QString& tmp)
{
    if (QFileInfo::exists(tmp) && !QFile::remove(tmp))
        return false;
    const bool hasA = QFileInfo::exists(a);
    const bool hasB = QFileInfo::exists(b);
    // The order a to tmp, b to a, tmp to b means that each rename finds its target name free.
    if (hasA && !QFile::rename(a, tmp))
        return false;
    if (hasB && !QFile::rename(b, a)) {
        if (hasA)
            QFile::rename(tmp, a); // put a back: nothing changed
        return false;
    }
    return !hasA || QFile::rename(tmp, b);
}

PhotoSongLists::PhotoSongLists(AppModel& model, ThumbSurfaces& thumbs, platform::Prompter& prompter)
    : model_(model), thumbs_(thumbs), prompter_(&prompter)
{
}

QString PhotoSongLists::SwapFile() const { return model_.Env.AppDir + QStringLiteral("Temp/tmp"); }
QString PhotoSongLists::TransitFile() const { return model_.Env.AppDir + QStringLiteral("Temp/tmp2"); }

bool PhotoSongLists::ClearPhotos()
{
    PhotoEntry& p = model_.Photos;
    EditorState& ed = model_.Editor;
    if (p.NowI == 0 && p.ImgList.isEmpty())
        return false;
    if (!ed.IsSilentClear && !Ask(*prompter_, QStringLiteral("你确定要从列表中清空所有图片吗？")))
        return false;
    // Only photos beyond the cells have thumbnail files. This loop needs the old NowI, so it must
    // run before the count is reset.
    for (int n = ThumbCache::CellCount + 1; n <= p.NowI; ++n)
        QFile::remove(ThumbnailFile(model_, n));
    p.ImgList.clear();
    p.NowI = 0;
    const QColor face = ButtonFace();
    thumbs_.PicMemoryDC.fill(face);
    // Zero marks a cell as empty. The cell coordinates are left alone, since the cells stay usable
    // for the next photos.
    for (int n = 1; n <= ThumbCache::CellCount; ++n)
        model_.Thumbs.ThumbCellPhoto[n] = 0;
    ResizePhotoArrays(p, 0);

    // What belongs to the photos goes with them.
    ProjectSettings& st = model_.Settings;
    st.OpeningImage.clear();
    st.EndingImage.clear();
    st.LogoImage.clear();
    st.BackGroundPicture.clear();
    st.BackGroundSet = QStringLiteral("1");
    ed.UseCustomIcon = false;
    QFile::remove(model_.Env.AppDir + "Temp/icofinal.ico");
    ed.CurrentProjectFile.clear();

    ed.SelectedStripSlot = 0;
    ed.LastDrawnPhoto = 0;
    ed.CurrentPhoto = 0;
    model_.Thumbs.StripPhotoMap.fill(0);
    thumbs_.SelectionVisible = false;
    for (QImage& slot : thumbs_.PicList)
        slot.fill(face);
    for (QString& label : thumbs_.LblNum)
        label.clear();
    return true;
}

bool PhotoSongLists::ClearMusic()
{
    SongEntry& s = model_.Songs;
    if (s.MusicList.isEmpty() && s.NowM == 0)
        return false;
    if (!model_.Editor.IsSilentClear && !Ask(*prompter_, QStringLiteral("你确定要从列表中清空所有音乐文件吗？")))
        return false;
    s.MusicList.clear();
    s.ListLyricFile.clear();
    s.LyricFilesCount = 0;
    s.SongDuration.Erase();
    s.NowM = 0;
    return true;
}

QList<int> PhotoSongLists::ValidItems(const QList<int>& items, int count) const
{
    QList<int> valid;
    for (int item : items)
        if (item >= 0 && item < count)
            valid << item;
    // std::unique drops only neighbouring repeats, so the sort must come first. With count 5, the
    // items 3, 1, 3, 9 become 1, 3. Callers also rely on the order for front(), back() and reverse
    // loops.
    std::sort(valid.begin(), valid.end());
    valid.erase(std::unique(valid.begin(), valid.end()), valid.end());
    return valid;
}

void PhotoSongLists::DrawFileIntoCell(const QString& file, int cell)
{
    const ThumbCache& c = model_.Thumbs;
    QImage picture(file);
    QPainter painter(&thumbs_.PicMemoryDC);
    // Source mode replaces the cell's pixels instead of blending with the thumbnail that was
    // there.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QRect target(c.ThumbCellX[cell], c.ThumbCellY[cell], c.ThumbCellWidth, c.ThumbCellHeight);
    if (picture.isNull())
        painter.fillRect(target, ButtonFace());
    else
        painter.drawImage(target, picture);
}

void PhotoSongLists::ShiftCacheAfterRemoving(const std::vector<bool>& removed, int nowI)
{
    // One pass for the whole selection (a photo at a time renames every later file again): the
    // survivors' cells keep their order at the front, the freed cells follow, photos that move
    // below 101 are drawn from their files into free cells, the later files take their new numbers.
    ThumbCache& c = model_.Thumbs;
    constexpr int Cells = ThumbCache::CellCount;
    // The cell loop runs to CellCount even with fewer photos; testing o against nowI first keeps
    // the index inside the vector.
    auto isRemoved = [&](int o) { return o <= nowI && removed[static_cast<size_t>(o)]; };
    struct Cell {
        int X, Y;
        bool Filled;
    };
    std::vector<Cell> kept, freed;
    for (int o = 1; o <= Cells; ++o) {
        const Cell cell{c.ThumbCellX[o], c.ThumbCellY[o], c.ThumbCellPhoto[o] != 0};
        if (o <= nowI && !isRemoved(o))
            kept.push_back(cell);
        else
            freed.push_back({cell.X, cell.Y, false});
    }
    // With four photos and number 2 removed, the coordinates now come from old cells 1, 3, 4, 2, 5
    // and so on. No pixels are copied, and each cell position is still used exactly once.
    kept.insert(kept.end(), freed.begin(), freed.end());
    for (int j = 1; j <= Cells; ++j) {
        const Cell& cell = kept[static_cast<size_t>(j - 1)];
        c.ThumbCellX[j] = cell.X;
        c.ThumbCellY[j] = cell.Y;
        c.ThumbCellPhoto[j] = cell.Filled ? j : 0;
    }
    // These files must be gone before the renames below, which reuse their numbers.
    for (int o = Cells + 1; o <= nowI; ++o)
        if (isRemoved(o))
            QFile::remove(ThumbnailFile(model_, o));
    int gone = 0; // removed photos below o
    std::vector<std::pair<int, int>> renames;
    for (int o = 1; o <= nowI; ++o) {
        if (isRemoved(o)) {
            ++gone;
            continue;
        }
        // With photos 2 and 50 removed, photo 102 becomes 100 and is drawn into a cell, while 103
        // becomes 101 and only has its file renamed.
        const int now = o - gone;
        if (o <= Cells || now == o)
            continue;
        const QString file = ThumbnailFile(model_, o);
        if (now <= Cells) {
            // A missing file leaves the cell marked empty, as the loop above set it for freed
            // cells.
            if (QFileInfo::exists(file)) {
                DrawFileIntoCell(file, now);
                c.ThumbCellPhoto[now] = now;
            }
            QFile::remove(file);
        } else {
            renames.push_back({o, now});
        }
    }
    // Ascending: each target was deleted, moved into a cell or renamed away already.
    for (const auto& [from, to] : renames)
        MoveFileOver(ThumbnailFile(model_, from), ThumbnailFile(model_, to));
}

PhotoSongLists::Removal PhotoSongLists::RemovePhotos(const QList<int>& items)
{
    PhotoEntry& p = model_.Photos;
    EditorState& ed = model_.Editor;
    Removal out;
    const QList<int> valid = ValidItems(items, std::min<int>(p.NowI, static_cast<int>(p.ImgList.size())));
    if (valid.isEmpty() || p.NowI == 0)
        return out;
    out.Removed = true;
    // Selecting everything is handled as a clear. The guard suppresses the question, because the
    // user already asked for the removal.
    if (valid.size() >= p.ImgList.size()) {
        SilentClear silent(ed.IsSilentClear);
        ClearPhotos();
        out.Cleared = true;
        return out;
    }
    BusyLock busy(ed);
    const int nowI = p.NowI;
    // The extra element lets photo numbers index the vector directly; element 0 stays unused.
    std::vector<bool> removed(static_cast<size_t>(nowI) + 1, false);
    for (int item : valid)
        removed[static_cast<size_t>(item) + 1] = true;
    // Closes the gaps in one pass, with kept as the next place to write: removing 2 from 1 to 4
    // moves 3 and 4 to places 2 and 3. Elements outside 1 to nowI are kept, and the index is
    // worked out from Lower() because the position in Data() need not equal the photo number.
    ForEachPhotoArray(p, [&removed, nowI](auto& arr) {
        auto& data = arr.Data();
        size_t kept = 0;
        for (size_t k = 0; k < data.size(); ++k) {
            const int64_t index = arr.Lower() + static_cast<int64_t>(k);
            if (index >= 1 && index <= nowI && removed[static_cast<size_t>(index)])
                continue;
            // Skips moving an element onto itself, which could leave it without its content.
            if (kept != k)
                data[kept] = std::move(data[k]);
            ++kept;
        }
        data.resize(kept);
    });
    QStringList list;
    list.reserve(p.ImgList.size() - valid.size());
    for (int k = 0; k < p.ImgList.size(); ++k)
        if (k + 1 > nowI || !removed[static_cast<size_t>(k) + 1])
            list << p.ImgList[k];
    p.ImgList = std::move(list);
    // Takes the old count, because the thumbnail files still carry their old numbers at this
    // point.
    ShiftCacheAfterRemoving(removed, nowI);
    p.NowI = nowI - static_cast<int32_t>(valid.size());
    // The photo after a single removed one inherits its number: removing photo 3 of 5 makes the
    // former photo 4 current as number 3, list item 2. After removing the last photo or several,
    // the first is selected.
    const int n = valid.front() + 1;
    ed.LastDrawnPhoto = 0;
    if (valid.size() > 1 || n > p.NowI) {
        ed.CurrentPhoto = 1;
        out.SelectItem = 0;
    } else {
        ed.CurrentPhoto = n;
        out.SelectItem = n - 1;
    }
    return out;
}

PhotoSongLists::Removal PhotoSongLists::RemoveSongs(const QList<int>& items)
{
    SongEntry& s = model_.Songs;
    EditorState& ed = model_.Editor;
    Removal out;
    const QList<int> valid = ValidItems(items, static_cast<int>(s.MusicList.size()));
    if (valid.isEmpty())
        return out;
    out.Removed = true;
    if (valid.size() >= s.MusicList.size()) {
        SilentClear silent(ed.IsSilentClear);
        ClearMusic();
        out.Cleared = true;
        return out;
    }
    // Back to front, so the remaining indices still name the same songs: of items 1 and 3, taking
    // out 3 first leaves 1 where it was.
    for (auto it = valid.crbegin(); it != valid.crend(); ++it) {
        const QString song = s.MusicList[*it];
        basPubicSubs::RemoveSingleAt(s.SongDuration, *it + 1);
        --s.NowM;
        RemoveLyricOfSong(model_, song);
        s.MusicList.removeAt(*it);
    }
    out.SelectItem = 0;
    return out;
}

void PhotoSongLists::ExchangeCell100AndFile101()
{
    // Photos 100 and 101 change places: cell 100 goes to file 101 through Temp/tmp2 and file 101
    // into cell 100. No events run in between, so no strip repaint sees a half-done exchange.
    ThumbCache& c = model_.Thumbs;
    constexpr int Cells = ThumbCache::CellCount;
    const QString file101 = ThumbnailFile(model_, Cells + 1);
    const QString transit = TransitFile();
    QFile::remove(transit);
    bool saved = false;
    // An empty cell saves nothing, so photo 101 then ends up without a thumbnail file instead of
    // with a wrong picture.
    if (c.ThumbCellPhoto[Cells] != 0) {
        // The copy must be taken before file 101 is drawn over this cell.
        const QImage cell = thumbs_.PicMemoryDC.copy(c.ThumbCellX[Cells], c.ThumbCellY[Cells], c.ThumbCellWidth,
                                                    c.ThumbCellHeight);
        saved = cell.save(transit, "JPG", 92);
    }
    if (QFileInfo::exists(file101)) {
        DrawFileIntoCell(file101, Cells);
        c.ThumbCellPhoto[Cells] = Cells;
    } else {
        c.ThumbCellPhoto[Cells] = 0;
    }
    // Removed only after it was drawn into the cell; this also frees the name for the rename
    // below.
    QFile::remove(file101);
    if (saved)
        QFile::rename(transit, file101);
}

void PhotoSongLists::SwapPhotos(int a, int b)
{
    PhotoEntry& p = model_.Photos;
    ForEachPhotoArray(p, [a, b](auto& arr) {
        // An array that does not reach both numbers is left unchanged.
        if (arr.InRange(a) && arr.InRange(b))
            std::swap(arr[a], arr[b]);
    });
    ThumbCache& c = model_.Thumbs;
    constexpr int Cells = ThumbCache::CellCount;
    // Three cases: both photos in cells, where exchanging the coordinates is enough and no pixels
    // move; the pair 100 and 101, where a cell and a file trade content; and both beyond the
    // cells, where the files swap names.
    if (b <= Cells) {
        std::swap(c.ThumbCellPhoto[a], c.ThumbCellPhoto[b]);
        std::swap(c.ThumbCellX[a], c.ThumbCellX[b]);
        std::swap(c.ThumbCellY[a], c.ThumbCellY[b]);
    } else if (a == Cells) {
        ExchangeCell100AndFile101();
    } else {
        SwapFileNames(ThumbnailFile(model_, a), ThumbnailFile(model_, b), SwapFile());
    }
}

QList<int> PhotoSongLists::MoveItems(const QList<int>& items, int count, int direction, bool photos)
{
    EditorState& ed = model_.Editor;
    const QList<int> valid = ValidItems(items, count);
    // The whole selection stays put if one item is at the edge: moving items 0 and 2 up returns 0
    // and 2.
    if (count <= 1 || valid.isEmpty() || (direction < 0 && valid.front() == 0)
        || (direction > 0 && valid.back() == count - 1))
        return valid;
    BusyLock busy(ed);
    const bool wasListClick = ed.EnableListClick;
    ed.EnableListClick = false;

    // order[k]: the item that ends at place k, to follow the photo being edited.
    std::vector<int> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    QList<int> moved;
    auto step = [&](int item) {
        // Both directions come down to swapping the neighbours lo and lo + 1: item 4 moving up and
        // item 3 moving down both give lo = 3, which is photos 4 and 5.
        const int other = item + direction;
        const int lo = std::min(item, other);
        if (photos) {
            SwapPhotos(lo + 1, lo + 2);
            model_.Photos.ImgList.swapItemsAt(lo, lo + 1);
        } else {
            SongEntry& s = model_.Songs;
            if (s.SongDuration.InRange(lo + 1) && s.SongDuration.InRange(lo + 2))
                std::swap(s.SongDuration[lo + 1], s.SongDuration[lo + 2]);
            s.MusicList.swapItemsAt(lo, lo + 1);
        }
        std::swap(order[static_cast<size_t>(lo)], order[static_cast<size_t>(lo + 1)]);
        moved << other;
    };
    // The item nearest the destination goes first. Moving 1 and 2 up swaps 1 with 0, then 2 with
    // 1, giving 0 and 1. In the reverse order the second swap would pick up the item just moved
    // and carry it two places.
    if (direction < 0)
        for (int item : valid)
            step(item);
    else
        for (auto it = valid.crbegin(); it != valid.crend(); ++it)
            step(*it);

    if (photos) {
        // Finds where the edited photo ended up. The break is essential, since CurrentPhoto has
        // just changed: when photo 3 moves up it becomes 2, and the next place holds the old photo
        // 2, which would match and set it back to 3.
        for (int k = 0; k < count; ++k)
            if (order[static_cast<size_t>(k)] + 1 == ed.CurrentPhoto) {
                ed.CurrentPhoto = k + 1;
                break;
            }
        ed.LastDrawnPhoto = 0;
    }
    ed.EnableListClick = wasListClick;
    // Downward moves collect the places from the back, so they are sorted before being returned.
    std::sort(moved.begin(), moved.end());
    return moved;
}

QList<int> PhotoSongLists::MovePhotosUp(const QList<int>& items)
{
    // The smaller of the two counts keeps each swap within both the counted photos and ImgList.
    return MoveItems(items, std::min<int>(model_.Photos.NowI, static_cast<int>(model_.Photos.ImgList.size())), -1, true);
}

QList<int> PhotoSongLists::MovePhotosDown(const QList<int>& items)
{
    return MoveItems(items, std::min<int>(model_.Photos.NowI, static_cast<int>(model_.Photos.ImgList.size())), +1, true);
}

QList<int> PhotoSongLists::MoveSongsUp(const QList<int>& items)
{
    // The last argument keeps songs away from the thumbnail cache and CurrentPhoto.
    return MoveItems(items, static_cast<int>(model_.Songs.MusicList.size()), -1, false);
}

QList<int> PhotoSongLists::MoveSongsDown(const QList<int>& items)
{
    return MoveItems(items, static_cast<int>(model_.Songs.MusicList.size()), +1, false);
}
