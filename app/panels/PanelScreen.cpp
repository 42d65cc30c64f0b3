/*
 * Lets the user choose the background (solid colour, gradient or picture) and the photo frame, and
 * writes the choices into the model's settings. Handlers on the radio buttons, swatches, combo
 * boxes and frame list change the model first and then redraw the preview if needed. Dialogs and
 * frame textures come from the host. Much of the code relies on Qt signalling only real changes:
 * where a control may already hold the wanted state, the handler is called directly. The loading
 * flag marks frame list changes made by code.
 */
#include "app/panels/PanelScreen.h"

#include "app/Choosers.h"
#include "app/MainContext.h"
#include "app/PanelBindings.h"
#include "app/PanelHost.h"
#include "app/PanelRules.h"
#include "app/PhotoFrame.h"
#include "app/PicBtn.h"
#include "project/model/AppModel.h"
#include "render/ColorUtil.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The stored number is in BGR order, so it is converted before name() gives the #rrggbb text that
// a style sheet accepts.
void ShowSwatch(QLabel* swatch, uint32_t colour)
{
    swatch->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;")
                              .arg(render::QColorFromBgr(colour).name()));
}

} // namespace

PanelScreen::PanelScreen(MainContext& context, PanelHost& host, QWidget* parent)
    : PanelBase(context, 2, parent), host_(host)
{
    FraBK = new QGroupBox(QStringLiteral("屏保背景"), this);
    FraBK->setObjectName(QStringLiteral("FraBK"));
    FraBK->setMouseTracking(true); // its background is a hover-reset area: moves reach the panel
    auto* bk = new QVBoxLayout(FraBK);
    const char* const options[] = {"固定单种颜色", "渐变颜色", "用图片作为背景"};
    for (int i = 0; i < 3; ++i) {
        OptBK[i] = new QRadioButton(QString::fromUtf8(options[i]), FraBK);
        OptBK[i]->setObjectName(QStringLiteral("OptBK%1").arg(i));
        bk->addWidget(OptBK[i]);
    }
    LblSolidColor = new QLabel(FraBK);
    LblSolidColor->setObjectName(QStringLiteral("LblSolidColor"));
    LblBeginColor = new QLabel(FraBK);
    LblBeginColor->setObjectName(QStringLiteral("LblBeginColor"));
    LblEndColor = new QLabel(FraBK);
    LblEndColor->setObjectName(QStringLiteral("LblEndColor"));
    auto* swatches = new QHBoxLayout;
    for (QLabel* l : {LblSolidColor, LblBeginColor, LblEndColor}) {
        l->setFixedSize(48, 20);
        swatches->addWidget(l);
    }
    swatches->addStretch(1);
    bk->addLayout(swatches);
    CboBackgroundGradient = new QComboBox(FraBK);
    CboBackgroundGradient->setObjectName(QStringLiteral("CboBackgroundGradient"));
    CboBackgroundPictureMode = new QComboBox(FraBK);
    CboBackgroundPictureMode->setObjectName(QStringLiteral("CboBackgroundPictureMode"));
    bk->addWidget(CboBackgroundGradient);
    auto* pictureRow = new QHBoxLayout;
    pictureRow->addWidget(CboBackgroundPictureMode, 1);
    PicBtn30 = AddToolButton(30, pictureRow);
    bk->addLayout(pictureRow);
    Body()->addWidget(FraBK);

    FraPictureFrame = new QGroupBox(QStringLiteral("相框设置#"), this);
    FraPictureFrame->setObjectName(QStringLiteral("FraPictureFrame"));
    auto* frame = new QVBoxLayout(FraPictureFrame);
    ListPicFrame = new QListWidget(FraPictureFrame);
    ListPicFrame->setObjectName(QStringLiteral("ListPicFrame"));
    frame->addWidget(ListPicFrame, 1);
    auto* frameRow = new QHBoxLayout;
    LblPicFrame = new QLabel(QStringLiteral("选择透明PNG图片作为相框"), FraPictureFrame);
    LblPicFrame->setObjectName(QStringLiteral("LblPicFrame"));
    frameRow->addWidget(LblPicFrame);
    PicBtn44 = AddToolButton(44, frameRow);
    frameRow->addStretch(1);
    frame->addLayout(frameRow);
    ShowCustomFrameControls(false); // shown with the custom-frame item
    Body()->addWidget(FraPictureFrame, 1);

    AppModel& m = ctx_.Model();
    ShowSwatch(LblSolidColor, m.Settings.SolidColor);
    ShowSwatch(LblBeginColor, m.Settings.BeginColor);
    ShowSwatch(LblEndColor, m.Settings.EndColor);
    // The setting is text counted from 1, the buttons count from 0: "3" gives 2. Empty or
    // non-numeric text converts to 0, becomes -1 and is raised to 0; "7" becomes 6 and is lowered
    // to 2.
    const int kind = qBound(0, m.Settings.BackGroundSet.toInt() - 1, 2);
    OptBK[kind]->setChecked(true);
    // Called by hand because the toggled signals are connected only further down; otherwise the
    // controls of all three kinds would stay visible at first.
    OptBK_Click(kind);

    for (int i = 0; i < 3; ++i)
        connect(OptBK[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // Switching the choice signals twice, once from the button going off and once from the
            // one going on; only the latter counts.
            if (on)
                OptBK_Click(i);
        });
    panelbind::OnClick(LblSolidColor, [this] { PickSwatchColor(LblSolidColor, ctx_.Model().Settings.SolidColor); });
    panelbind::OnClick(LblBeginColor, [this] { PickSwatchColor(LblBeginColor, ctx_.Model().Settings.BeginColor); });
    panelbind::OnClick(LblEndColor, [this] { PickSwatchColor(LblEndColor, ctx_.Model().Settings.EndColor); });
    panelbind::OnMouseMove(LblSolidColor, [this] { ctx_.ArmTip(QStringLiteral("点击设置背景颜色")); });
    for (QLabel* l : {LblBeginColor, LblEndColor})
        panelbind::OnMouseMove(l, [this] { ctx_.ArmTip(QStringLiteral("点击设置背景渐变颜色")); });
    connect(CboBackgroundGradient, &QComboBox::currentIndexChanged, this, [this](int index) {
        ProjectSettings& s = ctx_.Model().Settings;
        // The index is -1 when nothing is selected, for example after the box is cleared. A value
        // the model already holds causes no redraw, so showing unchanged settings costs nothing.
        if (index < 0 || index == s.BackgroundGradientMode)
            return;
        s.BackgroundGradientMode = index;
        RedrawWhenCurrent();
    });
    connect(CboBackgroundPictureMode, &QComboBox::currentIndexChanged, this, [this](int index) {
        ProjectSettings& s = ctx_.Model().Settings;
        // The model keeps a draw scale, not the box's index, so the index is translated before it
        // is compared or stored.
        if (index < 0 || panelrules::BackgroundDrawScaleFor(index) == s.BackgroundDrawScale)
            return;
        s.BackgroundDrawScale = panelrules::BackgroundDrawScaleFor(index);
        RedrawWhenCurrent();
    });
    connect(ListPicFrame, &QListWidget::currentRowChanged, this, [this] { ListPicFrame_Click(); });
    ctx_.SetCommand(30, [this] { ChooseBackgroundPicture(); });
    ctx_.SetCommand(44, [this] { ChooseCustomFrame(); });
}

