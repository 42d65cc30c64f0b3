#pragma once
// The main editor window: a composition of the tool bar, the menu, the timer, the canvas, the
// thumbnail strip and the ten panels. It owns the model and the start-up and shutdown sequence;
// the rules that are not about widgets live in plain classes it drives.
#include "app/CommandDispatcher.h"
#include "app/CursorMover.h"
#include "app/Guides.h"
#include "app/MainContext.h"
#include "app/MainBuilderHost.h"
#include "app/MainEffectHost.h"
#include "effects/EffectPreviewDrivers.h"
#include "app/MainDialogs.h"
#include "app/MainTimer.h"
#include "app/CanvasDrag.h"
#include "app/PanelHost.h"
#include "app/PhotoSongLists.h"
#include "app/SingleInstance.h"
#include "app/ToolTipController.h"
#include "project/ProjectFilesHost.h"
#include "project/model/AppModel.h"
#include "render/ThumbStrip.h"
#include "ui/ProgressStrip.h"
#include "ui/QtPrompter.h"

#include <QMainWindow>
#include <array>
#include <memory>

class CanvasMouse;
class CanvasOptionStrip;
class FrmDlg;
class MainMenu;
class PanelBase;
class PanelCaption;
class PanelHeadline;
class PanelInfo;
class PanelLyric;
class PanelMusic;
class PanelOther;
class PanelPhotos;
class PanelScreen;
class PanelTitles;
class PanelTransition;
class PreviewCanvas;
class QLabel;
class QListWidget;
class QStackedWidget;
class QTimer;
class ThumbStripView;
class TipBox;
class ToolBar;

class FrmMain : public QMainWindow, public ProjectFilesHost, public MainContext, public PanelHost {
    Q_OBJECT
public:
    // appDir: the program folder (the executable's folder in normal use).
    explicit FrmMain(const QString& appDir, QWidget* parent = nullptr);
    ~FrmMain() override;

    // The start-up sequence. False: the program must end now (another instance runs, or the
    // graphics system did not start); nothing was shown.
    bool Form_Load();

    // MainContext
    AppModel& Model() override { return model_; }
    platform::Prompter& Prompter() override { return *prompter_; }
    void DrawCurrentPreview() override;
    void ArmTip(const QString& text) override;
    void ResetHover() override;
    void RegisterButton(PicBtn* button) override;
    void PressPanelButton(int index) override;
    void SetCommand(int index, std::function<void()> command) override;

    // PanelHost
    QSize CanvasSize() const override;
    int32_t PickColor(uint32_t initial) override;
    QString ChooseFile(const choosers::FileChooserRequest& request) override;
    QString BrowseForFolder(const QString& start, const QString& title) override;
    void ShowNewVersionNotice() override;
    void CreateFrameTexture(const QByteArray& framePng) override;
    void ShowTextStyleDialog(int slot) override;
    void RepaintIconButton() override;
    // The canvas pointer handlers (PicDst_MouseDown/Move/Up) and the outlines they show.
    CanvasMouse& CanvasEditing() { return *canvasMouse_; }
    // What the canvas handlers read of the window.
    CanvasInputs CanvasState() const;
    // Loads the frame texture instead of the effect device (tests).
    std::function<void(const QByteArray& framePng)> FrameTextureLoader;

    void SetPrompter(platform::Prompter* prompter);
    void SetCursorMover(CursorMover* mover);
    MainDialogs& Dialogs() { return dialogs_; }
    // The window's side of previews and builds (the finish dialog, the progress strip).
    MainBuilderHost& BuildHost() { return *builderHost_; }

    struct PanelSet {
        PanelPhotos* Photos = nullptr;
        PanelMusic* Music = nullptr;
        PanelScreen* Screen = nullptr;
        PanelCaption* Caption = nullptr;
        PanelHeadline* Headline = nullptr;
        PanelTransition* Transition = nullptr;
        PanelLyric* Lyric = nullptr;
        PanelTitles* Titles = nullptr;
        PanelInfo* Info = nullptr;
        PanelOther* Other = nullptr;
    };
    const PanelSet& Panels() const { return panels_; }
    std::array<PanelBase*, 10> FraCT{};
    QStackedWidget* PanelStack = nullptr;
    PreviewCanvas* PicDst = nullptr;
    CanvasOptionStrip* CanvasOptions = nullptr;
    ThumbStripView* Strip = nullptr;
    TipBox* PicToolTip = nullptr;
    QTimer* Timer1 = nullptr;

    ToolBar& Tools() { return *toolBar_; }
    CommandDispatcher& Dispatcher() { return dispatcher_; }
    MainMenu& Menu() { return *menu_; }
    ToolTipController& Tips() { return tips_; }
    MainTimer& Ticker() { return *timer_; }
    Guides& Guide() { return *guides_; }
    PhotoSongLists& Lists() { return lists_; }

    // The thumbnail cache picture and the strip's slot pictures.
    ThumbSurfaces Thumbnails;
    // The progress strip of long operations, shown over the canvas while they run.
    ProgressStrip Progress;
    QLabel* PicProgress = nullptr;
    // Inner size of one strip slot (PicList), in pixels.
    static constexpr int ThumbSlotWidth = 64;
    static constexpr int ThumbSlotHeight = 48;
    // The canvas at the design size (before scaling and the wide-screen layout).
    static constexpr int CanvasDesignWidth = 560;
    static constexpr int CanvasDesignHeight = 420;


