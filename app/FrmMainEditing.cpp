// The main window's side of the editing panels: the pickers and dialogs they ask for, the canvas
// pointer handlers and the settings shown after a load.
#include "app/FrmMain.h"

#include "app/CanvasMouse.h"
#include "app/CanvasOptionStrip.h"
#include "app/PlaybackControls.h"
#include "app/PreviewCanvas.h"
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
#include "app/PanelBindings.h"
#include "effects/basDirect3D.h"
#include "ui/SystemDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>

QSize FrmMain::CanvasSize() const { return PicDst->CanvasSize(); }

// Uses the hook if there is one and the system dialog if not, so colours can be picked even before
// the default hooks are installed.
int32_t FrmMain::PickColor(uint32_t initial)
{
    return dialogs_.PickColor ? dialogs_.PickColor(initial) : basPubicSubs::PickColor(initial, this);
}

QString FrmMain::ChooseFile(const choosers::FileChooserRequest& request)
{
    // There is no fallback here: without a hook the caller gets an empty string, the same as when
    // no file is chosen.
    return dialogs_.ChooseFile ? dialogs_.ChooseFile(request) : QString();
}

QString FrmMain::BrowseForFolder(const QString& start, const QString& title)
{
    return dialogs_.BrowseForFolder ? dialogs_.BrowseForFolder(start, title)
                                    : basBrowseFolder::BrowseForFolder(start, this, title, false);
}

void FrmMain::ShowNewVersionNotice()
{
    if (dialogs_.ShowNewVersion)
        dialogs_.ShowNewVersion();
}

void FrmMain::CreateFrameTexture(const QByteArray& framePng)
{
    // A loader that has been set takes the place of Direct3D entirely. Without one the texture is
    // made only when the device is ready; otherwise the call does nothing.
    if (FrameTextureLoader)
        FrameTextureLoader(framePng);
    else if (model_.D3D.IsD3DReady)
        basDirect3D::CreateFrameTexture(model_, framePng);
}

void FrmMain::ShowTextStyleDialog(int slot)
{
    if (dialogs_.ShowFont)
        dialogs_.ShowFont(slot);
}

void FrmMain::RepaintIconButton() { toolBar_->DrawToolButton(50, CommandDispatcher::Normal); }

// Reads the controls afresh on each call, so the canvas mouse judges by the visible panel and the
// text as they are now, including text just typed. The canvas size goes along, in pixels.
CanvasInputs FrmMain::CanvasState() const
{
    CanvasInputs in;
    in.VisiblePanel = PanelStack->currentIndex();
    in.CaptionEmpty = panels_.Caption->TxtCaption->toPlainText().isEmpty();
    in.HeadlineEmpty = panels_.Headline->TxtHeadline->text().isEmpty();
    in.OpeningEmpty = panels_.Titles->TxtTitleOpening->toPlainText().isEmpty();
    in.EndingEmpty = panels_.Titles->TxtTitleEnding->toPlainText().isEmpty();
    const QSize canvas = PicDst->CanvasSize();
    in.ScaleWidth = static_cast<float>(canvas.width());
    in.ScaleHeight = static_cast<float>(canvas.height());
    return in;
}

// Makes the canvas mouse and connects the option strip and effect lists. The canvas, the strip and
// the panels must exist before it is called.
void FrmMain::SetupCanvasEditing()
{
    // Gets functions instead of values: one to ask for the present state, one to have the preview
    // drawn again.
    canvasMouse_ = new CanvasMouse(model_, PicDst, [this] { return CanvasState(); }, [this] { DrawCurrentPreview(); });
    connect(CanvasOptions->ComboPhotoScale, &QComboBox::currentIndexChanged, this, [this](int index) {
        // ComboPhotoScale_Click: refused while a long operation runs.
        if (model_.Editor.IsBusy || index < 0 || index == model_.Settings.ImgDrawScale)
            return;
        model_.Settings.ImgDrawScale = index;
        if (model_.Photos.NowI >= 1)
            DrawCurrentPreview();
    });
    // Floating photos are not available: the second option stays disabled.
    CanvasOptions->OptPhotoState[0]->setText(QStringLiteral("静态图片"));
    CanvasOptions->OptPhotoState[1]->setText(QStringLiteral("动态漂移(需新版本)"));
    CanvasOptions->OptPhotoState[1]->setEnabled(false);
    // Checked before the signals are connected, so this first choice does not run the handler
    // below.
    CanvasOptions->OptPhotoState[0]->setChecked(true);
    // Both options lead to the same result: floating stays off whichever one is toggled.
    for (QRadioButton* option : CanvasOptions->OptPhotoState)
        connect(option, &QRadioButton::toggled, this, [this] { model_.Settings.EnableFloating = false; });
    // Without the device the effect lists still take a choice; their tip says what that means.
    for (QListWidget* list : {panels_.Headline->FontList, panels_.Transition->StyleList})
        panelbind::OnMouseMove(list->viewport(), [this] {
            // Tested on every move, so the tip stops being armed once the device is ready. Its
            // text begins with the reason the device is missing.
            if (!model_.D3D.IsD3DReady)
                ArmTip(basDirect3D::D3DErrorText(model_.D3D.D3DInitState) + QStringLiteral(": ") +
                       QStringLiteral("你仍然可以继续选择这些效果，但如果目标机器不支持DX9显卡硬件加速，程序将只能选择最简单的几种效果来代替"));
        });
}

// Brings the panels into line with the settings after a load. Setting a check box to a new state
// emits its signal as a click would, so handlers connected to it run here as well.
void FrmMain::ShowPanelSettings(const SettingsControlValues& values)
{
    panels_.Photos->Playback->ShowSettings(values);
    panels_.Music->Playback->ShowSettings(values);
    panels_.Screen->ShowSettings(values);
    panels_.Caption->ChkEnableCaption->setChecked(values.ChkEnableCaption);
    panels_.Caption->ChkFilenameAsCaption->setChecked(values.ChkFilenameAsCaption);
    panels_.Headline->ChkEnableFontEffect->setChecked(values.ChkEnableFontEffect);
    panels_.Transition->ShowSettings();
    panels_.Lyric->ChkEnableLyric->setChecked(values.ChkEnableLyric);
    panels_.Lyric->ShowSettings(values.LblLyricFolder, values.LyricStyleExtrasVisible);
    panels_.Titles->ShowSettings(values);
    panels_.Info->ShowSettings();
    panels_.Other->ShowSettings(values);
    // The loaded number is held to the two options there are: 5 becomes 1 and -2 becomes 0, so the
    // array is not read out of range. A disabled option can still be checked from code.
    CanvasOptions->OptPhotoState[qBound(0, values.OptPhotoState, 1)]->setChecked(true);
}
