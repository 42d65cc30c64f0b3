#include "platform/MessagePump.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <limits>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

constexpr qint64 NsPerMs = 1000000;
// How late a wait may end on a loaded machine; a wait that lost its timer ends at the watchdog,
// far beyond.
constexpr qint64 SlackMs = 1000;
constexpr int WatchdogMs = 4000;

// Wakes the event loop long after every deadline, so that a wait that would otherwise sleep for
// good ends late and fails its bound instead of hanging the run.
class Watchdog {
public:
    Watchdog()
    {
        timer_.setSingleShot(true);
        timer_.start(WatchdogMs);
    }

private:
    QTimer timer_;
};

// Notes when each posted event arrives, on the clock of the test.
class Receiver : public QObject {
public:
    explicit Receiver(const QElapsedTimer& clock) : clock_(clock) {}
    std::vector<qint64> arrivedNs;

protected:
    void customEvent(QEvent*) override { arrivedNs.push_back(clock_.nsecsElapsed()); }

private:
    const QElapsedTimer& clock_;
};

} // namespace

TEST(WaitMilliseconds, LastsItsTimeAndNotMuchMore)
{
    for (int ms : {1, 7, 40}) {
        Watchdog watchdog;
        QElapsedTimer clock;
        clock.start();
        basPubicSubs::WaitMilliseconds(ms);
        const qint64 took = clock.nsecsElapsed();
        EXPECT_GE(took, ms * NsPerMs) << ms;
        EXPECT_LT(took, (ms + SlackMs) * NsPerMs) << ms;
    }
}

TEST(WaitMilliseconds, KeepsEventsFlowingAndWaitsItsTime)
{
    Watchdog watchdog;
    int fired = 0;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++fired; });
    timer.start();
    QElapsedTimer clock;
    clock.start();
    basPubicSubs::WaitMilliseconds(60);
    EXPECT_GE(clock.elapsed(), 59);
    EXPECT_LT(clock.elapsed(), 60 + SlackMs);
    EXPECT_GE(fired, 2); // the timer ran during the wait
}

TEST(WaitMilliseconds, DeliversEventsPostedDuringTheWait)
{
    Watchdog watchdog;
    constexpr int WaitMs = 300;
    QElapsedTimer clock;
    clock.start();
    Receiver receiver(clock);
    std::thread poster;
    // One event posted by a handler on the window's thread, one from another thread: each must
    // wake the wait and arrive before its time is over, not only when it ends.
    QTimer::singleShot(5, [&] { QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User)); });
    QTimer::singleShot(10, [&] {
        poster = std::thread([&] { QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User)); });
    });
    basPubicSubs::WaitMilliseconds(WaitMs);
    const qint64 ended = clock.nsecsElapsed();
    if (poster.joinable())
        poster.join();
    ASSERT_EQ(receiver.arrivedNs.size(), 2u);
    for (qint64 at : receiver.arrivedNs)
        EXPECT_LT(at, WaitMs * NsPerMs);
    EXPECT_GE(ended, WaitMs * NsPerMs);
    EXPECT_LT(ended, (WaitMs + SlackMs) * NsPerMs);
}

TEST(WaitMilliseconds, ZeroLetsPendingEventsRunOnce)
{
    QElapsedTimer clock;
    clock.start();
    Receiver receiver(clock);
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    basPubicSubs::WaitMilliseconds(0);
    EXPECT_EQ(receiver.arrivedNs.size(), 1u);
}

// A handler that waits inside an outer wait: the inner wait keeps its own time, and the outer one
// ends on its own deadline, or at once when the inner wait outlasted it.
TEST(WaitMilliseconds, ANestedWaitEndsOnItsOwnTime)
{
    const struct {
        const char* name;
        int outer, innerAt, inner;
    } rows[] = {
        {"inner ends first", 60, 5, 20},
        {"inner outlasts the outer wait", 30, 5, 60},
        {"inner starts near the outer deadline", 40, 35, 10},
        // Set again for its whole length after the inner wait, the outer one would end well
        // past its slack.
        {"inner takes most of a long outer wait", 1500, 5, 1300},
    };
    for (const auto& r : rows) {
        Watchdog watchdog;
        QElapsedTimer clock;
        clock.start();
        qint64 innerStart = -1, innerDone = -1;
        QTimer::singleShot(r.innerAt, [&] {
            innerStart = clock.nsecsElapsed();
            basPubicSubs::WaitMilliseconds(r.inner);
            innerDone = clock.nsecsElapsed();
        });
        basPubicSubs::WaitMilliseconds(r.outer);
        const qint64 outerDone = clock.nsecsElapsed();
        ASSERT_GE(innerStart, 0) << r.name;
        EXPECT_GE(innerDone - innerStart, r.inner * NsPerMs) << r.name;
        const qint64 due = std::max<qint64>(r.outer * NsPerMs, innerDone);
        EXPECT_GE(outerDone, due) << r.name;
        EXPECT_LT(outerDone, due + SlackMs * NsPerMs) << r.name;
    }
}

