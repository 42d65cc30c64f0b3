/*
 * Hands out one process-wide clock: the one a ScopedFrameClock installed, else a system clock
 * built on first use.
 */
#include "platform/FrameClock.h"

#include "platform/MessagePump.h"

#include <chrono>

namespace platform {

namespace {
SystemFrameClock& SystemClock()
{
    static SystemFrameClock clock;
    return clock;
}
FrameClock* activeClock = nullptr;
} // namespace

int64_t SystemFrameClock::NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SystemFrameClock::WaitMs(int ms)
{
    basPubicSubs::WaitMilliseconds(ms);
}

void SystemFrameClock::PumpOnce()
{
    PumpMessages();
}

FrameClock& Clock()
{
    return activeClock ? *activeClock : SystemClock();
}

ScopedFrameClock::ScopedFrameClock(FrameClock& clock) : previous_(activeClock)
{
    activeClock = &clock;
}

ScopedFrameClock::~ScopedFrameClock()
{
    // Nested scopes must end in reverse order, and an installed clock must outlive its scope, as
    // only its address is kept.
    activeClock = previous_;
}

} // namespace platform
