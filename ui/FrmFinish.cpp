/*
 * Builds the dialog that ends a build, then opens the folder of the built file if the user wants
 * that. The constructor lays out the controls, applies the theme and ties the check box to
 * EnableOpenFolder. ShowFinishDialog runs the dialog, reads how it was closed and passes control
 * to OpenOutputFolderIfAsked, which reads the same setting from the model. The check box therefore
 * has to write the model before the dialog closes.
 */
#include "ui/FrmFinish.h"

#include "project/Builder.h"
#include "project/PackValues.h"
#include "project/model/AppModel.h"
#include "render/ColorUtil.h"
#include "ui/DialogKit.h"
#include "ui/FileManager.h"
#include "ui/TextButton.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>

FrmFinish::FrmFinish(AppModel& model, const FinishSummary& summary, QWidget* parent) : QDialog(parent), model_(model)
{
    const AppEnvironment& env = model.Env;
    setObjectName(QStringLiteral("FrmFinish"));
    setWindowTitle(QStringLiteral("完成"));
    setModal(true);

    PicCoffie = dialogkit::PackagePicture(this, model, QStringLiteral("coffie.gif"), 240, 240, 1200, 1200);
    LblCongratulations = dialogkit::Label(this, QStringLiteral("祝贺您！"), true);
    dialogkit::Place(LblCongratulations, env, 1680, 300);
    LblFinish = dialogkit::Label(this, QStringLiteral("成功创建了以下图片屏保文件。"), true);
    dialogkit::Place(LblFinish, env, 1680, 720);
    TxtInfo = new QPlainTextEdit(this);
    TxtInfo->setReadOnly(true);
    TxtInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Lines wrap within the box (a long save path included), which scrolls only up and down.
    TxtInfo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    TxtInfo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    TxtInfo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TxtInfo->setProperty("keepSize", true);
    dialogkit::Place(TxtInfo, env, 240, 1560);
    const QPoint infoSize = dialogkit::Px(env, 4500, 1350);
    TxtInfo->resize(infoSize.x(), infoSize.y());
    ChkOpenFolder = new QCheckBox(QStringLiteral("打开保存位置所在的文件夹"), this);
    dialogkit::Place(ChkOpenFolder, env, 240, 3060);
    LblBtn0 = new TextButton(QStringLiteral("  确定  "), this);
    LblBtn0->SetDefault(true);
    dialogkit::PlaceButton(LblBtn0, env, 3660, 3060);

    dialogkit::Finish(*this, model.Env, 5010, 3930);
    // After the theme, which gives text boxes the window background.
    QPalette pal = TxtInfo->palette();
    pal.setColor(QPalette::Base, render::QColorFromBgr(render::TranslateColor(render::SysColorButtonFace)));
    TxtInfo->setPalette(pal);
    // The summary keeps its CR LF line ends in the model; the box shows lines.
    QString info = summary.Text();
    TxtInfo->setPlainText(info.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // Set before the connection below, so showing the stored setting does not write it back.
    ChkOpenFolder->setChecked(model.Settings.EnableOpenFolder);

    connect(ChkOpenFolder, &QCheckBox::toggled, this, [this](bool on) { model_.Settings.EnableOpenFolder = on; });
    // ok_ is set before accept ends the exec loop. The close box never comes through here, so ok_
    // stays false and no folder opens, though a changed check box is already stored.
    connect(LblBtn0, &TextButton::clicked, this, [this] {
        ok_ = true;
        accept();
    });
}

bool OpenOutputFolderIfAsked(const AppModel& model, FileManagerLauncher& launcher)
{
    // An empty path, a file that has since been deleted or a cleared setting each end the step
    // without calling the file manager.
    const QString& file = model.Editor.OutputFile;
    if (file.isEmpty() || !QFileInfo(file).isFile() || !model.Settings.EnableOpenFolder)
        return false;
    ShowFileInFolder(file, launcher);
    return true;
}

void ShowFinishDialog(AppModel& model, const FinishSummary& summary, FileManagerLauncher& launcher, QWidget* owner)
{
    // Copied out of the dialog, because the inner block destroys the window before the folder is
    // shown.
    bool ok = false;
    {
        FrmFinish dialog(model, summary, owner);
        dialog.exec();
        ok = dialog.OkPressed();
    }
    if (ok)
        OpenOutputFolderIfAsked(model, launcher);
}
