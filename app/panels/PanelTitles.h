#pragma once
// The opening and ending panel: the title styles ListTitleStyle and the picture buttons 37
// (opening) and 34 (ending) with the title font button 41; the title texts and times go above.
#include "app/panels/PanelBase.h"

class QComboBox;
class QListWidget;

class PanelTitles : public PanelBase {
    Q_OBJECT
public:
    PanelTitles(MainContext& context, QWidget* parent);

    QListWidget* ListTitleStyle = nullptr;
};
