/*
 * Actions that run other actions: in order, together, repeated or at another speed. Each retains
 * its inner actions and drives them through start, advance and stop, passing local time in seconds
 * so that surplus time carries over to the next part or cycle. Inner calls may run callbacks that
 * stop or restart the composite itself; Sequence, Spawn, Repeat and RepeatForever therefore save
 * runGeneration_ and return as soon as it differs. Running flags are set before an inner start and
 * cleared before an inner stop, so a nested stop() neither misses a part nor stops it twice.
 */
#include "engine/actions/ActionComposite.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Retains the non-null parts.
std::vector<FiniteTimeAction*> retainParts(const std::vector<FiniteTimeAction*>& parts, const char* kind) {
    // Each kept part carries one retain that the caller must give back through releaseParts().
    std::vector<FiniteTimeAction*> kept;
    kept.reserve(parts.size());
    for (FiniteTimeAction* part : parts) {
        if (!part) {
            logTagged(LogLevel::Warning, "actions", "%s: null part left out", kind);
            continue;
        }
        part->retain();
        kept.push_back(part);
    }
    return kept;
}

void releaseParts(std::vector<FiniteTimeAction*>& parts) {
    for (FiniteTimeAction* part : parts) part->release();
    parts.clear();
}

float asDuration(double seconds) { return static_cast<float>(seconds); }

// Local time of a part: never negative, and at least its duration when the whole completes.
double partTime(double time, FiniteTimeAction* part, bool complete) {
    // For a part starting at 3 s, a whole at 4.5 s gives 1.5 s. On completion the time is raised
    // to the part's full duration, so rounding in the subtraction cannot leave it just short of
    // done.
    double local = std::max(time, 0.0);
    return complete ? std::max(local, part->getExactDuration()) : local;
}

}  // namespace

// --- DelayTime ---------------------------------------------------------------------------------

DelayTime* DelayTime::create(float duration) {
    auto* action = new DelayTime();
    action->initWithDuration(duration);
    return autoreleased(action);
}

// Nothing to apply: the wait comes from the elapsed time kept by ActionInterval.
void DelayTime::update(float) {}

// --- Sequence ----------------------------------------------------------------------------------

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& parts) {
    auto* action = new Sequence();
    action->initWithActions(parts);
    return autoreleased(action);
}

bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& parts) {
    releaseParts(parts_);
    parts_ = retainParts(parts, "sequence");
    starts_.clear();
    total_ = 0;
    for (FiniteTimeAction* part : parts_) {
        // Parts of 1, 2 and 0.5 s start at 0, 1 and 3, with a total of 3.5. The sums stay in
        // double; only the duration handed to the base is rounded to float.
        starts_.push_back(total_);
        total_ += part->getExactDuration();
    }
    ActionInterval::initWithDuration(asDuration(total_));
    return true;
}

Sequence::~Sequence() { releaseParts(parts_); }

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentRunning_ = false;
}

void Sequence::stop() {
    if (currentRunning_ && current_ < parts_.size()) {
        currentRunning_ = false;
        parts_[current_]->stop();
    }
    ActionInterval::stop();
}

// Entry for a caller that knows only the fraction: it is turned back into seconds, and 1 means
// finish all remaining parts.
void Sequence::update(float t) { updateTime(static_cast<double>(t) * total_, t >= 1.0f); }

void Sequence::updateTime(double time, bool complete) {
    if (!target_) return;
    // If this number changes during a call below, current_ and currentRunning_ belong to another
    // run and must not be touched.
    const uint32_t generation = runGeneration_;
    // One long step can finish several parts. With parts of 1 and 2 s, a step to 2.5 s completes
    // the first and takes the second to 1.5 s.
    while (current_ < parts_.size()) {
        FiniteTimeAction* part = parts_[current_];
        if (!currentRunning_) {
            currentRunning_ = true;
            part->startWithTarget(target_);
            if (runGeneration_ != generation) return;
        }
        part->advanceTo(partTime(time - starts_[current_], part, complete));
        if (runGeneration_ != generation || !part->isDone()) return;
        currentRunning_ = false;
        // The finished part is stopped before the next one starts, so two parts are not active on
        // the target at once.
        part->stop();
        if (runGeneration_ != generation) return;
        ++current_;
    }
}

