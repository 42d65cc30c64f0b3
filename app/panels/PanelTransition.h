#pragma once
// The transition panel: the switch ChkEnableTransition, the multi-select transition list StyleList
// with select-all (32) and select-none (33). The list's selection is the model's StyleListSelected:
// every change, by the user or by code, is written back at once.
#include "app/panels/PanelBase.h"

class QCheckBox;
class QListWidget;

class PanelTransition : public PanelBase {
    Q_OBJECT
public:
    PanelTransition(MainContext& context, QWidget* parent);

    QCheckBox* ChkEnableTransition = nullptr;
    QListWidget* StyleList = nullptr;

    // The list's selection and the switch shown from the model.
    void ShowSettings();
    // FrmMain.SelectAllListItems: every item of the list selected (or none) with IsLoading raised,
    // so that no preview plays.
    void SelectAllListItems(QListWidget* list, bool flag);

private:
    void WriteSelection();
};
