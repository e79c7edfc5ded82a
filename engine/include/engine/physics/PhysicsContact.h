#pragma once
// Contacts between two shapes, and the listeners told when one begins.
//
// A contact begin is reported once per episode of two shapes touching (overlapping, for shapes that
// pass through each other), when their masks call for it (see PhysicsShape). An edge box or edge
// polygon is a loop of segments: each segment touched begins a contact of its own. Listeners run inside
// the world's step, on the main thread, in order of priority (lower first) then of addition. Every
// listener is asked; if any answers false the two shapes pass through each other until they
// separate. Changing the world from a listener is safe: removing nodes or bodies, enabling or
// disabling bodies, adding or removing joints or listeners are carried out when the step ends, in
// the order asked.
//
// Shape A and shape B are in Chipmunk's own order, and the normal points from A towards B.

#include <functional>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

struct cpArbiter;

namespace engine {

class PhysicsBody;
class PhysicsShape;

class PhysicsContact {
public:
    PhysicsContact(PhysicsShape* a, PhysicsShape* b, cpArbiter* arbiter) : shapeA_(a), shapeB_(b), arbiter_(arbiter) {}

    PhysicsShape* getShapeA() const { return shapeA_; }
    PhysicsShape* getShapeB() const { return shapeB_; }
    PhysicsBody* getBodyA() const;
    PhysicsBody* getBodyB() const;
    // The bodies' nodes (null for a body without a node).
    Node* getNodeA() const;
    Node* getNodeB() const;
    // Unit normal from A towards B.
    Vec2 getNormal() const;
    // Contact points (1 or 2), in world coordinates, on the surface of A.
    int getPointCount() const;
    Vec2 getPoint(int index) const;
    cpArbiter* getCPArbiter() const { return arbiter_; }

private:
    PhysicsShape* shapeA_;
    PhysicsShape* shapeB_;
    cpArbiter* arbiter_;
};

class PhysicsContactListener : public Ref {
public:
    using BeginCallback = std::function<bool(PhysicsContact&)>;

    static PhysicsContactListener* create(BeginCallback onBegin = {});

    // Answers whether the two shapes may collide for this contact.
    BeginCallback onContactBegin;

    int getPriority() const { return priority_; }
    // Set it before adding the listener to a world.
    void setPriority(int priority) { priority_ = priority; }
    // A listener with an owner node is asked only while that node is running and not paused, and is
    // dropped by the world once the node is gone.
    Node* getOwner() const { return owner_.get(); }
    bool hasOwner() const { return hasOwner_; }
    void setOwner(Node* node);

private:
    PhysicsContactListener() = default;
    int priority_ = 0;
    WeakRef<Node> owner_;
    bool hasOwner_ = false;
};

}  // namespace engine
