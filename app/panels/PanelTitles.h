#pragma once
// The opening and ending panel: the titles with their switches, times and pictures (buttons 37
// and 34), the title styles ListTitleStyle and the title font button 41.
#include "app/panels/PanelBase.h"
#include "project/ProjectFilesHost.h"

struct AppModel;
class PanelHost;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

class PanelTitles : public PanelBase {
    Q_OBJECT
public:
    PanelTitles(MainContext& context, PanelHost& host, QWidget* parent);

    QCheckBox* ChkEnableOpening = nullptr;
    QPlainTextEdit* TxtTitleOpening = nullptr;
    QLineEdit* TxtOpeningTime = nullptr;
    QCheckBox* ChkEnableEnding = nullptr;
    QPlainTextEdit* TxtTitleEnding = nullptr;
    QLineEdit* TxtEndingTime = nullptr;
    QListWidget* ListTitleStyle = nullptr;

    static constexpr int MaxTitleLength = 124;

    void ShowSettings(const SettingsControlValues& values);
    // Tool buttons 37, 34 and 41.
    void ChooseOpeningPicture();
    void ChooseEndingPicture();
    void EditTitleStyle();
    // The preview condition of the title panel: a photo and an enabled title with text.
    bool TitleShown() const;

private:
    void ChooseTitlePicture(QString& target, int which);
    void TitleText_Change(QPlainTextEdit* box, int which);

    AppModel& m_;
    PanelHost& host_;
};
