/*
 * Fits windows into the free area of their screen. The filter catches a dialog's Show event, works
 * out the frame it will have and where it belongs, and leaves the sizing and moving to
 * FitWindowIntoDesktop.
 */
#include "app/DialogFit.h"

#include "app/LayoutCalculator.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QScreen>
#include <QWidget>

QMargins FrameMargins(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    // Both right edges are inclusive in QRect, so their difference is still the exact border
    // width.
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                    frame.bottom() - inner.bottom());
}

void FitWindowIntoDesktop(QWidget& window, const QRect& frame)
{
    const QScreen* screen = window.screen();
    if (!screen || window.isMaximized() || window.isFullScreen())
        return;
    const LayoutCalculator::WindowFit fit =
        LayoutCalculator::FitFrameIntoArea(frame, window.size(), screen->availableGeometry());
    if (fit.ClientSize != window.size())
        window.resize(fit.ClientSize);
    if (fit.FrameTopLeft != window.frameGeometry().topLeft())
        window.move(fit.FrameTopLeft);
}

DialogFit::DialogFit(QWidget& mainWindow) : QObject(&mainWindow), mainWindow_(mainWindow)
{
    qApp->installEventFilter(this);
}

bool DialogFit::eventFilter(QObject* watched, QEvent* event)
{
    // Spontaneous shows come from the window system, such as a restore after minimizing, and must
    // not move the dialog again.
    if (event->type() != QEvent::Show || !watched->isWidgetType() || event->spontaneous())
        return false;
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (!dialog || !dialog->isWindow() || !dialog->screen())
        return false;
    const QMargins own = FrameMargins(*dialog);
    const QMargins margins = own.isNull() ? FrameMargins(mainWindow_) : own;
    // For example, a 400 x 300 dialog at (100, 100) with margins 8, 30, 8, 8 gives a 416 x 338
    // frame at (92, 70).
    QRect frame = dialog->geometry().marginsAdded(margins);
    if (!dialog->testAttribute(Qt::WA_Moved)) {
        const QWidget* owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
        const QRect over = owner && owner->isVisible() ? owner->frameGeometry() : dialog->screen()->availableGeometry();
        frame.moveCenter(over.center());
    }
    FitWindowIntoDesktop(*dialog, frame);
    return false;
}
