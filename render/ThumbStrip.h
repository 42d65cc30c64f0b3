#pragma once
// The thumbnail cache's pixels and the strip of seven slots under the canvas: building missing
// thumbnails, refreshing the slots for the scroll position, the selection frame around the
// current photo's slot and the strip's keys.
#include <QImage>
#include <QRect>
#include <QString>
#include <array>
#include <functional>

struct AppModel;

// The pictures the window shows or keeps hidden.
struct ThumbSurfaces {
    QImage PicMemoryDC;             // 10 x 10 cells
    std::array<QImage, 7> PicList;  // the strip's slots, one cell each
    std::array<QString, 7> LblNum;  // the slots' number labels
    std::array<QRect, 7> SlotTwips; // where the window placed each slot, in twips
    // The selection frame: four lines (left, right, top, bottom), twips of the main window.
    struct Line {
        int X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
        bool operator==(const Line&) const = default;
    };
    std::array<Line, 4> Lnn{};
    bool SelectionVisible = false;
};

// What building thumbnails asks of the window. Every hook is optional.
struct ThumbBuildHooks {
    std::function<void(int)> SetScrollMax;       // HScrollPicList.Max
    std::function<void()> Started;               // hourglass, list and scroll bar disabled, progress strip shown
    std::function<void(double percent)> Progress;
    std::function<void()> Finished;              // the progress strip hidden, pointer and controls back
    std::function<void(int slot)> SlotChanged;   // PicList(slot) has a new picture
    std::function<bool()> HasListSelection;      // default: a current photo exists
    // After photo 1 became current with none selected: measure the headline line again and
    // select the first list item (which runs the list's click handling and the preview).
    std::function<void()> SelectFirstPhoto;
};

// Start-up: an empty cache on the grid for cells of the given size, and the pictures for it.
void CreateThumbCache(AppModel& model, ThumbSurfaces& surfaces, int cellWidth, int cellHeight);

// Temp/<n>.jpg under the program folder: the thumbnail of a photo beyond the hundredth.
QString ThumbnailFile(const AppModel& model, int n);

// The thumbnail of one photo: cell-sized, button face behind, the photo centred at native size
// or shrunk to fit. Safe on worker threads; backColor is the button face's RGB (0x00BBGGRR).
QImage RenderThumbnail(const QString& path, QSize cell, uint32_t backColor);

// Makes every missing thumbnail: cells for photos 1..100, files for later ones (never rewritten).
// Photos are decoded on worker threads, scaled by the codec; results are applied here, in photo
// order, while window events keep running.
void BuildThumbnails(AppModel& model, ThumbSurfaces& surfaces, const ThumbBuildHooks& hooks = {});

// Slot k shows photo scrollValue - 6 + k; the selection frame follows the current photo.
void RefreshThumbnailStrip(AppModel& model, ThumbSurfaces& surfaces, int scrollValue);
// Places the frame around slot 0..6.
void ShowThumbnailSelection(ThumbSurfaces& surfaces, int slot);

// A key on a strip slot: what the window does with it.
struct PicListKeyAction {
    enum Kind { None, SelectPhoto, RemoveSelected } Action = None;
    int Photo = 0; // for SelectPhoto: deselect all, select this photo's item
};
PicListKeyAction PicList_KeyDown(const AppModel& model, int keyCode);