// --- Spawn -------------------------------------------------------------------------------------

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& parts) {
    auto* action = new Spawn();
    action->initWithActions(parts);
    return autoreleased(action);
}

bool Spawn::initWithActions(const std::vector<FiniteTimeAction*>& parts) {
    releaseParts(parts_);
    parts_ = retainParts(parts, "spawn");
    running_.assign(parts_.size(), 0);
    total_ = 0;
    // The longest part sets the length; shorter ones finish early and are stopped on their own.
    for (FiniteTimeAction* part : parts_) total_ = std::max(total_, part->getExactDuration());
    ActionInterval::initWithDuration(asDuration(total_));
    return true;
}

Spawn::~Spawn() { releaseParts(parts_); }

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    running_.assign(parts_.size(), 0);
    partsStarted_ = false;
}

void Spawn::stop() {
    for (size_t i = 0; i < parts_.size(); ++i) {
        if (running_[i]) {
            running_[i] = 0;
            parts_[i]->stop();
        }
    }
    ActionInterval::stop();
}

void Spawn::update(float t) { updateTime(static_cast<double>(t) * total_, t >= 1.0f); }

void Spawn::updateTime(double time, bool complete) {
    if (!target_) return;
    const uint32_t generation = runGeneration_;
    if (!partsStarted_) {
        partsStarted_ = true;
        // All parts start before any is advanced, so each captures its starting values before
        // another part's progress changes the node.
        for (size_t i = 0; i < parts_.size(); ++i) {
            running_[i] = 1;
            parts_[i]->startWithTarget(target_);
            if (runGeneration_ != generation) return;
        }
    }
    for (size_t i = 0; i < parts_.size(); ++i) {
        // A part that finished in an earlier step stays stopped while longer ones go on.
        if (!running_[i]) continue;
        FiniteTimeAction* part = parts_[i];
        part->advanceTo(partTime(time, part, complete));
        if (runGeneration_ != generation) return;
        if (part->isDone()) {
            running_[i] = 0;
            part->stop();
            if (runGeneration_ != generation) return;
        }
    }
}

// --- Repeat ------------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    auto* repeat = new Repeat();
    repeat->initWithAction(action, times);
    return autoreleased(repeat);
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned times) {
    if (!action) logTagged(LogLevel::Warning, "actions", "repeat: no action to repeat");
    // The new action is retained before the old one is released, so passing the same action again
    // does not destroy it.
    if (action) action->retain();
    if (inner_) inner_->release();
    inner_ = action;
    // Without an action the count is 0, giving a zero duration. Both fields must be set before
    // getExactDuration() is called below.
    times_ = action ? times : 0;
    ActionInterval::initWithDuration(asDuration(getExactDuration()));
    return true;
}

Repeat::~Repeat() {
    if (inner_) inner_->release();
}

double Repeat::getExactDuration() const { return inner_ ? inner_->getExactDuration() * times_ : 0.0; }

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    count_ = 0;
    innerRunning_ = false;
}

void Repeat::stop() {
    if (innerRunning_) {
        innerRunning_ = false;
        inner_->stop();
    }
    ActionInterval::stop();
}

void Repeat::update(float t) { updateTime(static_cast<double>(t) * getExactDuration(), t >= 1.0f); }

void Repeat::updateTime(double time, bool complete) {
    if (!target_ || !inner_) return;
    const uint32_t generation = runGeneration_;
    // Read once, so every cycle in this call is measured with the same length.
    const double cycle = inner_ ? inner_->getExactDuration() : 0.0;
    while (count_ < times_) {
        if (!innerRunning_) {
            innerRunning_ = true;
            inner_->startWithTarget(target_);
            if (runGeneration_ != generation) return;
        }
        // With a 0.5 s cycle and time 1.2, the runs receive 1.2, 0.7 and 0.2 s: two finish and the
        // third is left running. A zero-length action goes through all its runs in one call.
        inner_->advanceTo(partTime(time - cycle * count_, inner_, complete));
        if (runGeneration_ != generation || !inner_->isDone()) return;
        innerRunning_ = false;
        inner_->stop();
        if (runGeneration_ != generation) return;
        ++count_;
    }
}

