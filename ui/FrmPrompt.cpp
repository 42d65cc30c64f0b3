/*
 * Shows a modal notice with two download links and a check box that controls whether it appears
 * again. The constructor builds and connects everything, and ShowPrompt only runs it. Both links
 * go through OpenLink with the stored prompter and opener, so the prompter must outlive the
 * dialog.
 */
#include "ui/FrmPrompt.h"

#include "project/model/AppModel.h"
#include "ui/DialogKit.h"
#include "ui/LinkLabel.h"
#include "ui/MakerInfo.h"
#include "ui/TextButton.h"

#include <QCheckBox>
#include <QLabel>

FrmPrompt::FrmPrompt(AppModel& model, platform::Prompter& prompter, QWidget* parent, UrlOpener opener)
    : QDialog(parent), model_(model), prompter_(prompter), opener_(std::move(opener))
{
    const AppEnvironment& env = model.Env;
    setObjectName(QStringLiteral("FrmPrompt"));
    setWindowTitle(QStringLiteral("提示"));
    setModal(true);

    Label1 = dialogkit::Label(this, QStringLiteral("本软件已被新软件取代，新软件名为："));
    dialogkit::Place(Label1, env, 750, 330);
    Label11 = dialogkit::Label(this, QStringLiteral("Velmora图片幻灯"), true, QColor(255, 0, 0));
    dialogkit::Place(Label11, env, 4050, 330);
    Label12 = dialogkit::Label(this, QStringLiteral("<Velmora屏保制作> "), true, QColor(0, 128, 0));
    dialogkit::Place(Label12, env, 750, 930);
    Label4 = dialogkit::Label(this, QStringLiteral("新版本软件下载地址："));
    dialogkit::Place(Label4, env, 750, 1680);
    Label7 = dialogkit::Label(this, makerinfo::DownloadSiteName());
    dialogkit::Place(Label7, env, 750, 2340);
    // The label's text doubles as the address: the click handler passes it on, so what is shown is
    // what gets opened.
    Label10 = new LinkLabel(makerinfo::DownloadSitePage(), this);
    dialogkit::Place(Label10, env, 2010, 2340);
    Label14 = dialogkit::Label(this, QStringLiteral("更多下载点："));
    dialogkit::Place(Label14, env, 750, 2730);
    Label13 = new LinkLabel(makerinfo::MakerDownloadPage(), this);
    Label13->setCursor(Label10->cursor());
    dialogkit::Place(Label13, env, 2010, 2730);
    ChkDoNotShowNextTime1 = new QCheckBox(QStringLiteral("下次不再显示"), this);
    // A true IsPrompt1 means the box is ticked, that is, the notice is not wanted again. It is set
    // before the connection, so loading does not write the setting.
    ChkDoNotShowNextTime1->setChecked(model.Settings.IsPrompt1);
    dialogkit::Place(ChkDoNotShowNextTime1, env, 420, 3510);
    LblBtn0 = new TextButton(QStringLiteral(" 确定 "), this);
    LblBtn0->SetDefault(true);
    dialogkit::PlaceButton(LblBtn0, env, 5565, 3540);

    // The box writes the setting as it is clicked, as the notice has nothing to confirm.
    connect(ChkDoNotShowNextTime1, &QCheckBox::toggled, this, [this](bool on) { model_.Settings.IsPrompt1 = on; });
    connect(Label10, &LinkLabel::clicked, this, [this] { OpenLink(Label10->text(), prompter_, opener_); });
    connect(Label13, &LinkLabel::clicked, this, [this] { OpenLink(Label13->text(), prompter_, opener_); });
    connect(LblBtn0, &TextButton::clicked, this, &QDialog::accept);

    dialogkit::Finish(*this, model.Env, 6810, 4215);
}

void ShowPrompt(AppModel& model, platform::Prompter& prompter, QWidget* owner)
{
    FrmPrompt prompt(model, prompter, owner);
    // The result is not needed: the check box has already written its setting, so OK and the close
    // box have the same effect.
    prompt.exec();
}
