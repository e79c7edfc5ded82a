/*
 * Floats one bubble up from a dispenser and lets a tap burst it. create() gives it neither place
 * nor motion, so randomizeAspect() has to follow. The rise and the pop both end in RemoveSelf, so
 * nobody else has to take the bubble away.
 */
#include "game/objects/DispenserBubble.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/input/Touch.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/foundation/CustomGlobals.h"
#include "game/foundation/CustomLayer.h"
#include "game/objects/Dispenser.h"
#include "game/objects/PropTouchListener.h"

DispenserBubble* DispenserBubble::create() {
    auto* bubble = new DispenserBubble();
    bubble->initBubble();
    bubble->autorelease();
    return bubble;
}

bool DispenserBubble::initBubble() {
    initWithSpriteFrame(engine::SpriteFrameCache::shared().getSpriteFrameByName("bathtub_bubble.png"));
    setOpacity(restOpacity);

    popEffect = engine::ParticleSystem::create("bubblePop.plist");
    popEffect->setScale(CustomGlobals::deviceScaleFactor);
    popEffect->stopSystem();
    popEffect->setNormalizedPosition({0.5f, 0.5f});
    popEffect->setPositionType(engine::ParticleSystem::PositionType::Free);
    // The pop sets the bubble's opacity to 0; with cascading on, the burst would vanish with it.
    popEffect->setCascadeOpacityEnabled(false);
    addChild(popEffect);

    addPropTouchListener(this, Swallow::no, &DispenserBubble::onTouchBegan);
    return true;
}

void DispenserBubble::randomizeAspect(Dispenser* dispenser) {
    if (!dispenser) return;
    stopAllActions();
    setOpacity(floatingOpacity);
    const engine::Size spout = dispenser->getContentSize();
    // A 100 x 200 dispenser at (500, 100) starts the bubble at (450, 260).
    setPosition(dispenser->getPositionX() - 0.5f * spout.width, dispenser->getPositionY() + 0.8f * spout.height);
    // Remainders 0, 1 and 2 give the scales 0.4, 0.5 and 0.6.
    setScale(static_cast<float>(engine::platformRandom() % 3 + 1) * 0.1f + 0.3f);
    // The distance is the same for each bubble, so the time sets the speed: on a 768 high screen
    // 998.4 points take 4 to 13 s, about 250 down to 77 points per second.
    const float seconds = static_cast<float>(engine::platformRandom() % 10 + 4);
    runAction(engine::Sequence::create(
        engine::MoveBy::create(seconds, engine::Vec2{0, riseFraction * CustomGlobals::visibleSize.height}),
        engine::RemoveSelf::create()));
}

bool DispenserBubble::onTouchBegan(engine::Touch* touch) {
    auto* activity = dynamic_cast<CustomLayer*>(getParent());
    if (!touch || !activity || !activity->isActive()) return false;
    if (!getBoundingBox().containsPoint(activity->convertToNodeSpace(touch->getLocation()))) return false;

    const std::string sound = "bubble_0" + std::to_string(engine::platformRandom() % 3 + 1) + ".mp3";
    if (engine::AudioEngine* audio = engine::AudioEngine::current()) audio->play(sound);
    setOpacity(0);
    popEffect->resetSystem();
    // The rise is not stopped: the bubble climbs on while it shrinks, and whichever sequence ends
    // first removes it.
    runAction(engine::Sequence::create(engine::ScaleTo::create(popShrinkTime, 0.0f), engine::RemoveSelf::create()));
    return true;
}
