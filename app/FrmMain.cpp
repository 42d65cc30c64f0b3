/*
 * Runs the main window's life around the one model it owns. The constructor builds the widgets and
 * joins the timer, guides and dialogs to them through callbacks. Form_Load then claims the program
 * folder, fills the model, lays out the window, starts the effect device and reads the settings.
 * The first showing places the window on the desktop, and closing goes through Form_QueryUnload,
 * which may refuse, to Form_Unload, which releases what Form_Load took. The order is constructor,
 * Form_Load, show.
 */
#include "app/FrmMain.h"

#include "app/CommonDialogs.h"

#include "app/AppInfo.h"
#include "app/CanvasOptionStrip.h"
#include "app/DialogFit.h"
#include "app/LayoutCalculator.h"
#include "app/MainMenu.h"
#include "app/PicBtn.h"
#include "app/PreviewCanvas.h"
#include "app/ThumbStripView.h"
#include "app/CanvasMouse.h"
#include "app/TextEditing.h"
#include "app/TipBox.h"
#include "app/ToolBar.h"
#include "app/panels/PanelCaption.h"
#include "app/panels/PanelHeadline.h"
#include "app/panels/PanelInfo.h"
#include "app/panels/PanelLyric.h"
#include "app/panels/PanelMusic.h"
#include "app/panels/PanelOther.h"
#include "app/panels/PanelPhotos.h"
#include "app/panels/PanelScreen.h"
#include "app/panels/PanelTitles.h"
#include "app/panels/PanelTransition.h"
#include "ui/FrmDlg.h"
#include "ui/LeaveCheck.h"
#include "ui/Theme.h"
#include "audio/LyricFiles.h"
#include "platform/PathRoutines.h"
#include "effects/basDirect3D.h"
#include "project/AutoSave.h"
#include "project/Builder.h"
#include "project/PackValues.h"
#include "project/ProjectFiles.h"
#include "project/PropertyBagFiles.h"
#include "project/SettingsFile.h"
#include "project/model/ModelDefaults.h"
#include "render/ColorUtil.h"
#include "render/DecodeAhead.h"
#include "render/Fonts.h"
#include "render/TextMeasure.h"
#include "render/PictureLoadStartup.h"
#include "platform/MessagePump.h"
#include "platform/Rounding.h"
#include "platform/SystemFolder.h"

#include <QCloseEvent>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QMouseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// FillFixedLists picks the starting entries of these lists by index, so moving an item changes a
// default. Index 3 here is the full-screen mode that keeps the aspect ratio.
const char* const PhotoScaleItems[] = {"正常居中", "原始大小位置随机", "原始大小平铺", "全屏保持宽高比例", "全屏拉伸"};
const char* const GradientItems[] = {"水平", "垂直", "左上到右下", "右上到左下"};
const char* const BackgroundPictureItems[] = {"原始大小平铺", "全屏拉伸"};
const char* const LyricStyleItems[] = {"一行静态字", "两行静态字", "一行动态字 (并不完全对应，仅模拟)",
                                       "两行动态字 (并不完全对应，仅模拟)"};
const char* const TitleStyleItems[] = {"无", "淡入淡出", "从左到右"};
const char* const HeadlineEffectItems[] = {"淡入淡出", "从左到右", "滑入显示(4)(#)", "颤抖(#)", "伸缩显示(#)",
                                           "放大(#)", "缩小(#)", "跳出来(#)", "文字聚集(#)"};
const char* const TransitionItems[] = {
    "随机线条切换(2)", "卷轴切换一(4)(#)", "卷轴切换二(2)(#)", "矩形切换(2)", "花式方格切换",
    "集合分散切换(2)(#)", "百叶窗切换(2)", "滚动切换(4)(#)", "旋转飞散(2)", "卷帘切换一(4)",
    "卷帘切换二(2)", "滑入切换(4)(#)", "斜向滑入切换(4)(#)", "推拉切换(4)(#)", "交替切换(4)(#)",
    "淡入淡出", "缩放切换(2)(#)", "变焦切换(2)(#)", "揭页切换(2)(#)", "负片切换(#)",
    "垂帘切换(#)", "旋转方块(2)", "卷帘切换三(2)",
};