// Photos count from 1 here, so a CurrentPhoto of 0 means there is no preview to refresh. The
// setting is already stored by then and is used at the next drawing.
void PanelScreen::RedrawWhenCurrent()
{
    if (ctx_.Model().Editor.CurrentPhoto >= 1)
        ctx_.DrawCurrentPreview();
}

// Shows only the controls that belong to the chosen kind, then hands the index to
// ChooseBackgroundKind, whose result decides whether the preview is drawn again. The visibility is
// set even when that result is false, which is what the direct calls from the constructor and
// ShowSettings need.
void PanelScreen::OptBK_Click(int index)
{
    const auto c = panelrules::BackgroundControlsFor(index);
    LblSolidColor->setVisible(c.SolidColor);
    LblBeginColor->setVisible(c.Gradient);
    LblEndColor->setVisible(c.Gradient);
    CboBackgroundGradient->setVisible(c.Gradient);
    PicBtn30->setVisible(c.Picture);
    CboBackgroundPictureMode->setVisible(c.Picture);
    if (panelrules::ChooseBackgroundKind(ctx_.Model(), index))
        ctx_.DrawCurrentPreview();
}

// The colour parameter refers to the model's own setting, so assigning it updates the project. The
// host's answer is signed because a negative value means that no colour was chosen; it must be
// tested before the cast, which would turn it into a large unsigned number.
void PanelScreen::PickSwatchColor(QLabel* swatch, uint32_t& colour)
{
    const int32_t chosen = host_.PickColor(colour);
    if (chosen < 0)
        return;
    colour = static_cast<uint32_t>(chosen);
    ShowSwatch(swatch, colour);
    RedrawWhenCurrent();
}

void PanelScreen::ShowSettings(const SettingsControlValues& v)
{
    ShowSwatch(LblSolidColor, v.LblSolidColor);
    ShowSwatch(LblBeginColor, v.LblBeginColor);
    ShowSwatch(LblEndColor, v.LblEndColor);
    CboBackgroundGradient->setCurrentIndex(v.CboBackgroundGradient);
    CboBackgroundPictureMode->setCurrentIndex(v.CboBackgroundPictureMode);
    const int kind = qBound(0, v.OptBK, 2);
    // Checking a button that is already checked sends no signal, so the handler is run directly.
    // In the other branch setChecked triggers it through toggled; calling it there as well would
    // run it twice.
    if (OptBK[kind]->isChecked())
        OptBK_Click(kind);
    else
        OptBK[kind]->setChecked(true);
}

