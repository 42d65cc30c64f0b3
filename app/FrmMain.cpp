#include "app/FrmMain.h"

#include "app/AppInfo.h"
#include "audio/LyricFiles.h"
#include "platform/PathRoutines.h"
#include "project/Builder.h"
#include "project/PackValues.h"
#include "project/ProjectFiles.h"
#include "project/PropertyBagFiles.h"
#include "project/SettingsFile.h"
#include "project/model/ModelDefaults.h"
#include "render/ColorUtil.h"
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
#include <QGroupBox>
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

const char* const PanelCaptions[10] = {
    "编辑图片", "编辑背景音乐", "屏幕设置", "静态文字", "动态文字特效",
    "图片切换特效", "歌词", "片头或片尾", "屏幕保护信息", "其他屏保设置",
};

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

QString WithTrailingSeparator(const QString& folder)
{
    return folder.endsWith('/') ? folder : folder + '/';
}

} // namespace

FrmMain::FrmMain(const QString& appDir, QWidget* parent)
    : QMainWindow(parent), requestedAppDir_(appDir), qtPrompter_(this)
{
    BuildControls();
}

FrmMain::~FrmMain()
{
    if (!unloaded_ && instance_)
        Form_Unload();
}

QString FrmMain::D3DErrorTextFor(int d3dInitState)
{
    switch (d3dInitState) {
    case 1: return QStringLiteral("未找到d3d8thk.dll");
    case 2: return QStringLiteral("未找到d3d9.dll");
    case 3: return QStringLiteral("未找到d3dx9_42.dll");
    case 4: return QStringLiteral("显卡硬件加速失败");
    case 5: return QStringLiteral("创建纹理失败");
    case 6: return QStringLiteral("未知DirectX9错误");
    default: return {};
    }
}

void FrmMain::BuildControls()
{
    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);

    PicDst = new QLabel(central);
    PicDst->setObjectName("PicDst");
    PicDst->setMinimumSize(480, 360);
    PicDst->setAlignment(Qt::AlignCenter);
    PicDst->setStyleSheet("background: black;");
    layout->addWidget(PicDst, 1);

    PanelStack = new QStackedWidget(central);
    PanelStack->setFixedWidth(310);
    for (int i = 0; i < 10; ++i) {
        FraCT[i] = new QGroupBox(QString::fromUtf8(PanelCaptions[i]), PanelStack);
        FraCT[i]->setObjectName(QString("FraCT%1").arg(i));
        FraCT[i]->setLayout(new QVBoxLayout);
        PanelStack->addWidget(FraCT[i]);
    }
    layout->addWidget(PanelStack);

    ComboPhotoScale = new QComboBox(FraCT[0]);
    FraCT[0]->layout()->addWidget(ComboPhotoScale);
    OptPhotoState[0] = new QRadioButton(FraCT[0]);
    OptPhotoState[1] = new QRadioButton(FraCT[0]);
    FraCT[0]->layout()->addWidget(OptPhotoState[0]);
    FraCT[0]->layout()->addWidget(OptPhotoState[1]);
    FraPictureFrame = new QGroupBox(FraCT[0]);
    FraPictureFrame->setLayout(new QVBoxLayout);
    ListPicFrame = new QListWidget(FraPictureFrame);
    FraPictureFrame->layout()->addWidget(ListPicFrame);
    FraCT[0]->layout()->addWidget(FraPictureFrame);

    CboBackgroundGradient = new QComboBox(FraCT[2]);
    CboBackgroundPictureMode = new QComboBox(FraCT[2]);
    FraCT[2]->layout()->addWidget(CboBackgroundGradient);
    FraCT[2]->layout()->addWidget(CboBackgroundPictureMode);

    FontList = new QListWidget(FraCT[4]);
    FraCT[4]->layout()->addWidget(FontList);

    StyleList = new QListWidget(FraCT[5]);
    StyleList->setSelectionMode(QAbstractItemView::MultiSelection);
    FraCT[5]->layout()->addWidget(StyleList);

    ListLyricStyle = new QListWidget(FraCT[6]);
    FraCT[6]->layout()->addWidget(ListLyricStyle);

    ListTitleStyle = new QListWidget(FraCT[7]);
    FraCT[7]->layout()->addWidget(ListTitleStyle);

    setCentralWidget(central);

    PicProgress = new QLabel(PicDst);
    PicProgress->setObjectName("PicProgress");
    PicProgress->setFixedSize(ProgressStrip::Width, ProgressStrip::Height);
    PicProgress->hide();

    Timer1 = new QTimer(this);
    Timer1->setInterval(500);
}

