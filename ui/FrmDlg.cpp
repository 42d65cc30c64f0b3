/*
 * Provides a preview panel that is docked into an open-file dialog while it runs and parked off
 * screen afterwards. RunOpenDialog stores the mode in the model, builds the dialog, attaches the
 * panel, runs the dialog and detaches the panel again. While attached, selection signals arrive in
 * OnSelectionChanged, which either previews the picture or scans the file for icons. In icon mode
 * the image picked in the list is written to a temporary file, and pickedFrom_ records which file
 * it came from. SettlePickedIcon finally makes that file match the accepted path.
 */
#include "ui/FrmDlg.h"

#include "platform/Rounding.h"
#include "project/model/AppModel.h"
#include "render/ColorUtil.h"
#include "render/ImageProbe.h"
#include "render/PictureDraw.h"
#include "render/PictureLoad.h"
#include "ui/FilePreviewRules.h"
#include "ui/Theme.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <memory>

namespace {

int Scaled(double factor, int length) { return platform::RoundToInt32(factor * length); }

// A plain box in the button face colour, so whatever a picture doesn't cover blends into the
// panel.
QImage EmptyBox(QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(render::QColorFromBgr(render::TranslateColor(render::SysColorButtonFace)));
    return img;
}

} // namespace

FrmDlg::FrmDlg(AppModel& model, QWidget* parent) : QWidget(parent), model_(model), home_(parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAutoFillBackground(true);

    FrameDlg = new QFrame(this);
    FrameDlg->setFrameShape(QFrame::Box);
    FrameDlg->setFrameShadow(QFrame::Sunken);
    LblStyle = new QLabel(QStringLiteral("格式"), FrameDlg);
    LblW = new QLabel(QStringLiteral("宽度"), FrameDlg);
    LblH = new QLabel(QStringLiteral("高度"), FrameDlg);
    LblColor = new QLabel(QStringLiteral("色深"), FrameDlg);
    LblLength = new QLabel(QStringLiteral("文件大小"), FrameDlg);

    PicDlg = new QLabel(this);
    PicDlg->hide();
    ChkDlg = new QCheckBox(QStringLiteral("预览"), this);
    ChkDlg->setChecked(true);
    ListIcon = new QListWidget(this);
    ListIcon->hide();
    PicIcon = new QLabel(this);
    PicIcon->resize(48, 48);
    PicIcon->hide();

    connect(ChkDlg, &QCheckBox::toggled, this, [this] { ChkDlg_Click(); });
    // The signal also fires when code clears or refills the list; fillingList_ keeps those changes
    // from being taken for a click.
    connect(ListIcon, &QListWidget::currentRowChanged, this, [this] {
        if (!fillingList_)
            ListIcon_Click();
    });

    basPubicSubs::ApplySystemFont(*this, model_.Env);
    hide();
    setGeometry(-10000, -10000, 100, 100);
}

// Runs while the child widgets still exist, which Detach needs because it clears the labels and
// pictures.
FrmDlg::~FrmDlg() { Detach(); }

QString FrmDlg::PickedIconFile() const { return model_.Env.AppDir + QStringLiteral("Temp/tempicon.ico"); }

void FrmDlg::DeletePickedIconFile()
{
    // Forgotten together with the file, so pickedFrom_ never names a source for an icon that is
    // gone.
    pickedFrom_.clear();
    if (QFileInfo::exists(PickedIconFile()))
        QFile::remove(PickedIconFile());
}

void FrmDlg::SettlePickedIcon(const QString& accepted)
{
    // Compared as absolute paths, so a relative and a full spelling of one file match. An empty
    // path matches nothing, so "no icon picked" never counts as a match.
    const auto same = [](const QString& a, const QString& b) {
        return !a.isEmpty() && QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
    };
    if (same(pickedFrom_, accepted) && QFileInfo::exists(PickedIconFile()))
        return;
    DeletePickedIconFile();
    // A local scan, so the list and scan_ keep what the panel last showed. If nothing is found or
    // extraction fails, pickedFrom_ stays empty.
    basReplaceIcon::IconScanState scan;
    if (basReplaceIcon::ScanIconImages(scan, accepted) == basReplaceIcon::IconScanResult::Found) {
        QDir().mkpath(model_.Env.AppDir + QStringLiteral("Temp"));
        if (basReplaceIcon::ExtractIconToFile(scan, PickedIconFile()))
            pickedFrom_ = accepted;
    }
}

