/*
 * Helpers that build a dialog from positions given in twips. A dialog makes its labels and picture
 * boxes here, places its controls, and calls Finish last, since that is where controls get their
 * final sizes and the dialog is measured around them. The picture box and Finish share the dynamic
 * property "keepSize", which exempts a label from being fitted to its contents.
 */
#include "ui/DialogKit.h"

#include "project/PackValues.h"
#include "project/model/AppModel.h"
#include "render/ColorUtil.h"
#include "ui/SystemDialogs.h"
#include "ui/TextButton.h"
#include "ui/Theme.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>

#include <algorithm>

namespace dialogkit {

namespace {

// Falls back to 15 twips per pixel, the value at 96 dpi, when the environment holds zero or less;
// this also keeps Px from dividing by zero.
int Tpp(int v) { return v > 0 ? v : 15; }

} // namespace

QLabel* Label(QWidget* parent, const QString& text, bool bold, QColor colour)
{
    auto* l = new QLabel(text, parent);
    // Plain text keeps Qt from reading a caption with tags in it as rich text.
    l->setTextFormat(Qt::PlainText);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    if (colour.isValid()) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, colour);
        l->setPalette(pal);
    }
    return l;
}

QPoint Px(const AppEnvironment& env, int xTwips, int yTwips)
{
    // Integer division drops the fraction: 1000 twips at 15 per pixel give 66 pixels.
    return {xTwips / Tpp(env.TwipsPerPixelX), yTwips / Tpp(env.TwipsPerPixelY)};
}

QLabel* PackagePicture(QWidget* parent, const AppModel& model, const QString& entry, int xTwips, int yTwips,
                       int widthTwips, int heightTwips)
{
    auto* box = new QLabel(parent);
    // Without this mark Finish would resize the box to its pixmap, or to almost nothing when it
    // has none.
    box->setProperty("keepSize", true);
    Place(box, model.Env, xTwips, yTwips);
    const QPoint size = Px(model.Env, widthTwips, heightTwips);
    box->resize(size.x(), size.y());
    QImage picture(box->size(), QImage::Format_RGB32);
    // Filled before loading, so that the button face is the ground the picture is drawn on.
    picture.fill(render::QColorFromBgr(render::TranslateColor(render::SysColorButtonFace)));
    if (basPubicSubs::LoadPackageImage(model, picture, entry, 4))
        box->setPixmap(QPixmap::fromImage(picture));
    return box;
}

void Place(QWidget* w, const AppEnvironment& env, int xTwips, int yTwips) { w->move(Px(env, xTwips, yTwips)); }

void PlaceButton(TextButton* b, const AppEnvironment& env, int xTwips, int yTwips)
{
    b->PlaceCaptionAt(Px(env, xTwips, yTwips));
}

// The order matters: the font comes first because label sizes depend on it, and the labels are
// sized before the dialog is measured. Controls added or enlarged afterwards are not counted.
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
    // Direct children only, because geometry() is relative to a widget's own parent.
    for (QWidget* w : dialog.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Before the dialog is shown, isHidden() is true for its children as well. The second test
        // picks out those the code hid on purpose, which take no room.
        if (w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide))
            continue;
        // A design width of 3000 twips gives 200 pixels at 15 per pixel; a control whose right()
        // is 210 widens that to 218.
        width = std::max(width, w->geometry().right() + 8);
        height = std::max(height, w->geometry().bottom() + 8);
    }
    dialog.setFixedSize(width, height);
}

} // namespace dialogkit
