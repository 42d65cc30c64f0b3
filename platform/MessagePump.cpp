#include "platform/MessagePump.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>

namespace platform {

void PumpMessages()
{
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace platform

namespace basPubicSubs {

void WaitMilliseconds(int ms)
{
    if (ms <= 0) {
        platform::PumpMessages();
        return;
    }
    QDeadlineTimer deadline(ms, Qt::PreciseTimer);
    if (!QCoreApplication::instance()) {
        QThread::msleep(static_cast<unsigned long>(ms));
        return;
    }
    while (!deadline.hasExpired()) {
        // Blocks until an event arrives or the rest of the wait runs out.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents,
                                        static_cast<int>(qMax<qint64>(1, deadline.remainingTime())));
    }
}

} // namespace basPubicSubs
