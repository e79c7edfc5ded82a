// Node::setPhysicsBody lives with the physics module: the body is one of the node's components, so
// it joins the scene's world when the node enters and leaves it when the node exits.

#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Node.h"
#include "physics/PhysicsChecks.h"

namespace engine {

void Node::setPhysicsBody(PhysicsBody* body) {
    if (body == physicsBody_) return;
    if (body && body->getNode()) {
        logTagged(LogLevel::Warning, physics::LogTag, "setPhysicsBody: the body belongs to another node; refused");
        return;
    }
    if (PhysicsBody* old = physicsBody_) {
        physicsBody_ = nullptr;
        removeComponent(old);
    }
    if (body) {
        physicsBody_ = body;
        addComponent(body);
    }
}

}  // namespace engine
