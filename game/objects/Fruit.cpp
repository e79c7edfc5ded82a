/*
 * Grows a fruit inside a pot and turns it into a physical food. init prepares only the hidden
 * picture, touches and update; setType later chooses the kind, moves the fruit to the pot's parent
 * and gives it a body. It bypasses initFood and has no speck clip, so addSpice does nothing on it.
 */
#include "game/objects/Fruit.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/physics/PhysicsBody.h"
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

    addFoodTouchListener();
    scheduleUpdate();
    return true;
}

void Fruit::setType(int n) {
    picture->setSpriteFrame("flower_fruit" + std::to_string(n) + ".png");
    type = n;

    engine::Node* pot = getParent();
    engine::Node* activity = pot ? pot->getParent() : nullptr;
    if (activity) {
        // The pot may hold the only reference, and the screen position must be read before the
        // parent changes.
        const engine::RefPtr<Fruit> keep(this);
        const Vec2 onScreen = pot->convertToWorldSpace(getPosition());
        moveToParent(activity);
        setPosition(activity->convertToNodeSpace(onScreen));
    } else {
        engine::logTagged(engine::LogLevel::Warning, "objects", "a fruit ripened outside a pot stays where it is");
    }
    setLocalZOrder(ripeLocalZOrder);

    // The radius uses the picture's unscaled width, so 80 gives 40 whatever scale growth has
    // reached.
    engine::PhysicsBody* body = engine::PhysicsBody::createCircle(picture->getContentSize().width / 2, material);
    PhysicsCategories::apply(body, PhysicsCategories::potFruit);
    setUpBody(body);
    body->setLinearDamping(linearDamping);
    setPhysicsBody(body);
}
