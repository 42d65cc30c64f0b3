#pragma once
// The build-options dialog ("创建屏幕保护"): the one kind of screensaver this program builds
// (referring to the pictures and music on this computer), the other kinds greyed, and the
// create button. The dialog only answers whether to build; RunBuildDialog builds after it closed.
#include "project/BuildConfig.h"

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QRadioButton;
class TextButton;
class BuilderHost;
struct AppModel;
struct BuildResult;
namespace platform {
class Prompter;
}

class FrmBuild : public QDialog {
    Q_OBJECT
public:
    explicit FrmBuild(AppModel& model, QWidget* parent = nullptr);
    ~FrmBuild() override;

    // True once the create button was pressed in this opening.
    bool BuildChosen() const { return created_; }
    void SetBuildButtonToolTip();

    QRadioButton* OptPreview = nullptr;
    QLabel* Lbl1 = nullptr;
    QLabel* Lbl2 = nullptr;
    QLabel* Lbl3 = nullptr;
    QRadioButton* OptPackage = nullptr;
    QLabel* Lbl4 = nullptr;
    QCheckBox* ChkIncludeFont = nullptr;
    QRadioButton* OptExportAvi = nullptr;
    QLabel* Label1 = nullptr;
    TextButton* LblBtn0 = nullptr;

private:
    void Create();

    AppModel& model_;
    bool previewModeBefore_;
    bool created_ = false;
};

// The create command: shows FrmBuild modally; when create was pressed, an empty screensaver name
// becomes "未命名屏幕保护" and the build runs (its result is returned). Nothing without create.
// showName, when given, puts the name (as the build will use it) back into the window's name box
// before the build starts.
std::optional<BuildResult> RunBuildDialog(AppModel& model, platform::Prompter& prompter, BuilderHost& host,
                                          QWidget* owner, const QString& expectedCrc = BuildConfig::ExpectedD3dxCrc,
                                          const std::function<void(const QString&)>& showName = {});
