#include "app/panels/PanelTransition.h"

#include "app/MainContext.h"

#include <QVBoxLayout>
#include <QListWidget>

PanelTransition::PanelTransition(MainContext& context, QWidget* parent) : PanelBase(context, 5, parent)
{
    StyleList = new QListWidget(this);
    StyleList->setObjectName(QStringLiteral("StyleList"));
    StyleList->setSelectionMode(QAbstractItemView::MultiSelection);
    Body()->addWidget(StyleList, 1);
    AddButtonRow({32, 33});
    auto selectAll = [this](bool on) {
        for (int k = 0; k < StyleList->count(); ++k)
            StyleList->item(k)->setSelected(on);
    };
    ctx_.SetCommand(32, [selectAll] { selectAll(true); });
    ctx_.SetCommand(33, [selectAll] { selectAll(false); });
}
