#include "app/panels/PanelCaption.h"

#include <QVBoxLayout>

PanelCaption::PanelCaption(MainContext& context, QWidget* parent) : PanelBase(context, 3, parent)
{
    Body()->addStretch(1);
    AddButtonRow({31, 42});
}
