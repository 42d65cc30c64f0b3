#pragma once
// The other-settings panel: playback, display and export switches and the photo time go here.
#include "app/panels/PanelBase.h"

class QComboBox;
class QListWidget;

class PanelOther : public PanelBase {
    Q_OBJECT
public:
    PanelOther(MainContext& context, QWidget* parent);

};
