#include "platform/MessagePump.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QTimer>

namespace platform {

void PumpMessages()
{
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace platform

namespace basPubicSubs {

namespace {

// The one timer that wakes the window thread's waits, made once per application object: a
// wait then costs the sleep and the events that come, not a loop and a timer of its own.
QTimer& WakeTimer()
{
    static QPointer<QTimer> timer;
    if (!timer) {
        timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
    }
    return *timer;
}

} // namespace

void WaitMilliseconds(int ms)
{
    if (ms <= 0) {
        platform::PumpMessages();
        return;
    }
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        QThread::msleep(static_cast<unsigned long>(ms));
        return;
    }
    const QDeadlineTimer deadline(ms, Qt::PreciseTimer);
    QTimer& wake = WakeTimer();
    // Sleeps until events arrive or the timer ends the wait. A nested wait (a handler that waits)
    // takes the timer over, so it is set again for what is left after every turn.
    for (qint64 left = deadline.remainingTime(); left > 0; left = deadline.remainingTime()) {
        wake.start(static_cast<int>(left));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    wake.stop();
}

} // namespace basPubicSubs