// N is deduced from the array, so a list has as many rows as its array has texts. Clearing first
// keeps a second fill from doubling the rows.
template <size_t N>
void FillCombo(QComboBox* box, const char* const (&items)[N])
{
    box->clear();
    for (const char* item : items)
        box->addItem(QString::fromUtf8(item));
}

template <size_t N>
void FillList(QListWidget* list, const char* const (&items)[N])
{
    list->clear();
    for (const char* item : items)
        list->addItem(QString::fromUtf8(item));
}

// Later paths are made by plain joining, such as AppDir + "Project", so the separator has to be
// there exactly once.
QString WithTrailingSeparator(const QString& folder)
{
    return folder.endsWith('/') ? folder : folder + '/';
}


// A twip is 1/1440 inch, so 96 dpi gives 15 twips per pixel and 120 dpi gives 12; fractions are
// cut off, so 110 dpi gives 13. The inner qMax prevents a division by zero and the outer one keeps
// the result at 1 or more. Without a screen 96 dpi is assumed and the stored screen size stays as
// it was.
void ReadScreenMetrics(AppEnvironment& env)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    const double dpiX = screen ? screen->logicalDotsPerInchX() : 96.0;
    const double dpiY = screen ? screen->logicalDotsPerInchY() : 96.0;
    env.IsStandardDpi = qRound(dpiX) == 96 && qRound(dpiY) == 96;
    env.TwipsPerPixelX = qMax(1, static_cast<int>(1440.0 / qMax(1.0, dpiX)));
    env.TwipsPerPixelY = qMax(1, static_cast<int>(1440.0 / qMax(1.0, dpiY)));
    if (screen && !screen->geometry().isEmpty()) {
        env.ScreenWidthPx = screen->geometry().width();
        env.ScreenHeightPx = screen->geometry().height();
    }
}

int ScreenDpiY()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInchY()) : 96;
}

} // namespace

// The dispatcher and the lists are made before any widget exists, so their callbacks capture only
// this and look up the widgets when called. BuildControls has to come before the hooks are used,
// since these reach the tip box, the canvas and the panels through member pointers.
FrmMain::FrmMain(const QString& appDir, QWidget* parent)
    : QMainWindow(parent), requestedAppDir_(appDir), qtPrompter_(this),
      dispatcher_(model_.Editor, model_.Settings,
                  CommandDispatcher::View{
                      [this](int index, int state) {
                          // toolBar_ is null until BuildControls has run.
                          if (toolBar_)
                              toolBar_->DrawToolButton(index, state);
                      },
                      [this](const QString& text) { ArmTip(text); },
                      [this] {
                          tips_.ClearText();
                          if (PicToolTip)
                              PicToolTip->hide();
                      },
                      [this] { LeaveCheck::RunFocused(this); }}),
      lists_(model_, Thumbnails, qtPrompter_)
{
    builderHost_ = std::make_unique<MainBuilderHost>(model_, *this, [this] { return RequireTwoPhotos(); });
    new DialogFit(*this);
    BuildControls();
    SetupCommands();
    InstallDefaultDialogs();
    ConnectCommonDialogs(dialogs_, model_, [this]() -> platform::Prompter& { return *prompter_; }, *this, *builderHost_);
    ConnectEffectLists();

    // The hooks look at the window and the screen at the moment of the tick. A screen width of 0
    // stands for no screen.
    MainTimer::Hooks tick;
    tick.CheckDevice = [this] { basDirect3D::CheckDevice(model_); };
    tick.ShowTip = [this] { ShowToolTip(); };
    tick.HideTip = [this] { PicToolTip->hide(); };
    tick.ScreenWidthNow = [] {
        QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->geometry().width() : 0;
    };
    // Renews only the metrics in the model; the layout is not computed again.
    tick.RereadScreen = [this] { ReadScreenMetrics(model_.Env); };
    tick.HighlightColorNow = [] { return theme::HighlightColor(); };
    tick.Retheme = [this] { Retheme(); };
    tick.WriteAutoSave = [this] { return WriteAutoSave(model_); };
    // True while a nested operation or a tool command runs, either of which may be pumping the
    // events that deliver this tick.
    tick.InsideOperation = [this] { return operationDepth_ > 0 || dispatcher_.IsInToolCommand(); };
    timer_ = std::make_unique<MainTimer>(model_, tips_, tick);

    Guides::Hooks guide;
    guide.Wait = [](int ms) { basPubicSubs::WaitMilliseconds(ms); };
    guide.PressPanelButton = [this](int index) { PressPanelButton(index); };
    guide.Find = [this](const QString& name) { return findChild<QWidget*>(name); };
    guide.ReleaseCapture = [this] {
        if (QWidget* grabber = QWidget::mouseGrabber())
            grabber->releaseMouse();
    };
    guide.PhotoShapeCentre = [this] {
        // The shape is in canvas pixels while the cursor moves in screen pixels, hence the
        // mapping. Left 100 with Width 200 gives x = 200 on the canvas before it.
        const PhotoShape& shape = model_.Editor.ShapePhotoPos;
        return PicDst->mapToGlobal(QPointF(shape.Left + shape.Width / 2, shape.Top + shape.Height / 2).toPoint());
    };
    guides_ = std::make_unique<Guides>(model_, desktopCursor_, guide);
}

