#include "app/panels/PanelInfo.h"

#include "app/PicBtn.h"

#include <QVBoxLayout>

PanelInfo::PanelInfo(MainContext& context, QWidget* parent) : PanelBase(context, 8, parent)
{
    Body()->addStretch(1);
    auto* row = AddButtonRow({38, 50});
    Q_UNUSED(row);
    // The logo picture is not offered.
    if (QWidget* logo = findChild<QWidget*>(QStringLiteral("PicBtn38")))
        logo->hide();
}
