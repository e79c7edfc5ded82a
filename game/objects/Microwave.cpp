/*
 * Runs the microwave as a small state machine whose On state starts a timed bake. changeStatus
 * sets picture and sound and, for On, calls bakeCake; that sequence starts the hum, calls popPie
 * and finally returns through changeStatus to Off. loopAudioId links the steps: it is valid only
 * while the hum is to be stopped by popPie or stopBaking.
 */
#include "game/objects/Microwave.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/physics/PhysicsBody.h"
#include "game/day/activities/ActivityFarmApplePie.h"
#include "game/foundation/CustomGlobals.h"
#include "game/objects/ApplePie.h"

namespace {

// Does nothing when there is no current audio engine.
void playOnce(const char* file) {
    if (engine::AudioEngine* audio = engine::AudioEngine::current()) audio->play(file, false, 1.0f);
}

}  // namespace

Microwave* Microwave::create() {
    auto* microwave = new Microwave();
    microwave->init();
    microwave->autorelease();
    return microwave;
}

bool Microwave::init() {
    engine::Sprite::init();
    setSpriteFrame("applepie_microwaveoff.png");
    return true;
}

void Microwave::changeStatus(State newState) {
    state = newState;
    switch (newState) {
        case State::On:
            playOnce("microwave_on.mp3");
            setSpriteFrame("applepie_microwaveon.png");
            bakeCake();
            break;
        case State::Open:
            playOnce("microwave_open.mp3");
            setSpriteFrame("applepie_microwaveopen.png");
            break;
        case State::Off: setSpriteFrame("applepie_microwaveoff.png"); break;
        default: break;
    }
}

void Microwave::bakeCake() {
    // Counted from the start, the hum comes at 1.5 s, the pie at 3 s and Off at 3.5 s. The steps
    // are one action on this node, so stopBaking can cancel whatever is left.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(humDelay), engine::CallFunc::create([this] {
            if (engine::AudioEngine* audio = engine::AudioEngine::current())
                loopAudioId = audio->play("microwave_loop.mp3", false, 1.0f);
        }),
        engine::DelayTime::create(bakeTime), engine::CallFunc::create([this] { popPie(); }),
        engine::DelayTime::create(closeDelay), engine::CallFunc::create([this] { changeStatus(State::Off); })));
}

void Microwave::popPie() {
    if (engine::AudioEngine* audio = engine::AudioEngine::current()) audio->stop(loopAudioId);
    loopAudioId = engine::AudioEngine::InvalidId;
    playOnce("microwave_stops.mp3");
    // Only the picture opens here; state stays On until the sequence ends with Off.
    setSpriteFrame("applepie_microwaveopen.png");
    engine::Node* parent = getParent();
    if (!parent) return;

    ApplePie* pie = ApplePie::create();
    pie->setPosition(getPositionX(), 0.2f * CustomGlobals::canvasSize.height);
    // Eating the pie brings the next recipe.
    if (auto* activity = dynamic_cast<ActivityFarmApplePie*>(parent)) {
        // The activity is captured as a plain pointer, so it has to outlive the pie, which becomes
        // its child below.
        pie->onBite = [activity](Food*) { activity->resetIngredients(); };
    }
    parent->addChild(pie);
    if (engine::PhysicsBody* body = pie->getPhysicsBody()) {
        body->setEnabled(true);
        const float m = body->getMass();
        const float dsf = CustomGlobals::deviceScaleFactor;
        const uint32_t r1 = engine::platformRandom();
        const uint32_t r2 = engine::platformRandom();
        // The mass cancels out, so the pie gains the same speed whatever it weighs: 1000 to 3999 x
        // dsf to the right and 500 to 3499 x dsf upwards. For r1 = 7250 the remainder is 1250,
        // giving 2250 x dsf.
        body->applyImpulse({m * static_cast<float>(r1 % 3000 + 1000) * dsf, m * static_cast<float>(r2 % 3000 + 500) * dsf});
    }
}

void Microwave::stopBaking() {
    // The actions go first, so that no hum or pie can follow. State and picture stay as they were.
    stopAllActions();
    if (loopAudioId != engine::AudioEngine::InvalidId) {
        if (engine::AudioEngine* audio = engine::AudioEngine::current()) audio->stop(loopAudioId);
        loopAudioId = engine::AudioEngine::InvalidId;
    }
}