void FrmDlg::Attach(QFileDialog& dialog)
{
    // Leaves any earlier dialog first, so its signals and event filter no longer reach the panel.
    Detach();
    // Copied once, so the mode stays fixed for this dialog even if the model's flag changes
    // meanwhile.
    iconMode_ = model_.Editor.IsIconDialog;
    dialog_ = &dialog;

    // A dialog not shown or resized yet takes its size hint when it is shown.
    QSize initial = dialog.testAttribute(Qt::WA_Resized) ? dialog.size() : dialog.sizeHint();
    const QScreen* screen = dialog.parentWidget() ? dialog.parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    // With the panel and a frame (the owner's, as the dialog has none yet) it fits the free area:
    // a lower screen gets a lower dialog and a proportionally lower panel.
    const QWidget* owner = home_ ? home_->window() : nullptr;
    const QSize frame = owner ? owner->frameGeometry().size() - owner->size() : QSize();
    if (!area.isEmpty()) {
        // Dialog plus panel take 1.58 times the dialog's height. With an area 800 high and a frame
        // of 30, room is 770; a dialog of 600 would need 948, so it is cut to 770 / 1.58 = 487 and
        // the panel becomes 282, together 769.
        const int room = area.height() - frame.height();
        if (initial.height() + Scaled(0.58, initial.height()) > room)
            initial.setHeight(std::max(1, static_cast<int>(room / 1.58)));
        initial.setWidth(std::min(initial.width(), area.width() - frame.width()));
    }
    dialogHeight_ = initial.height();
    const int panelHeight = Scaled(0.58, dialogHeight_);
    // Equal minimum and maximum fix the panel's height, so the layout gives extra height to the
    // dialog's own controls; the width stays free.
    setMinimumSize(0, panelHeight);
    setMaximumSize(QWIDGETSIZE_MAX, panelHeight);

    // A new last row across all columns puts the panel below everything else. Without a grid
    // layout it becomes a plain child placed just under the dialog's first height.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        grid->addWidget(this, grid->rowCount(), 0, 1, std::max(grid->columnCount(), 1));
    } else {
        setParent(&dialog);
        setGeometry(0, initial.height(), initial.width(), panelHeight);
    }

    if (iconMode_) {
        fillingList_ = true;
        ListIcon->clear();
        fillingList_ = false;
        basReplaceIcon::ClearIconScan(scan_);
        picIconImage_ = QImage();
        PicIcon->clear();
        ListIcon->show();
        PicIcon->show();
        FrameDlg->hide();
        ChkDlg->hide();
        PicDlg->hide();
        lastIconPath_.clear();
        // Whatever an earlier dialog picked must not be accepted by this one.
        DeletePickedIconFile();
    } else {
        ListIcon->hide();
        PicIcon->hide();
        FrameDlg->show();
        ChkDlg->show();
    }

    const QSize grown(initial.width(), initial.height() + panelHeight);
    // Grown by exactly the panel's height, then centred with the frame counted in. The lower bound
    // of 0 keeps the top left corner inside the area when the dialog is too large.
    dialog.resize(grown);
    if (!area.isEmpty())
        dialog.move(area.left() + std::max(0, (area.width() - grown.width() - frame.width()) / 2),
                    area.top() + std::max(0, (area.height() - grown.height() - frame.height()) / 2));

    connect(&dialog, &QFileDialog::currentChanged, this, &FrmDlg::OnSelectionChanged);
    // Entering a folder counts as a selection too, so currentPath_ follows it.
    connect(&dialog, &QFileDialog::directoryEntered, this, &FrmDlg::OnSelectionChanged);
    connect(&dialog, &QDialog::finished, this, &FrmDlg::Detach);
    // A dialog deleted while open hides first: the panel leaves before the dialog's children go.
    dialog.installEventFilter(this);
    show();
    LayOut();
}

void FrmDlg::Detach()
{
    if (dialog_) {
        // The filter, the connections and the layout entry go first, so nothing from the dialog
        // calls back during the rest.
        dialog_->removeEventFilter(this);
        disconnect(dialog_, nullptr, this, nullptr);
        if (dialog_->layout())
            dialog_->layout()->removeWidget(this);
    }
    // Only a real undocking gives the focus back to the owner. A repeated call, or the one at the
    // start of Attach, must not pull it away.
    const bool wasAttached = dialog_ != nullptr;
    // Cleared before the geometry changes below, because resizeEvent lays the panel out only while
    // this is set.
    dialog_ = nullptr;
    ClearPreview();
    basReplaceIcon::ClearIconScan(scan_);
    lastIconPath_.clear();
    currentPath_.clear();
    // Takes the panel out of the dialog's children; otherwise deleting the dialog would delete the
    // panel as well.
    if (parentWidget() != home_)
        setParent(home_);
    hide();
    // The fixed height must be lifted first, or the setGeometry below could not shrink the panel
    // to 100.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setGeometry(-10000, -10000, 100, 100);
    if (wasAttached && home_) {
        home_->activateWindow();
        home_->setFocus();
    }
}