void FrmMain::FillFixedLists()
{
    FillCombo(ComboPhotoScale, PhotoScaleItems);
    ComboPhotoScale->setCurrentIndex(3);
    FillCombo(CboBackgroundGradient, GradientItems);
    CboBackgroundGradient->setCurrentIndex(1);
    FillCombo(CboBackgroundPictureMode, BackgroundPictureItems);
    CboBackgroundPictureMode->setCurrentIndex(0);
}

void FrmMain::ShowDirect3DState()
{
    // Without a ready device the frame, headline-effect and transition features stay off and say why.
    const QString text = D3DErrorTextFor(D3DInitState);
    if (text.isEmpty() || model_.D3D.IsD3DReady)
        return;
    for (QGroupBox* box : {FraPictureFrame, FraCT[4], FraCT[5]}) {
        QFont f = box->font();
        f.setBold(true);
        box->setFont(f);
        box->setStyleSheet("QGroupBox { color: rgb(255, 0, 0); }");
        box->setTitle(text);
    }
    OptPhotoState[1]->setStyleSheet("color: rgb(255, 0, 0);");
    OptPhotoState[1]->setText(QStringLiteral("初始化失败"));
    ListPicFrame->setEnabled(false);
}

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
    env.IsWow64 = false;
    env.SystemDir = platform::SharedLibraryFolder();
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
    ed.IsSettingsOnlyLoad = true;
    ed.IsClosing = false;
    ed.IsAutoSaving = false;
    ed.IsSilentClear = false;
    ed.TitlePreviewMode = 1;
    ed.IsActivated = false;

    // Resolution and screen size.
    QScreen* screen = QGuiApplication::primaryScreen();
    const double dpiX = screen ? screen->logicalDotsPerInchX() : 96.0;
    const double dpiY = screen ? screen->logicalDotsPerInchY() : 96.0;
    env.IsStandardDpi = qRound(dpiX) == 96 && qRound(dpiY) == 96;
    env.TwipsPerPixelX = qMax(1, static_cast<int>(1440.0 / dpiX));
    env.TwipsPerPixelY = qMax(1, static_cast<int>(1440.0 / dpiY));
    if (screen) {
        env.ScreenWidthPx = screen->geometry().width();
        env.ScreenHeightPx = screen->geometry().height();
    }

    ed.CurrentPhoto = 0;
    ed.SelectedToolButton = 1;
    ed.EnableListClick = true;
    ed.SelectedStripSlot = 0;
    ed.LastDrawnPhoto = 0;
    ed.TransitionPictureNo = 1;
    setWindowTitle(env.ProductTitle + env.AppVersion);

    // The thumbnail cache: seven empty strip slots and 100 empty cells on the 10 x 10 grid.
    CreateThumbCache(model_, Thumbnails, ThumbSlotWidth, ThumbSlotHeight);

    // The interface font, the installed fonts, then the defaults that depend on them and on the
    // screen (default text font, text-style slots, lyric and title rectangles).
    env.UiFontName = QApplication::font().family();
    env.UiFontSize = qMax(1, QApplication::font().pointSize());
    basGdiPlus::LoadInstalledFonts(model_);
    ApplyModelDefaults(model_);

    // The resource package and its rainbow texture.
    basPropertyBag::LoadImagePackage(model_);
    basPubicSubs::LoadRainbowTexture(model_);

    ed.TransitionDuration = 1000;
    MeasureLyricLine();
    ed.HeadlineLineHeight = MeasureHeadlineLine();

    // The fixed lists, filled without their handlers writing back.
    ed.IsLoading = true;
    FillFixedLists();
    FillList(ListLyricStyle, LyricStyleItems);
    ListLyricStyle->setCurrentRow(1);
    FillList(ListTitleStyle, TitleStyleItems);
    ListTitleStyle->setCurrentRow(1);
    FillList(FontList, HeadlineEffectItems);
    FontList->setCurrentRow(0);
    FillList(StyleList, TransitionItems);
    for (int k = StyleList->count() - 1; k >= 0; --k)
        StyleList->item(k)->setSelected(true);
    FillFrameList(basPropertyBag::LoadFramePackages(model_) && model_.Frames.HasFramePackages);
    ed.IsLoading = false;

    ShowDirect3DState();

    // The settings of the last session.
    LoadSettingsFile(model_, *prompter_, *this);

    ed.IsFullScreenView = false;
    ed.IsSettingsOnlyLoad = false;
    QDir().mkpath(env.AppDir + "Project");
    if (QFileInfo(env.AppDir + "Temp").isDir())
        basPubicSubs::DeleteFolderFiles(env.AppDir + "Temp");
    else
        QDir().mkpath(env.AppDir + "Temp");

    // The folder browser starts in the user's home folder; the open dialogs in their own default.
    env.FolderBrowserStart = QDir::homePath();
    env.PictureDialogFolder.clear();
    env.MusicDialogFolder.clear();

    PreviewCache.CreateMemDC(PicDst->contentsRect().size(), 0x00000000);
    return true;
}

void FrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    Form_Activate();
}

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
    if (!Form_QueryUnload()) {
        event->ignore();
        return;
    }
    Form_Unload();
    event->accept();
}

bool FrmMain::Form_QueryUnload()
{
    EditorState& ed = model_.Editor;
    if (ed.IsBusy)
        return false;
    if (ed.CurrentProjectFile.isEmpty() && model_.Photos.NowI >= 2) {
        const auto answer = prompter_->Message(ed.SavePromptText, platform::MsgButtons::YesNoCancel,
                                               platform::MsgIcon::Information, QStringLiteral("Info"));
        if (answer == platform::MsgResult::Yes) {
            SaveProject(model_, *prompter_, *this);
            return false;
        }
        if (answer != platform::MsgResult::No)
            return false;
    }
    // From here nothing keeps the window open: a file that cannot be written is given up.
    if (!ed.CurrentProjectFile.isEmpty())
        ResaveProject(model_, true);
    platform::PumpMessages();
    SaveSettingsFile(model_);
    return true;
}

void FrmMain::Form_Unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    Timer1->stop();
    if (model_.Env.IsGdiPlusStarted)
        basGdiPlus::ShutdownGdiPlus(model_.Env);
    model_.Pkg.RainbowTexture.clear();
    model_.Frames.FrameFileBytes.clear();
    model_.Frames.FramePngBytes.clear();
    if (!model_.Env.AppDir.isEmpty())
        basPubicSubs::DeleteFolderFiles(model_.Env.AppDir + "Temp");
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible())
            w->close();
    model_.PropBag.Clear();
    instance_.reset();
}

void FrmMain::MeasureLyricLine()
{
    const TextStyle& st = model_.Styles;
    const QSize screen(model_.Env.ScreenWidthPx, model_.Env.ScreenHeightPx);
    model_.Rects.LyricPosH = basGdiPlus::MeasureLineHeight(screen, st.fFontName[LyricSlot], st.fFontSize[LyricSlot],
                                                           st.fFontStyle[LyricSlot]);
}

int FrmMain::MeasureHeadlineLine()
{
    const TextStyle& st = model_.Styles;
    const PhotoEntry& p = model_.Photos;
    const int cur = model_.Editor.CurrentPhoto;
    const QSize screen(model_.Env.ScreenWidthPx, model_.Env.ScreenHeightPx);
    const bool photo = cur > 0 && p.HeadSize.InRange(cur);
    return basGdiPlus::MeasureLineHeight(screen, st.fFontName[HeadlineSlot],
                                         photo ? p.HeadSize[cur] : st.fFontSize[HeadlineSlot],
                                         photo ? p.HeadStyle[cur] : st.fFontStyle[HeadlineSlot]);
}

