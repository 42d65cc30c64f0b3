// The dialogs the main window opens by default; tests replace them through Dialogs().
#include "app/FrmMain.h"

#include "app/PreviewCanvas.h"
#include "app/panels/PanelPhotos.h"
#include "ui/FrmDlg.h"
#include "ui/FrmFont.h"
#include "ui/FrmFullScreen.h"
#include "ui/FrmSetSlideTime.h"
#include "ui/HelpWindow.h"
#include "ui/SystemDialogs.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>

namespace {

// What the slide-time dialog asks of the window.
class WindowSlideTimeHost : public SlideTimeHost {
public:
    // Keeps references only, so it must not outlive the window or the model; ShowSlideTime makes
    // it for one run of the dialog.
    WindowSlideTimeHost(FrmMain& window, AppModel& model) : window_(window), model_(model) {}
    float SongLength(int song) override
    {
        SongEntry& s = model_.Songs;
        // A song number outside the list has length 0 instead of being used as an index.
        if (!s.SongDuration.InRange(song))
            return 0;
        return s.SongDuration[song];
    }
    QString IntervalText() override
    {
        // Prefers what stands in the time box, even if it has not yet reached the settings; the
        // stored interval is used only when the box is not found.
        auto* box = window_.findChild<QLineEdit*>(QStringLiteral("TxtTime"));
        return box ? box->text() : QString::number(static_cast<double>(model_.Settings.TimeInterval));
    }
    void SelectMainPhoto(int row) override { window_.ShowPhotoList({row}); }

private:
    FrmMain& window_;
    AppModel& model_;
};

} // namespace

// Fills the table of hooks that the rest of the window calls. They capture this, so they are valid
// only while the window lives.
void FrmMain::InstallDefaultDialogs()
{
    MainDialogs& d = dialogs_;
    d.ShowFont = [this](int slot) {
        // The slot is stored in the model before the dialog runs, as it is not passed as an
        // argument.
        model_.Styles.FontDialogSlot = slot;
        // Colours are asked for through the window's PickColor, so a replaced colour hook serves
        // the font dialog too.
        FrmFont::Run(model_, this, [this](uint32_t initial, QWidget*) -> int64_t { return PickColor(initial); });
    };
    d.ShowSlideTime = [this] {
        // The dialog shows its photo on the canvas while it is open; afterwards the window's
        // current photo and selection are as they were, saved or not.
        QListWidget* list = panels_.Photos->ImgList;
        // Rows and current photo are noted before the dialog can change them.
        const QList<int> rows = SelectedRows(list);
        const int current = model_.Editor.CurrentPhoto;
        {
            WindowSlideTimeHost host(*this, model_);
            FrmSetSlideTime::Run(model_, host, this);
        }
        if (SelectedRows(list) != rows) {
            // Pauses list clicks while the rows are put back, so that this is not taken for the
            // user choosing a photo.
            ListClickPause pause(model_.Editor);
            ShowPhotoList(rows);
        }
        // Compared after the rows are restored, since showing them may move the current photo as
        // well. The text settings are loaded before the preview is drawn from them.
        if (model_.Editor.CurrentPhoto != current) {
            model_.Editor.CurrentPhoto = current;
            LoadPhotoTextSettings();
            ScrollStripToCurrentPhoto();
            DrawCurrentPreview();
        }
    };
    d.ShowHelpTopic = [this](const QString& topic) {
        basPubicSubs::ShowHelpTopic(topic.isEmpty() ? QStringLiteral("index") : topic, model_.Env.AppDir, *prompter_, this);
    };
    d.ShowFullScreen = [this] {
        QScreen* screen = QGuiApplication::primaryScreen();
        // Without a primary screen the size kept in the model is used, placed at the origin.
        const QRect area = screen ? screen->geometry() : QRect(0, 0, model_.Env.ScreenWidthPx, model_.Env.ScreenHeightPx);
        RunFullScreenView(model_, PicDst->Surfaces(), *this, PicDst->CanvasSize(), area);
        // Puts the composition back on the canvas, whose surfaces the full-screen view was given.
        PicDst->ShowComposition();
    };
    d.BrowseForFolder = [this](const QString& start, const QString& title) {
        return basBrowseFolder::BrowseForFolder(start, this, title, false);
    };
    // One preview panel for every open dialog, made on first use.
    auto panel = [this]() -> FrmDlg& {
        // The lambda is copied into both hooks below, but it carries only this, so they share the
        // one panel owned by the window.
        if (!openDialogPanel_)
            openDialogPanel_ = std::make_unique<FrmDlg>(model_, this);
        return *openDialogPanel_;
    };
    d.OpenPictures = [this, panel](const platform::FileDialogRequest& request) {
        basCustomDlg::OpenDialogOptions options;
        options.title = request.title;
        options.filter = request.filter;
        options.initialDir = request.initialDir;
        options.multiSelect = request.multiSelect;
        return basCustomDlg::RunOpenDialog(panel(), this, options);
    };
    d.ChooseFile = [this, panel](const choosers::FileChooserRequest& request) {
        basCustomDlg::OpenDialogOptions options;
        options.title = request.Title;
        options.filter = request.Filter;
        options.initialDir = request.Folder;
        options.iconMode = request.IconMode;
        // Icon mode and a sizable dialog exclude each other: the second is the opposite of the
        // first.
        options.sizable = !request.IconMode;
        const QStringList chosen = basCustomDlg::RunOpenDialog(panel(), this, options);
        // An empty list, which means nothing was chosen, becomes an empty string; otherwise the
        // first file counts.
        return chosen.isEmpty() ? QString() : chosen.first();
    };
    d.PickColor = [this](uint32_t initial) { return basPubicSubs::PickColor(initial, this); };
}