FrmMain::~FrmMain()
{
    // instance_ is set only after a Form_Load that succeeded, as both of its failure paths reset
    // it. A window that never loaded, or was already closed, therefore skips the unloading.
    if (!unloaded_ && instance_)
        Form_Unload();
    // The controls go while the model they are bound to still lives.
    openDialogPanel_.reset();
    // Left to QWidget's destructor, the child widgets would be deleted only after this class's
    // members, model_ included, were gone.
    delete centralWidget();
}

// Null brings back the window's own Qt prompter. The lists were given a prompter in the
// constructor, so they must be told of the change separately.
void FrmMain::SetPrompter(platform::Prompter* prompter)
{
    prompter_ = prompter ? prompter : &qtPrompter_;
    lists_.SetPrompter(*prompter_);
}

void FrmMain::SetCursorMover(CursorMover* mover)
{
    guides_->SetCursorMover(mover ? *mover : static_cast<CursorMover&>(desktopCursor_));
}

// The grid has the top tool row over columns 1 and 2, and under it the left tool column, the
// canvas and the panels. Column 1 and row 1 take the spare room. Sizes set here are design sizes,
// which ApplyLayout replaces during Form_Load.
void FrmMain::BuildControls()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("FrmMainClient"));
    central->setMouseTracking(true);
    auto* grid = new QGridLayout(central);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setSpacing(6);

    auto* topRow = new QWidget(central);
    auto* leftColumn = new QWidget(central);
    toolBar_ = new ToolBar(model_, dispatcher_, topRow, leftColumn);
    grid->addWidget(topRow, 0, 1, 1, 2);
    grid->addWidget(leftColumn, 1, 0);

    // Frame8: the canvas with the option strip and the thumbnail strip under it.
    auto* frame8 = new QWidget(central);
    frame8->setObjectName(QStringLiteral("Frame8"));
    frame8->setMouseTracking(true);
    auto* canvasColumn = new QVBoxLayout(frame8);
    canvasColumn->setContentsMargins(0, 0, 0, 0);
    canvasColumn->setSpacing(2);
    PicDst = new PreviewCanvas(frame8);
    PicDst->SetCanvasSize(QSize(CanvasDesignWidth, CanvasDesignHeight));
    canvasColumn->addWidget(PicDst, 0, Qt::AlignLeft | Qt::AlignTop);
    CanvasOptions = new CanvasOptionStrip(*this, frame8);
    canvasColumn->addWidget(CanvasOptions);
    // The strip refers to Thumbnails before it has any pictures; Form_Load creates them with the
    // same slot size.
    Strip = new ThumbStripView(Thumbnails, QSize(ThumbSlotWidth, ThumbSlotHeight), frame8);
    canvasColumn->addWidget(Strip, 0, Qt::AlignHCenter);
    canvasColumn->addStretch(1);
    grid->addWidget(frame8, 1, 1);

    BuildPanels();
    SetupCanvasEditing();
    grid->addWidget(PanelStack, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
    setCentralWidget(central);
    // The window background and the canvas frame are hover-reset areas.
    central->installEventFilter(this);
    frame8->installEventFilter(this);

    // The strip of long work lies in the window over the canvas, where FrmFullScreen docks it.
    PicProgress = new QLabel(this);
    PicProgress->setObjectName("PicProgress");
    PicProgress->setFixedSize(ProgressStrip::Width, ProgressStrip::Height);
    PicProgress->hide();

    PicToolTip = new TipBox(this);
    menu_ = new MainMenu(menuBar(), [this](const QString& name) { RunMenuItem(name); });

    Timer1 = new QTimer(this);
    // Two ticks a second, but the timer is started only at the end of Form_Load, so no tick meets
    // a half-filled model.
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &FrmMain::Timer1_Timer);

    connect(PicDst, &PreviewCanvas::FilesDropped, this, &FrmMain::ImgList_OLEDragDrop);
    connect(Strip, &ThumbStripView::Scrolled, this, [this](int) { HScrollPicList_Change(); });
    connect(Strip, &ThumbStripView::SlotClicked, this, [this](int slot) { PicList_Click(slot); });
    connect(Strip, &ThumbStripView::SlotKey, this, [this](int, int key) { PicList_KeyDown(key); });
}

