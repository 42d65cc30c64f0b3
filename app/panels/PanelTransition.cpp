#include "app/panels/PanelTransition.h"

#include "app/MainContext.h"
#include "app/PanelBindings.h"
#include "project/model/AppModel.h"

#include <QCheckBox>

#include <QVBoxLayout>
#include <QListWidget>

PanelTransition::PanelTransition(MainContext& context, QWidget* parent) : PanelBase(context, 5, parent)
{
    ChkEnableTransition = new QCheckBox(QStringLiteral("允许使用图片切换特效"), this);
    ChkEnableTransition->setObjectName(QStringLiteral("ChkEnableTransition"));
    Body()->addWidget(ChkEnableTransition);
    panelbind::BindCheck(ChkEnableTransition, ctx_.Model().Settings.EnableTransition);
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
