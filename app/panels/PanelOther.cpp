#include "app/panels/PanelOther.h"

#include <QVBoxLayout>

PanelOther::PanelOther(MainContext& context, QWidget* parent) : PanelBase(context, 9, parent)
{
    Body()->addStretch(1);
}
