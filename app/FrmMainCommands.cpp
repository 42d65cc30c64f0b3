// The main window's commands: the tool-button table, panel switching, the menu items, the timer,
// tool tips and hover resets, re-theming and the guide demos.
#include "app/FrmMain.h"

#include "app/AppInfo.h"
#include "app/CanvasMouse.h"
#include "app/CanvasOptionStrip.h"
#include "app/MainMenu.h"
#include "app/PicBtn.h"
#include "app/PreviewCanvas.h"
#include "app/TipBox.h"
#include "app/ToolBar.h"
#include "app/panels/PanelBase.h"
#include "app/panels/PanelLyric.h"
#include "app/panels/PanelPhotos.h"
#include "app/panels/PanelTitles.h"
#include "project/Builder.h"
#include "platform/MessagePump.h"
#include "project/ProjectFiles.h"
#include "render/TextPath.h"
#include "render/ThumbStrip.h"
#include "ui/LeaveCheck.h"
#include "ui/Theme.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QEvent>
#include <QIcon>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTimer>
#include <map>

namespace {

// Counts an operation that pumps events, so that the timer's quiet duties wait for its end.
class OperationScope {
public:
    // Takes the counter by reference and raises it at once. The destructor lowers it on any way
    // out, early returns included, so nested operations add up: an operation inside another gives
    // 2, and the count is back at 0 only when the outer one ends.
    explicit OperationScope(int& depth) : depth_(depth) { ++depth_; }
    ~OperationScope() { --depth_; }

private:
    // Refers to the caller's counter, which must outlive the scope.
    int& depth_;
};

// Finds a text box anywhere below the window by its object name, single-line boxes first, then
// multi-line ones. The result can be empty: that is what an empty box gives, and also what a name
// that matches neither kind gives, so callers test it with isEmpty().
QString NonEmptyText(QWidget* window, const char* name)
{
    if (auto* box = window->findChild<QLineEdit*>(QString::fromLatin1(name)))
        return box->text();
    auto* text = window->findChild<QPlainTextEdit*>(QString::fromLatin1(name));
    return text ? text->toPlainText() : QString();
}

} // namespace

// Ties tool-button numbers to what they do. The dispatcher keeps the lambdas and they capture
// this, so the window must exist for as long as they can be called.
void FrmMain::SetupCommands()
{
    CommandDispatcher& d = dispatcher_;
    d.SetCommand(0, [this] {
        // Released first, so that the guide inside the check can press button 1.
        dispatcher_.ReleaseGuard();
        // The order matters: with fewer than two photos the check tells the user and returns
        // false, and the build dialog is not opened.
        if (RequireTwoPhotos() && dialogs_.ShowBuild)
            dialogs_.ShowBuild();
    });
    // The number is captured by value, since the loop variable is gone when the command runs. The
    // same number selects the panel, so button 8 calls ShowPanel(8).
    for (int i = 1; i <= 10; ++i)
        d.SetCommand(i, [this, i] { ShowPanel(i); });
    d.SetCommand(11, [this] {
        // Set before the preview starts, so that the mode is already in place when the builder
        // host is used.
        model_.Editor.IsPreviewMode = true;
        OperationScope scope(operationDepth_);
        PreviewScreenSaver(model_, *prompter_, *builderHost_);
        // Runs whatever the preview came to, as its result is not looked at, and still inside the
        // scope, so the operation counts as running until the progress display has ended.
        builderHost_->EndProgress();
    });
    d.SetCommand(12, [this] {
        OperationScope scope(operationDepth_);
        OpenProject(model_, *prompter_, *this);
    });
    // With true, a project that already has a file is written again to it; the menu's save passes
    // false and goes to SaveProject each time.
    d.SetCommand(13, [this] { SaveProjectCommand(true); });
    d.SetCommand(18, [this] {
        if (dialogs_.ShowFullScreen && model_.Editor.CurrentPhoto >= 1)
            dialogs_.ShowFullScreen();
    });
    d.SetCommand(19, [this] { AddPhotoFolder(); });
    d.SetCommand(20, [this] { AddPhotoFiles(); });
    d.SetCommand(21, [this] { RemoveSelectedPhotos(); });
    d.SetCommand(22, [this] { MovePhotos(-1); });
    d.SetCommand(23, [this] { MovePhotos(+1); });
    // When the list reports that it was not cleared, the follow-up is skipped and the window stays
    // as it is.
    d.SetCommand(24, [this] {
        if (lists_.ClearPhotos())
            AfterPhotosCleared();
    });
    d.SetCommand(25, [this] { AddMusicFiles(); });
    d.SetCommand(26, [this] { RemoveSelectedSongs(); });
    d.SetCommand(27, [this] { MoveSongs(-1); });
    d.SetCommand(28, [this] { MoveSongs(+1); });
    d.SetCommand(29, [this] {
        if (lists_.ClearMusic())
            ShowMusicList({});
    });
    // Times per slide are edited only while sync is off and at least one photo is there; otherwise
    // the button does nothing.
    d.SetCommand(43, [this] {
        if (!model_.Settings.EnableSync && model_.Photos.NowI >= 1 && dialogs_.ShowSlideTime)
            dialogs_.ShowSlideTime();
    });
}

