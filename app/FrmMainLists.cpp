// The main window's photo and music lists, the thumbnail strip and its side of the project files:
// adding, removing, clearing and moving photos and songs through the widget-free list classes,
// then showing the lists, the strip and the preview as the model now stands.
#include "app/FrmMain.h"
#include "ui/FrmFullScreen.h"

#include "app/AppInfo.h"
#include "app/CanvasOptionStrip.h"
#include "app/MediaAdder.h"
#include "app/PreviewCanvas.h"
#include "app/ThumbStripView.h"
#include "app/ToolBar.h"
#include "app/panels/PanelBase.h"
#include "app/MainMenu.h"
#include "app/panels/PanelHeadline.h"
#include "app/panels/PanelLyric.h"
#include "app/panels/PanelMusic.h"
#include "app/panels/PanelPhotos.h"
#include "app/panels/PanelScreen.h"
#include "app/panels/PanelTitles.h"
#include "app/panels/PanelTransition.h"
#include "platform/MessagePump.h"
#include "project/Builder.h"
#include "render/ColorUtil.h"
#include "render/DecodeAhead.h"
#include "render/SlidePreview.h"
#include "ui/ListRoutines.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStackedWidget>
#include <functional>

namespace {

// Keeps the window painting during a long batch without pumping on every item; beforePump
// brings the window up to date with the batch so far.
class KeepAlive {
public:
    explicit KeepAlive(std::function<void()> beforePump = {}) : beforePump_(std::move(beforePump)) { clock_.start(); }
    // A call within 8 ms of the last pump costs no more than a look at the clock. The restart
    // comes after the pump, so time spent in beforePump_ and in the events it lets through does
    // not count towards the next interval.
    void operator()()
    {
        if (clock_.elapsed() >= 8) { // as often as the thumbnail building turns the loop
            if (beforePump_)
                beforePump_();
            platform::PumpMessages();
            clock_.restart();
        }
    }

private:
    std::function<void()> beforePump_;
    QElapsedTimer clock_;
};

// Shows the items appended to the model since the list was last brought up to date, widening
// its sideways extent to them alone.
void AppendNewItems(QListWidget* list, const QStringList& items)
{
    // Only the counts are compared: the rows already shown are taken to be the leading items. That
    // holds while a batch merely appends. Any other change needs ShowItems, which compares the
    // texts.
    const int shown = list->count();
    if (shown >= items.size())
        return;
    list->addItems(items.mid(shown));
    basPubicSubs::WidenListHorizontalExtent(*list, shown);
}

// Ties the wait cursor to a scope, so that every way out of the block takes it off again. Qt
// stacks override cursors, which means each one set needs its own restore.
class HourglassCursor {
public:
    HourglassCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~HourglassCursor() { QApplication::restoreOverrideCursor(); }
};

// Brings the list in line with items by the smallest change that will do, then sets the selection.
// With A B C shown, items A B C D append only D; items A C differ in count and refill the list;
// items B A C keep the three rows and rewrite the first two texts.
void ShowItems(QListWidget* list, const QStringList& items, const QList<int>& selected)
{
    list->clearSelection();
    const int shown = list->count();
    int same = 0; // leading rows that already show their item
    while (same < std::min(shown, static_cast<int>(items.size())) && list->item(same)->text() == items[same])
        ++same;
    // Appended rows alone are measured for the sideways extent; any other change measures all.
    int measureFrom = static_cast<int>(items.size());
    // An empty list also comes this way: same and shown are both 0, all items are appended, and
    // measureFrom = 0 leads to a full measurement below.
    if (same == shown && shown < items.size()) {
        list->addItems(items.mid(shown));
        measureFrom = shown;
    } else if (shown != items.size()) {
        list->clear();
        list->addItems(items);
        measureFrom = 0;
    } else if (same < shown) {
        // Equal counts with different texts, as after a move. Rows before same already match, and
        // later ones are touched only where their text differs.
        for (int i = same; i < items.size(); ++i)
            if (list->item(i)->text() != items[i])
                list->item(i)->setText(items[i]);
        measureFrom = 0;
    }
    // The selection is set after the rows are final, because clear() above would have dropped it.
    // A row number outside the list gives no item and is skipped.
    for (int row : selected)
        if (QListWidgetItem* item = list->item(row))
            item->setSelected(true);
    // The command holds neither Clear nor Select, so the current row moves while the rows selected
    // just above stay selected.
    if (!selected.isEmpty() && list->item(selected.front()))
        list->setCurrentRow(selected.front(), QItemSelectionModel::Current);
    // A texts change can make the widest row narrower, so everything is measured again. An
    // unchanged list gets here with measureFrom equal to the item count and is measured only if it
    // has no HorizontalExtent property yet.
    if (measureFrom == 0)
        basPubicSubs::SetListHorizontalExtent(*list);
    else if (measureFrom < items.size() || !list->property("HorizontalExtent").isValid())
        basPubicSubs::WidenListHorizontalExtent(*list, measureFrom);
}

} // namespace

