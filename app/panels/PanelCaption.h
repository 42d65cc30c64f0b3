#pragma once
// The caption panel: the static text of the current photo (text box, position) with the text-style
// button 31 and the apply-to-all button 42. The text controls go above the buttons.
#include "app/panels/PanelBase.h"

class QComboBox;
class QListWidget;

class PanelCaption : public PanelBase {
    Q_OBJECT
public:
    PanelCaption(MainContext& context, QWidget* parent);

};
