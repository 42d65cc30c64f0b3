/*
 * Asks whether to build the screensaver and, after a yes, starts the build. Opening the dialog
 * already changes the model: packaging and preview mode are switched off in the constructor. The
 * destructor puts preview mode back unless create was pressed, so RunBuildDialog lets the dialog
 * go out of scope before it acts on the answer.
 */
#include "ui/FrmBuild.h"

#include "project/Builder.h"
#include "project/model/AppModel.h"
#include "ui/DialogKit.h"
#include "ui/TextButton.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

// The old preview mode is captured in the initialiser list, before the body overwrites it.
FrmBuild::FrmBuild(AppModel& model, QWidget* parent)
    : QDialog(parent), model_(model), previewModeBefore_(model.Editor.IsPreviewMode)
{
    const AppEnvironment& env = model.Env;
    setObjectName(QStringLiteral("FrmBuild"));
    setWindowTitle(QStringLiteral("创建屏幕保护"));
    setModal(true);

    OptPreview = new QRadioButton(QStringLiteral("本机播放屏幕保护文件（不打包图片和音乐）"), this);
    dialogkit::Place(OptPreview, env, 360, 300);
    Lbl1 = dialogkit::Label(this, QStringLiteral("这个选项用于创建仅指向本地机器图片和音乐文件的"));
    dialogkit::Place(Lbl1, env, 660, 660);
    Lbl2 = dialogkit::Label(this, QStringLiteral("屏幕保护，如果被引用的图片和音乐被移动或删除，"));
    dialogkit::Place(Lbl2, env, 660, 930);
    Lbl3 = dialogkit::Label(this, QStringLiteral("那么屏保将不能正常播放"));
    dialogkit::Place(Lbl3, env, 660, 1200);
    OptPackage = new QRadioButton(QStringLiteral("完整屏幕保护文件（包括图片和音乐）"), this);
    OptPackage->setEnabled(false);
    dialogkit::Place(OptPackage, env, 360, 1620);
    Lbl4 = dialogkit::Label(this, QStringLiteral("请下载新版软件"));
    Lbl4->setEnabled(false);
    dialogkit::Place(Lbl4, env, 660, 1980);
    ChkIncludeFont = new QCheckBox(QStringLiteral("打包字体"), this);
    ChkIncludeFont->setToolTip(QStringLiteral("如果你使用了特殊字体"));
    ChkIncludeFont->setEnabled(false);
    ChkIncludeFont->hide();
    dialogkit::Place(ChkIncludeFont, env, 4200, 1980);
    OptExportAvi = new QRadioButton(QStringLiteral("保存为AVI视频文件（不支持“图片动态漂移”）"), this);
    OptExportAvi->setEnabled(false);
    dialogkit::Place(OptExportAvi, env, 360, 2400);
    Label1 = dialogkit::Label(this, QStringLiteral("请下载新版软件"));
    Label1->setEnabled(false);
    dialogkit::Place(Label1, env, 660, 2760);
    LblBtn0 = new TextButton(QStringLiteral("  创建  "), this);
    LblBtn0->SetDefault(true);
    dialogkit::PlaceButton(LblBtn0, env, 5100, 3240);
    connect(LblBtn0, &TextButton::clicked, this, &FrmBuild::Create);

    dialogkit::Finish(*this, model.Env, 6600, 3945);
    SetBuildButtonToolTip();
    OptPreview->setChecked(true);
    // Every build of this program refers to the pictures and music where they are.
    model.Settings.IsPackage = false;
    // Cleared for the build that may follow and given back by the destructor when there is none.
    // IsPackage above is not given back.
    model.Editor.IsPreviewMode = false;
    created_ = false;
}

FrmBuild::~FrmBuild()
{
    // Closed without a build: the preview command keeps working as before.
    if (!created_)
        model_.Editor.IsPreviewMode = previewModeBefore_;
}

void FrmBuild::SetBuildButtonToolTip()
{
    // With tips off the button is left as it is; a tip set earlier is not removed.
    if (model_.Settings.IsShowTip)
        LblBtn0->setToolTip(QStringLiteral("创建屏幕保护"));
}

void FrmBuild::Create()
{
    // A second click before the dialog has gone does nothing.
    if (created_)
        return;
    created_ = true;
    accept();
}

std::optional<BuildResult> RunBuildDialog(AppModel& model, platform::Prompter& prompter, BuilderHost& host,
                                          QWidget* owner, const QString& expectedCrc,
                                          const std::function<void(const QString&)>& showName)
{
    bool build = false;
    {
        // The answer is read before the block ends, because the destructor then runs. After a
        // cancel it has already restored preview mode when nullopt is returned; after create the
        // build finds it off.
        FrmBuild dialog(model, owner);
        dialog.exec();
        build = dialog.BuildChosen();
    }
    if (!build)
        return std::nullopt;
    // A reference into the settings, so the default name given to an empty one stays in the model
    // after the build.
    QString& name = model.Settings.TxtSetting[0];
    if (name.isEmpty())
        name = QStringLiteral("未命名屏幕保护");
    // An empty function is allowed and skipped; otherwise the name box is updated before the build
    // starts.
    if (showName)
        showName(name);
    return PreviewScreenSaver(model, prompter, host, expectedCrc);
}
