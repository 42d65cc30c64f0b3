#pragma once
// The other-settings panel: how the screensaver ends, and the export row that stays hidden (its
// values come only from a loaded file and go back unchanged).
#include "app/panels/PanelBase.h"
#include "project/ProjectFilesHost.h"

struct AppModel;
class QCheckBox;
class QLabel;
class QLineEdit;

class PanelOther : public PanelBase {
    Q_OBJECT
public:
    PanelOther(MainContext& context, QWidget* parent);

    QCheckBox* ChkIgnoreMouseMove = nullptr;
    QCheckBox* ChkIgnoreMouseEvents = nullptr;
    QCheckBox* ChkExport = nullptr;
    QLabel* LblPW = nullptr;
    QLineEdit* TxtExportPW = nullptr;

    void ShowSettings(const SettingsControlValues& values);

private:
    AppModel& m_;
};