void FrmMain::BuildPanels()
{
    // BuildControls calls this before setCentralWidget, so the stack first belongs to the window;
    // adding it to the grid then moves it under the central widget.
    PanelStack = new QStackedWidget(centralWidget() ? centralWidget() : this);
    PanelStack->setObjectName(QStringLiteral("PanelStack"));
    PanelStack->setFixedWidth(310);
    panels_.Photos = new PanelPhotos(*this, PanelStack);
    panels_.Music = new PanelMusic(*this, PanelStack);
    panels_.Screen = new PanelScreen(*this, *this, PanelStack);
    panels_.Caption = new PanelCaption(*this, *this, PanelStack);
    panels_.Headline = new PanelHeadline(*this, *this, PanelStack);
    panels_.Transition = new PanelTransition(*this, PanelStack);
    panels_.Lyric = new PanelLyric(*this, *this, PanelStack);
    panels_.Titles = new PanelTitles(*this, *this, PanelStack);
    panels_.Info = new PanelInfo(*this, *this, PanelStack);
    panels_.Other = new PanelOther(*this, PanelStack);
    // The order is shared: a panel's place here is its page number in PanelStack, and
    // ShowDirect3DState relies on 4 being the headline panel and 5 the transition panel.
    FraCT = {panels_.Photos, panels_.Music, panels_.Screen, panels_.Caption, panels_.Headline,
             panels_.Transition, panels_.Lyric, panels_.Titles, panels_.Info, panels_.Other};
    for (PanelBase* panel : FraCT)
        PanelStack->addWidget(panel);
    PanelStack->setCurrentIndex(0);

    connect(panels_.Photos, &PanelPhotos::ListClicked, this, &FrmMain::ImgList_Click);
    connect(panels_.Photos, &PanelPhotos::DeletePressed, this, [this] {
        if (!model_.Editor.IsBusy)
            RemoveSelectedPhotos();
    });
    connect(panels_.Photos, &PanelPhotos::FilesDropped, this, &FrmMain::ImgList_OLEDragDrop);
    connect(panels_.Music, &PanelMusic::DeletePressed, this, [this] {
        // Refused while busy: a removal inside another operation's event pumping loses its place.
        if (!model_.Editor.IsBusy)
            RemoveSelectedSongs();
    });
    connect(panels_.Music, &PanelMusic::FilesDropped, this, &FrmMain::MusicList_OLEDragDrop);
}