void FrmMain::SetCommand(int index, std::function<void()> command)
{
    dispatcher_.SetCommand(index, std::move(command));
}

// Goes through the dispatcher as a released mouse button does, so menu items and RequireTwoPhotos
// take the same path as a click.
void FrmMain::PressPanelButton(int index)
{
    dispatcher_.MouseUp(index);
}

void FrmMain::RegisterButton(PicBtn* button)
{
    toolBar_->Register(button);
}

void FrmMain::DrawCurrentPreview()
{
    const int cur = model_.Editor.CurrentPhoto;
    // Photos count from 1, so a current photo of 0 means none. The range test also stops a number
    // left over from a longer list before it is used as an index.
    if (cur < 1 || !model_.Photos.ImgNames.InRange(cur))
        return;
    PicDst->DrawPreview(model_, model_.Photos.ImgNames[cur]);
}

// Turns to the panel of a button from 1 to 10, then sets the kind of text rectangle that can be
// edited and redraws the preview where the panel has something to show on it.
void FrmMain::ShowPanel(int button)
{
    // Stack pages count from 0, so button 4 shows page 3. The page must be turned first:
    // ShowCurrentTextShape reads the current page to choose between caption, headline, lyric and
    // title.
    PanelStack->setCurrentIndex(button - 1);
    EditorState& ed = model_.Editor;
    // A hover or handle found on the panel left behind must not act on this one.
    canvasMouse_->Drag().Reset();
    ed.ShapeTextPos.Visible = false;
    const int cur = ed.CurrentPhoto;
    const PhotoEntry& p = model_.Photos;
    const bool photo = cur >= 1 && p.CapPosX.InRange(cur);
    switch (button) {
    case 1:
        // Kind 0 means that no text rectangle is being edited.
        ed.EditRectKind = 0;
        if (photo)
            DrawCurrentPreview();
        break;
    case 4:
    case 5:
        if (photo) {
            LoadPhotoTextSettings(); // sets the kind and places the photo's caption or headline outline
            // Drawn last, so that the preview sees the kind and outline just set.
            DrawCurrentPreview();
        }
        break;
    case 7:
        ShowCurrentTextShape(); // the lyric kind and outline
        // Without a lyric file or a current photo the outline is placed but the picture is left as
        // it was.
        if (!model_.Songs.ListLyricFile.isEmpty() && photo)
            DrawCurrentPreview();
        break;
    case 8: {
        ShowCurrentTextShape(); // the title kind and outline
        const ProjectSettings& st = model_.Settings;
        // A title counts only if it has text and is switched on; one such title, opening or
        // ending, is enough for a redraw.
        const bool ending = !NonEmptyText(this, "TxtTitleEnding").isEmpty() && st.EnableEnding;
        const bool opening = !NonEmptyText(this, "TxtTitleOpening").isEmpty() && st.EnableOpening;
        if (photo && (ending || opening))
            DrawCurrentPreview();
        break;
    }
    default:
        ed.EditRectKind = 0;
        break;
    }
}

