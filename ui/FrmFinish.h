#pragma once
// The finish dialog ("完成") after a build: the summary and the "打开保存位置所在的文件夹" box
// bound to EnableOpenFolder. OK closes it; the caller then shows the built file in its folder.
#include <QDialog>

class FileManagerLauncher;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class TextButton;
struct AppModel;
struct FinishSummary;

class FrmFinish : public QDialog {
    Q_OBJECT
public:
    FrmFinish(AppModel& model, const FinishSummary& summary, QWidget* parent = nullptr);

    // True when the dialog was closed with OK (not with its close box).
    bool OkPressed() const { return ok_; }

    QLabel* LblCongratulations = nullptr;
    QLabel* LblFinish = nullptr;
    QLabel* PicCoffie = nullptr;
    QPlainTextEdit* TxtInfo = nullptr;
    QCheckBox* ChkOpenFolder = nullptr;
    TextButton* LblBtn0 = nullptr;

private:
    AppModel& model_;
    bool ok_ = false;
};

// Shows the finish dialog modally; after OK, the built file (OutputFile) is shown in its folder
// when it still exists and EnableOpenFolder is set.
void ShowFinishDialog(AppModel& model, const FinishSummary& summary, FileManagerLauncher& launcher, QWidget* owner);
// That step on its own: true when the file manager was asked.
bool OpenOutputFolderIfAsked(const AppModel& model, FileManagerLauncher& launcher);
