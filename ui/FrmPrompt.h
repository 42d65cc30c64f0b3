#pragma once
// The new-version notice ("提示"): the successor product, where to download it, and the
// "下次不再显示" box bound to IsPrompt1.
#include "ui/LinkOpener.h"

#include <QDialog>

class LinkLabel;
class QCheckBox;
class QLabel;
class TextButton;
struct AppModel;
namespace platform {
class Prompter;
}

class FrmPrompt : public QDialog {
    Q_OBJECT
public:
    FrmPrompt(AppModel& model, platform::Prompter& prompter, QWidget* parent = nullptr,
              UrlOpener opener = DesktopUrlOpener());

    QLabel* Label1 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label7 = nullptr;
    LinkLabel* Label10 = nullptr;
    QLabel* Label14 = nullptr;
    LinkLabel* Label13 = nullptr;
    QCheckBox* ChkDoNotShowNextTime1 = nullptr;
    TextButton* LblBtn0 = nullptr;

private:
    AppModel& model_;
    platform::Prompter& prompter_;
    UrlOpener opener_;
};

// Shows the notice modally.
void ShowPrompt(AppModel& model, platform::Prompter& prompter, QWidget* owner);
