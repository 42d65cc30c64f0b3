#include "app/panels/PanelLyric.h"

#include <QVBoxLayout>
#include <QListWidget>

PanelLyric::PanelLyric(MainContext& context, QWidget* parent) : PanelBase(context, 6, parent)
{
    AddButtonRow({39});
    ListLyricStyle = new QListWidget(this);
    ListLyricStyle->setObjectName(QStringLiteral("ListLyricStyle"));
    Body()->addWidget(ListLyricStyle, 1);
    AddButtonRow({40, 35});
}
