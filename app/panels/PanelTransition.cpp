/*
 * Offers the transition switch and a list in which several transitions can be selected. Each
 * selection signal makes WriteSelection copy the whole list into the model's flags, so item k
 * always belongs to flag k. ShowSettings copies the flags back into the list.
 */
#include "app/panels/PanelTransition.h"

#include "app/MainContext.h"
#include "app/PanelBindings.h"
#include "project/model/AppModel.h"

#include <QCheckBox>
#include <QListWidget>
#include <QVBoxLayout>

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
    connect(StyleList, &QListWidget::itemSelectionChanged, this, &PanelTransition::WriteSelection);
    ctx_.SetCommand(32, [this] { SelectAllListItems(StyleList, true); });
    ctx_.SetCommand(33, [this] { SelectAllListItems(StyleList, false); });
}

void PanelTransition::WriteSelection()
{
    // While the items are being filled the list is not yet the model's list of transitions.
    std::vector<bool>& chosen = ctx_.Model().Settings.StyleListSelected;
    // Equal sizes also keep the index below within the vector.
    if (StyleList->count() != static_cast<int>(chosen.size()))
        return;
    for (int k = 0; k < StyleList->count(); ++k)
        chosen[static_cast<size_t>(k)] = StyleList->item(k)->isSelected();
}

void PanelTransition::ShowSettings()
{
    const ProjectSettings& s = ctx_.Model().Settings;
    panelbind::SetChecked(ChkEnableTransition, s.EnableTransition);
    // With flags 1,1 and nothing selected, selecting item 0 writes back 1,0; without the copy,
    // item 1 would then be lost.
    const std::vector<bool> chosen = s.StyleListSelected; // each change below writes the model back
    for (int k = 0; k < StyleList->count(); ++k)
        StyleList->item(k)->setSelected(k < static_cast<int>(chosen.size()) && chosen[static_cast<size_t>(k)]);
}

void PanelTransition::SelectAllListItems(QListWidget* list, bool flag)
{
    // The guard does not hold back WriteSelection, which never looks at the loading flag, so the
    // model still follows each item.
    LoadingGuard loading(ctx_.Model().Editor);
    for (int k = 1; k < list->count(); ++k)
        list->item(k)->setSelected(flag);
    if (list->count() > 0)
        list->item(0)->setSelected(flag);
}
