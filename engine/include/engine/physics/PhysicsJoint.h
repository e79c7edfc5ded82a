#pragma once
// Joints between two bodies: a pin (pivot), a limit (distance kept between a minimum and a maximum)
// and a groove (a point of B slides along a segment of A). Anchors are in each body's coordinates.
//
// A joint is made with `create` (autoreleased) and put in a world with PhysicsWorld::addJoint; the
// world retains the joints it holds. Both bodies must be in that world and enabled, and at least one
// must be dynamic. The world drops a joint (removes and releases it) when either body is removed
// from it, disabled, or made non-dynamic so that neither is dynamic any more; keep a RefPtr to a
// joint whose state you want to ask later (isInWorld()). Removing a joint that is not in a world
// does nothing.
//
// A joint made without a maximum force is rigid (infinite force). The two bodies keep colliding with
// each other unless setCollisionEnable(false).
//
// A joint corrects its error (the distance between where its anchors are and where they should be)
// gradually: the error bias is the fraction left after one second, Chipmunk's default
// (1 - 0.1)^60, about 0.0018. A body moved by its node (teleported, like a drag anchor moved by the
// finger) therefore pulls its partner along with a lag while it moves: roughly speed / 6.3 s^-1,
// about 95 points at 600 points/s. A smaller error bias (down to 0) tightens that.

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/physics/PhysicsBody.h"

namespace engine {

class PhysicsWorld;

class PhysicsJoint : public Ref {
public:
    ~PhysicsJoint() override;

    PhysicsBody* getBodyA() const { return bodyA_.get(); }
    PhysicsBody* getBodyB() const { return bodyB_.get(); }
    // The world holding the joint, or null.
    PhysicsWorld* getWorld() const { return world_; }
    bool isInWorld() const { return world_ != nullptr; }
    void removeFromWorld();

    float getMaxForce() const { return maxForce_; }
    // Finite >= 0, or infinite (rigid, the default).
    void setMaxForce(float force);
    float getErrorBias() const;
    // 0 to 1 (else ignored with a log line).
    void setErrorBias(float bias);
    bool isCollisionEnabled() const { return collisionEnabled_; }
    void setCollisionEnable(bool enabled);

    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    cpConstraint* getCPConstraint() const { return constraint_; }

protected:
    PhysicsJoint(PhysicsBody* a, PhysicsBody* b);
    // Checks the two bodies a joint is made with (logs and answers false when unusable).
    static bool checkBodies(PhysicsBody* a, PhysicsBody* b, const char* kind);
    void adopt(cpConstraint* constraint);

private:
    friend class PhysicsWorld;

    RefPtr<PhysicsBody> bodyA_;
    RefPtr<PhysicsBody> bodyB_;
    cpConstraint* constraint_ = nullptr;
    PhysicsWorld* world_ = nullptr;
    float maxForce_;
    bool collisionEnabled_ = true;
    int tag_ = 0;
};

// Holds anchorA of A and anchorB of B at the same place (both may turn about it).
class PhysicsJointPin : public PhysicsJoint {
public:
    // Null (and a log line) when a body is missing or both are the same.
    static PhysicsJointPin* create(PhysicsBody* a, PhysicsBody* b, const Vec2& anchorA, const Vec2& anchorB);
    Vec2 getAnchorA() const;
    void setAnchorA(const Vec2& anchor);
    Vec2 getAnchorB() const;
    void setAnchorB(const Vec2& anchor);

private:
    using PhysicsJoint::PhysicsJoint;
};

// Keeps the distance between anchorA of A and anchorB of B within [min, max].
class PhysicsJointLimit : public PhysicsJoint {
public:
    static PhysicsJointLimit* create(PhysicsBody* a, PhysicsBody* b, const Vec2& anchorA, const Vec2& anchorB,
                                     float min, float max);
    Vec2 getAnchorA() const;
    void setAnchorA(const Vec2& anchor);
    Vec2 getAnchorB() const;
    void setAnchorB(const Vec2& anchor);
    float getMin() const;
    void setMin(float min);
    float getMax() const;
    void setMax(float max);

private:
    using PhysicsJoint::PhysicsJoint;
};

// Keeps anchorB of B on the segment grooveA-grooveB of A.
class PhysicsJointGroove : public PhysicsJoint {
public:
    static PhysicsJointGroove* create(PhysicsBody* a, PhysicsBody* b, const Vec2& grooveA, const Vec2& grooveB,
                                      const Vec2& anchorB);
    Vec2 getGrooveA() const;
    void setGrooveA(const Vec2& point);
    Vec2 getGrooveB() const;
    void setGrooveB(const Vec2& point);
    Vec2 getAnchorB() const;
    void setAnchorB(const Vec2& anchor);

private:
    using PhysicsJoint::PhysicsJoint;
};

}  // namespace engine