void FrmMain::FillFrameList(bool usePackages)
{
    ListPicFrame->clear();
    ListPicFrame->addItem(QStringLiteral("无"));
    if (usePackages) {
        const FrameTable& f = model_.Frames;
        for (int64_t k = 1; k <= f.FrameSizes.Upper(); ++k)
            ListPicFrame->addItem(f.FrameNamesCN.Value(k));
    } else {
        ListPicFrame->addItem(QStringLiteral("测试用相框"));
    }
    ListPicFrame->addItem(QStringLiteral("自定义 PNG 相框..."));
    ListPicFrame->addItem(QStringLiteral("更多相框下载..."));
    ClearPhotoFrame();
}

// The window's side of the project files. The panels behind several of these steps (photo and
// song removal, thumbnails, the frame panel) come with the editing panels; until then each does
// what the model alone allows.

bool FrmMain::RequireTwoPhotos()
{
    if (model_.Photos.NowI >= 2)
        return true;
    // The guide that glides the cursor to the add button comes with the tool buttons; the
    // message and the photo panel stand for it until then.
    prompter_->Message(QStringLiteral("请首先添加至少两张图片到屏幕保护中"), platform::MsgButtons::Ok,
                       platform::MsgIcon::Information, AppInfo::ProductTitle().trimmed());
    PanelStack->setCurrentIndex(0);
    return false;
}

bool FrmMain::ConfirmReplaceFile(const QString& path)
{
    return ::ConfirmReplaceFile(path, *prompter_);
}

void FrmMain::ClearPhotos()
{
    PhotoEntry& p = model_.Photos;
    EditorState& ed = model_.Editor;
    if (p.NowI == 0 && p.ImgList.isEmpty())
        return;
    if (!ed.IsSilentClear
        && prompter_->Message(QStringLiteral("你确定要从列表中清空所有图片吗？"), platform::MsgButtons::OkCancel,
                              platform::MsgIcon::Information, AppInfo::ProductTitle().trimmed())
               != platform::MsgResult::Ok)
        return;
    for (int n = ThumbCache::CellCount + 1; n <= p.NowI; ++n)
        QFile::remove(ThumbnailFile(model_, n));
    p.ImgList.clear();
    p.NowI = 0;
    PicDst->clear();
    const QColor face = render::QColorFromBgr(render::TranslateColor(render::SysColorButtonFace));
    Thumbnails.PicMemoryDC.fill(face);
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
    Thumbnails.SelectionVisible = false;
    for (QImage& slot : Thumbnails.PicList)
        slot.fill(face);
}

void FrmMain::ClearMusic()
{
    SongEntry& s = model_.Songs;
    if (s.MusicList.isEmpty())
        return;
    if (!model_.Editor.IsSilentClear
        && prompter_->Message(QStringLiteral("你确定要从列表中清空所有音乐文件吗？"), platform::MsgButtons::OkCancel,
                              platform::MsgIcon::Information, AppInfo::ProductTitle().trimmed())
               != platform::MsgResult::Ok)
        return;
    s.MusicList.clear();
    s.ListLyricFile.clear();
    s.LyricFilesCount = 0;
    s.SongDuration.Erase();
    s.NowM = 0;
}

void FrmMain::RemovePhotos(const QList<int>& listIndices)
{
    PhotoEntry& p = model_.Photos;
    QList<int> sorted = listIndices;
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    if (sorted.isEmpty() || p.NowI == 0)
        return;
    if (sorted.size() >= p.ImgList.size()) {
        const bool wasSilent = model_.Editor.IsSilentClear;
        model_.Editor.IsSilentClear = true;
        ClearPhotos();
        model_.Editor.IsSilentClear = wasSilent;
        return;
    }
    // The strip, the cache cells and the later thumbnail files follow the photos with the
    // removal and reordering commands; here the lists and the per-photo arrays shrink together.
    for (int item : sorted) {
        const int64_t i = item + 1;
        if (i < 1 || i > p.NowI)
            continue;
        ForEachPhotoArray(p, [i](auto& arr) { basPubicSubs::RemoveAt(arr, i); });
        p.ImgList.removeAt(item);
        --p.NowI;
    }
    model_.Editor.CurrentPhoto = p.NowI > 0 ? 1 : 0;
    model_.Editor.LastDrawnPhoto = 0;
}