// Goes back to solid colour, the first option, by the same two routes as ShowSettings, so that
// OptBK_Click runs whether or not that button was checked already.
void PanelScreen::PhotosCleared()
{
    // The background picture went with the photos.
    if (OptBK[0]->isChecked())
        OptBK_Click(0);
    else
        OptBK[0]->setChecked(true);
}

void PanelScreen::ChooseBackgroundPicture()
{
    AppModel& m = ctx_.Model();
    const QString chosen =
        choosers::ChoosePictureFile(m, [this](const choosers::FileChooserRequest& r) { return host_.ChooseFile(r); });
    // A cancelled dialog keeps the picture chosen before.
    if (choosers::ApplyPictureChoice(m.Settings.BackGroundPicture, chosen))
        RedrawWhenCurrent();
}

void PanelScreen::FillFrameList(bool usePackages)
{
    {
        // Clearing and filling the list can move its current row and so run ListPicFrame_Click.
        // The guard marks this as loading, and the inner block ends it before ClearPhotoFrame,
        // which then behaves as its caller's own state demands.
        LoadingGuard loading(ctx_.Model().Editor);
        ListPicFrame->clear();
        ListPicFrame->addItems(photoframe::FrameListItems(ctx_.Model(), usePackages));
    }
    ClearPhotoFrame();
}

void PanelScreen::ClearPhotoFrame()
{
    AppModel& m = ctx_.Model();
    photoframe::ClearFrame(m);
    // Selecting "无" runs the list's click unless the system is loading; that hides the custom
    // controls. The frame is gone either way.
    if (ListPicFrame->currentRow() != 0)
        ListPicFrame->setCurrentRow(0);
    // With the click held back by loading, the last index and the custom controls are set here to
    // match the first row.
    if (m.Editor.IsLoading) {
        m.Frames.LastFrameIndex = 0;
        ShowCustomFrameControls(false);
    }
}

// Builds the frame image for the present canvas and passes the resulting PNG bytes to the host,
// which makes the texture. The canvas image is never filled, so only its size and format mean
// anything.
void PanelScreen::PrepareFrame()
{
    const QImage canvas(host_.CanvasSize(), QImage::Format_RGB32);
    photoframe::PrepareFrameImage(ctx_.Model(), canvas, true,
                                  [this](const QByteArray& png) { host_.CreateFrameTexture(png); });
}

// Both checks come before any change to the list or the settings, so a false result leaves those
// as they were. The order within the test matters too: a file is loaded only after it has passed
// as a PNG.
bool PanelScreen::LoadCustomFrame(const QString& path)
{
    AppModel& m = ctx_.Model();
    if (!photoframe::IsPngFile(path) || !photoframe::LoadUserFrameFile(m, path))
        return false;
    {
        LoadingGuard loading(m.Editor);
        // The custom-frame item is the last but one: in a list of 10 rows it is row 8. It is
        // selected under the guard because the frame is already loaded from the path and the click
        // should not choose one again.
        ListPicFrame->setCurrentRow(ListPicFrame->count() - 2);
    }
    // A number of -1 goes together with a path: the frame is then given by its file and not by a
    // list number. Both are set before PrepareFrame, which works from the model.
    m.Settings.PictureFrameNum = -1;
    m.Settings.PictureFrameImage = path;
    PrepareFrame();
    return true;
}

void PanelScreen::ShowCustomFrameControls(bool visible)
{
    LblPicFrame->setVisible(visible);
    PicBtn44->setVisible(visible);
}

// Passes the row together with the row count, because special items such as the custom frame are
// placed from the end of the list. An unhandled click changes nothing on the panel; otherwise the
// controls are updated first, then the preview, and the notice comes last.
void PanelScreen::ListPicFrame_Click()
{
    const QImage canvas(host_.CanvasSize(), QImage::Format_RGB32);
    const auto click = photoframe::ChooseFrameItem(ctx_.Model(), ListPicFrame->currentRow(), ListPicFrame->count(),
                                                   canvas, [this](const QByteArray& png) { host_.CreateFrameTexture(png); });
    if (!click.Handled)
        return;
    ShowCustomFrameControls(click.CustomControlsVisible);
    if (click.Redraw)
        ctx_.DrawCurrentPreview();
    if (click.ShowNotice)
        host_.ShowNewVersionNotice();
}

void PanelScreen::ChooseCustomFrame()
{
    AppModel& m = ctx_.Model();
    // Choosing a frame ends in creating a texture, so without a ready device the dialog is not
    // even opened.
    if (!m.D3D.IsD3DReady)
        return;
    const QString chosen = choosers::ChoosePictureFile(
        m, [this](const choosers::FileChooserRequest& r) { return host_.ChooseFile(r); }, choosers::PngFrameFilter());
    const QImage canvas(host_.CanvasSize(), QImage::Format_RGB32);
    // A cancelled dialog keeps the frame chosen before, as every picture chooser does.
    if (photoframe::SetCustomPngFrame(m, chosen, canvas, [this](const QByteArray& png) { host_.CreateFrameTexture(png); }) ==
        photoframe::CustomFrameResult::Set)
        RedrawWhenCurrent();
}
