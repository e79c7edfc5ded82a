/*
 * Answers questions about one contact by reading its two shapes and Chipmunk's arbiter at the time
 * of the call. Nothing is copied, so a contact is of use only while that arbiter is valid, which
 * Chipmunk limits to its callbacks.
 */
#include "engine/physics/PhysicsContact.h"

#include <chipmunk/chipmunk.h>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"
#include "physics/PhysicsChecks.h"

namespace engine {

PhysicsBody* PhysicsContact::getBodyA() const { return shapeA_->getBody(); }
PhysicsBody* PhysicsContact::getBodyB() const { return shapeB_->getBody(); }

Node* PhysicsContact::getNodeA() const {
    PhysicsBody* body = getBodyA();
    // A shape taken off its body has none, and then there is no node either.
    return body ? body->getNode() : nullptr;
}

Node* PhysicsContact::getNodeB() const {
    PhysicsBody* body = getBodyB();
    return body ? body->getNode() : nullptr;
}

Vec2 PhysicsContact::getNormal() const { return physics::toVec2(cpArbiterGetNormal(arbiter_)); }

int PhysicsContact::getPointCount() const { return cpArbiterGetCount(arbiter_); }

Vec2 PhysicsContact::getPoint(int index) const {
    // Chipmunk asserts on a bad index; here it gives the zero point.
    if (index < 0 || index >= getPointCount()) return Vec2{};
    return physics::toVec2(cpArbiterGetPointA(arbiter_, index));
}

PhysicsContactListener* PhysicsContactListener::create(BeginCallback onBegin) {
    auto* listener = new PhysicsContactListener();
    listener->onContactBegin = std::move(onBegin);
    listener->autorelease();
    return listener;
}

void PhysicsContactListener::setOwner(Node* node) {
    owner_ = node;
    hasOwner_ = node != nullptr;
}

}  // namespace engine
