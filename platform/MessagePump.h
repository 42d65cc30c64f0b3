#pragma once
// Letting the message loop run during long work on the window's thread.

namespace platform {

// Processes pending window events once (no-op without an application object).
void PumpMessages();

} // namespace platform

namespace basPubicSubs {

// Waits ms milliseconds while window events keep being processed; no busy spinning.
void WaitMilliseconds(int ms);

} // namespace basPubicSubs
