#pragma once
// A rigid body made of shapes, usually attached to a node (Node::setPhysicsBody).
//
// Placement. The body's origin is the centre of its node's content box (whatever the node's anchor),
// or the point getOriginAnchor() names in it, moved by getPositionOffset() in the node's own space;
// shape coordinates are measured from that origin. World coordinates are the scene's canvas points.
// Angles: the body's angle is Chipmunk's, counter-clockwise radians; getRotation()/setRotation()
// speak the nodes' clockwise degrees.
//
// World membership. A body attached to a node joins the physics world of the node's scene when the
// node enters the running scene and leaves it when the node exits (removal, with or without
// clean-up). A body without a node is added with PhysicsWorld::addBody (a static "mouse" body
// moved by the finger, for instance). A new body lies at the world origin until the world's next
// step places it at its node.
//
// Each frame the world first moves every enabled body whose node was moved (by code, an action, or
// an ancestor) to the node's place (a teleport: velocities are kept), then steps, then writes the
// place of every dynamic or kinematic body back to its node. Static bodies never move their nodes.
// The node's scale does not resize the shapes.
//
// Mass. A dynamic body's mass is the sum of its shapes' masses (density x area); a body whose shapes
// have no mass (density 0, only edges, or no shapes) gets the default mass 1. The moment of inertia
// follows from the shapes about the body origin (the default moment for a body with nothing to
// measure is DefaultMoment x mass). setMass/setMoment fix either value instead. Static and kinematic
// bodies have infinite mass and moment. Rotation disabled = an infinite moment: the body does not
// turn from collisions, impulses or torques (setting its rotation still turns it).
//
// Changes asked while the world is stepping (from a contact listener) are deferred to the end of
// the step and applied in the order asked: adding or removing shapes, enabling, disabling, the
// body type, and (for static bodies) setPosition/setRotation. Getters answer the old state until
// then. Every number handed in is checked: NaN, infinities and out-of-range values are logged and
// replaced by a safe value (or ignored), so nothing reaches Chipmunk that would abort it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <chipmunk/chipmunk.h>

#include "engine/base/Geometry.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/scene/Node.h"

namespace engine {

class PhysicsShape;
class PhysicsWorld;

enum class PhysicsBodyType { Dynamic, Static, Kinematic };

class PhysicsBody : public Component {
public:
    static constexpr float DefaultMass = 1.0f;
    static constexpr float DefaultMoment = 1000.0f;

    // An empty dynamic body.
    static PhysicsBody* create();
    // An empty dynamic body with a fixed mass and moment (an infinite moment disables rotation).
    static PhysicsBody* create(float mass, float moment);
    // Dynamic bodies with one shape.
    static PhysicsBody* createCircle(float radius, const PhysicsMaterial& material = {}, const Vec2& offset = {});
    static PhysicsBody* createBox(const Size& size, const PhysicsMaterial& material = {}, const Vec2& offset = {});
    static PhysicsBody* createPolygon(const std::vector<Vec2>& points, const PhysicsMaterial& material = {},
                                      const Vec2& offset = {});
    // Static bodies with edge shapes.
    static PhysicsBody* createEdgeSegment(const Vec2& a, const Vec2& b, const PhysicsMaterial& material = {},
                                          float border = 1);
    static PhysicsBody* createEdgeBox(const Size& size, const PhysicsMaterial& material = {}, float border = 1,
                                      const Vec2& offset = {});
    static PhysicsBody* createEdgePolygon(const std::vector<Vec2>& points, const PhysicsMaterial& material = {},
                                          float border = 1, const Vec2& offset = {});
    ~PhysicsBody() override;