void FrmMain::LoadPhotoTextSettings()
{
    // The photo's headline style becomes slot 2's; each panel shows what it keeps of the photo.
    const int cur = model_.Editor.CurrentPhoto;
    const PhotoEntry& p = model_.Photos;
    // Without a valid photo the headline slot keeps its old style, but the panels are still told
    // and the outline is still tried.
    if (cur >= 1 && p.HeadSize.InRange(cur)) {
        TextStyle& st = model_.Styles;
        st.fFontSize[HeadlineSlot] = p.HeadSize[cur];
        st.fFontPattern[HeadlineSlot] = p.HeadPattern[cur];
        st.fBorderWidth[HeadlineSlot] = p.HeadBorder[cur];
        st.fFontStyle[HeadlineSlot] = p.HeadStyle[cur];
        st.FontStartColor[HeadlineSlot] = p.HeadStartColor[cur];
        st.FontEndColor[HeadlineSlot] = p.HeadEndColor[cur];
        st.BorderColor[HeadlineSlot] = p.HeadBorderColor[cur];
    }
    // Told after the slot is filled, so that a panel reading the headline style finds the new
    // photo's.
    for (PanelBase* panel : FraCT)
        panel->CurrentPhotoChanged();
    // Acts on the visible panel only, so the same call serves a change of photo and a change of
    // panel.
    ShowCurrentTextShape();
}

// Scales a rectangle stored in screen pixels to the canvas and makes it the current outline. With
// a 1920 x 1080 screen and a 480 x 270 canvas both factors are 0.25, so x 960, y 540, w 400, h 100
// becomes 240, 135, 100, 25.
void FrmMain::PlaceTextShape(double x, double y, double w, double h)
{
    const AppEnvironment& env = model_.Env;
    const QSize canvas = PicDst->CanvasSize();
    // A zero screen size would divide by zero; the shape then stays at the origin.
    const double fx = env.ScreenWidthPx > 0 ? static_cast<double>(canvas.width()) / env.ScreenWidthPx : 0.0;
    const double fy = env.ScreenHeightPx > 0 ? static_cast<double>(canvas.height()) / env.ScreenHeightPx : 0.0;
    // A stored rectangle may be any size: the outline is held to the canvas.
    const QRectF r = basGdiPlus::ClampTextRect(QRectF(x * fx, y * fy, w * fx, h * fy), canvas);
    model_.Editor.ShapeTextPos = PhotoShape{static_cast<float>(r.left()), static_cast<float>(r.top()),
                                            static_cast<float>(r.width()), static_cast<float>(r.height()), false};
}

// Sets the edit kind from the visible panel, 1 for caption, 2 for headline, 3 for lyric and 4 for
// title, and places the matching stored rectangle as the outline. Lyric and title rectangles
// belong to the project and need no photo; the other two are read per photo.
void FrmMain::ShowCurrentTextShape()
{
    const int cur = model_.Editor.CurrentPhoto;
    const PhotoEntry& p = model_.Photos;
    const TextRects& r = model_.Rects;
    const int panel = PanelStack->currentIndex();
    int& kind = model_.Editor.EditRectKind;
    if (panel == LyricPanel) {
        // An opened project brings its own rectangles: the outline is never the one shown before.
        kind = 3;
        const int style = model_.Settings.LyricStyle;
        // Lyric styles 1 and 3 get an outline twice the stored height: a stored 60 is outlined as
        // 120, while the stored value itself does not change.
        PlaceTextShape(r.LyricPosX, r.LyricPosY, r.LyricPosW, r.LyricPosH * (style == 1 || style == 3 ? 2.0 : 1.0));
    } else if (panel == TitlePanel) {
        kind = 4;
        PlaceTextShape(r.TitlePosX, r.TitlePosY, r.TitlePosW, r.TitlePosH);
    } else if (panel == CaptionPanel || panel == HeadlinePanel) {
        // Both position lists are tested whichever panel is open. On a miss the method returns
        // early, and kind, outline and drag state stay as they were.
        if (cur < 1 || !p.CapPosX.InRange(cur) || !p.HeadPosX.InRange(cur))
            return;
        // The panel may have opened before there was a photo (then it set no kind): the photo's
        // text is drawn and edited from now on.
        kind = panel == CaptionPanel ? 1 : 2;
        if (panel == CaptionPanel)
            PlaceTextShape(p.CapPosX[cur], p.CapPosY[cur], p.CapPosW[cur], p.CapPosH[cur]);
        else
            PlaceTextShape(p.HeadPosX[cur], p.HeadPosY[cur], p.HeadPosW[cur], p.HeadPosH[cur]);
    } else {
        // The remaining panels have no text rectangle; ShowPanel has already set their kind to 0.
        return;
    }
    // A hover or handle found on the previous photo's rectangle must not act on this one.
    canvasMouse_->Drag().Reset();
    // Comes after the reset, so that the canvas shows the new outline without the old hover.
    canvasMouse_->ShowState();
}