    // FrmMain.Timer1_Timer: one tick, callable directly.
    void Timer1_Timer();
    // Menu item handlers by the item's name (mnuNewProject, munLyric, ...).
    void RunMenuItem(const QString& name);

    // The window's side of opening, saving and applying a project.
    bool RequireTwoPhotos() override;
    bool ConfirmReplaceFile(const QString& path) override;
    void ClearPhotos() override;
    void ClearMusic() override;
    void RemovePhotos(const QList<int>& listIndices) override;
    void RemoveSongs(const QList<int>& listIndices) override;
    void BuildThumbnails() override;
    void ShowSettings(const SettingsControlValues& values) override;
    void ClearPhotoFrame() override;
    bool LoadCustomFrame(const QString& path) override;
    void ShowCustomFrameControls(bool visible) override;

    // One lyric line's height into LyricPosH; one headline line's height in screen pixels.
    void MeasureLyricLine();
    int MeasureHeadlineLine();

    // Rebuilds the frame list: none, the packages' frames (or the test frame), custom, more.
    void FillFrameList(bool usePackages);

    // The photo and music lists shown from the model (items, then the selection given).
    void ShowPhotoList(const QList<int>& selected);
    void ShowMusicList(const QList<int>& selected);
    // The strip repainted for its scroll value; the selection frame follows the current photo.
    void RefreshThumbnailStrip();
    void ScrollStripToCurrentPhoto();
    // FrmMain.LoadPhotoTextSettings: the current photo's headline style into slot 2, then every
    // panel shows what it keeps of the photo.
    void LoadPhotoTextSettings();
    // The text outline ShapeTextPos (hidden) at a rectangle in screen pixels.
    void PlaceTextShape(double x, double y, double w, double h);
    // On a text panel: the panel's edit kind, and the outline at its rectangle (the current
    // photo's caption or headline, the lyric line, the title).
    void ShowCurrentTextShape();

    // Adding photos and songs: through the open dialog, a folder, or dropped paths.
    void AddPhotoFiles();
    void AddPhotoFolder();
    void AddPhotoPaths(const QStringList& candidates);
    void AddMusicFiles();
    void AddMusicPaths(const QStringList& candidates);
    void ImgList_OLEDragDrop(const QStringList& paths);
    void MusicList_OLEDragDrop(const QStringList& paths);
    void ImgList_Click();
    void HScrollPicList_Change();
    void PicList_Click(int slot);
    void PicList_KeyDown(int keyCode);
    void RemoveSelectedPhotos();
    void RemoveSelectedSongs();

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void InstallDefaultDialogs();
    void BuildPanels();
    void SetupCanvasEditing();
    // The settings panels show the values read from a file.
    void ShowPanelSettings(const SettingsControlValues& values);
    void SetupCommands();
    void ShowPanel(int button);
    void ApplyLayout();
    void FillFixedLists();
    void ShowProgressStrip();
    void ShowDirect3DState();
    void Retheme();
    void ShowToolTip();
    void Form_Activate();
    // Keeps the whole frame on the desktop's free area (the design height and a title bar can
    // exceed a 768-pixel screen with a panel).
    void FitIntoDesktop();
    // False cancels the close.
    bool Form_QueryUnload();
    void Form_Unload();
    void SetWindowIconFromProgram();
    void SaveProjectCommand(bool silentWhenOpen);
    void NewProject();
    void RunDemo(Guides::Demo demo);
    QList<int> SelectedRows(const QListWidget* list) const;
    void PhotoBecameCurrent(int item);
    void ShowRemoval(const PhotoSongLists::Removal& removal);
    void PlaceProgressStrip();
    void MovePhotos(int direction);
    void MoveSongs(int direction);
    void AfterPhotosCleared();
    void ConnectEffectLists();
    // IsWow64: a 32-bit process on a 64-bit system; never here.
    void DetectWow64();
    // SystemDir: the folder of the system's shared libraries, ending with "/".
    void GetSystemFolder();

    QString requestedAppDir_;
    AppModel model_;
    QtPrompter qtPrompter_;
    platform::Prompter* prompter_ = &qtPrompter_;
    DesktopCursorMover desktopCursor_;
    MainDialogs dialogs_;
    std::unique_ptr<MainBuilderHost> builderHost_;
    std::unique_ptr<MainEffectHost> effectHost_;
    std::unique_ptr<EffectPreviewDrivers> effectDrivers_; // the effect, transition and lyric-style lists
    ToolTipController tips_;
    CommandDispatcher dispatcher_;
    PhotoSongLists lists_;
    std::unique_ptr<MainTimer> timer_;
    std::unique_ptr<Guides> guides_;
    ToolBar* toolBar_ = nullptr;
    MainMenu* menu_ = nullptr;
    PanelSet panels_;
    std::unique_ptr<SingleInstance> instance_;
    CanvasMouse* canvasMouse_ = nullptr;
    std::unique_ptr<FrmDlg> openDialogPanel_; // made on first use, kept: its check box keeps its state
    int operationDepth_ = 0; // commands and loads that pump events; the timer's quiet duties wait
    bool closeAfterDemo_ = false;
    bool fittedOnShow_ = false;
    bool fitOnActivation_ = false; // the first showing, until its activation or a hide
    bool settingStripScroll_ = false; // the window sets the strip's value: its handler does nothing
    bool unloaded_ = false;
};
