#include "engine/base/Clock.h"

#include <chrono>
#include <cmath>
#include <mutex>

namespace engine {
namespace {

using SystemClock = std::chrono::system_clock;

struct ClockState {
    std::mutex mutex;
    std::function<double()> elapsed;  // empty: the real clock
    int64_t startSeconds = VirtualClockStartSeconds;
};

ClockState& state() {
    static ClockState instance;
    return instance;
}

// The virtual reading as a duration since 1970; false when the real clock is in use. The source is
// called outside the lock.
bool virtualNow(SystemClock::duration& out) {
    ClockState& clock = state();
    std::function<double()> source;
    int64_t startSeconds = 0;
    {
        std::lock_guard lock(clock.mutex);
        if (!clock.elapsed) return false;
        source = clock.elapsed;
        startSeconds = clock.startSeconds;
    }
    double elapsed = source();
    if (!(elapsed >= 0) || !std::isfinite(elapsed)) elapsed = 0;
    // Rounded to the microsecond so that float sums of frame intervals read as whole frames.
    auto micros = std::chrono::microseconds(std::llround(elapsed * 1e6));
    out = std::chrono::duration_cast<SystemClock::duration>(std::chrono::seconds(startSeconds) + micros);
    return true;
}

SystemClock::duration now() {
    SystemClock::duration reading;
    if (virtualNow(reading)) return reading;
    return SystemClock::now().time_since_epoch();
}

}  // namespace

int64_t wallClockSeconds() {
    return static_cast<int64_t>(std::chrono::duration_cast<std::chrono::seconds>(now()).count());
}

int64_t wallClockTicks() { return static_cast<int64_t>(now().count()); }

int64_t wallClockTicksPerSecond() {
    return static_cast<int64_t>(SystemClock::period::den / SystemClock::period::num);
}

void useVirtualClock(std::function<double()> elapsedSeconds, int64_t startSeconds) {
    ClockState& clock = state();
    std::lock_guard lock(clock.mutex);
    clock.elapsed = elapsedSeconds ? std::move(elapsedSeconds) : [] { return 0.0; };
    clock.startSeconds = startSeconds;
}

void useRealClock() {
    ClockState& clock = state();
    std::lock_guard lock(clock.mutex);
    clock.elapsed = nullptr;
    clock.startSeconds = VirtualClockStartSeconds;
}

bool isClockVirtual() {
    ClockState& clock = state();
    std::lock_guard lock(clock.mutex);
    return static_cast<bool>(clock.elapsed);
}

}  // namespace engine