// Walks the rows from the top, so the result is in ascending order whatever order the user
// selected them in. Its front is therefore the topmost selected row.
QList<int> FrmMain::SelectedRows(const QListWidget* list) const
{
    QList<int> rows;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            rows << i;
    return rows;
}

// Selecting a row can run the list's click handling. Callers that load the text settings and
// scroll the strip themselves hold a ListClickPause around this call; PicList_KeyDown and the
// SelectFirstPhoto hook rely on the handling and do not.
void FrmMain::ShowPhotoList(const QList<int>& selected)
{
    ShowItems(panels_.Photos->ImgList, model_.Photos.ImgList, selected);
}

void FrmMain::ShowMusicList(const QList<int>& selected)
{
    ShowItems(panels_.Music->MusicList, model_.Songs.MusicList, selected);
    // Every panel hears of the songs, even when only the selection changed.
    for (PanelBase* panel : FraCT)
        panel->SongsChanged();
}

// --- adding photos ---------------------------------------------------------------------------

void FrmMain::AddPhotoFiles()
{
    model_.Editor.IsIconDialog = false;
    platform::FileDialogRequest request;
    request.title = QStringLiteral("添加图片文件");
    request.filter = QStringLiteral("所有支持的图片格式 (*.BMP *.Jpg *.Gif *.Png *.Tga *.Pcx *.Tif);;"
                                    "Windows位图文件(*.Bmp) (*.BMP);;JPEG图片格式(*.Jpg) (*.Jpg);;"
                                    "Gif图片格式(*.Gif) (*.Gif);;PNG图片格式(*.Png) (*.Png);;"
                                    "PCX图片格式(*.Pcx) (*.Pcx);;TGA图片格式(*.Tga) (*.Tga);;"
                                    "TIFF图片格式(*.Tif) (*.Tif)");
    request.initialDir = model_.Env.PictureDialogFolder;
    request.multiSelect = true;
    // A dialog set in dialogs_ takes the place of the prompter. An empty answer leaves the lists
    // and the remembered folder as they were.
    const QStringList chosen = dialogs_.OpenPictures ? dialogs_.OpenPictures(request) : prompter_->OpenFiles(request);
    if (chosen.isEmpty())
        return;
    AddPhotoPaths(chosen);
    model_.Env.PictureDialogFolder = MediaAdder::FolderOf(chosen.back());
}

