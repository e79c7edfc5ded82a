#pragma once
// Wall-clock time for the game: whole seconds since 1970 and the system clock's tick count (the
// seeds of the list shuffles). Game code reads the time only through these, never through
// std::chrono or time() directly, so that headless runs stay deterministic.
//
// In a window they are the real system clock. A headless run switches to the virtual clock: it
// starts at VirtualClockStartSeconds (2026-01-01 00:00:00 UTC) and advances only with the run's
// own time (frames times the frame interval), so the same script gives the same readings in every
// run. Callable from any thread.

#include <cstdint>
#include <functional>

namespace engine {

// 2026-01-01 00:00:00 UTC.
inline constexpr int64_t VirtualClockStartSeconds = 1767225600;

// Whole seconds since 1970-01-01 00:00:00 UTC.
int64_t wallClockSeconds();
// The system clock's ticks since 1970 (std::chrono::system_clock's unit: nanoseconds with
// libstdc++). Cut it to 32 bits with an explicit cast where a 32-bit seed is wanted.
int64_t wallClockTicks();
// How many ticks make a second.
int64_t wallClockTicksPerSecond();

// From now on the clock reads startSeconds plus elapsedSeconds() (the run's virtual time in
// seconds; it must never go backwards).
void useVirtualClock(std::function<double()> elapsedSeconds, int64_t startSeconds = VirtualClockStartSeconds);
// Back to the system clock.
void useRealClock();
bool isClockVirtual();

}  // namespace engine