bool FrmDlg::eventFilter(QObject* watched, QEvent* event)
{
    // The event itself is still passed on; only the panel leaves.
    if (watched == dialog_ && event->type() == QEvent::Hide)
        Detach();
    return QWidget::eventFilter(watched, event);
}

void FrmDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (dialog_)
        LayOut();
}

void FrmDlg::LayOut()
{
    const int W = width();
    const int H = height();
    if (iconMode_) {
        ListIcon->setGeometry(Scaled(0.3, W), Scaled(0.05, H), Scaled(0.4, W), Scaled(0.9, H));
        PicIcon->move(Scaled(0.8, W), Scaled(0.35, H));
        return;
    }
    FrameDlg->setGeometry(Scaled(0.02, W), 0, Scaled(0.95, W), Scaled(0.965, H));
    // The details stand in a column at the frame's left, clear of the centred picture.
    QLabel* const labels[] = {LblStyle, LblW, LblH, LblColor, LblLength};
    // The five labels are centred at 3, 5, 7, 9 and 11 fourteenths of the height. For H = 280 that
    // is 60, 100, 140, 180 and 220, less half the label's own height.
    for (int k = 0; k < 5; ++k)
        labels[k]->setGeometry(Scaled(0.02, W), Scaled((3 + 2 * k) / 14.0, H) - labels[k]->sizeHint().height() / 2,
                               std::max(Scaled(0.3, W), 1), labels[k]->sizeHint().height());
    // The picture square is half the dialog's first height, as large as the panel allows.
    const int side = std::max(std::min({Scaled(0.5, dialogHeight_), H, W}), 1);
    // For a first dialog height of 600 and a panel of 900 by 348 the side is 300, so the square
    // starts at (300, 24).
    previewArea_ = QRect((W - side) / 2, (H - side) / 2, side, side);
    ChkDlg->move(Scaled(0.74, W), Scaled(0.47, H));
    ChkDlg->raise();
    // The fit depends on previewArea_, so a visible picture is loaded and fitted again after a
    // resize.
    if (PicDlg->isVisible() && !currentPath_.isEmpty())
        ShowPreview(currentPath_);
    else
        PicDlg->setGeometry(previewArea_);
}

void FrmDlg::OnSelectionChanged(const QString& path)
{
    // Kept even when it can't be previewed, so the check box handler must test it again.
    currentPath_ = path;
    if (!basCustomDlg::IsPreviewablePath(path)) {
        ClearPreview();
        return;
    }
    if (iconMode_) {
        // Scanning deletes the picked icon, so a repeated signal for the same file must not start
        // a new scan. Selecting a folder in between leaves lastIconPath_ alone, and coming back to
        // the file keeps the picked image.
        if (basCustomDlg::IsShortcutFile(path) || path == lastIconPath_)
            return;
        lastIconPath_ = path;
        ScanIconFile(path);
        return;
    }
    if (ChkDlg->isChecked())
        ShowPreview(path);
    else
        ClearPreview();
}

void FrmDlg::ChkDlg_Click()
{
    if (ChkDlg->isChecked() && basCustomDlg::IsPreviewablePath(currentPath_))
        ShowPreview(currentPath_);
    else
        ClearPreview();
}

void FrmDlg::ShowPreview(const QString& path)
{
    if (basCustomDlg::IsFramePackage(path))
        return;
    const int64_t bytes = QFileInfo(path).size();
    // One probe supplies both the detail texts and the size used for fitting; an unknown format
    // empties the panel.
    const ProbeResult probe = basGdiPlus::GetImageInfo(path, true);
    if (!probe.IsKnown()) {
        ClearPreview();
        return;
    }
    const basCustomDlg::DetailTexts t = basCustomDlg::DetailTextsFor(probe, bytes);
    LblStyle->setText(t.Style);
    LblW->setText(t.W);
    LblH->setText(t.H);
    LblColor->setText(t.Color);
    LblLength->setText(t.Length);

    const QRect fitted = basCustomDlg::FitPreview(QSize(probe.ProbeWidth, probe.ProbeHeight), previewArea_);
    PicDlg->setGeometry(fitted);
    // With no room for a picture only the details stay.
    if (fitted.isEmpty()) {
        picDlgImage_ = QImage();
        PicDlg->clear();
        PicDlg->hide();
        return;
    }
    // The box gets its fitted size before loading, since the loader is given only the path and
    // this image.
    picDlgImage_ = EmptyBox(fitted.size());
    basPubicSubs::LoadPictureByExtension(path, picDlgImage_);
    PicDlg->setPixmap(QPixmap::fromImage(picDlgImage_));
    PicDlg->show();
}

void FrmDlg::ClearPreview()
{
    const basCustomDlg::DetailTexts t = basCustomDlg::EmptyDetailTexts();
    LblStyle->setText(t.Style);
    LblW->setText(t.W);
    LblH->setText(t.H);
    LblColor->setText(t.Color);
    LblLength->setText(t.Length);
    picDlgImage_ = QImage();
    PicDlg->clear();
    PicDlg->hide();
}

