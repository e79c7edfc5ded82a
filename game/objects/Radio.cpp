/*
 * Switches the beat on and off by tap. onTouchBegan picks startBeat or stopBeat from isPlaying,
 * and beatAudioId carries the loop's id from one to the other. The pulse is an endless action on
 * the sprite that also triggers burstNotes.
 */
#include "game/objects/Radio.h"

#include "engine/actions/Actions.h"
#include "engine/input/Touch.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/foundation/CustomGlobals.h"
#include "game/foundation/CustomLayer.h"
#include "game/objects/PropTouchListener.h"

Radio* Radio::create() {
    auto* radio = new Radio();
    radio->build();
    radio->autorelease();
    return radio;
}

void Radio::build() {
    initWithSpriteFrame(engine::SpriteFrameCache::shared().getSpriteFrameByName("basket_stereo.png"));
    engine::PhysicsBody* body = engine::PhysicsBody::createBox(getContentSize(), material);
    body->setPositionOffset({0, 10});
    body->setRotationEnable(false);
    setPhysicsBody(body);

    addPropTouchListener(this, Swallow::no, &Radio::onTouchBegan);
}

bool Radio::onTouchBegan(engine::Touch* touch) {
    const auto* activity = dynamic_cast<const CustomLayer*>(getParent());
    if (!touch || !activity || !activity->isActive()) return false;
    // The touch is converted to the parent's space, where the bounding box lies. The box follows
    // the scale, so the tappable area pulses along.
    if (!getBoundingBox().containsPoint(getParent()->convertToNodeSpace(touch->getLocation()))) return false;
    if (isPlaying) stopBeat();
    else startBeat();
    return true;
}

void Radio::startBeat() {
    isPlaying = true;
    engine::AudioEngine* audio = engine::AudioEngine::current();
    // Without an audio engine the radio still pulses, and beatAudioId stays InvalidId, which
    // stopBeat checks for.
    if (audio) {
        audio->setVolume(CustomGlobals::musicId, 0);
        beatAudioId = audio->play("beat.mp3", true, 1.0f);
    }
    // The notes burst at the smallest point of the pulse, between the two halves, so there is one
    // burst per cycle of about 0.645 s.
    runAction(engine::RepeatForever::create(engine::Sequence::create(engine::ScaleTo::create(halfBeat, 0.9f),
                                                                     engine::CallFunc::create([this] { burstNotes(); }),
                                                                     engine::ScaleTo::create(halfBeat, 1.1f))));
}

// Can be called while nothing plays: no sound is stopped then, but the music's volume is still set
// if music is on.
void Radio::stopBeat() {
    isPlaying = false;
    if (engine::AudioEngine* audio = engine::AudioEngine::current()) {
        if (CustomGlobals::isMusicOn) audio->setVolume(CustomGlobals::musicId, CustomGlobals::musicVolume);
        if (beatAudioId != engine::AudioEngine::InvalidId) audio->stop(beatAudioId);
    }
    beatAudioId = engine::AudioEngine::InvalidId;
    // The endless pulse has to stop first, or it would fight the scaling below. It can stop at any
    // scale it passes through, hence the short return to 1.
    stopAllActions();
    runAction(engine::ScaleTo::create(scaleBackTime, 1.0f));
}

void Radio::burstNotes() {
    engine::ParticleSystem* notes = engine::ParticleSystem::create("stereo.plist");
    notes->setScale(CustomGlobals::deviceScaleFactor);
    // Every beat adds a new particle child; without removal at its end they would pile up for as
    // long as the radio plays.
    notes->setAutoRemoveOnFinish(true);
    notes->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    notes->setPositionType(engine::ParticleSystem::PositionType::Grouped);
    addChild(notes);
    notes->resetSystem();
}
