#include "app/panels/PanelHeadline.h"

#include <QVBoxLayout>
#include <QListWidget>

PanelHeadline::PanelHeadline(MainContext& context, QWidget* parent) : PanelBase(context, 4, parent)
{
    FontList = new QListWidget(this);
    FontList->setObjectName(QStringLiteral("FontList"));
    Body()->addWidget(FontList, 1);
    AddButtonRow({36});
}
