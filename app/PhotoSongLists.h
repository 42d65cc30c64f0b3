#pragma once
// Clearing, removing and reordering photos and songs on the model, without widgets. Every photo
// change moves the 22 photo arrays together and keeps the thumbnail cache valid without rendering:
// cache cells travel with their photos and the thumbnail files beyond the hundredth are renamed.
// The window mirrors the lists afterwards and selects what the result says.
#include <QList>
#include <QString>
#include <vector>

struct AppModel;
struct ThumbSurfaces;
namespace platform {
class Prompter;
}

class PhotoSongLists {
public:
    PhotoSongLists(AppModel& model, ThumbSurfaces& thumbs, platform::Prompter& prompter);
    void SetPrompter(platform::Prompter& prompter) { prompter_ = &prompter; }

    // Asks first unless IsSilentClear; true when the list was cleared.
    bool ClearPhotos();
    bool ClearMusic();

    struct Removal {
        bool Removed = false;   // something was taken out (or the list cleared)
        bool Cleared = false;   // nothing is left
        int SelectItem = -1;    // the item to select now (0-based), -1 none
    };
    // Items are 0-based list indices in any order; out-of-range and repeated ones are ignored.
    Removal RemovePhotos(const QList<int>& items);
    Removal RemoveSongs(const QList<int>& items);

    // Moves every selected item one place; nothing moves when the selection touches the end it
    // moves towards. Returns the selection afterwards (the same items when nothing moved).
    QList<int> MovePhotosUp(const QList<int>& items);
    QList<int> MovePhotosDown(const QList<int>& items);
    QList<int> MoveSongsUp(const QList<int>& items);
    QList<int> MoveSongsDown(const QList<int>& items);

    // Temp/tmp and Temp/tmp2, the names thumbnails pass through while two photos change places.
    QString SwapFile() const;
    QString TransitFile() const;

private:
    QList<int> ValidItems(const QList<int>& items, int count) const;
    void ShiftCacheAfterRemoving(const std::vector<bool>& removed, int nowI);
    void SwapPhotos(int a, int b); // photo numbers, b = a + 1
    void ExchangeCell100AndFile101();
    void DrawFileIntoCell(const QString& file, int cell);
    QList<int> MoveItems(const QList<int>& items, int count, int direction, bool photos);

    AppModel& model_;
    ThumbSurfaces& thumbs_;
    platform::Prompter* prompter_;
};

// Exchanges the names of two files through tmp (a leftover tmp is removed first); either file may
// be missing, and then the other simply takes its name. False when a step failed (nothing lost:
// the files keep either their old or their new names).
bool SwapFileNames(const QString& a, const QString& b, const QString& tmp);
// Renames from over to, replacing what is at to; a missing from removes to.
bool MoveFileOver(const QString& from, const QString& to);
