#pragma once
// The preview panel docked under the program's open-file dialogs (a non-native QFileDialog): in
// picture mode the details and a fitted preview of the selected picture with a "预览" check box,
// in icon mode the icon images found in the selected file and the one the user clicked. The
// panel is made once and kept between dialogs, so the check box keeps its state.
#include "render/IconScan.h"

#include <QFileDialog>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QFrame;
class QLabel;
class QListWidget;
struct AppModel;

class FrmDlg : public QWidget {
    Q_OBJECT
public:
    explicit FrmDlg(AppModel& model, QWidget* parent = nullptr);
    ~FrmDlg() override;

    QFrame* FrameDlg = nullptr;
    QLabel* LblStyle = nullptr;
    QLabel* LblW = nullptr;
    QLabel* LblH = nullptr;
    QLabel* LblColor = nullptr;
    QLabel* LblLength = nullptr;
    QLabel* PicDlg = nullptr;
    QCheckBox* ChkDlg = nullptr;
    QListWidget* ListIcon = nullptr;
    QLabel* PicIcon = nullptr;

    // Docks the panel under the dialog's own controls and grows the dialog by the panel's height;
    // the mode is the model's IsIconDialog. Undocked again when the dialog finishes or is hidden
    // (so deleting an open dialog leaves the panel alive).
    void Attach(QFileDialog& dialog);
    // Hides the panel and puts it back under its owner, far off screen; idempotent.
    void Detach();
    bool IsAttached() const { return dialog_ != nullptr; }
    AppModel& Model() const { return model_; }

    // What the dialog reports as its current selection (a file or a folder).
    void OnSelectionChanged(const QString& path);
    void ShowPreview(const QString& path);
    void ClearPreview();

    const QString& CurrentPath() const { return currentPath_; }
    QRect PreviewArea() const { return previewArea_; }
    const QImage& PreviewPicture() const { return picDlgImage_; }
    const QImage& IconPicture() const { return picIconImage_; }
    const basReplaceIcon::IconScanState& IconScan() const { return scan_; }
    // Temp/tempicon.ico under the program folder: the icon image last clicked.
    QString PickedIconFile() const;
    // After an icon dialog accepted `accepted`: the picked image must come from that file. A file
    // never scanned here (a typed name) gives its first image, or no picked image at all.
    void SettlePickedIcon(const QString& accepted);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayOut();
    void ChkDlg_Click();
    void ListIcon_Click();
    void ScanIconFile(const QString& path);
    void ShowIconImage(const QImage& image);
    void DeletePickedIconFile();

    AppModel& model_;
    QPointer<QDialog> dialog_; // not the file dialog type: it may be half destroyed when it hides
    QWidget* home_ = nullptr; // where the panel waits between dialogs
    bool iconMode_ = false;
    int dialogHeight_ = 0;    // the dialog's height before the panel was added
    bool fillingList_ = false;
    QString currentPath_;
    QString lastIconPath_;
    QString pickedFrom_; // the file whose image Temp/tempicon.ico holds
    QRect previewArea_;
    QImage picDlgImage_;
    QImage picIconImage_;
    basReplaceIcon::IconScanState scan_;
};

namespace basCustomDlg {

struct OpenDialogOptions {
    QString title;
    QString filter;      // Qt filter text, e.g. "所有支持的图片格式 (*.bmp *.jpg)"
    QString initialDir;
    bool multiSelect = false;
    bool iconMode = false; // stored in the model's IsIconDialog for the panel
    bool sizable = true;
};

// A non-native open dialog for the options (links are not followed), not yet shown.
QFileDialog* MakeOpenDialog(QWidget* owner, const OpenDialogOptions& options);
// Runs the dialog modally with the panel docked under it; the chosen paths, empty when cancelled.
QStringList RunOpenDialog(FrmDlg& panel, QWidget* owner, const OpenDialogOptions& options);

} // namespace basCustomDlg
