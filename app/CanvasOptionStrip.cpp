/*
 * Builds the row of controls under the canvas and lays it out by hand for a given canvas width.
 * The constructor creates the children, and FitToCanvas must run to give them their final places.
 * Pointer moves over the option container are caught by an event filter and reset the window's
 * hover state.
 */
#include "app/CanvasOptionStrip.h"

#include "app/LayoutCalculator.h"
#include "app/MainContext.h"
#include "app/PicBtn.h"
#include "app/ToolBar.h"

#include <QComboBox>
#include <QEvent>
#include <QRadioButton>

CanvasOptionStrip::CanvasOptionStrip(MainContext& context, QWidget* parent) : QWidget(parent), ctx_(context)
{
    setObjectName(QStringLiteral("CanvasOptionStrip"));
    ComboPhotoScale = new QComboBox(this);
    ComboPhotoScale->setObjectName(QStringLiteral("ComboPhotoScale"));
    ComboPhotoScale->move(0, 4);
    PicUseAsContainer12 = new QWidget(this);
    PicUseAsContainer12->setObjectName(QStringLiteral("PicUseAsContainer12"));
    // The filter needs moves without a pressed button, which Qt delivers only with tracking on.
    PicUseAsContainer12->setMouseTracking(true);
    PicUseAsContainer12->installEventFilter(this);
    for (int i = 0; i < 2; ++i) {
        OptPhotoState[static_cast<size_t>(i)] = new QRadioButton(PicUseAsContainer12);
        OptPhotoState[static_cast<size_t>(i)]->setObjectName(QStringLiteral("OptPhotoState%1").arg(i));
    }
    // Not kept in a member: the context gets it for registration, and FitToCanvas finds it again
    // by object name.
    auto* fullScreen = new PicBtn(18, ToolBar::PanelButtonPx, this);
    ctx_.RegisterButton(fullScreen);
    // Leaves 4 pixels above and below the button, matching the top offset of 4 used for the
    // children.
    setFixedHeight(ToolBar::PanelButtonPx + 8);
}

void CanvasOptionStrip::FitToCanvas(int canvasWidth)
{
    setFixedWidth(canvasWidth);
    // Comes before the strip is calculated, which reads the combo's width. The size hint depends
    // on the entries, so it is taken anew at each call.
    ComboPhotoScale->setFixedWidth(ComboPhotoScale->sizeHint().width());
    auto* fullScreen = findChild<PicBtn*>(QStringLiteral("PicBtn18"));
    const int buttonWidth = fullScreen ? fullScreen->width() : ToolBar::PanelButtonPx;
    // Right-aligned: a canvas 600 wide and a button 30 wide put it at 570.
    if (fullScreen)
        fullScreen->move(canvasWidth - buttonWidth, 4);
    const LayoutCalculator::OptionStrip s =
        LayoutCalculator::FitOptionStrip(canvasWidth, ComboPhotoScale->x(), ComboPhotoScale->width(), buttonWidth);
    PicUseAsContainer12->setGeometry(s.Left, 4, s.Width, ToolBar::PanelButtonPx);
    // The options are children of the container, so their positions are relative to it and start
    // at 0 vertically.
    OptPhotoState[0]->setGeometry(s.Option0Left, 0, s.OptionWidth, ToolBar::PanelButtonPx);
    OptPhotoState[1]->setGeometry(s.Option1Left, 0, s.OptionWidth, ToolBar::PanelButtonPx);
}

bool CanvasOptionStrip::eventFilter(QObject* watched, QEvent* event)
{
    // The container is a hover-reset area.
    if (watched == PicUseAsContainer12 && event->type() == QEvent::MouseMove)
        ctx_.ResetHover();
    return QWidget::eventFilter(watched, event);
}
