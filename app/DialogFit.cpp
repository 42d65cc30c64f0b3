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
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                    frame.bottom() - inner.bottom());
}

void FitWindowIntoDesktop(QWidget& window, const QMargins& frame)
{
    const QScreen* screen = window.screen();
    if (!screen || window.isMaximized() || window.isFullScreen())
        return;
    const QRect outer = window.geometry().marginsAdded(frame);
    const LayoutCalculator::WindowFit fit =
        LayoutCalculator::FitFrameIntoArea(outer, window.size(), screen->availableGeometry());
    if (fit.ClientSize != window.size())
        window.resize(fit.ClientSize);
    if (fit.FrameTopLeft != outer.topLeft() && (window.testAttribute(Qt::WA_Moved) || window.isVisible()))
        window.move(fit.FrameTopLeft);
}

DialogFit::DialogFit(QWidget& mainWindow) : QObject(&mainWindow), mainWindow_(mainWindow)
{
    qApp->installEventFilter(this);
}

bool DialogFit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (dialog && dialog->isWindow() && !event->spontaneous()) {
            const QMargins own = FrameMargins(*dialog);
            FitWindowIntoDesktop(*dialog, own.isNull() ? FrameMargins(mainWindow_) : own);
        }
    }
    return false;
}
