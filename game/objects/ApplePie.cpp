#include "game/objects/ApplePie.h"

#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "game/foundation/CustomGlobals.h"
#include "game/monster/Monster.h"
#include "game/objects/PhysicsCategories.h"

using engine::Vec2;

ApplePie* ApplePie::create() {
    auto* pie = new ApplePie();
    pie->init();
    pie->autorelease();
    return pie;
}

bool ApplePie::init() {
    // The sprite's own initialiser would call this one again: the picture is set directly.
    engine::Sprite::init();
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
    engine::SpriteFrame* picture = frames.getSpriteFrameByName("applepie_cake.png");
    setSpriteFrame(picture ? picture : frames.getPlaceholderFrame());
    rotationEnabled = false;

    const engine::Size size = getContentSize();
    engine::PhysicsBody* body = engine::PhysicsBody::createBox(
        engine::Size{size.width * bodySizeFactor, size.height * bodySizeFactor}, material,
        Vec2{0, -bodyDrop * CustomGlobals::deviceScaleFactor});
    body->setVelocityLimit(velocityLimit * CustomGlobals::deviceScaleFactor);
    body->setRotationEnable(false);
    body->setLinearDamping(linearDamping);
    PhysicsCategories::apply(body, PhysicsCategories::applePie);
    setPhysicsBody(body);

    if (Monster* monster = stageMonster()) mouth = monster->mouth;

    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch) { return onTouchBegan(touch); };
    listener->onTouchMoved = [this](engine::Touch* touch) { onTouchMoved(touch); };
    listener->onTouchEnded = [this](engine::Touch* touch) { onTouchEnded(touch); };
    listener->onTouchCancelled = [this](engine::Touch* touch) { onTouchCancelled(touch); };
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);

    setName("food");
    setTag(ingredientTag);
    scheduleUpdate();
    return true;
}

bool ApplePie::onTouchBegan(engine::Touch* touch) { return Food::onTouchBegan(touch); }

void ApplePie::onTouchMoved(engine::Touch* touch) {
    if (getPhysicsBody()) Food::onTouchMoved(touch);
}

void ApplePie::onTouchEnded(engine::Touch* touch) {
    if (getPhysicsBody()) Food::onTouchEnded(touch);
}

void ApplePie::onTouchCancelled(engine::Touch* touch) {
    engine::log("%s", "onTouchCancelled");
    if (getPhysicsBody()) Food::onTouchEnded(touch);
}