void FrmMain::AddPhotoFolder()
{
    const QString title = QStringLiteral("请选择图片目录");
    QString folder = dialogs_.BrowseForFolder
                         ? dialogs_.BrowseForFolder(model_.Env.FolderBrowserStart, title)
                         : QFileDialog::getExistingDirectory(this, title, model_.Env.FolderBrowserStart);
    if (folder.isEmpty())
        return;
    // The separator is added before the path is stored or searched, so C:/Pics becomes C:/Pics/
    // and a root that already ends in one is not doubled.
    if (!folder.endsWith('/'))
        folder += '/';
    // The browser's start folder is remembered even if no picture is found there; the picture
    // dialog's folder changes only after pictures were handed on.
    model_.Env.FolderBrowserStart = folder;
    const QStringList files = MediaAdder::PictureFilesInFolder(folder);
    if (files.isEmpty())
        return;
    AddPhotoPaths(files);
    model_.Env.PictureDialogFolder = folder;
}

// Runs a whole batch: MediaAdder::AddPhotos fills the model and calls keepAlive as it goes,
// ShowPhotoList settles the rows, and BuildThumbnails draws the strip. The busy lock spans all of
// it, because events are handled meanwhile and a drop or a strip click must find the lists taken.
void FrmMain::AddPhotoPaths(const QStringList& candidates)
{
    BusyLock busy(model_.Editor);
    const int effect = model_.Settings.FontListIndex; // the effect FontList shows
    // The list grows with the batch, so that the end has no thousand rows left to show at once.
    KeepAlive keepAlive([this] { AppendNewItems(panels_.Photos->ImgList, model_.Photos.ImgList); });
    MediaAdder::AddPhotos(model_, candidates, effect, [&keepAlive] { keepAlive(); });
    keepAlive();
    {
        // The rows selected before are selected again without running the click handling. The
        // pause has to end before BuildThumbnails, whose SelectFirstPhoto hook needs that handling
        // to draw the preview.
        ListClickPause pause(model_.Editor);
        ShowPhotoList(SelectedRows(panels_.Photos->ImgList));
    }
    keepAlive();
    BuildThumbnails();
}

void FrmMain::ImgList_OLEDragDrop(const QStringList& paths)
{
    // Refused while another operation runs: it holds the lists in the middle of its work.
    if (model_.Editor.IsBusy)
        return;
    AddPhotoPaths(MediaAdder::PictureDrops(paths));
}

void FrmMain::ImgList_Click()
{
    EditorState& ed = model_.Editor;
    // Rows selected by code under a pause stop here, as does a click while there are no photos.
    if (!ed.EnableListClick || model_.Photos.NowI <= 0)
        return;
    const int index = basPubicSubs::GetListSelectedIndex(*panels_.Photos->ImgList);
    if (index < 0)
        return;
    // List rows count from 0 and photos from 1, so row 0 is photo 1. The number is set first
    // because ScrollStripToCurrentPhoto reads it.
    ed.CurrentPhoto = index + 1;
    LoadPhotoTextSettings();
    ScrollStripToCurrentPhoto();
    if (ed.CurrentPhoto != ed.LastDrawnPhoto)
        DrawCurrentPreview();
}

// --- adding songs ----------------------------------------------------------------------------

void FrmMain::AddMusicFiles()
{
    platform::FileDialogRequest request;
    request.title = QStringLiteral("添加音乐文件");
    request.filter = QStringLiteral("所有可支持格式 (*.Mid *.Wav *.Mp3 *.Wma);;Mpeg音频文件(*.Mp3) (*.Mp3);;"
                                    "Windows Media 音频文件(*.Wma) (*.Wma);;波形文件(*.Wav) (*.Wav);;"
                                    "MIDI文件(*.Mid) (*.Mid)");
    request.initialDir = model_.Env.MusicDialogFolder;
    request.multiSelect = true;
    const QStringList chosen = prompter_->OpenFiles(request);
    if (chosen.isEmpty())
        return;
    AddMusicPaths(chosen);
    model_.Env.MusicDialogFolder = MediaAdder::FolderOf(chosen.back());
}

void FrmMain::MusicList_OLEDragDrop(const QStringList& paths)
{
    if (model_.Editor.IsBusy)
        return;
    const QStringList songs = MediaAdder::MusicDrops(paths);
    if (!songs.isEmpty())
        AddMusicPaths(songs);
}

