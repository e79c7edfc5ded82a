#include "game/objects/Fruit.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "game/monster/Monster.h"
#include "game/objects/PhysicsCategories.h"

using engine::Vec2;

Fruit* Fruit::create() {
    auto* fruit = new Fruit();
    fruit->init();
    fruit->autorelease();
    return fruit;
}

bool Fruit::init() {
    engine::Sprite::init();
    picture = engine::Sprite::createWithSpriteFrameName("flower_fruit1.png");
    picture->setScale(0.0f);
    picture->setPosition(Vec2{});
    addChild(picture);
    rotationEnabled = true;
    setTag(Monster::idleFollowTag);
    if (Monster* monster = stageMonster()) mouth = monster->mouth;

    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch) { return onTouchBegan(touch); };
    listener->onTouchMoved = [this](engine::Touch* touch) { onTouchMoved(touch); };
    listener->onTouchEnded = [this](engine::Touch* touch) { onTouchEnded(touch); };
    listener->onTouchCancelled = [this](engine::Touch* touch) { onTouchCancelled(touch); };
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
    scheduleUpdate();
    return true;
}

void Fruit::setType(int n) {
    picture->setSpriteFrame("flower_fruit" + std::to_string(n) + ".png");
    type = n;

    engine::Node* pot = getParent();
    engine::Node* activity = pot ? pot->getParent() : nullptr;
    if (activity) {
        const engine::RefPtr<Fruit> keep(this);
        const Vec2 onScreen = pot->convertToWorldSpace(getPosition());
        moveToParent(activity, ripeLocalZOrder);
        setPosition(activity->convertToNodeSpace(onScreen));
    } else {
        engine::logTagged(engine::LogLevel::Warning, "objects", "a fruit ripened outside a pot stays where it is");
    }
    setLocalZOrder(ripeLocalZOrder);

    engine::PhysicsBody* body = engine::PhysicsBody::createCircle(picture->getContentSize().width / 2, material);
    PhysicsCategories::apply(body, PhysicsCategories::potFruit);
    setUpBody(body);
    body->setLinearDamping(linearDamping);
    setPhysicsBody(body);
}

bool Fruit::onTouchBegan(engine::Touch* touch) { return Food::onTouchBegan(touch); }

void Fruit::onTouchMoved(engine::Touch* touch) {
    if (getPhysicsBody()) Food::onTouchMoved(touch);
}

void Fruit::onTouchEnded(engine::Touch* touch) {
    if (getPhysicsBody()) Food::onTouchEnded(touch);
}

void Fruit::onTouchCancelled(engine::Touch* touch) {
    engine::log("%s", "onTouchCancelled");
    if (getPhysicsBody()) Food::onTouchEnded(touch);
}