// Needs the screen size in the model, so ReadScreenMetrics runs first. The scale applies to both
// directions, the wide-screen factor to the width alone. With no scale factor and no widening the
// canvas keeps its 560 x 420 design size.
void FrmMain::ApplyLayout()
{
    AppEnvironment& env = model_.Env;
    // Shrink for a small 96-dpi screen or a higher resolution; then widen on a wide screen.
    const std::optional<double> f = LayoutCalculator::DpiScaleFactor(ScreenDpiY(), env.ScreenHeightPx);
    const double scale = f.value_or(1.0);
    // Set whenever a factor came back, which includes the case of a small screen at 96 dpi.
    env.IsLargeDpi = f.has_value();
    const int canvasWidth = LayoutCalculator::RoundEven(CanvasDesignWidth * scale);
    const int canvasHeight = LayoutCalculator::RoundEven(CanvasDesignHeight * scale);
    const double wide = LayoutCalculator::WideScreenFactor(env.ScreenWidthPx, env.ScreenHeightPx);
    // The window grows by this extra, while the canvas gets its own widened and trimmed width. A
    // factor of 1.0 or less adds nothing.
    const int extra = wide > 1.0 ? LayoutCalculator::WideScreenExtra(canvasWidth) : 0;
    const int finalWidth = LayoutCalculator::TrimCanvasWidth(LayoutCalculator::RoundEven(canvasWidth * wide));
    PicDst->SetCanvasSize(QSize(finalWidth, canvasHeight));
    CanvasOptions->FitToCanvas(finalWidth);
    resize(LayoutCalculator::RoundEven(LayoutCalculator::DesignWidthPx * scale) + extra,
           LayoutCalculator::RoundEven(LayoutCalculator::DesignHeightPx * scale));
}

// Must follow InitDirect3D, whose result it reads. An empty text or a ready device leaves the
// controls untouched.
void FrmMain::ShowDirect3DState()
{
    // Without a ready device the frame, headline-effect and transition features stay off and say why.
    const QString text = basDirect3D::D3DErrorText(model_.D3D.D3DInitState);
    if (text.isEmpty() || model_.D3D.IsD3DReady)
        return;
    // A braced list needs a single element type, hence the casts from PanelBase pointers.
    for (QGroupBox* box : {panels_.Screen->FraPictureFrame, static_cast<QGroupBox*>(FraCT[4]), static_cast<QGroupBox*>(FraCT[5])}) {
        QFont f = box->font();
        f.setBold(true);
        box->setFont(f);
        box->setStyleSheet("QGroupBox { color: rgb(255, 0, 0); }");
        box->setTitle(text);
    }
    CanvasOptions->OptPhotoState[1]->setStyleSheet("color: rgb(255, 0, 0);");
    CanvasOptions->OptPhotoState[1]->setText(QStringLiteral("初始化失败"));
    panels_.Screen->ListPicFrame->setEnabled(false);
}