// Adds the songs under an hourglass, with a progress strip for more than one candidate. The inner
// block ends before the message box, so the box appears with the normal cursor.
void FrmMain::AddMusicPaths(const QStringList& candidates)
{
    BusyLock busy(model_.Editor);
    MediaAdder::SongBatch batch;
    {
        HourglassCursor hourglass;
        const bool strip = candidates.size() > 1;
        if (strip) {
            InitProgress(Progress);
            PlaceProgressStrip();
            ShowProgressStrip();
        }
        batch = MediaAdder::AddSongs(model_, candidates, [this](int j, int n) {
            // Done over total as a percentage: j = 3 of n = 4 shows 75. The float casts keep the
            // division from being cut to 0.
            basPubicSubs::ShowProgress(Progress, static_cast<float>(j) / static_cast<float>(n) * 100.0f, QString());
            ShowProgressStrip();
        });
        if (strip)
            PicProgress->hide();
        // An existing selection is kept; without one the first song is selected, provided there is
        // a song.
        QList<int> selected = SelectedRows(panels_.Music->MusicList);
        if (selected.isEmpty() && !model_.Songs.MusicList.isEmpty())
            selected = {0};
        ShowMusicList(selected);
    }
    // A batch ends in one message at most, naming batch.LastRejected, however many candidates it
    // had.
    if (!batch.LastRejected.isEmpty())
        prompter_->Message(QStringLiteral("不支持这个音乐文件！或这是一种不支持的特殊动态码率格式，要添加这个文件，"
                                          "请先使用其他音乐编辑软件将其转换为正常恒定码率的MP3或WMA")
                               + "\r" + batch.LastRejected,
                           platform::MsgButtons::Ok, platform::MsgIcon::Information, AppInfo::ProductTitle().trimmed());
}

// --- removing, clearing, moving ----------------------------------------------------------------

void FrmMain::PhotoBecameCurrent(int item)
{
    {
        // The click handling is held off because its steps follow below, where they also run for a
        // negative item, which leaves no row selected.
        ListClickPause pause(model_.Editor);
        ShowPhotoList(item >= 0 ? QList<int>{item} : QList<int>{});
    }
    LoadPhotoTextSettings();
    ScrollStripToCurrentPhoto();
    if (model_.Editor.CurrentPhoto != model_.Editor.LastDrawnPhoto)
        DrawCurrentPreview();
}

void FrmMain::AfterPhotosCleared()
{
    PicDst->Clear();
    {
        ListClickPause pause(model_.Editor);
        ShowPhotoList({});
    }
    // The same fixed range that fewer than eight photos get in RefreshThumbnailStrip: with both
    // ends at 7 the bar cannot move.
    Strip->HScrollPicList()->setRange(7, 7);
    Strip->HScrollPicList()->setValue(7);
    Strip->Refresh();
    toolBar_->DrawToolButton(50, CommandDispatcher::Normal);
    for (PanelBase* panel : FraCT)
        panel->PhotosCleared();
}

void FrmMain::ShowRemoval(const PhotoSongLists::Removal& r)
{
    // Cleared is looked at first, since an emptied list has no photo to make current. With neither
    // flag set the window stays as it is.
    if (r.Cleared)
        AfterPhotosCleared();
    else if (r.Removed)
        PhotoBecameCurrent(r.SelectItem);
}

void FrmMain::RemoveSelectedPhotos()
{
    QListWidget* list = panels_.Photos->ImgList;
    PhotoSongLists::Removal r;
    {
        HourglassCursor hourglass;
        // The list and the scroll bar take no input while the photos are being removed. Both are
        // enabled again, and the hourglass is gone, before ShowRemoval updates the window.
        list->setEnabled(false);
        Strip->HScrollPicList()->setEnabled(false);
        r = lists_.RemovePhotos(SelectedRows(list));
        list->setEnabled(true);
        Strip->HScrollPicList()->setEnabled(true);
    }
    ShowRemoval(r);
}

