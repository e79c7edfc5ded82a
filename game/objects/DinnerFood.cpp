/*
 * Sets up a pancake dish on top of the common Food setup, with its body, second picture and smoke
 * all present but idle.
 */
#include "game/objects/DinnerFood.h"

#include "engine/physics/PhysicsBody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"

DinnerFood* DinnerFood::create() {
    auto* food = new DinnerFood();
    food->initDinnerFood();
    food->autorelease();
    return food;
}

bool DinnerFood::initDinnerFood() {
    initFood("dinner_pancakes.png");
    addSpeckClip("dinner_pancakes.png");
    rotationEnabled = false;

    engine::PhysicsBody* body = engine::PhysicsBody::createBox(bodySize, material);
    setUpBody(body);
    // Follows setUpBody(), so the stack's own settings hold whatever the common setup chose.
    body->setRotationEnable(false);
    body->setEnabled(false);
    setPhysicsBody(body);

    secondPicture = engine::Sprite::create("dinner_pancakesB.png");
    secondPicture->setOpacity(0);
    secondPicture->setPosition(0.5f * getContentSize().width, 0.5f * getContentSize().height);
    addChild(secondPicture);

    smoke = engine::ParticleSystem::create("smoke.plist");
    smoke->stopSystem();
    // In fractions of the picture: 1.3 on a 100 high picture is y 130, 30 above its top edge.
    smoke->setNormalizedPosition({0.5f, 1.3f});
    addChild(smoke);
    return true;
}
