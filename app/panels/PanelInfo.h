#pragma once
// The screensaver information panel: name, author, addresses, description and copyright go here,
// with the logo button 38 (hidden) and the icon button 50.
#include "app/panels/PanelBase.h"

class QComboBox;
class QListWidget;

class PanelInfo : public PanelBase {
    Q_OBJECT
public:
    PanelInfo(MainContext& context, QWidget* parent);

};