    // --- Shapes ----------------------------------------------------------------------------
    // Adds a shape (retained); refused with a log line when it already belongs to a body. The new
    // shape keeps its own masks (body-level mask setters only touch the shapes present then).
    PhysicsShape* addShape(PhysicsShape* shape);
    void removeShape(PhysicsShape* shape);
    void removeAllShapes();
    const std::vector<PhysicsShape*>& getShapes() const { return shapes_; }
    PhysicsShape* getShape(int tag) const;
    PhysicsShape* getFirstShape() const { return shapes_.empty() ? nullptr : shapes_.front(); }

    // --- Kind ------------------------------------------------------------------------------
    PhysicsBodyType getType() const { return type_; }
    void setType(PhysicsBodyType type);
    bool isDynamic() const { return type_ == PhysicsBodyType::Dynamic; }
    // false makes the body static.
    void setDynamic(bool dynamic) { setType(dynamic ? PhysicsBodyType::Dynamic : PhysicsBodyType::Static); }
    bool isRotationEnabled() const { return rotationEnabled_; }
    // Off: the body no longer turns from collisions and its angular velocity is set to 0.
    void setRotationEnable(bool enabled);
    bool isGravityEnabled() const { return gravityEnabled_; }
    void setGravityEnable(bool enabled);
    // A disabled body takes no part in the world (no gravity, collisions, contacts, point queries;
    // its joints are dropped) and leaves its node alone. Enabling puts it back at its node's
    // current place on the next step, keeping the velocity it had.
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);

    // --- Mass ------------------------------------------------------------------------------
    // Infinite for static and kinematic bodies.
    float getMass() const;
    // Fixes the mass (finite, > 0); the moment then follows the shapes for that mass unless fixed too.
    void setMass(float mass);
    // The moment used (infinite when rotation is disabled or the body is not dynamic).
    float getMoment() const;
    // Fixes the moment (> 0; infinite allowed).
    void setMoment(float moment);

    // --- Motion ----------------------------------------------------------------------------
    Vec2 getVelocity() const;
    void setVelocity(const Vec2& velocity);
    // The largest speed the body may reach (infinite by default).
    float getVelocityLimit() const { return velocityLimit_; }
    void setVelocityLimit(float limit);
    // Radians per second, counter-clockwise.
    float getAngularVelocity() const;
    void setAngularVelocity(float radiansPerSecond);
    float getAngularVelocityLimit() const { return angularVelocityLimit_; }
    void setAngularVelocityLimit(float limit);
    // The fraction of its speed the body loses per second: 0 none (default), 1 all. Speed is
    // multiplied by (1 - damping) ^ dt on every step.
    float getLinearDamping() const { return linearDamping_; }
    void setLinearDamping(float damping);
    float getAngularDamping() const { return angularDamping_; }
    void setAngularDamping(float damping);
    // Changes the velocity at once. localPoint: where it acts, in body coordinates.
    void applyImpulse(const Vec2& impulse, const Vec2& localPoint = {});
    // A force or torque acts through the next world step (all its substeps) and is then cleared.
    // Torque: counter-clockwise positive.
    void applyForce(const Vec2& force, const Vec2& localPoint = {});
    void applyTorque(float torque);
    void resetForces();

    // --- Masks (see PhysicsShape) ----------------------------------------------------------
    // Each setter applies to the shapes the body has now; the getters answer the last value set.
    std::uint32_t getCategoryBitmask() const { return category_; }
    void setCategoryBitmask(std::uint32_t bits);
    std::uint32_t getCollisionBitmask() const { return collision_; }
    void setCollisionBitmask(std::uint32_t bits);
    std::uint32_t getContactTestBitmask() const { return contactTest_; }
    void setContactTestBitmask(std::uint32_t bits);
    int getGroup() const { return group_; }
    void setGroup(int group);