TEST(Rounding, HalvesGoToTheEvenNeighbour)
{
    const struct {
        double in;
        int64_t out;
    } rows[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {2.4999, 2}, {2.5001, 3}, {51.2, 51}, {153.6, 154}};
    for (const auto& r : rows)
        EXPECT_EQ(platform::RoundHalfEven(r.in), r.out) << r.in;
}

// Beyond an integer's range a conversion holds at the range's end; NaN gives 0.
TEST(Rounding, SaturatesBeyondTheIntegerRange)
{
    constexpr int64_t I64Max = std::numeric_limits<int64_t>::max();
    constexpr int64_t I64Min = std::numeric_limits<int64_t>::min();
    constexpr int32_t I32Max = std::numeric_limits<int32_t>::max();
    constexpr int32_t I32Min = std::numeric_limits<int32_t>::min();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double in;
        int64_t wide;
        int32_t narrow;
    } rows[] = {
        {1e10, 10000000000, I32Max},
        {2147483647.0, 2147483647, I32Max},
        {2147483647.5, 2147483648, I32Max}, // rounds to the even 2^31
        {2147483648.0, 2147483648, I32Max},
        {-2147483648.0, -2147483648, I32Min},
        {-2147483648.5, -2147483648, I32Min}, // the even neighbour is still in range
        {-2147483649.0, -2147483649, I32Min},
        {9223372036854775808.0, I64Max, I32Max}, // 2^63
        {-9223372036854775808.0, I64Min, I32Min},
        {1e20, I64Max, I32Max},
        {1e30, I64Max, I32Max},
        {3.4e38, I64Max, I32Max},
        {-1e30, I64Min, I32Min},
        {inf, I64Max, I32Max},
        {-inf, I64Min, I32Min},
        {nan, 0, 0},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(platform::RoundHalfEven(r.in), r.wide) << r.in;
        EXPECT_EQ(platform::RoundToInt32(r.in), r.narrow) << r.in;
    }
    EXPECT_EQ(platform::SaturateTo<uint32_t>(-1.0), 0u);
    EXPECT_EQ(platform::SaturateTo<uint32_t>(4294967296.0), 0xFFFFFFFFu);
    EXPECT_EQ(platform::SaturateTo<int32_t>(-7.9), -7); // truncates
}

TEST(Rounding, DurationsKeepWholeMilliseconds)
{
    EXPECT_FLOAT_EQ(platform::RoundToMilliseconds(3.14159f), 3.142f);
    // Exact binary halves of a millisecond go to the even neighbour.
    EXPECT_FLOAT_EQ(platform::RoundToMilliseconds(0.0625f), 0.062f);
    EXPECT_FLOAT_EQ(platform::RoundToMilliseconds(0.1875f), 0.188f);
    // Durations beyond any integer's milliseconds stay themselves.
    EXPECT_FLOAT_EQ(platform::RoundToMilliseconds(1e30), 1e30f);
    EXPECT_FLOAT_EQ(platform::RoundToMilliseconds(3.4e38), 3.4e38f);
    EXPECT_FLOAT_EQ(platform::RoundToMilliseconds(-1e30), -1e30f);
    EXPECT_EQ(platform::RoundToMilliseconds(1e39), std::numeric_limits<float>::max());
    EXPECT_EQ(platform::RoundToMilliseconds(std::numeric_limits<double>::quiet_NaN()), 0.0f);
}

TEST(Rounding, FloorDivisionRoundsDown)
{
    EXPECT_EQ(platform::FloorDiv(7, 2), 3);
    EXPECT_EQ(platform::FloorDiv(-7, 2), -4);
    EXPECT_EQ(platform::FloorDiv(-8, 2), -4);
    EXPECT_EQ(platform::FloorDiv(7, -2), -4);
}
