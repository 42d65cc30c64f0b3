#pragma once
// The headline panel: the headline effects FontList and the headline style button 36; the headline
// text box goes above the list.
#include "app/panels/PanelBase.h"

class QComboBox;
class QListWidget;

class PanelHeadline : public PanelBase {
    Q_OBJECT
public:
    PanelHeadline(MainContext& context, QWidget* parent);

    QListWidget* FontList = nullptr;
};
