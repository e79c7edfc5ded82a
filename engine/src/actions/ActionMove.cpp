/*
 * Moves a node along a straight, hopping or Bezier path, computed from the progress t and the
 * position noted at the start. The relative actions carry outside movement along: before each
 * update they add whatever else moved the node to their start point, so several can run on one
 * node and add up. The absolute actions overwrite the position and land on their end point
 * exactly. Starting needs a non-null target and must come before the first update, which relies on
 * the stored start.
 */
#include "engine/actions/ActionMove.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

namespace {

// Height above the straight line of a hop path at t: `jumps` parabolas of the given height.
float hopHeight(float height, int jumps, float t) {
    // With 2 jumps and t = 0.25 the phase is 0.5, the middle of the first hop, and the height is
    // reached in full: 4 * 0.5 * 0.5 = 1. At t = 0.5 the phase is 1, its fraction 0, and the node
    // touches the line.
    float phase = t * static_cast<float>(jumps);
    // The fraction is 0 at t = 1 too, so the last hop ends on the line.
    float frac = phase - std::floor(phase);
    return height * 4.0f * frac * (1.0f - frac);
}

// With 0 jumps the phase would stay at 0 and the path would be flat, so counts below 1 become 1.
int validJumps(int jumps) { return jumps < 1 ? 1 : jumps; }

}  // namespace

// The four weights add up to 1. At t = 0.5 they are 0.125, 0.375, 0.375 and 0.125; at t = 0 only
// p0 counts and at t = 1 only p3. The curve is pulled towards p1 and p2 but need not pass through
// them.
Vec2 bezierPoint(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float t) {
    float u = 1.0f - t;
    float b0 = u * u * u, b1 = 3.0f * u * u * t, b2 = 3.0f * u * t * t, b3 = t * t * t;
    return {b0 * p0.x + b1 * p1.x + b2 * p2.x + b3 * p3.x, b0 * p0.y + b1 * p1.y + b2 * p2.y + b3 * p3.y};
}

// --- MoveBy ------------------------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* action = new MoveBy();
    action->initWithDuration(duration, delta);
    return autoreleased(action);
}

bool MoveBy::initWithDuration(float duration, const Vec2& delta) {
    ActionInterval::initWithDuration(duration);
    delta_ = delta;
    return true;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both start out equal, so the first update sees no outside movement unless the node is moved
    // in between.
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (!target_) return;
    // Whatever moved the node since our last step moves our path along with it.
    start_ += target_->getPosition() - previous_;
    Vec2 position = start_ + delta_ * t;
    target_->setPosition(position);
    // Must be exactly what was set, or the action would take its own movement for someone else's
    // on the next update.
    previous_ = position;
}

// Returns a new, unstarted action with the same duration. Its start point is read when it starts,
// so it leads back only if run from where this one ended.
MoveBy* MoveBy::reverse() const { return create(duration_, -delta_); }

// --- MoveTo ------------------------------------------------------------------------------------

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* action = new MoveTo();
    action->initWithDuration(duration, position);
    return autoreleased(action);
}

bool MoveTo::initWithDuration(float duration, const Vec2& position) {
    ActionInterval::initWithDuration(duration);
    end_ = position;
    return true;
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveTo::update(float t) {
    if (!target_) return;
    // At t = 1 the end point is set directly, because start + (end - start) can miss it by a
    // rounding error. Other values of t, including those an easing curve pushes past 1, follow the
    // line.
    target_->setPosition(t == 1.0f ? end_ : start_ + (end_ - start_) * t);
}

// --- JumpBy ------------------------------------------------------------------------------------

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* action = new JumpBy();
    action->initWithDuration(duration, delta, height, jumps);
    return autoreleased(action);
}

bool JumpBy::initWithDuration(float duration, const Vec2& delta, float height, int jumps) {
    ActionInterval::initWithDuration(duration);
    delta_ = delta;
    height_ = height;
    jumps_ = validJumps(jumps);
    return true;
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void JumpBy::update(float t) {
    if (!target_) return;
    // The hop height is part of previous_, so it cancels out here and does not build up in start_.
    start_ += target_->getPosition() - previous_;
    // The hop is added to y only, on top of the straight line.
    Vec2 position = start_ + delta_ * t + Vec2{0, hopHeight(height_, jumps_, t)};
    target_->setPosition(position);
    previous_ = position;
}

// --- JumpTo ------------------------------------------------------------------------------------

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    auto* action = new JumpTo();
    action->initWithDuration(duration, position, height, jumps);
    return autoreleased(action);
}

bool JumpTo::initWithDuration(float duration, const Vec2& position, float height, int jumps) {
    ActionInterval::initWithDuration(duration);
    end_ = position;
    height_ = height;
    jumps_ = validJumps(jumps);
    return true;
}

void JumpTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void JumpTo::update(float t) {
    if (!target_) return;
    // Skips both the rounding of the line and the hop, so the node rests on end_ itself.
    if (t == 1.0f) {
        target_->setPosition(end_);
        return;
    }
    target_->setPosition(start_ + (end_ - start_) * t + Vec2{0, hopHeight(height_, jumps_, t)});
}

// --- BezierBy ----------------------------------------------------------------------------------

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    auto* action = new BezierBy();
    action->initWithDuration(duration, config);
    return autoreleased(action);
}

// The three points are offsets from where the node stands at the start, unlike in BezierTo, where
// they are positions.
bool BezierBy::initWithDuration(float duration, const BezierConfig& config) {
    ActionInterval::initWithDuration(duration);
    config_ = config;
    return true;
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void BezierBy::update(float t) {
    if (!target_) return;
    start_ += target_->getPosition() - previous_;
    // The curve is evaluated from the origin, giving an offset that can be added to a start point
    // that shifts with outside movement.
    Vec2 offset = t == 1.0f ? config_.endPosition
                            : bezierPoint({}, config_.controlPoint1, config_.controlPoint2, config_.endPosition, t);
    Vec2 position = start_ + offset;
    target_->setPosition(position);
    previous_ = position;
}

// --- BezierTo ----------------------------------------------------------------------------------

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    auto* action = new BezierTo();
    action->initWithDuration(duration, config);
    return autoreleased(action);
}

bool BezierTo::initWithDuration(float duration, const BezierConfig& config) {
    ActionInterval::initWithDuration(duration);
    config_ = config;
    return true;
}

void BezierTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Becomes the first point of the curve. The control points do not move with it, so the same
    // config gives a different curve from another start.
    start_ = target->getPosition();
}

void BezierTo::update(float t) {
    if (!target_) return;
    target_->setPosition(t == 1.0f ? config_.endPosition
                                   : bezierPoint(start_, config_.controlPoint1, config_.controlPoint2,
                                                 config_.endPosition, t));
}

}  // namespace engine
