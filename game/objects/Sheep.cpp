/*
 * Builds the sheep from a body picture with wool and a particle shine as its children, and can put
 * it back to its woolly start. The breathing runs on the sheep itself, so wool and shine swell and
 * shrink with it. `reset` swaps pictures on the same nodes and stops only the wool's actions, so
 * the breathing goes on through it.
 */
#include "game/objects/Sheep.h"

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/render/ParticleSystem.h"
#include "game/foundation/CustomGlobals.h"

Sheep* Sheep::create() {
    auto* sheep = new Sheep();
    sheep->init();
    sheep->autorelease();
    return sheep;
}

bool Sheep::init() {
    engine::Sprite::init();
    setSpriteFrame("sheepshaving_sheep1.png");

    hair = engine::Sprite::createWithSpriteFrameName(getRandomHair());
    hair->setName("hair");
    hair->setNormalizedPosition({0.5f, 1.2f});
    addChild(hair);

    breathAnimation();

    shine = engine::ParticleSystem::create("shine.plist");
    shine->setScale(CustomGlobals::deviceScaleFactor);
    shine->setNormalizedPosition({0.5f, 0.9f});
    shine->setGlobalZOrder(2);
    shine->setPositionType(engine::ParticleSystem::PositionType::Relative);
    // Keeps the sparkles silent until `startShineParticle` restarts them.
    shine->stopSystem();
    addChild(shine);
    return true;
}

std::string Sheep::getRandomHair() const {
    // The remainder is 0 to 2, so a random 7 gives 7 % 3 + 1 = 2 and "sheepshaving_hair2.png".
    return "sheepshaving_hair" + std::to_string(engine::platformRandom() % 3 + 1) + ".png";
}

void Sheep::breathAnimation() {
    // One breathing loop at a time: a second would fight the first for the scale.
    stopActionByTag(breathActionTag);
    // One breath lasts 4 s: 2 s to a wider or narrower shape, 2 s back. The scales are absolute,
    // so any other scale set on the sheep is overwritten.
    engine::Action* breath = engine::RepeatForever::create(
        engine::Sequence::create(engine::EaseSineInOut::create(engine::ScaleTo::create(breathTime, 0.95f, 1.05f)),
                                 engine::EaseSineInOut::create(engine::ScaleTo::create(breathTime, 1.0f, 1.0f))));
    breath->setTag(breathActionTag);
    runAction(breath);
}

void Sheep::startShineParticle() {
    if (shine) shine->resetSystem();
}

void Sheep::reset() {
    if (shine) shine->stopSystem();
    setSpriteFrame("sheepshaving_sheep1.png");
    if (hair) {
        // Stopped before the picture and opacity are restored, or a running fade would go on
        // changing them.
        hair->stopAllActions();
        hair->setSpriteFrame(getRandomHair());
        hair->setOpacity(255);
    }
    state = 0;
}
