#pragma once
// The millisecond clock and the message-pumping wait that pace the preview animations
// (timeGetTime and the 1-ms waits). Process-wide and replaceable, so that tests run an
// animation on a clock of their own: instantly and deterministically, without sleeping.
#include <cstdint>
#include <functional>

namespace platform {

class FrameClock {
public:
    virtual ~FrameClock() = default;
    // Milliseconds of a 64-bit monotonic clock (never wraps, never goes back).
    virtual int64_t NowMs() = 0;
    // Returns after ms milliseconds with window events served meanwhile (ms <= 0: pump once).
    virtual void WaitMs(int ms) = 0;
    // Lets pending window events run once.
    virtual void PumpOnce() = 0;
};

// The real clock: a monotonic timer, basPubicSubs::WaitMilliseconds and platform::PumpMessages.
class SystemFrameClock : public FrameClock {
public:
    int64_t NowMs() override;
    void WaitMs(int ms) override;
    void PumpOnce() override;
};

// A clock for tests: time moves only by Advance and by waits; nothing sleeps.
class ManualFrameClock : public FrameClock {
public:
    explicit ManualFrameClock(int64_t start = 1000) : now_(start) {}
    int64_t NowMs() override { return now_; }
    void WaitMs(int ms) override
    {
        ++waitCalls_;
        if (ms > 0) {
            now_ += ms;
            waitedMs_ += ms;
        }
        if (OnWait)
            OnWait(ms);
    }
    void PumpOnce() override
    {
        ++pumps_;
        if (OnPump)
            OnPump();
    }
    void Advance(int64_t ms) { now_ += ms; }

    int64_t WaitedMs() const { return waitedMs_; }
    int WaitCalls() const { return waitCalls_; }
    int Pumps() const { return pumps_; }
    void ResetCounts() { waitedMs_ = 0, waitCalls_ = 0, pumps_ = 0; }

    std::function<void()> OnPump;      // e.g. a click arriving while an animation plays
    std::function<void(int)> OnWait;

private:
    int64_t now_;
    int64_t waitedMs_ = 0;
    int waitCalls_ = 0;
    int pumps_ = 0;
};

// The clock the animations use: the system clock unless a ScopedFrameClock replaced it.
FrameClock& Clock();

// Installs a clock for its lifetime and puts the previous one back afterwards.
class ScopedFrameClock {
public:
    explicit ScopedFrameClock(FrameClock& clock);
    ~ScopedFrameClock();
    ScopedFrameClock(const ScopedFrameClock&) = delete;
    ScopedFrameClock& operator=(const ScopedFrameClock&) = delete;

private:
    FrameClock* previous_;
};

} // namespace platform
