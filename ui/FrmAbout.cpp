/*
 * Lays out a modal box of labels, two links and buttons, and remembers in choice_ which button
 * closed it. ShowAbout runs the box, copies the choice out and opens the notice only after the box
 * is destroyed. The two menu functions build the same box without showing it and call its link
 * handlers directly, so the link targets come from the labels in both cases.
 */
#include "ui/FrmAbout.h"

#include "project/PackValues.h"
#include "project/model/AppModel.h"
#include "ui/DialogKit.h"
#include "ui/FrmPrompt.h"
#include "ui/LinkLabel.h"
#include "ui/MakerInfo.h"
#include "ui/TextButton.h"

#include <QLabel>
#include <QPixmap>

FrmAbout::FrmAbout(AppModel& model, platform::Prompter& prompter, QWidget* parent, UrlOpener opener)
    : QDialog(parent), model_(model), prompter_(prompter), opener_(std::move(opener))
{
    const AppEnvironment& env = model.Env;
    setObjectName(QStringLiteral("FrmAbout"));
    setWindowTitle(env.ProductTitle);
    setModal(true);

    PicLogo = dialogkit::PackagePicture(this, model, QStringLiteral("Logo.gif"), 255, 270, 1680, 1680);

    LblTitle = dialogkit::Label(this, env.ProductTitle, true);
    dialogkit::Place(LblTitle, env, 3525, 210);
    LblVersion = dialogkit::Label(this, QStringLiteral("版本 ") + env.AppVersion, true);
    dialogkit::Place(LblVersion, env, 3795, 540);
    LblProduced = dialogkit::Label(this, makerinfo::Produced());
    dialogkit::Place(LblProduced, env, 3810, 840);
    LblWebSite = new LinkLabel(makerinfo::WebSite(), this);
    dialogkit::Place(LblWebSite, env, 3810, 1155);
    LblSupportEmail = new LinkLabel(makerinfo::SupportEmail(), this);
    // The mail link takes whatever pointer the web link has, so the two stay alike if LinkLabel
    // changes its own.
    LblSupportEmail->setCursor(LblWebSite->cursor());
    dialogkit::Place(LblSupportEmail, env, 3810, 1455);
    LblRights = dialogkit::Label(this, makerinfo::Rights());
    dialogkit::Place(LblRights, env, 2535, 1755);
    Label1 = dialogkit::Label(this, QStringLiteral("本软件已被新软件取代，新软件名为："));
    dialogkit::Place(Label1, env, 855, 3105);
    Label11 = dialogkit::Label(this, QStringLiteral("Velmora图片幻灯"), true, QColor(255, 0, 0));
    dialogkit::Place(Label11, env, 4155, 3105);

    LblBtn[0] = new TextButton(QStringLiteral(" lblButton1 "), this);
    LblBtn[0]->hide();
    LblBtn[1] = new TextButton(QStringLiteral(" 新版本软件 "), this);
    LblBtn[2] = new TextButton(QStringLiteral(" 确定 "), this);
    LblBtn[2]->SetDefault(true);
    dialogkit::PlaceButton(LblBtn[0], env, 3375, 3825);
    dialogkit::PlaceButton(LblBtn[1], env, 990, 4425);
    dialogkit::PlaceButton(LblBtn[2], env, 5535, 4425);

    connect(LblWebSite, &LinkLabel::clicked, this, &FrmAbout::LblWebSite_Click);
    connect(LblSupportEmail, &LinkLabel::clicked, this, &FrmAbout::LblSupportEmail_Click);
    // Both buttons end the box with accept(), so the result of exec() can't tell them apart;
    // Result() does. The choice is set first because the caller reads it once exec() returns.
    // Escape or the title bar leaves the initial Close.
    connect(LblBtn[1], &TextButton::clicked, this, [this] {
        choice_ = Choice::ShowNotice;
        accept();
    });
    connect(LblBtn[2], &TextButton::clicked, this, [this] {
        choice_ = Choice::Close;
        accept();
    });

    dialogkit::Finish(*this, model.Env, 6810, 4980);
}

bool FrmAbout::LblWebSite_Click() { return OpenLink(LblWebSite->text(), prompter_, opener_); }

bool FrmAbout::LblSupportEmail_Click()
{
    // The label shows the bare address, so the scheme is added here to make it a link that can be
    // opened.
    return OpenLink(QStringLiteral("mailto:") + LblSupportEmail->text(), prompter_, opener_);
}

void ShowAbout(AppModel& model, platform::Prompter& prompter, QWidget* owner)
{
    FrmAbout::Choice choice = FrmAbout::Choice::Close;
    {
        // The inner block destroys the box before the notice opens, which is why the choice is
        // copied to a variable outside it.
        FrmAbout about(model, prompter, owner);
        about.exec();
        choice = about.Result();
    }
    if (choice == FrmAbout::Choice::ShowNotice)
        ShowPrompt(model, prompter, owner);
}

bool OpenMakerWebSite(AppModel& model, platform::Prompter& prompter, QWidget* owner, UrlOpener opener)
{
    // Never run with exec(): the constructor alone fills the link label that the handler reads.
    FrmAbout about(model, prompter, owner, std::move(opener));
    return about.LblWebSite_Click();
}

bool WriteSupportEmail(AppModel& model, platform::Prompter& prompter, QWidget* owner, UrlOpener opener)
{
    FrmAbout about(model, prompter, owner, std::move(opener));
    return about.LblSupportEmail_Click();
}
