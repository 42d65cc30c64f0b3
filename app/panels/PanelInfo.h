#pragma once
// The screensaver information panel: name, author, e-mail, web site, description and rights, with
// the logo button 38 (hidden) and the icon button 50.
#include "app/panels/PanelBase.h"

#include <array>

struct AppModel;
class PanelHost;
class PicBtn;
class QLineEdit;
class QPlainTextEdit;

class PanelInfo : public PanelBase {
    Q_OBJECT
public:
    PanelInfo(MainContext& context, PanelHost& host, QWidget* parent);

    // TxtSetting(0..5); index 4, the description, is the multi-line TxtDescription.
    std::array<QLineEdit*, 6> TxtSetting{};
    QPlainTextEdit* TxtDescription = nullptr;
    PicBtn* PicBtn38 = nullptr;

    static constexpr int MaxLineLength = 124;
    static constexpr int MaxDescriptionLength = 32000;

    // The information texts shown from the model (after a load).
    void ShowSettings();
    // Tool buttons 38 and 50.
    void ChooseLogoPicture();
    void ChooseIcon();

private:
    AppModel& m_;
    PanelHost& host_;
};