// --- RepeatForever -----------------------------------------------------------------------------

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    auto* repeat = new RepeatForever();
    repeat->initWithAction(action);
    return autoreleased(repeat);
}

bool RepeatForever::initWithAction(FiniteTimeAction* action) {
    if (!action) logTagged(LogLevel::Warning, "actions", "repeat forever: no action to repeat");
    if (action) action->retain();
    if (inner_) inner_->release();
    inner_ = action;
    // The duration reported to the base is that of one cycle, though the action does not end after
    // it.
    ActionInterval::initWithDuration(action ? action->getDuration() : 0.0f);
    return true;
}

RepeatForever::~RepeatForever() {
    if (inner_) inner_->release();
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    cycleStart_ = 0;
    cycles_ = 0;
    innerRunning_ = false;
}

void RepeatForever::stop() {
    if (innerRunning_) {
        innerRunning_ = false;
        inner_->stop();
    }
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    double delta = std::isfinite(dt) && dt > 0 ? static_cast<double>(dt) : 0.0;
    advanceTo(elapsed_ + delta);
}

// Replaces the base version and does not set completed_, so reaching the duration does not end the
// run.
void RepeatForever::advanceTo(double time) {
    if (!inner_ || !target_) return;
    // Time only moves forward here; an earlier time leaves elapsed_ as it was.
    if (std::isfinite(time)) elapsed_ = std::max(time, elapsed_);
    firstTick_ = false;
    const uint32_t generation = runGeneration_;
    const double cycle = inner_->getExactDuration();
    // A guard against a pathologically short cycle; a zero cycle runs once per step.
    constexpr int maxCyclesPerStep = 100000;
    // With a 0.5 s cycle and 1.3 s elapsed, two cycles finish and the third receives 0.3 s. If the
    // limit is reached, cycleStart_ stays behind and the next step goes on catching up.
    for (int run = 0; run < maxCyclesPerStep; ++run) {
        if (!innerRunning_) {
            innerRunning_ = true;
            inner_->startWithTarget(target_);
            if (runGeneration_ != generation) return;
        }
        inner_->advanceTo(std::max(elapsed_ - cycleStart_, 0.0));
        if (runGeneration_ != generation || !inner_->isDone()) return;
        innerRunning_ = false;
        inner_->stop();
        if (runGeneration_ != generation) return;
        ++cycles_;
        // The next cycle begins where this one was due to end, not where the step happened to be.
        cycleStart_ += cycle;
        if (cycle <= Epsilon) {
            // A cycle this short cannot use up the elapsed time, so the start is moved to now and
            // the loop ends.
            cycleStart_ = elapsed_;
            return;
        }
    }
}

// --- Speed -------------------------------------------------------------------------------------

Speed* Speed::create(Action* action, float speed) {
    auto* wrapper = new Speed();
    wrapper->initWithAction(action, speed);
    return autoreleased(wrapper);
}

bool Speed::initWithAction(Action* action, float speed) {
    if (!action) logTagged(LogLevel::Warning, "actions", "speed: no action to run");
    if (action) action->retain();
    if (inner_) inner_->release();
    inner_ = action;
    setSpeed(speed);
    return true;
}

Speed::~Speed() {
    if (inner_) inner_->release();
}

// Negative, zero and non-finite speeds all become 0, which holds the inner action still.
void Speed::setSpeed(float speed) { speed_ = std::isfinite(speed) && speed > 0 ? speed : 0.0f; }

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (!inner_ || !target) return;
    innerRunning_ = true;
    inner_->startWithTarget(target);
}

void Speed::stop() {
    if (innerRunning_) {
        innerRunning_ = false;
        inner_->stop();
    }
    Action::stop();
}

void Speed::step(float dt) {
    // Only the step is scaled, so 0.1 s at speed 2 advances the inner action 0.2 s. A speed
    // changed midway affects later steps without a jump in progress.
    if (innerRunning_) inner_->step(dt * speed_);
}

// Completion follows the inner action, whatever the speed; with no inner action the wrapper is
// done at once.
bool Speed::isDone() const { return !inner_ || inner_->isDone(); }

}  // namespace engine