void FrmMain::RemoveSelectedSongs()
{
    const PhotoSongLists::Removal r = lists_.RemoveSongs(SelectedRows(panels_.Music->MusicList));
    // A negative SelectItem means that no song is to be selected. Nothing removed means nothing to
    // show.
    if (r.Removed)
        ShowMusicList(r.SelectItem >= 0 ? QList<int>{r.SelectItem} : QList<int>{});
}

// A negative direction moves up, any other moves down. The rows that the move returns become the
// new selection, and the strip is scrolled to the current photo without drawing the preview again.
void FrmMain::MovePhotos(int direction)
{
    const QList<int> selected = SelectedRows(panels_.Photos->ImgList);
    const QList<int> moved = direction < 0 ? lists_.MovePhotosUp(selected) : lists_.MovePhotosDown(selected);
    {
        ListClickPause pause(model_.Editor);
        ShowPhotoList(moved);
    }
    LoadPhotoTextSettings();
    ScrollStripToCurrentPhoto();
}

void FrmMain::MoveSongs(int direction)
{
    const QList<int> selected = SelectedRows(panels_.Music->MusicList);
    ShowMusicList(direction < 0 ? lists_.MoveSongsUp(selected) : lists_.MoveSongsDown(selected));
}

void FrmMain::ClearPhotos()
{
    if (lists_.ClearPhotos())
        AfterPhotosCleared();
}

void FrmMain::ClearMusic()
{
    if (lists_.ClearMusic())
        ShowMusicList({});
}

// Takes rows counted from 0, like those from SelectedRows, and works without the hourglass and the
// disabled controls of RemoveSelectedPhotos.
void FrmMain::RemovePhotos(const QList<int>& listIndices)
{
    ShowRemoval(lists_.RemovePhotos(listIndices));
}

void FrmMain::RemoveSongs(const QList<int>& listIndices)
{
    const PhotoSongLists::Removal r = lists_.RemoveSongs(listIndices);
    if (r.Removed)
        ShowMusicList(r.SelectItem >= 0 ? QList<int>{r.SelectItem} : QList<int>{});
}

// --- the strip ---------------------------------------------------------------------------------

void FrmMain::RefreshThumbnailStrip()
{
    QScrollBar* bar = Strip->HScrollPicList();
    const int nowI = model_.Photos.NowI;
    {
        // A new range can push the bar's value, and that change would call HScrollPicList_Change
        // and so this method again. The flag stops it, and the former value is put back so that a
        // caller who had already set it keeps its guard.
        const bool was = settingStripScroll_;
        settingStripScroll_ = true;
        // Up to seven photos give 7 to 7, twenty give 7 to 20.
        bar->setRange(7, nowI < 8 ? 7 : nowI);
        settingStripScroll_ = was;
    }
    ::RefreshThumbnailStrip(model_, Thumbnails, bar->value());
    Strip->SetSelectedSlot(model_.Editor.SelectedStripSlot);
}

// Moves the bar only as far as the current photo p needs. With 20 photos: at value 7, p = 6 leaves
// the bar alone, p = 12 moves it to 15, and p = 19 would need 22 and stops at 20. At value 20, p =
// 14 stays, but p = 10 lies more than 6 behind and moves it to 13.
void FrmMain::ScrollStripToCurrentPhoto()
{
    QScrollBar* bar = Strip->HScrollPicList();
    const int nowI = model_.Photos.NowI;
    const bool was = settingStripScroll_;
    settingStripScroll_ = true;
    bar->setRange(7, nowI < 8 ? 7 : nowI);
    // Read after the range is set, which may already have changed the value.
    const int v = bar->value();
    const int p = model_.Editor.CurrentPhoto;
    int value = v;
    if (p <= 4)
        value = 7;
    else if (v >= p)
        value = v - p > 6 ? p + 3 : v;
    else
        value = bar->maximum() >= p + 3 ? p + 3 : bar->maximum();
    // The flag is still set, so this does not run HScrollPicList_Change. The refresh below is
    // called directly and therefore also happens when the value stays the same.
    bar->setValue(value);
    ::RefreshThumbnailStrip(model_, Thumbnails, bar->value());
    Strip->SetSelectedSlot(model_.Editor.SelectedStripSlot);
    settingStripScroll_ = was;
}

