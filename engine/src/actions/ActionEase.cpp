/*
 * Wraps an interval action and bends its progress: the value the wrapper receives goes through a
 * curve before the inner action sees it. The create functions build a wrapper that takes its
 * duration from the inner action. The concrete classes differ only in the curve they apply and in
 * whether it takes a rate or a period. Run the wrapper, not the inner action, because the wrapper
 * starts, updates and stops the inner one itself.
 */
#include "engine/actions/ActionEase.h"

#include "engine/actions/Easing.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

// The new object is handed to the autorelease pool, so a caller that wants to keep it must retain
// it or give it to an owner that does, such as an ActionManager.
template <class T>
T* make(ActionInterval* inner) {
    auto* action = new T();
    action->initWithAction(inner);
    action->autorelease();
    return action;
}

template <class T>
T* makeWithRate(ActionInterval* inner, float rate) {
    T* action = make<T>(inner);
    action->setRate(rate);
    return action;
}

template <class T>
T* makeWithPeriod(ActionInterval* inner, float period) {
    T* action = make<T>(inner);
    action->setPeriod(period);
    return action;
}

}  // namespace

// --- ActionEase --------------------------------------------------------------------------------

bool ActionEase::initWithAction(ActionInterval* action) {
    // A null action is logged but does not fail the call: the wrapper gets a duration of 0 and has
    // nothing to start, update or stop.
    if (!action) logTagged(LogLevel::Warning, "actions", "ease: no action to ease");
    // Retain comes before the release of the old action, so passing the action already held cannot
    // destroy it in between.
    if (action) action->retain();
    if (inner_) inner_->release();
    inner_ = action;
    ActionInterval::initWithDuration(action ? action->getDuration() : 0.0f);
    return true;
}

ActionEase::~ActionEase() {
    if (inner_) inner_->release();
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Without a target the inner action is never started, and innerRunning_ stays false so that
    // update() and stop() leave it alone.
    if (!inner_ || !target) return;
    // Set before the inner start, so that a stop() made during that start still reaches the inner
    // action.
    innerRunning_ = true;
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    if (innerRunning_) {
        // Cleared before the call, so a nested stop() does not stop the inner action a second
        // time.
        innerRunning_ = false;
        inner_->stop();
    }
    ActionInterval::stop();
}

// The inner action is driven through update() alone. Its step() is not called here, so the
// wrapper's clock is the one that counts.
void ActionEase::update(float t) {
    if (innerRunning_) inner_->update(ease(t));
}

// --- Curves ------------------------------------------------------------------------------------

EaseSineIn* EaseSineIn::create(ActionInterval* action) { return make<EaseSineIn>(action); }
float EaseSineIn::ease(float t) const { return easing::sineIn(t); }

EaseSineOut* EaseSineOut::create(ActionInterval* action) { return make<EaseSineOut>(action); }
float EaseSineOut::ease(float t) const { return easing::sineOut(t); }

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) { return make<EaseSineInOut>(action); }
float EaseSineInOut::ease(float t) const { return easing::sineInOut(t); }

EaseElasticIn* EaseElasticIn::create(ActionInterval* action, float period) {
    return makeWithPeriod<EaseElasticIn>(action, period);
}
// The period is read on each update, as is the rate in the power curves below, so neither is baked
// in at creation.
float EaseElasticIn::ease(float t) const { return easing::elasticIn(t, period_); }

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    return makeWithPeriod<EaseElasticOut>(action, period);
}
float EaseElasticOut::ease(float t) const { return easing::elasticOut(t, period_); }

EaseElasticInOut* EaseElasticInOut::create(ActionInterval* action, float period) {
    return makeWithPeriod<EaseElasticInOut>(action, period);
}
float EaseElasticInOut::ease(float t) const { return easing::elasticInOut(t, period_); }

EaseIn* EaseIn::create(ActionInterval* action, float rate) { return makeWithRate<EaseIn>(action, rate); }
float EaseIn::ease(float t) const { return easing::powerIn(t, rate_); }

EaseOut* EaseOut::create(ActionInterval* action, float rate) { return makeWithRate<EaseOut>(action, rate); }
float EaseOut::ease(float t) const { return easing::powerOut(t, rate_); }

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) { return makeWithRate<EaseInOut>(action, rate); }
float EaseInOut::ease(float t) const { return easing::powerInOut(t, rate_); }

EaseBackIn* EaseBackIn::create(ActionInterval* action) { return make<EaseBackIn>(action); }
float EaseBackIn::ease(float t) const { return easing::backIn(t); }

EaseBackOut* EaseBackOut::create(ActionInterval* action) { return make<EaseBackOut>(action); }
float EaseBackOut::ease(float t) const { return easing::backOut(t); }

EaseBounceIn* EaseBounceIn::create(ActionInterval* action) { return make<EaseBounceIn>(action); }
float EaseBounceIn::ease(float t) const { return easing::bounceIn(t); }

EaseBounceOut* EaseBounceOut::create(ActionInterval* action) { return make<EaseBounceOut>(action); }
float EaseBounceOut::ease(float t) const { return easing::bounceOut(t); }

}  // namespace engine
