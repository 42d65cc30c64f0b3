#include "platform/MessagePump.h"
#include "platform/Rounding.h"

#include <limits>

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