    // --- Placement -------------------------------------------------------------------------
    // Where in the node's content box the body origin sits, as a fraction of the box's size:
    // (0.5, 0.5), the centre, unless set (shape files whose outlines are measured from an anchor
    // point set it to that point). Changing it moves the body to its node on the next step.
    const Vec2& getOriginAnchor() const { return originAnchor_; }
    void setOriginAnchor(const Vec2& fraction);
    // The body origin's offset from that point, in the node's space.
    const Vec2& getPositionOffset() const { return positionOffset_; }
    void setPositionOffset(const Vec2& offset);
    // World position of the body origin.
    Vec2 getPosition() const;
    // Moves the body (and its node, if any) at once.
    void setPosition(const Vec2& worldPosition);
    // Clockwise degrees (the node convention): -angle in degrees.
    float getRotation() const;
    void setRotation(float degrees);
    // Chipmunk's angle: counter-clockwise radians.
    float getAngle() const;
    Vec2 localToWorld(const Vec2& localPoint) const;
    Vec2 worldToLocal(const Vec2& worldPoint) const;

    // --- Identity --------------------------------------------------------------------------
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    Node* getNode() const { return owner_; }
    // The world the body is in (enabled or not), or null.
    PhysicsWorld* getWorld() const { return world_; }
    // The underlying Chipmunk body (valid for the body's lifetime; read it, do not free it).
    cpBody* getCPBody() const { return body_; }

    // --- Component -------------------------------------------------------------------------
    void onAdd(Node* owner) override;
    void onRemove() override;
    void onEnter() override;
    void onExit() override;

private:
    friend class PhysicsShape;
    friend class PhysicsWorld;

    PhysicsBody();
    // Queues the change when the world is stepping (answers true); false: carry on now.
    bool deferChange(std::function<void()> change);
    bool isWorldLocked() const;
    void updateMass();
    void applyMass();
    void refreshVelocityFunction();
    static void integrateVelocity(cpBody* body, cpVect gravity, cpFloat damping, cpFloat dt);
    void joinNodeWorld();

    // Node synchronisation, used by the world.
    bool nodeTarget(cpVect& position, double& angle) const;
    void teleport(const cpVect& position, double angle);
    void syncFromNode();
    void syncToNode();
    void writeNode(const cpVect& position, double angle, bool writeRotation);
    // The body origin in the node's own space.
    Vec2 originInNode() const;
    void rememberNodeTarget();

    cpBody* body_ = nullptr;
    PhysicsBodyType type_ = PhysicsBodyType::Dynamic;
    std::vector<PhysicsShape*> shapes_;
    PhysicsWorld* world_ = nullptr;
    bool inSpace_ = false;
    bool enabled_ = true;
    bool rotationEnabled_ = true;
    bool gravityEnabled_ = true;

    double mass_ = DefaultMass;
    double moment_ = DefaultMoment;
    float fixedMass_ = 0;    // 0: from the shapes
    float fixedMoment_ = 0;  // 0: from the shapes

    float velocityLimit_;
    float angularVelocityLimit_;
    float linearDamping_ = 0;
    float angularDamping_ = 0;
    double dampingStep_ = -1;
    double linearFactor_ = 1;
    double angularFactor_ = 1;

    cpVect force_{0, 0};
    double torque_ = 0;
    bool hasForce_ = false;

    std::uint32_t category_ = PhysicsBitmaskAll;
    std::uint32_t collision_ = PhysicsBitmaskAll;
    std::uint32_t contactTest_ = 0;
    int group_ = 0;

    Vec2 originAnchor_{0.5f, 0.5f};
    Vec2 positionOffset_;
    int tag_ = 0;
    std::string name_;

    // Where the node put the body last (to notice the node moving) and where the body was when it
    // was last synchronised (to notice the simulation moving it).
    bool placePending_ = true;
    // The node's transform revision (with its ancestors') when lastTarget_ was its target: while
    // it holds, the target is the same and need not be worked out again. 0: work it out.
    uint64_t targetRevision_ = 0;
    cpVect lastTarget_{0, 0};
    double lastTargetAngle_ = 0;
    cpVect lastBodyPosition_{0, 0};
    double lastBodyAngle_ = 0;
    bool badTargetLogged_ = false;
};

}  // namespace engine