void FrmDlg::ScanIconFile(const QString& path)
{
    // A new file never leaves the last file's icon to be accepted.
    DeletePickedIconFile();
    const basReplaceIcon::IconScanResult result = basReplaceIcon::ScanIconImages(scan_, path);
    if (result == basReplaceIcon::IconScanResult::Unchanged) {
        // The list keeps what it showed, but nothing is picked until an image is clicked again.
        fillingList_ = true;
        // Row -1 also makes a later click on the row that was current count as a change, so the
        // icon is extracted again.
        ListIcon->setCurrentRow(-1);
        fillingList_ = false;
        // Set by hand, because the handler that normally copies the row is held off here.
        scan_.ListIconIndex = -1;
        ShowIconImage(QImage());
        return;
    }
    fillingList_ = true;
    ListIcon->clear();
    ListIcon->addItems(scan_.ListIcon);
    fillingList_ = false;
    if (result == basReplaceIcon::IconScanResult::NoImages) {
        ShowIconImage(QImage());
        return;
    }
    // Done with fillingList_ off on purpose: the row change runs ListIcon_Click, which extracts
    // and shows this first image without a click.
    ListIcon->setCurrentRow(scan_.ListIconIndex >= 0 ? scan_.ListIconIndex : 0);
}

void FrmDlg::ListIcon_Click()
{
    if (ListIcon->count() == 0)
        return;
    // Must precede the extraction, which learns from scan_ alone which image is wanted.
    scan_.ListIconIndex = ListIcon->currentRow();
    QDir().mkpath(model_.Env.AppDir + QStringLiteral("Temp"));
    const QString file = PickedIconFile();
    // After a failure no source is recorded, so SettlePickedIcon will scan the accepted file
    // again.
    if (!basReplaceIcon::ExtractIconToFile(scan_, file)) {
        pickedFrom_.clear();
        ShowIconImage(QImage());
        return;
    }
    pickedFrom_ = lastIconPath_;
    const QString text = ListIcon->currentItem() ? ListIcon->currentItem()->text() : QString();
    QImage box = EmptyBox(PicIcon->size());
    // The list text decides how the icon is drawn: one with "48*" and without "24位" goes through
    // DrawImageFileByMode. Anything else is painted unscaled, so a 32 by 32 icon leaves 16 pixels
    // of backdrop at the right and bottom of the 48 by 48 box.
    if (!text.contains(QStringLiteral("24位")) && text.contains(QStringLiteral("48*"))) {
        basGdiPlus::DrawImageFileByMode(box, file, 0, 0, 0);
    } else {
        // Drawn at its own size from the top left corner.
        const QImage icon(file);
        if (!icon.isNull()) {
            QPainter p(&box);
            p.drawImage(0, 0, icon);
        }
    }
    ShowIconImage(box);
}

void FrmDlg::ShowIconImage(const QImage& image)
{
    picIconImage_ = image;
    if (image.isNull())
        PicIcon->clear();
    else
        PicIcon->setPixmap(QPixmap::fromImage(image));
}

namespace basCustomDlg {

// The caller owns the returned dialog. It must be Qt's own one, as a native dialog has no widget
// layout for the panel to join.
QFileDialog* MakeOpenDialog(QWidget* owner, const OpenDialogOptions& options)
{
    auto* dialog = new QFileDialog(owner, options.title, options.initialDir, options.filter);
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setOption(QFileDialog::DontResolveSymlinks, true);
    // The type box shows each filter's caption as written, not the caption followed by its patterns.
    dialog->setOption(QFileDialog::HideNameFilterDetails, true);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(options.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog->setSizeGripEnabled(options.sizable);
    return dialog;
}

QStringList RunOpenDialog(FrmDlg& panel, QWidget* owner, const OpenDialogOptions& options)
{
    // Stored before Attach, which reads the mode from there.
    panel.Model().Editor.IsIconDialog = options.iconMode;
    std::unique_ptr<QFileDialog> dialog(MakeOpenDialog(owner, options));
    panel.Attach(*dialog);
    // Fixed only after Attach has grown the dialog; earlier, the panel would not fit in.
    if (!options.sizable)
        dialog->setFixedSize(dialog->size());
    const bool accepted = dialog->exec() == QDialog::Accepted;
    const QStringList files = accepted ? dialog->selectedFiles() : QStringList();
    // Usually undocked already by the finished signal, in which case this changes nothing. It has
    // to happen before the dialog is deleted on return.
    panel.Detach();
    // A cancelled dialog yields no files and skips this.
    if (options.iconMode && files.size() == 1)
        panel.SettlePickedIcon(files.first());
    return files;
}

} // namespace basCustomDlg
