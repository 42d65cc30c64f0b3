#include "platform/MessagePump.h"
#include "platform/Rounding.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

TEST(WaitMilliseconds, KeepsEventsFlowingAndWaitsItsTime)
{
    int fired = 0;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++fired; });
    timer.start();
    QElapsedTimer clock;
    clock.start();
    basPubicSubs::WaitMilliseconds(60);
    EXPECT_GE(clock.elapsed(), 59);
    EXPECT_GE(fired, 2); // the timer ran during the wait
}

TEST(WaitMilliseconds, ANestedWaitEndsOnItsOwnTime)
{
    // A handler that waits inside an outer wait must not end the outer one early.
    QElapsedTimer clock;
    clock.start();
    qint64 innerDone = -1;
    QTimer::singleShot(5, [&] {
        basPubicSubs::WaitMilliseconds(20);
        innerDone = clock.elapsed();
    });
    basPubicSubs::WaitMilliseconds(60);
    EXPECT_GE(innerDone, 24);
    EXPECT_GE(clock.elapsed(), 59);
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

TEST(Rounding, DurationsKeepWholeMilliseconds)
{
    EXPECT_FLOAT_EQ(platform::RoundToMilliseconds(3.14159f), 3.142f);
    // Exact binary halves of a millisecond go to the even neighbour.
    EXPECT_FLOAT_EQ(platform::RoundToMilliseconds(0.0625f), 0.062f);
    EXPECT_FLOAT_EQ(platform::RoundToMilliseconds(0.1875f), 0.188f);
}

TEST(Rounding, FloorDivisionRoundsDown)
{
    EXPECT_EQ(platform::FloorDiv(7, 2), 3);
    EXPECT_EQ(platform::FloorDiv(-7, 2), -4);
    EXPECT_EQ(platform::FloorDiv(-8, 2), -4);
    EXPECT_EQ(platform::FloorDiv(7, -2), -4);
}