// The steps build on each other: folder, then graphics, then screen and layout, then fonts and
// defaults, then the package and lists, then the device, and the saved settings last. Both early
// returns drop instance_ first, which frees the folder for another start and tells the destructor
// that there is nothing to unload.
bool FrmMain::Form_Load()
{
    AppEnvironment& env = model_.Env;
    EditorState& ed = model_.Editor;

    // A second instance ends before it touches anything.
    const QString appDir = WithTrailingSeparator(QDir(requestedAppDir_).absolutePath());
    instance_ = std::make_unique<SingleInstance>(appDir);
    if (!instance_->Acquire()) {
        instance_.reset();
        return false;
    }

    env.AppDir = appDir;
    DetectWow64();
    GetSystemFolder();
    env.D3dxDllPath = env.AppDir + "d3dx9_42.dll";
    env.ProgramFile = QCoreApplication::applicationFilePath();

    basGdiPlus::InitGdiPlus(env, prompter_);
    if (!env.IsGdiPlusStarted) {
        prompter_->Message(QStringLiteral("加载文件 gdiplus.dll 错误，请通过搜索引擎找到并下载这个文件。或者从另外一台电脑复制该文件，然后放到：")
                               + "\r" + env.SystemDir,
                           platform::MsgButtons::Ok, platform::MsgIcon::Information, AppInfo::ProductTitle().trimmed());
        instance_.reset();
        return false;
    }

    env.ProductTitle = AppInfo::ProductTitle();
    env.AppVersion = AppInfo::VersionText(KOVEX_VERSION_MAJOR, KOVEX_VERSION_MINOR, KOVEX_VERSION_PATCH);
    model_.PropBag.Clear();

    // Editor flags as a fresh start has them.
    ed.IsBusy = false;
    ed.UseCustomIcon = false;
    ed.IsPreviewMode = true;
    // Stays true until LoadSettingsFile has finished, and is cleared below.
    ed.IsSettingsOnlyLoad = true;
    ed.IsClosing = false;
    ed.IsAutoSaving = false;
    ed.IsSilentClear = false;
    ed.TitlePreviewMode = 1;
    ed.IsActivated = false;

    // Resolution and screen size, then the layout for them.
    ReadScreenMetrics(env);
    ApplyLayout();

    ed.CurrentPhoto = 0;
    ed.SelectedToolButton = 1;
    ed.HoveredToolButton = -1;
    ed.EnableListClick = true;
    ed.SelectedStripSlot = 0;
    ed.LastDrawnPhoto = 0;
    ed.TransitionPictureNo = 1;
    setWindowTitle(env.ProductTitle + env.AppVersion);

    // The thumbnail cache: seven empty strip slots and 100 empty cells on the 10 x 10 grid.
    CreateThumbCache(model_, Thumbnails, ThumbSlotWidth, ThumbSlotHeight);

    // The theme, the installed fonts, then the defaults that depend on them and on the screen
    // (default text font, text-style slots, lyric and title rectangles).
    env.LastHighlightColor = theme::HighlightColor();
    basPubicSubs::ApplySystemFont(*this, env);
    basGdiPlus::InitThemeColors(env);
    basGdiPlus::LoadInstalledFonts(model_);
    ApplyModelDefaults(model_);

    // The resource package, the tool buttons and banner drawn from it, its rainbow texture.
    basPropertyBag::LoadImagePackage(model_);
    {
        // The program's icon: the build button's face from the package.
        QImage icon(32, 32, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels, so it is cleared before the package picture is drawn
        // into it. If that picture cannot be loaded, no icon is set.
        icon.fill(Qt::transparent);
        if (basPubicSubs::LoadPackageImage(model_, icon, QStringLiteral("1.png"), 4))
            toolBar_->SetProgramIcon(icon);
    }
    toolBar_->PaintToolButtonsAndBanner();
    basPubicSubs::LoadRainbowTexture(model_);
    PicToolTip->Retheme();

    ed.TransitionDuration = 1000;
    MeasureLyricLine();
    ed.HeadlineLineHeight = MeasureHeadlineLine();

    // The fixed lists, filled without their handlers writing back.
    {
        // The guard lives only for this block, so it has ended before the saved settings are
        // loaded.
        LoadingGuard loading(ed);
        FillFixedLists();
        // The flag is read only after the packages were loaded, as && runs left to right. If
        // either is false, the list is filled without package frames.
        FillFrameList(basPropertyBag::LoadFramePackages(model_) && model_.Frames.HasFramePackages);
    }
    CanvasOptions->FitToCanvas(PicDst->CanvasSize().width()); // the combo is as wide as its items now

    // The effect device on the canvas, once the canvas has its size.
    basDirect3D::InitDirect3D(model_, *PicDst);
    ShowDirect3DState();

    env.WindowChromeHeight = 0; // client coordinates come from the toolkit directly
    env.WindowBorderWidth = 0;

    // The settings of the last session.
    LoadSettingsFile(model_, *this);
    // Comes after the settings file, since the check mark shows a value read from it.
    menu_->SetTooltipsChecked(model_.Settings.IsShowTip);
    menu_->SetMenuBackground();

    ed.IsFullScreenView = false;
    ed.IsSettingsOnlyLoad = false;
    QDir().mkpath(env.AppDir + "Project");
    // Form_Unload empties this folder too, so files found here were left by a run that did not get
    // that far, or were put there from outside.
    if (QFileInfo(env.AppDir + "Temp").isDir())
        basPubicSubs::DeleteFolderFiles(env.AppDir + "Temp");
    else
        QDir().mkpath(env.AppDir + "Temp");

    // The folder browser starts in the user's home folder; the open dialogs in their own default.
    env.FolderBrowserStart = QDir::homePath();
    env.PictureDialogFolder.clear();
    env.MusicDialogFolder.clear();

    SetWindowIconFromProgram();
    Timer1->start();
    return true;
}

// The first showing fits the window at once and asks for a second fit on activation. Later
// showings do neither, because fittedOnShow_ stays set.
void FrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    Form_Activate();
    if (!fittedOnShow_) {
        fittedOnShow_ = true;
        fitOnActivation_ = true;
        FitIntoDesktop();
    }
}

