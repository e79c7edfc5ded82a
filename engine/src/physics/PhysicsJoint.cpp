/*
 * Wraps Chipmunk constraints that tie two bodies together: a pin is a pivot joint, a limit a slide
 * joint and a groove a groove joint. Each create tests the bodies, replaces bad numbers, builds
 * the constraint and passes it to adopt; getters and setters need that to have happened. Anchors
 * and distances live only in the constraint, so there is no second copy to fall out of step.
 * Creating a joint does not put it into a world.
 */
#include "engine/physics/PhysicsJoint.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/physics/PhysicsWorld.h"
#include "physics/PhysicsChecks.h"

namespace engine {

using physics::finiteOr;
using physics::LogTag;
using physics::toCp;
using physics::toVec2;

// An infinite maximum matches what Chipmunk gives a new constraint, so nothing has to be pushed to
// it here.
PhysicsJoint::PhysicsJoint(PhysicsBody* a, PhysicsBody* b) : bodyA_(a), bodyB_(b), maxForce_(INFINITY) {}

PhysicsJoint::~PhysicsJoint() {
    // The world retains the joints it holds, so this one is out of every space.
    if (constraint_) cpConstraintFree(constraint_);
}

bool PhysicsJoint::checkBodies(PhysicsBody* a, PhysicsBody* b, const char* kind) {
    // Missing bodies are tested first, so two null pointers are reported as missing and not as the
    // same body.
    const char* problem = !a || !b ? "a body is missing" : (a == b ? "both ends are the same body" : nullptr);
    if (!problem) return true;
    logTagged(LogLevel::Warning, LogTag, "%s joint: %s; no joint made", kind, problem);
    return false;
}

void PhysicsJoint::adopt(cpConstraint* constraint) {
    // The joint owns the constraint from here on and frees it in its destructor. An earlier one
    // would not be freed, so this is called once per joint.
    constraint_ = constraint;
    cpConstraintSetUserData(constraint, this);
}

void PhysicsJoint::removeFromWorld() {
    // The world may hold the last reference, so the joint can be gone when this returns; nothing
    // may touch it afterwards.
    if (world_) world_->removeJoint(this);
}

void PhysicsJoint::setMaxForce(float force) {
    // Infinity passes and means rigid. Zero passes too and leaves a joint that exerts no force.
    if (std::isnan(force) || force < 0) {
        logTagged(LogLevel::Warning, LogTag, "setMaxForce: %g is not a force; the joint is made rigid",
                  static_cast<double>(force));
        force = INFINITY;
    }
    maxForce_ = force;
    cpConstraintSetMaxForce(constraint_, force);
}

float PhysicsJoint::getErrorBias() const { return static_cast<float>(cpConstraintGetErrorBias(constraint_)); }

void PhysicsJoint::setErrorBias(float bias) {
    // Chipmunk reads the bias as the share of joint error left after one second, so lower values
    // correct faster. The negated test also refuses NaN.
    if (!(bias >= 0 && bias <= 1)) {
        logTagged(LogLevel::Warning, LogTag, "setErrorBias: %g is not within 0..1; ignored", static_cast<double>(bias));
        return;
    }
    cpConstraintSetErrorBias(constraint_, bias);
}

void PhysicsJoint::setCollisionEnable(bool enabled) {
    collisionEnabled_ = enabled;
    // When off, the two joined bodies pass through each other but still collide with others.
    cpConstraintSetCollideBodies(constraint_, enabled);
}

// --- Pin --------------------------------------------------------------------------------------

PhysicsJointPin* PhysicsJointPin::create(PhysicsBody* a, PhysicsBody* b, const Vec2& anchorA, const Vec2& anchorB) {
    if (!checkBodies(a, b, "pin")) return nullptr;
    auto* joint = new PhysicsJointPin(a, b);
    // Anchors are in each body's own coordinates, so a bad one replaced by (0, 0) lands on that
    // body's position.
    joint->adopt(cpPivotJointNew2(a->getCPBody(), b->getCPBody(), toCp(finiteOr(anchorA, Vec2{}, "pin anchor A")),
                                  toCp(finiteOr(anchorB, Vec2{}, "pin anchor B"))));
    joint->autorelease();
    return joint;
}

Vec2 PhysicsJointPin::getAnchorA() const { return toVec2(cpPivotJointGetAnchorA(getCPConstraint())); }
Vec2 PhysicsJointPin::getAnchorB() const { return toVec2(cpPivotJointGetAnchorB(getCPConstraint())); }

void PhysicsJointPin::setAnchorA(const Vec2& anchor) {
    // Here a bad anchor falls back to the present one, so the joint stays as it was.
    cpPivotJointSetAnchorA(getCPConstraint(), toCp(finiteOr(anchor, getAnchorA(), "pin anchor A")));
}

void PhysicsJointPin::setAnchorB(const Vec2& anchor) {
    cpPivotJointSetAnchorB(getCPConstraint(), toCp(finiteOr(anchor, getAnchorB(), "pin anchor B")));
}

// --- Limit ------------------------------------------------------------------------------------

PhysicsJointLimit* PhysicsJointLimit::create(PhysicsBody* a, PhysicsBody* b, const Vec2& anchorA, const Vec2& anchorB,
                                             float min, float max) {
    if (!checkBodies(a, b, "limit")) return nullptr;
    float low = physics::nonNegativeOr(min, 0, "limit joint minimum");
    // A bad maximum falls back to the minimum already tested: minimum 50 and maximum NaN give a
    // fixed distance of 50.
    float high = physics::nonNegativeOr(max, low, "limit joint maximum");
    if (high < low) {
        logTagged(LogLevel::Warning, LogTag, "limit joint: maximum %g below minimum %g; swapped",
                  static_cast<double>(high), static_cast<double>(low));
        // Minimum 50 and maximum 20 become the range 20 to 50, since Chipmunk needs them in order.
        std::swap(low, high);
    }
    auto* joint = new PhysicsJointLimit(a, b);
    joint->adopt(cpSlideJointNew(a->getCPBody(), b->getCPBody(), toCp(finiteOr(anchorA, Vec2{}, "limit anchor A")),
                                 toCp(finiteOr(anchorB, Vec2{}, "limit anchor B")), low, high));
    joint->autorelease();
    return joint;
}

Vec2 PhysicsJointLimit::getAnchorA() const { return toVec2(cpSlideJointGetAnchorA(getCPConstraint())); }
Vec2 PhysicsJointLimit::getAnchorB() const { return toVec2(cpSlideJointGetAnchorB(getCPConstraint())); }

void PhysicsJointLimit::setAnchorA(const Vec2& anchor) {
    cpSlideJointSetAnchorA(getCPConstraint(), toCp(finiteOr(anchor, getAnchorA(), "limit anchor A")));
}

void PhysicsJointLimit::setAnchorB(const Vec2& anchor) {
    cpSlideJointSetAnchorB(getCPConstraint(), toCp(finiteOr(anchor, getAnchorB(), "limit anchor B")));
}

float PhysicsJointLimit::getMin() const { return static_cast<float>(cpSlideJointGetMin(getCPConstraint())); }
float PhysicsJointLimit::getMax() const { return static_cast<float>(cpSlideJointGetMax(getCPConstraint())); }

void PhysicsJointLimit::setMin(float min) {
    float value = physics::nonNegativeOr(min, getMin(), "limit joint minimum");
    // The minimum stops at the present maximum: with a range of 20 to 50, setMin(80) gives 50. To
    // move the range up to 80 to 100, call setMax first.
    cpSlideJointSetMin(getCPConstraint(), std::min(value, getMax()));
}

void PhysicsJointLimit::setMax(float max) {
    float value = physics::nonNegativeOr(max, getMax(), "limit joint maximum");
    // The mirror case: with 20 to 50, setMax(10) gives 20, so to move the range down, call setMin
    // first.
    cpSlideJointSetMax(getCPConstraint(), std::max(value, getMin()));
}

// --- Groove -----------------------------------------------------------------------------------

PhysicsJointGroove* PhysicsJointGroove::create(PhysicsBody* a, PhysicsBody* b, const Vec2& grooveA,
                                               const Vec2& grooveB, const Vec2& anchorB) {
    if (!checkBodies(a, b, "groove")) return nullptr;
    auto* joint = new PhysicsJointGroove(a, b);
    // Start and end of the groove are in A's coordinates and the anchor is in B's, so the groove
    // moves and turns with A.
    joint->adopt(cpGrooveJointNew(a->getCPBody(), b->getCPBody(), toCp(finiteOr(grooveA, Vec2{}, "groove start")),
                                  toCp(finiteOr(grooveB, Vec2{}, "groove end")),
                                  toCp(finiteOr(anchorB, Vec2{}, "groove anchor"))));
    joint->autorelease();
    return joint;
}

Vec2 PhysicsJointGroove::getGrooveA() const { return toVec2(cpGrooveJointGetGrooveA(getCPConstraint())); }
Vec2 PhysicsJointGroove::getGrooveB() const { return toVec2(cpGrooveJointGetGrooveB(getCPConstraint())); }
Vec2 PhysicsJointGroove::getAnchorB() const { return toVec2(cpGrooveJointGetAnchorB(getCPConstraint())); }

void PhysicsJointGroove::setGrooveA(const Vec2& point) {
    // Only this end moves; Chipmunk works out the groove's direction again from both ends.
    cpGrooveJointSetGrooveA(getCPConstraint(), toCp(finiteOr(point, getGrooveA(), "groove start")));
}

void PhysicsJointGroove::setGrooveB(const Vec2& point) {
    cpGrooveJointSetGrooveB(getCPConstraint(), toCp(finiteOr(point, getGrooveB(), "groove end")));
}

void PhysicsJointGroove::setAnchorB(const Vec2& anchor) {
    // A bad anchor keeps the present one, as with the other joints.
    cpGrooveJointSetAnchorB(getCPConstraint(), toCp(finiteOr(anchor, getAnchorB(), "groove anchor")));
}

}  // namespace engine
