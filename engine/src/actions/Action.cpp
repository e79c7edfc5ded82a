/*
 * Base clock for actions: turns elapsed time into a progress value from 0 to 1 and hands it to
 * update(). A run goes startWithTarget(), then step() or advanceTo(), then stop(). ActionInterval
 * keeps the elapsed seconds and passes them through updateTime(), which composites override to
 * work in seconds; ActionInstant does its whole work in one update(1).
 */
#include "engine/actions/Action.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

// --- Action ------------------------------------------------------------------------------------

void Action::startWithTarget(Node* target) {
    originalTarget_ = target;
    target_ = target;
    ++runGeneration_;
}

// Clears target_ but leaves originalTarget_. The counter changes here as well as on start, so code
// that saved it can tell that its run has ended.
void Action::stop() {
    target_ = nullptr;
    ++runGeneration_;
}

bool Action::isDone() const { return true; }

void Action::step(float) {}

void Action::update(float) {}

// --- FiniteTimeAction --------------------------------------------------------------------------

void FiniteTimeAction::advanceTo(double time) {
    double duration = getExactDuration();
    // A zero duration gives 1 at once, avoiding a division by zero; 0.5 s of 2 s gives 0.25.
    update(duration > 0 ? static_cast<float>(std::clamp(time / duration, 0.0, 1.0)) : 1.0f);
}

// --- ActionInterval ----------------------------------------------------------------------------

bool ActionInterval::initWithDuration(float duration) {
    if (!std::isfinite(duration) || duration < 0) {
        logTagged(LogLevel::Warning, "actions", "invalid action duration %f, using 0", static_cast<double>(duration));
        duration = 0;
    }
    duration_ = duration;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    firstTick_ = true;
    completed_ = false;
}

void ActionInterval::step(float dt) {
    double delta = std::isfinite(dt) && dt > 0 ? static_cast<double>(dt) : 0.0;
    advanceTo(elapsed_ + delta);
}

void ActionInterval::advanceTo(double time) {
    if (completed_) return;
    // Time may move backwards but not below 0; a non-finite time keeps the last value.
    elapsed_ = std::isfinite(time) ? std::max(time, 0.0) : elapsed_;
    firstTick_ = false;
    double duration = getExactDuration();
    bool complete = elapsed_ >= duration - Epsilon;
    // Marked first: the completing update may run callbacks that ask whether we are done.
    if (complete) completed_ = true;
    // Overshoot is passed on, not cut off, so a composite can give the surplus to its next part.
    updateTime(complete ? std::max(elapsed_, duration) : elapsed_, complete);
}

void ActionInterval::updateTime(double time, bool complete) {
    if (complete) {
        update(1.0f);
        return;
    }
    // Only the completing call may deliver exactly 1, even when the float rounds up.
    constexpr float justBelowOne = 0.99999994f;
    double duration = getExactDuration();
    update(std::min(static_cast<float>(std::clamp(time / duration, 0.0, 1.0)), justBelowOne));
}

bool ActionInterval::isDone() const { return completed_; }

// --- ActionInstant -----------------------------------------------------------------------------

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) { advanceTo(0); }

void ActionInstant::advanceTo(double) {
    if (done_) return;
    // Set before update(), so a nested call from a callback cannot run the action twice.
    done_ = true;
    update(1.0f);
}

}  // namespace engine