// Saves over the open file when asked to and when there is one; in every other case the work goes
// to SaveProject.
void FrmMain::SaveProjectCommand(bool silentWhenOpen)
{
    // The folder name is appended directly, so AppDir must end in a separator. An existing folder
    // is left alone.
    QDir().mkpath(model_.Env.AppDir + QStringLiteral("Project"));
    OperationScope scope(operationDepth_);
    if (silentWhenOpen && !model_.Editor.CurrentProjectFile.isEmpty())
        ResaveProject(model_, *prompter_, false);
    else
        SaveProject(model_, *prompter_, *this);
}

void FrmMain::NewProject()
{
    EditorState& ed = model_.Editor;
    // Asks only for a project that has no file yet and holds at least two photos; a single photo
    // is dropped without a question.
    if (ed.CurrentProjectFile.isEmpty() && model_.Photos.NowI >= 2) {
        const auto answer = prompter_->Message(ed.SavePromptText, platform::MsgButtons::YesNoCancel,
                                               platform::MsgIcon::Information, QStringLiteral("Info"));
        if (answer == platform::MsgResult::Yes) {
            OperationScope scope(operationDepth_);
            SaveProject(model_, *prompter_, *this);
            // Yes saves and ends here: nothing is cleared, whatever came of the save.
            return;
        }
        // Only No goes on to clear; Cancel and any other answer leave the project untouched.
        if (answer != platform::MsgResult::No)
            return;
    }
    // A project that could not be saved is cleared only when the user says so.
    if (ed.CurrentProjectFile.size() > 7) {
        OperationScope scope(operationDepth_);
        if (!ResaveBeforeLeaving(model_, *prompter_, *this, false, QStringLiteral("Info")))
            return;
    }
    // The old value is put back rather than false, so a caller that had already asked for silence
    // keeps it.
    const bool wasSilent = ed.IsSilentClear;
    ed.IsSilentClear = true;
    ClearPhotos();
    ClearMusic();
    ed.IsSilentClear = wasSilent;
}

