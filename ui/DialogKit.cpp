#include "ui/DialogKit.h"

#include "project/model/AppEnvironment.h"
#include "ui/SystemDialogs.h"
#include "ui/TextButton.h"
#include "ui/Theme.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QRadioButton>

#include <algorithm>

namespace dialogkit {

namespace {

int Tpp(int v) { return v > 0 ? v : 15; }

} // namespace

QPoint Px(const AppEnvironment& env, int xTwips, int yTwips)
{
    return {xTwips / Tpp(env.TwipsPerPixelX), yTwips / Tpp(env.TwipsPerPixelY)};
}

void Place(QWidget* w, const AppEnvironment& env, int xTwips, int yTwips) { w->move(Px(env, xTwips, yTwips)); }

void PlaceButton(TextButton* b, const AppEnvironment& env, int xTwips, int yTwips)
{
    b->PlaceCaptionAt(Px(env, xTwips, yTwips));
}

void Finish(QDialog& dialog, AppEnvironment& env, int widthTwips, int heightTwips)
{
    dialog.setWindowFlags((dialog.windowFlags() | Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) &
                          ~(Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint));
    basPubicSubs::ApplySystemFont(dialog, env);
    basPubicSubs::SetFormIconFromFile(dialog);
    // Auto-sized labels and boxes, as they were drawn.
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        if (qobject_cast<QLabel*>(w) && !w->property("keepSize").toBool())
            w->adjustSize();
        else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))
            w->adjustSize();
    }
    const QPoint design = Px(env, widthTwips, heightTwips);
    int width = design.x(), height = design.y();
    for (QWidget* w : dialog.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide))
            continue;
        width = std::max(width, w->geometry().right() + 8);
        height = std::max(height, w->geometry().bottom() + 8);
    }
    dialog.setFixedSize(width, height);
}

} // namespace dialogkit