void FrmMain::HScrollPicList_Change()
{
    EditorState& ed = model_.Editor;
    // Passes on only movements that did not come from the two methods above, and only while there
    // is a current photo.
    if (settingStripScroll_ || model_.Photos.NowI <= 0 || ed.CurrentPhoto <= 0)
        return;
    RefreshThumbnailStrip();
    if (ed.CurrentPhoto != ed.LastDrawnPhoto)
        DrawCurrentPreview();
}

void FrmMain::PicList_Click(int slot)
{
    EditorState& ed = model_.Editor;
    // The slot is checked against StripSlots here because it indexes StripPhotoMap below.
    if (model_.Photos.NowI == 0 || ed.IsBusy || slot < 0 || slot >= ThumbCache::StripSlots)
        return;
    BusyLock busy(ed);
    // Held to the end of the method: ImgList_Click would scroll the strip, whereas a click on a
    // thumbnail leaves the strip where it is and only marks the slot.
    ListClickPause pause(ed);
    // An empty slot (fewer photos than slots, or not yet drawn) selects nothing.
    const int photo = model_.Thumbs.StripPhotoMap[static_cast<size_t>(slot)];
    if (photo < 1 || photo > model_.Photos.NowI)
        return;
    ShowPhotoList({photo - 1});
    ed.CurrentPhoto = photo;
    LoadPhotoTextSettings(); // the outline follows to this photo's caption or headline
    ShowThumbnailSelection(Thumbnails, slot);
    ed.SelectedStripSlot = slot;
    Strip->SetSelectedSlot(slot);
    if (ed.CurrentPhoto != ed.LastDrawnPhoto)
        DrawCurrentPreview();
}

void FrmMain::PicList_KeyDown(int keyCode)
{
    const PicListKeyAction action = ::PicList_KeyDown(model_, keyCode);
    if (action.Action == PicListKeyAction::RemoveSelected) {
        RemoveSelectedPhotos();
    } else if (action.Action == PicListKeyAction::SelectPhoto) {
        // Selecting the item runs the list's click handling: text settings, strip, preview.
        ShowPhotoList({action.Photo - 1});
    }
}

// --- thumbnails, settings, frames ------------------------------------------------------------

void FrmMain::PlaceProgressStrip()
{
    // Worked out from the window's size at each start, so a resize between batches is followed.
    // raise() puts the strip above its sibling widgets.
    PicProgress->move(FrmFullScreen::StripPosition(size()));
    PicProgress->show();
    PicProgress->raise();
}