// Runs a guide to its end, then carries out a close that was put off while it ran.
void FrmMain::RunDemo(Guides::Demo demo)
{
    guides_->Run(demo);
    if (closeAfterDemo_) {
        closeAfterDemo_ = false;
        // The zero timer lets this call return to the event loop before the window closes. The
        // flag is lowered first, so one request closes once.
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

// Builds the table of handlers, finds the one for the item's name and runs it. An unknown name
// returns before the focused box is checked, so it has no effect at all.
void FrmMain::RunMenuItem(const QString& name)
{
    using Handler = std::function<void()>;
    // The busy flag is read when the handler runs, not when the table is built, so a state changed
    // by the leave check still counts.
    auto unlessBusy = [this](Handler h) -> Handler {
        return [this, h] {
            if (!model_.Editor.IsBusy)
                h();
        };
    };
    auto demo = [this](Guides::Demo d) -> Handler { return [this, d] { RunDemo(d); }; };
    auto press = [this](int n) -> Handler { return [this, n] { PressPanelButton(n); }; };
    // Holds a reference to the hook, not a copy. That works because the hooks are members of the
    // window and the table lives only for this call; a hook that is not set does nothing.
    auto hook = [](const std::function<void()>& f) -> Handler {
        return [&f] {
            if (f)
                f();
        };
    };
    // Names are matched letter by letter, case included, so a key such as munLyric or HowToCaption
    // must equal the name passed in exactly.
    const std::map<QString, Handler> handlers = {
        {"mnuNewProject", unlessBusy([this] { NewProject(); })},
        {"mnuOpenProject", unlessBusy([this] {
             OperationScope scope(operationDepth_);
             OpenProject(model_, *prompter_, *this);
         })},
        {"mnuSaveProject", unlessBusy([this] { SaveProjectCommand(false); })},
        {"mnuPreview", unlessBusy([this] {
             model_.Editor.IsPreviewMode = true;
             OperationScope scope(operationDepth_);
             PreviewScreenSaver(model_, *prompter_, *builderHost_);
             builderHost_->EndProgress();
         })},
        {"mnuBuildScreenSaver", unlessBusy(hook(dialogs_.ShowBuild))},
        {"mnuExit", [this] { close(); }},
        {"mnuPhoto", press(1)},
        {"mnuMusic", press(2)},
        {"mnuScreen", press(3)},
        {"mnuCaption", press(4)},
        {"mnuHeadline", press(5)},
        {"mnuTransition", press(6)},
        {"munLyric", press(7)},
        {"mnuOpeningEnding", press(8)},
        {"mnuInfo", press(9)},
        {"mnuOtherSettings", press(10)},
        {"mnuTooltips", [this] {
             // Takes the setting from the item's check mark; if the item is not found, tips are
             // turned off.
             QAction* item = menu_->Item(QStringLiteral("mnuTooltips"));
             model_.Settings.IsShowTip = item && item->isChecked();
         }},
        {"mnuHowToAddPhoto", demo(Guides::Demo::AddPhoto)},
        {"mnuHowToAddMusic", demo(Guides::Demo::AddMusic)},
        {"mnuHowToAddLyric", demo(Guides::Demo::AddLyric)},
        {"mnuHowToBackground", demo(Guides::Demo::Background)},
        {"mnuHowToFrame", demo(Guides::Demo::Frame)},
        {"HowToCaption", demo(Guides::Demo::Caption)},
        {"HowToHeadline", demo(Guides::Demo::Headline)},
        {"mnuHowToPhotoPos", demo(Guides::Demo::PhotoPos)},
        {"mnuHowToBuild", demo(Guides::Demo::Build)},
        {"mnuFAQ", [this] {
             if (dialogs_.ShowHelpTopic)
                 dialogs_.ShowHelpTopic(QStringLiteral("faq"));
         }},
        {"mnuHelpFile", [this] {
             // The empty topic stands for the start page: the default dialog turns it into index.
             if (dialogs_.ShowHelpTopic)
                 dialogs_.ShowHelpTopic(QString());
         }},
        {"mnuWebSite", hook(dialogs_.OpenWebSite)},
        {"mnuEmail", hook(dialogs_.OpenEmail)},
        {"mnuAbout", unlessBusy([this] {
             if (dialogs_.ShowAbout)
                 dialogs_.ShowAbout();
             activateWindow();
         })},
        {"mnuPurchase", hook(dialogs_.ShowNewVersion)},
    };
    const auto it = handlers.find(name);
    if (it == handlers.end())
        return;
    // Menus and shortcuts take no focus: the box being typed in is checked as if it had lost it.
    LeaveCheck::RunFocused(this);
    it->second();
}

void FrmMain::Timer1_Timer()
{
    timer_->Tick();
}

void FrmMain::ArmTip(const QString& text)
{
    tips_.Arm(text, model_.Settings.IsShowTip);
}

// The pointer is given in screen coordinates and has to be mapped to the window's before the tip
// can be placed in it. Nothing is shown while busy or without a text.
void FrmMain::ShowToolTip()
{
    if (model_.Editor.IsBusy || tips_.TipText().isEmpty())
        return;
    PicToolTip->ShowTip(tips_.TipText(), mapFromGlobal(QCursor::pos()));
}

// Clears all that hangs on the pointer's last place: the armed tip, the visible tip, the canvas
// hover and the highlighted tool button.
void FrmMain::ResetHover()
{
    tips_.HoverReset();
    PicToolTip->hide();
    // The canvas outlines not being dragged go when the pointer leaves for the window or Frame8.
    if (canvasMouse_) {
        canvasMouse_->Drag().HoverReset();
        canvasMouse_->ShowState();
    }
    EditorState& ed = model_.Editor;
    // -1 means that no button is highlighted. If button 4 is both hovered and selected it goes
    // back to Pressed, otherwise to Normal. Storing -1 afterwards keeps further pointer moves from
    // painting it again.
    if (ed.HoveredToolButton != -1) {
        toolBar_->DrawToolButton(ed.HoveredToolButton, ed.HoveredToolButton == ed.SelectedToolButton
                                                           ? CommandDispatcher::Pressed
                                                           : CommandDispatcher::Normal);
        ed.HoveredToolButton = -1;
    }
}

void FrmMain::mouseMoveEvent(QMouseEvent* event)
{
    ResetHover();
    QMainWindow::mouseMoveEvent(event);
}

bool FrmMain::eventFilter(QObject* watched, QEvent* event)
{
    // Moves over the central widget and Frame8 count as leaving the buttons. The event is only
    // watched here, and the base class decides whether it goes on.
    if (event->type() == QEvent::MouseMove && (watched == centralWidget() || watched->objectName() == "Frame8"))
        ResetHover();
    return QMainWindow::eventFilter(watched, event);
}

void FrmMain::Retheme()
{
    // Minimised while up to 100 thumbnails, the buttons and the preview are drawn again.
    const bool wasMinimised = isMinimized();
    // A window that is hidden or already minimised is left in that state.
    if (!wasMinimised && isVisible())
        showMinimized();
    AppEnvironment& env = model_.Env;
    menu_->SetMenuBackground();
    basPubicSubs::ApplySystemFont(*this, env);
    // Font and theme colours are renewed before the buttons, thumbnails and preview, which would
    // otherwise be painted in the old ones.
    basGdiPlus::InitThemeColors(env);
    toolBar_->PaintToolButtonsAndBanner();
    SetWindowIconFromProgram();
    // Photos count from 1, so 0 matches none and no photo passes for the one drawn last.
    model_.Editor.LastDrawnPhoto = 0;
    PicToolTip->Retheme();
    if (model_.Photos.NowI > 0) {
        // The cells are rendered again on the new button face; photo numbers stay where they were.
        ThumbCache& cache = model_.Thumbs;
        // Photo number 0 marks a cell as holding nothing. The loop ends at the smaller of photos
        // and cells: 30 photos clear cells 1 to 30, and a longer list clears only the cells there
        // are.
        for (int i = 1; i <= std::min<int>(model_.Photos.NowI, ThumbCache::CellCount); ++i)
            cache.ThumbCellPhoto[i] = 0;
        BuildThumbnails();
        DrawCurrentPreview();
    }
    // Restores only what this method minimised itself.
    if (!wasMinimised && isMinimized())
        showNormal();
}

void FrmMain::SetWindowIconFromProgram()
{
    const QImage icon = toolBar_->ProgramIcon();
    // An empty image keeps the present window icon; button 50 is redrawn either way.
    if (!icon.isNull())
        setWindowIcon(QIcon(QPixmap::fromImage(icon)));
    toolBar_->DrawToolButton(50, CommandDispatcher::Normal);
}

// Returns true from two photos on. Otherwise it explains, opens the photo panel and points the
// cursor at the button that adds files, so the caller must drop its action on false.
bool FrmMain::RequireTwoPhotos()
{
    if (model_.Photos.NowI >= 2)
        return true;
    prompter_->Message(QStringLiteral("请首先添加至少两张图片到屏幕保护中"), platform::MsgButtons::Ok,
                       platform::MsgIcon::Information, AppInfo::ProductTitle().trimmed());
    PressPanelButton(1);
    // Gives the panel 100 ms to appear before the cursor moves to button 20.
    basPubicSubs::WaitMilliseconds(100);
    guides_->MoveCursorToControl(toolBar_->Button(20));
    return false;
}

bool FrmMain::ConfirmReplaceFile(const QString& path)
{
    // The leading :: is needed: inside the class the member's name hides the free function.
    return ::ConfirmReplaceFile(path, *prompter_);
}
