/*
 * Provides a draggable piece with a box body and reports its release to ActivityMuseumRocket.
 * Grabbing and dragging are the inherited handlers unchanged; just the release is wrapped, and the
 * activity judges where the piece landed.
 */
#include "game/objects/Shape.h"

#include "engine/physics/PhysicsBody.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/day/activities/ActivityMuseumRocket.h"
#include "game/foundation/CustomGlobals.h"
#include "game/objects/PhysicsCategories.h"
#include "game/objects/PropTouchListener.h"

namespace {

const engine::PhysicsMaterial material{0.1f, 0.5f, 0.1f};

}  // namespace

Shape* Shape::create(const std::string& frame, int shapeId) {
    auto* shape = new Shape();
    shape->init(frame, shapeId);
    shape->autorelease();
    return shape;
}

bool Shape::init(const std::string& frame, int id) {
    initWithSpriteFrame(engine::SpriteFrameCache::shared().getSpriteFrameByName(frame));

    const float dsf = CustomGlobals::deviceScaleFactor;
    // The box has the picture's full size, so the picture must be set first; the offset shifts it
    // vertically off the centre.
    engine::PhysicsBody* body =
        engine::PhysicsBody::createBox(getContentSize(), material, engine::Vec2{0, bodyOffsetY * dsf});
    body->setVelocityLimit(velocityLimit * dsf);
    body->setRotationEnable(true);
    body->setLinearDamping(linearDamping);
    PhysicsCategories::apply(body, PhysicsCategories::rocketShape);
    // The piece takes part in the simulation from creation, with its masks already in place.
    body->setEnabled(true);
    setPhysicsBody(body);

    addPropTouchListener(this, Swallow::yes, &Shape::grab, &Shape::drag, &Shape::onTouchEnded);

    setName("shape");
    shapeId = id;
    return true;
}

void Shape::onTouchEnded(engine::Touch* touch) {
    if (isOtherTouch(touch)) return;
    // The drag ends before the activity checks the piece, so the check meets one no longer held by
    // the finger.
    drop(touch);
    if (auto* activity = dynamic_cast<ActivityMuseumRocket*>(getParent())) activity->checkShapeNearGoal(this);
}
