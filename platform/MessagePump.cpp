#include "platform/MessagePump.h"

#include <QBasicTimer>
#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimerEvent>
#include <chrono>
#include <cstdint>

namespace platform {

void PumpMessages()
{
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace platform

namespace basPubicSubs {

namespace {

int64_t NowNs()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

// The one timer that wakes the window thread's waits, made once per application object: a
// wait then costs the sleep and the events that come, not a loop and a timer of its own.
class WaitWaker : public QObject {
public:
    using QObject::QObject;
    // Arms the timer for ms from now on behalf of the wait numbered owner.
    void Arm(int ms, uint64_t owner)
    {
        timer_.start(ms, Qt::PreciseTimer, this);
        owner_ = owner;
    }
    // True while the timer runs for that wait (a nested wait takes it over).
    bool ArmedFor(uint64_t owner) const { return owner_ == owner && timer_.isActive(); }
    void Disarm(uint64_t owner)
    {
        if (owner_ == owner)
            timer_.stop();
    }
    uint64_t NextWait() { return ++waits_; }

protected:
    void timerEvent(QTimerEvent* event) override
    {
        if (event->timerId() == timer_.timerId())
            timer_.stop(); // single shot: the wait's loop sees its deadline and ends
    }

private:
    QBasicTimer timer_;
    uint64_t owner_ = 0;
    uint64_t waits_ = 0;
};

WaitWaker& Waker()
{
    static QPointer<WaitWaker> waker;
    if (!waker)
        waker = new WaitWaker(QCoreApplication::instance());
    return *waker;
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
    const int64_t deadline = NowNs() + static_cast<int64_t>(ms) * 1000000;
    WaitWaker& waker = Waker();
    const uint64_t self = waker.NextWait();
    waker.Arm(ms, self);
    // Sleeps until events arrive or the timer ends the wait. The timer stays armed across the
    // turns; only when a nested wait (a handler that waits) took it over is it set again for
    // what is left.
    for (int64_t left = deadline - NowNs(); left > 0; left = deadline - NowNs()) {
        if (!waker.ArmedFor(self))
            waker.Arm(static_cast<int>((left + 999999) / 1000000), self);
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    waker.Disarm(self);
}

} // namespace basPubicSubs
