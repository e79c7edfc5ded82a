/*
 * Animates a node's scale, rotation and skew between values read at the start and values fixed by
 * the configuration. Starting the action records the current state, so a target is required there,
 * and update() computes the new state from the progress alone. RotateBy is the exception: it also
 * takes in rotation applied by others between updates. The other actions overwrite such changes,
 * so two of them on the same property do not add up.
 */
#include "engine/actions/ActionTransform.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

namespace {

// From a to b; exactly b at t = 1.
float blend(float a, float b, float t) { return t == 1.0f ? b : a + (b - a) * t; }

}  // namespace

// --- ScaleTo -----------------------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo();
    action->initWithDuration(duration, scaleX, scaleY);
    return autoreleased(action);
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
    ActionInterval::initWithDuration(duration);
    endX_ = scaleX;
    endY_ = scaleY;
    return true;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start rather than at creation, so an action queued behind others begins from the
    // scale they left.
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    // Each axis is blended by itself, so an uneven scale can become even on the way. A t above 1
    // goes past the end scale.
    if (target_) target_->setScale(blend(startX_, endX_, t), blend(startY_, endY_, t));
}

// --- ScaleBy -----------------------------------------------------------------------------------

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleBy();
    action->initWithDuration(duration, scaleX, scaleY);
    return autoreleased(action);
}

// The values are factors, not amounts: 1 leaves an axis as it is and 0 shrinks it to nothing.
bool ScaleBy::initWithDuration(float duration, float scaleX, float scaleY) {
    ActionInterval::initWithDuration(duration);
    byX_ = scaleX;
    byY_ = scaleY;
    return true;
}

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleBy::update(float t) {
    // The end is the start times the factor: from 2 with factor 1.5 it is 3, and halfway 2.5. An
    // axis that starts at 0 stays at 0.
    if (target_) target_->setScale(blend(startX_, startX_ * byX_, t), blend(startY_, startY_ * byY_, t));
}

// --- RotateTo ----------------------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* action = new RotateTo();
    action->initWithDuration(duration, degrees);
    return autoreleased(action);
}

bool RotateTo::initWithDuration(float duration, float degrees) {
    ActionInterval::initWithDuration(duration);
    end_ = degrees;
    return true;
}

// Picks the shorter way round. From 350 to 10 the plain difference is -340, which becomes 20, so
// the node turns forward through 360. Full turns drop out: from 0 to 720 the difference is 0.
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    // std::remainder gives the difference in [-180, 180].
    difference_ = static_cast<float>(std::remainder(static_cast<double>(end_) - start_, 360.0));
}

void RotateTo::update(float t) {
    if (!target_) return;
    // The last update sets the requested angle, not the one reached by turning. In the example
    // from 350 to 10 the path leads to 370, and 10 is the same direction.
    target_->setRotation(t == 1.0f ? end_ : start_ + difference_ * t);
}

// --- RotateBy ----------------------------------------------------------------------------------

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* action = new RotateBy();
    action->initWithDuration(duration, degrees);
    return autoreleased(action);
}

// The angle is used as given, so 720 makes two full turns, which RotateTo cannot do.
bool RotateBy::initWithDuration(float duration, float degrees) {
    ActionInterval::initWithDuration(duration);
    delta_ = degrees;
    return true;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Equal at first, so the first update finds no outside rotation to add.
    start_ = previous_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (!target_) return;
    // With start 30 and delta 90, t = 0.5 gives 75. If something else turns the node to 85, start
    // becomes 40 and the action ends at 130 instead of 120.
    start_ += target_->getRotation() - previous_;
    float rotation = start_ + delta_ * t;
    target_->setRotation(rotation);
    // Stored so that the next update can tell this action's own turning from that of others.
    previous_ = rotation;
}

// Gives a fresh action that turns the same amount the other way from wherever the node is when it
// starts.
RotateBy* RotateBy::reverse() const { return create(duration_, -delta_); }

// --- SkewTo ------------------------------------------------------------------------------------

SkewTo* SkewTo::create(float duration, float skewX, float skewY) {
    auto* action = new SkewTo();
    action->initWithDuration(duration, skewX, skewY);
    return autoreleased(action);
}

bool SkewTo::initWithDuration(float duration, float skewX, float skewY) {
    ActionInterval::initWithDuration(duration);
    endX_ = skewX;
    endY_ = skewY;
    return true;
}

void SkewTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getSkewX();
    startY_ = target->getSkewY();
}

void SkewTo::update(float t) {
    if (!target_) return;
    // The two axes have separate setters, so the node briefly holds the new x skew with the old y
    // skew.
    target_->setSkewX(blend(startX_, endX_, t));
    target_->setSkewY(blend(startY_, endY_, t));
}

// --- SkewBy ------------------------------------------------------------------------------------

SkewBy* SkewBy::create(float duration, float deltaX, float deltaY) {
    auto* action = new SkewBy();
    action->initWithDuration(duration, deltaX, deltaY);
    return autoreleased(action);
}

// The deltas are added to the starting skew, unlike the factors of ScaleBy, so 0 leaves an axis
// where it started.
bool SkewBy::initWithDuration(float duration, float deltaX, float deltaY) {
    ActionInterval::initWithDuration(duration);
    deltaX_ = deltaX;
    deltaY_ = deltaY;
    return true;
}

void SkewBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getSkewX();
    startY_ = target->getSkewY();
}

void SkewBy::update(float t) {
    if (!target_) return;
    // The end value is rebuilt from the stored start each time: from 10 with delta 20 it is 30,
    // and halfway 20. Skew set by others during the run is overwritten.
    target_->setSkewX(blend(startX_, startX_ + deltaX_, t));
    target_->setSkewY(blend(startY_, startY_ + deltaY_, t));
}

}  // namespace engine