// Hands the model and the thumbnails to the free BuildThumbnails, which reports back through the
// hooks; they are what ties the build to the strip, the scroll bar and the photo list. All hooks
// must be filled in before that call.
void FrmMain::BuildThumbnails()
{
    ThumbBuildHooks hooks;
    hooks.SetScrollMax = [this](int max) { Strip->HScrollPicList()->setMaximum(max); };
    hooks.Started = [this] {
        PlaceProgressStrip();
        platform::PumpMessages(); // the strip shows before the workers are set going
    };
    hooks.Progress = [this](double) { ShowProgressStrip(); };
    hooks.Finished = [this] { PicProgress->hide(); };
    hooks.SlotChanged = [this](int) { Strip->Refresh(); };
    hooks.HasListSelection = [this] { return !SelectedRows(panels_.Photos->ImgList).isEmpty(); };
    hooks.SelectFirstPhoto = [this] {
        // Measured before the selection, because selecting the row leads straight to drawing the
        // preview.
        model_.Editor.HeadlineLineHeight = MeasureHeadlineLine();
        ShowPhotoList({0}); // the list's click handling draws the preview
    };
    ShowProgressWhileBuilding(hooks, Progress);
    // The build ends by showing the first photo when none is selected: its picture is decoded
    // beside the thumbnails, so that the window does not stop for it then.
    const PhotoEntry& photos = model_.Photos;
    // The emptiness check has to stand before front(). Photos with another loader than Codec are
    // not decoded ahead.
    if (photos.NowI > 0 && !photos.ImgList.isEmpty() && !hooks.HasListSelection() &&
        render::LoaderForPath(photos.ImgList.front()) == render::PictureLoader::Codec)
    {
        // The canvas takes the widget's size at its first drawing.
        const QSize canvas = PicDst->CanvasSize().isEmpty() ? PicDst->size() : PicDst->CanvasSize();
        render::DecodeAhead(photos.ImgList.front(), PreviewSurfaceSize(model_, canvas), model_.Settings.ImgDrawScale);
    }
    ::BuildThumbnails(model_, Thumbnails, hooks);
    // Building fills the slots but not their numbers; the refresh numbers them on every road.
    if (model_.Photos.NowI > 0)
        RefreshThumbnailStrip();
    else
        Strip->Refresh();
}

void FrmMain::ShowProgressStrip()
{
    if (Progress.Picture.isNull())
        return;
    // The label is painted on a deep copy, so that the texts of successive steps do not pile up on
    // Progress.Picture.
    QImage shown = Progress.Picture.copy();
    if (Progress.LabelVisible) {
        QPainter painter(&shown);
        painter.setPen(render::QColorFromBgr(Progress.LabelColor));
        painter.drawText(shown.rect(), Qt::AlignCenter, Progress.LblProgressBar);
    }
    PicProgress->setPixmap(QPixmap::fromImage(shown));
    // Paints at once instead of waiting for the event loop, which a running batch may not reach
    // between two steps.
    PicProgress->repaint();
}

void FrmMain::ShowSettings(const SettingsControlValues& values)
{
    // In force before the first control is set, since a new index or row sends the same change
    // signals as a choice by the user. For ListLyricStyle such a change reaches effectDrivers_
    // once ConnectEffectLists has run.
    LoadingGuard loading(model_.Editor);
    CanvasOptions->ComboPhotoScale->setCurrentIndex(values.ComboPhotoScale);
    panels_.Screen->CboBackgroundGradient->setCurrentIndex(values.CboBackgroundGradient);
    panels_.Screen->CboBackgroundPictureMode->setCurrentIndex(values.CboBackgroundPictureMode);
    panels_.Lyric->ListLyricStyle->setCurrentRow(values.ListLyricStyle);
    panels_.Titles->ListTitleStyle->setCurrentRow(values.ListTitleStyle);
    menu_->SetTooltipsChecked(values.mnuTooltips);
    ShowPanelSettings(values);
    {
        // No photo selected yet: building the thumbnails then makes the first photo current
        // and shows it, as a click on it would.
        ListClickPause pause(model_.Editor);
        ShowPhotoList({});
    }
    // Unlike the photos, the songs start with their first row selected, if there is one.
    ShowMusicList(model_.Songs.MusicList.isEmpty() ? QList<int>{} : QList<int>{0});

}


// This and the next two methods hand the call on to the screen panel; the main window keeps no
// frame state here.
void FrmMain::ClearPhotoFrame()
{
    panels_.Screen->ClearPhotoFrame();
}

bool FrmMain::LoadCustomFrame(const QString& path)
{
    return panels_.Screen->LoadCustomFrame(path);
}

void FrmMain::ShowCustomFrameControls(bool visible)
{
    panels_.Screen->ShowCustomFrameControls(visible);
}