// A window hidden before its activation loses the second fit for good, as showEvent asks for it
// only once.
void FrmMain::hideEvent(QHideEvent* event)
{
    fitOnActivation_ = false;
    QMainWindow::hideEvent(event);
}

bool FrmMain::event(QEvent* event)
{
    // The window manager's frame is known once the window is active: fit once more with it,
    // on the first showing only (later the user places the window).
    if (event->type() == QEvent::WindowActivate && fitOnActivation_) {
        // Cleared before the fit, so an activation caused by the move or resize cannot start
        // another one.
        fitOnActivation_ = false;
        FitIntoDesktop();
    }
    return QMainWindow::event(event);
}

void FrmMain::FitIntoDesktop()
{
    FitWindowIntoDesktop(*this, frameGeometry());
}

// Runs once after each Form_Load, which clears IsActivated. On a 1366 x 768 screen, a frame 1400
// wide and 700 high at (40, 30) goes to (0, 30): only the axis that is too large changes.
void FrmMain::Form_Activate()
{
    AppEnvironment& env = model_.Env;
    if (model_.Editor.IsActivated)
        return;
    // A window as large as the screen in one direction is moved to the edge on that axis.
    QPoint pos = frameGeometry().topLeft();
    if (frameGeometry().width() >= env.ScreenWidthPx)
        pos.setX(0);
    if (frameGeometry().height() >= env.ScreenHeightPx)
        pos.setY(0);
    if (pos != frameGeometry().topLeft())
        move(pos);
    model_.Editor.IsActivated = true;
}

void FrmMain::closeEvent(QCloseEvent* event)
{
    // A demo pumps events inside this window's own code: end it first, then close.
    if (guides_ && guides_->IsRunning()) {
        guides_->Abort();
        // Remembers the wish to close, as this event itself is refused.
        closeAfterDemo_ = true;
        event->ignore();
        return;
    }
    if (!Form_QueryUnload()) {
        event->ignore();
        return;
    }
    Form_Unload();
    event->accept();
}

// Returns true only when the close may go on, with the settings already written. Being busy
// refuses it without a message.
bool FrmMain::Form_QueryUnload()
{
    EditorState& ed = model_.Editor;
    if (ed.IsBusy)
        return false;
    // Runs before the saving below, so that any change it makes to the model is saved as well.
    LeaveCheck::RunFocused(this);
    // The question is asked only for work with no project file and at least two photos. With
    // fewer, the window closes without asking.
    if (ed.CurrentProjectFile.isEmpty() && model_.Photos.NowI >= 2) {
        const auto answer = prompter_->Message(ed.SavePromptText, platform::MsgButtons::YesNoCancel,
                                               platform::MsgIcon::Information, QStringLiteral("Info"));
        // Yes saves but still cancels this close, whatever came of the saving. Any answer other
        // than No keeps the window open too.
        if (answer == platform::MsgResult::Yes) {
            SaveProject(model_, *prompter_, *this);
            return false;
        }
        if (answer != platform::MsgResult::No)
            return false;
    }
    // A project file that cannot be written is reported, and the work is then given up only when
    // the user says so (the old file stays whole).
    if (!ed.CurrentProjectFile.isEmpty() &&
        !ResaveBeforeLeaving(model_, *prompter_, *this, true, QStringLiteral("Info")))
        return false;
    // No events are pumped here: a tick or a click in between would see a window half closed.
    SaveSettingsFile(model_);
    return true;
}

