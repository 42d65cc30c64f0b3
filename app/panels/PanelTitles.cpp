#include "app/panels/PanelTitles.h"

#include <QVBoxLayout>
#include <QListWidget>

PanelTitles::PanelTitles(MainContext& context, QWidget* parent) : PanelBase(context, 7, parent)
{
    ListTitleStyle = new QListWidget(this);
    ListTitleStyle->setObjectName(QStringLiteral("ListTitleStyle"));
    Body()->addWidget(ListTitleStyle, 1);
    AddButtonRow({37, 34, 41});
}
