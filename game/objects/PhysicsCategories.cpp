/*
 * Copies a set of three masks onto a body and reads them back; reading a null body gives the
 * world's defaults, so callers need no check of their own.
 */
#include "game/objects/PhysicsCategories.h"

#include "engine/physics/PhysicsBody.h"

void PhysicsCategories::apply(engine::PhysicsBody* body, const Masks& masks) {
    if (!body) return;
    body->setCategoryBitmask(masks.category);
    body->setCollisionBitmask(masks.collision);
    body->setContactTestBitmask(masks.contactTest);
}

PhysicsCategories::Masks PhysicsCategories::of(const engine::PhysicsBody* body) {
    if (!body) return Masks{all, all, none};
    return Masks{body->getCategoryBitmask(), body->getCollisionBitmask(), body->getContactTestBitmask()};
}
