#pragma once
// The transition panel: the switch ChkEnableTransition, the multi-select transition list StyleList
// with select-all (32) and select-none (33).
#include "app/panels/PanelBase.h"

class QCheckBox;
class QComboBox;
class QListWidget;

class PanelTransition : public PanelBase {
    Q_OBJECT
public:
    PanelTransition(MainContext& context, QWidget* parent);

    QCheckBox* ChkEnableTransition = nullptr;
    QListWidget* StyleList = nullptr;
};
