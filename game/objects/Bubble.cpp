/*
 * Runs a bubble through an endless cycle of rising and starting again. randomizeAspect sets a new
 * start at the bottom and begins a rise whose last step calls it again; pop hides and shrinks the
 * bubble, then joins the same path. Creation starts no movement: the cycle begins with the first
 * call of either.
 */
#include "game/objects/Bubble.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/input/Touch.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/foundation/CustomGlobals.h"
#include "game/foundation/CustomLayer.h"
#include "game/objects/PropTouchListener.h"

using engine::Vec2;

Bubble* Bubble::create() {
    auto* bubble = new Bubble();
    bubble->initBubble();
    bubble->autorelease();
    return bubble;
}

bool Bubble::initBubble() {
    initWithSpriteFrame(engine::SpriteFrameCache::shared().getSpriteFrameByName("bathtub_bubble.png"));
    setOpacity(restingOpacity);

    popParticles = engine::ParticleSystem::create("bubblePop.plist");
    popParticles->setScale(CustomGlobals::deviceScaleFactor);
    // Stopped at once so that no burst shows before the first pop, which restarts the system.
    popParticles->stopSystem();
    popParticles->setNormalizedPosition({0.5f, 0.5f});
    popParticles->setPositionType(engine::ParticleSystem::PositionType::Free);
    popParticles->setCascadeOpacityEnabled(false);
    addChild(popParticles);

    addPropTouchListener(this, Swallow::no, &Bubble::onTouchBegan);
    return true;
}

void Bubble::randomizeAspect() {
    // Clears what is left of the previous round, such as a rise still running after a pop, which
    // would pull against the new one.
    stopAllActions();
    setOpacity(risingOpacity);
    setScale(1.0f);
    const float w = CustomGlobals::canvasSize.width;
    // From 0.1 to 0.89 of the width: with w = 1000 and a draw of 45, x is 550.
    const float x = 0.1f * w + static_cast<float>(engine::platformRandom() % 80) / 100.0f * w;
    setPosition(x, 0);
    // A scale from 0.8 to 1.3, and below it a rise of 4 to 13 seconds, so bubbles differ in size
    // and speed.
    setScale(0.7f + static_cast<float>(1 + engine::platformRandom() % 6) / 10.0f);
    const float seconds = static_cast<float>(engine::platformRandom() % 10 + 4);
    runAction(engine::Sequence::create(
        engine::MoveTo::create(seconds, {x, getPositionY() + riseHeight * CustomGlobals::visibleSize.height}),
        engine::CallFunc::create([this] { randomizeAspect(); })));
}

bool Bubble::onTouchBegan(engine::Touch* touch) {
    const auto* layer = dynamic_cast<const CustomLayer*>(getParent());
    if (!touch || !layer || !layer->isActive()) return false;
    if (!getBoundingBox().containsPoint(getParent()->convertToNodeSpace(touch->getLocation()))) return false;
    pop();
    return true;
}

// The rise is not stopped here. If it ends during the shrinking, its own restart comes first and
// cancels the rest of the pop.
void Bubble::pop() {
    if (engine::AudioEngine* audio = engine::AudioEngine::current()) {
        audio->play("bubble_0" + std::to_string(engine::platformRandom() % 3 + 1) + ".mp3", false, 1.0f);
    }
    setOpacity(0);
    popParticles->resetSystem();
    runAction(engine::Sequence::create(engine::ScaleTo::create(popDuration, 0.0f),
                                       engine::CallFunc::create([this] { randomizeAspect(); })));
}