void FrmMain::RemoveSongs(const QList<int>& listIndices)
{
    SongEntry& s = model_.Songs;
    QList<int> sorted = listIndices;
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    if (sorted.isEmpty())
        return;
    const bool wasSilent = model_.Editor.IsSilentClear;
    if (sorted.size() >= s.MusicList.size()) {
        model_.Editor.IsSilentClear = true;
        ClearMusic();
        model_.Editor.IsSilentClear = wasSilent;
        return;
    }
    for (int item : sorted) {
        if (item < 0 || item >= s.MusicList.size())
            continue;
        const QString song = s.MusicList[item];
        basPubicSubs::RemoveSingleAt(s.SongDuration, item + 1);
        --s.NowM;
        RemoveLyricOfSong(model_, song);
        s.MusicList.removeAt(item);
    }
    if (s.NowM == 0) {
        model_.Editor.IsSilentClear = true;
        ClearMusic();
        model_.Editor.IsSilentClear = wasSilent;
    }
}

void FrmMain::BuildThumbnails()
{
    ThumbBuildHooks hooks;
    hooks.Started = [this] {
        PicProgress->move((PicDst->width() - ProgressStrip::Width) / 2, PicDst->height() - ProgressStrip::Height - 8);
        PicProgress->show();
        PicProgress->raise();
    };
    hooks.Progress = [this](double) { ShowProgressStrip(); };
    hooks.Finished = [this] { PicProgress->hide(); };
    ShowProgressWhileBuilding(hooks, Progress);
    ::BuildThumbnails(model_, Thumbnails, hooks);
}

void FrmMain::ShowProgressStrip()
{
    if (Progress.Picture.isNull())
        return;
    QImage shown = Progress.Picture.copy();
    if (Progress.LabelVisible) {
        QPainter painter(&shown);
        painter.setPen(render::QColorFromBgr(Progress.LabelColor));
        painter.drawText(shown.rect(), Qt::AlignCenter, Progress.LblProgressBar);
    }
    PicProgress->setPixmap(QPixmap::fromImage(shown));
    PicProgress->repaint();
}

void FrmMain::ShowSettings(const SettingsControlValues& values)
{
    const bool wasLoading = model_.Editor.IsLoading;
    model_.Editor.IsLoading = true;
    ComboPhotoScale->setCurrentIndex(values.ComboPhotoScale);
    CboBackgroundGradient->setCurrentIndex(values.CboBackgroundGradient);
    CboBackgroundPictureMode->setCurrentIndex(values.CboBackgroundPictureMode);
    ListLyricStyle->setCurrentRow(values.ListLyricStyle);
    ListTitleStyle->setCurrentRow(values.ListTitleStyle);
    const std::vector<bool>& chosen = model_.Settings.StyleListSelected;
    for (int k = 0; k < StyleList->count(); ++k)
        StyleList->item(k)->setSelected(k < static_cast<int>(chosen.size()) && chosen[static_cast<size_t>(k)]);
    model_.Editor.IsLoading = wasLoading;
}


void FrmMain::ClearPhotoFrame()
{
    model_.Settings.PictureFrameNum = 0;
    model_.Frames.FrameFileBytes.clear();
    model_.Frames.FramePngBytes.clear();
    const bool wasLoading = model_.Editor.IsLoading;
    model_.Editor.IsLoading = true;
    ListPicFrame->setCurrentRow(0);
    model_.Editor.IsLoading = wasLoading;
}

bool FrmMain::LoadCustomFrame(const QString&) { return false; }

void FrmMain::ShowCustomFrameControls(bool) {}