// Called by closeEvent and, when that did not happen, by the destructor; unloaded_ makes a second
// call do nothing. The timer stops first, because its ticks check the device that is released
// below.
void FrmMain::Form_Unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    Timer1->stop();
    render::DropDecodedAhead();
    if (model_.D3D.IsD3DReady)
        basDirect3D::ReleaseDirect3D(model_);
    if (model_.Env.IsGdiPlusStarted)
        basGdiPlus::ShutdownGdiPlus(model_.Env);
    model_.Pkg.RainbowTexture.clear();
    model_.Frames.FrameFileBytes.clear();
    model_.Frames.FramePngBytes.clear();
    // With an empty AppDir the path would be a plain "Temp" under the current directory, and files
    // there would be deleted.
    if (!model_.Env.AppDir.isEmpty())
        basPubicSubs::DeleteFolderFiles(model_.Env.AppDir + "Temp");
    // Other windows still showing could keep Qt's event loop running after the main window has
    // gone.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible())
            w->close();
    model_.PropBag.Clear();
    // Given up last: a new instance in this folder uses the same Temp folder and settings file, so
    // it may start only when the cleaning is done.
    instance_.reset();
}

void FrmMain::MeasureLyricLine()
{
    // The outline follows the line's height, two lines for the two-line styles.
    textediting::MeasureLyricLine(model_, PicDst->CanvasSize());
    // The pointer starts out null, so measuring also works before canvas editing is set up.
    if (canvasMouse_)
        canvasMouse_->ShowState();
}

// Only returns the height, and Form_Load stores it in HeadlineLineHeight; the lyric measurement
// above writes to the model itself.
int FrmMain::MeasureHeadlineLine()
{
    return textediting::MeasureHeadlineLine(model_);
}

// Sets the starting choices that hold until saved settings replace them: vertical gradient, tiled
// background picture, two static lyric lines, and fading for titles and headlines. Selecting rows
// fires the change handlers, so Form_Load calls this under a LoadingGuard.
void FrmMain::FillFixedLists()
{
    FillCombo(CanvasOptions->ComboPhotoScale, PhotoScaleItems);
    CanvasOptions->ComboPhotoScale->setCurrentIndex(3);
    FillCombo(panels_.Screen->CboBackgroundGradient, GradientItems);
    panels_.Screen->CboBackgroundGradient->setCurrentIndex(1);
    FillCombo(panels_.Screen->CboBackgroundPictureMode, BackgroundPictureItems);
    panels_.Screen->CboBackgroundPictureMode->setCurrentIndex(0);
    FillList(panels_.Lyric->ListLyricStyle, LyricStyleItems);
    panels_.Lyric->ListLyricStyle->setCurrentRow(1);
    FillList(panels_.Titles->ListTitleStyle, TitleStyleItems);
    panels_.Titles->ListTitleStyle->setCurrentRow(1);
    FillList(panels_.Headline->FontList, HeadlineEffectItems);
    panels_.Headline->FontList->setCurrentRow(0);
    FillList(panels_.Transition->StyleList, TransitionItems);
    // No row is chosen here; the panel sets its own display from the model.
    panels_.Transition->ShowSettings();
}

void FrmMain::FillFrameList(bool usePackages)
{
    panels_.Screen->FillFrameList(usePackages);
}

