#include "game/objects/Shape.h"

#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "game/day/activities/ActivityMuseumRocket.h"
#include "game/foundation/CustomGlobals.h"
#include "game/objects/PhysicsCategories.h"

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
    engine::PhysicsBody* body =
        engine::PhysicsBody::createBox(getContentSize(), material, engine::Vec2{0, bodyOffsetY * dsf});
    body->setVelocityLimit(velocityLimit * dsf);
    body->setRotationEnable(true);
    body->setLinearDamping(linearDamping);
    PhysicsCategories::apply(body, PhysicsCategories::rocketShape);
    body->setEnabled(true);
    setPhysicsBody(body);

    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch) { return grab(touch); };
    listener->onTouchMoved = [this](engine::Touch* touch) { drag(touch); };
    listener->onTouchEnded = [this](engine::Touch* touch) { onTouchEnded(touch); };
    listener->onTouchCancelled = [this](engine::Touch* touch) {
        engine::log("%s", "onTouchCancelled");
        onTouchEnded(touch);
    };
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);

    setName("shape");
    shapeId = id;
    return true;
}

void Shape::onTouchEnded(engine::Touch* touch) {
    if (isOtherTouch(touch)) return;
    drop(touch);
    if (auto* activity = dynamic_cast<ActivityMuseumRocket*>(getParent())) activity->checkShapeNearGoal(this);
}
