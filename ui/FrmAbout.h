#pragma once
// The About box: product title, version, logo, the maker's details with links to the web site and
// the support e-mail, and a button that asks for the new-version notice. The box returns what
// was chosen; the caller opens the notice after it closed.
#include "ui/LinkOpener.h"

#include <QDialog>
#include <array>

class LinkLabel;
class QLabel;
class TextButton;
struct AppModel;
namespace platform {
class Prompter;
}

class FrmAbout : public QDialog {
    Q_OBJECT
public:
    enum class Choice { Close, ShowNotice };

    FrmAbout(AppModel& model, platform::Prompter& prompter, QWidget* parent = nullptr,
             UrlOpener opener = DesktopUrlOpener());

    Choice Result() const { return choice_; }

    // The two links, also used by the main window's menu commands.
    bool LblWebSite_Click();
    bool LblSupportEmail_Click();

    QLabel* PicLogo = nullptr;
    QLabel* LblTitle = nullptr;
    QLabel* LblVersion = nullptr;
    QLabel* LblProduced = nullptr;
    LinkLabel* LblWebSite = nullptr;
    LinkLabel* LblSupportEmail = nullptr;
    QLabel* LblRights = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label11 = nullptr;
    std::array<TextButton*, 3> LblBtn{};

private:
    AppModel& model_;
    platform::Prompter& prompter_;
    UrlOpener opener_;
    Choice choice_ = Choice::Close;
};

// The About command: the box modally, then the notice when the box asked for it.
void ShowAbout(AppModel& model, platform::Prompter& prompter, QWidget* owner);
// The menu commands for the web site and the support e-mail: the About box's links, unshown.
bool OpenMakerWebSite(AppModel& model, platform::Prompter& prompter, QWidget* owner,
                      UrlOpener opener = DesktopUrlOpener());
bool WriteSupportEmail(AppModel& model, platform::Prompter& prompter, QWidget* owner,
                       UrlOpener opener = DesktopUrlOpener());
