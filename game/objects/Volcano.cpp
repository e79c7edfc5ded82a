/*
 * Counts arriving drops and steps through three rumble levels to an eruption, swapping one sound
 * and one smoke effect at each step. Drops arrive through addSugar, called by the wheel's
 * dropOneDrop when a falling drop lands; a tap on the volcano goes through that same wheel method.
 * isErupting holds back further drops until the delayed actions of the eruption have run. The
 * touch and the counter label depend on the parent being the chemistry activity.
 */
#include "game/objects/Volcano.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/input/Touch.h"
#include "engine/render/Label.h"
#include "game/day/activities/ActivitySchoolChemistry.h"
#include "game/foundation/CustomGlobals.h"
#include "game/foundation/effects/Shake.h"
#include "game/objects/FollowableObject.h"
#include "game/objects/PropTouchListener.h"
#include "game/objects/VolcanoWheel.h"

Volcano* Volcano::create() {
    auto* volcano = new Volcano();
    volcano->init();
    volcano->autorelease();
    return volcano;
}

// Reads the picture's height to put the smoke at its top edge, so init must create the picture
// first. The effect starts stopped; addSugar sets it going with resetSystem.
engine::ParticleSystem* Volcano::makeSmoke(const char* file) {
    engine::ParticleSystem* smoke = engine::ParticleSystem::create(file);
    smoke->setScale(CustomGlobals::deviceScaleFactor);
    smoke->stopSystem();
    smoke->setPosition(0, 0.5f * picture->getContentSize().height);
    smoke->setPositionType(engine::ParticleSystem::PositionType::Grouped);
    addChild(smoke);
    return smoke;
}

bool Volcano::init() {
    engine::Node::init();
    picture = engine::Sprite::createWithSpriteFrameName("chem_vulcano.png");
    addChild(picture);
    rumble1 = makeSmoke("volcano1.plist");
    rumble2 = makeSmoke("volcano2.plist");
    rumble3 = makeSmoke("volcano3.plist");
    eruption = makeSmoke("volcanoErupt.plist");
    gazeTarget = FollowableObject::create();
    gazeTarget->setPosition(0, 0);
    addChild(gazeTarget);

    addPropTouchListener(this, Swallow::yes, &Volcano::onTouchBegan);
    return true;
}

bool Volcano::onTouchBegan(engine::Touch* touch) {
    auto* activity = dynamic_cast<ActivitySchoolChemistry*>(getParent());
    if (!activity || !activity->isActive() || !activity->wheel) return false;
    if (!picture->getBoundingBox().containsPoint(convertToNodeSpace(touch->getLocation()))) return false;
    if (engine::AudioEngine* audio = engine::AudioEngine::current())
        audio->play("wheelsingle.mp3", false, VolcanoWheel::clickVolume);
    VolcanoWheel* wheel = activity->wheel;
    wheel->wheel->runAction(engine::RotateBy::create(VolcanoWheel::tapTurnDuration, VolcanoWheel::tapTurn));
    wheel->dropOneDrop();
    // Any part turn made by dragging is discarded, so the next drag counts from zero.
    wheel->turnDirection = 0;
    wheel->turnedDegrees = 0;
    return true;
}

void Volcano::stopSound() {
    if (audioId == engine::AudioEngine::InvalidId) return;
    if (engine::AudioEngine* audio = engine::AudioEngine::current()) audio->stop(audioId);
    // Forgetting the id makes a second call do nothing.
    audioId = engine::AudioEngine::InvalidId;
}

void Volcano::loop(const char* file) {
    // audioId holds a single sound. Overwriting it while a loop still played would leave that loop
    // with no id to stop it by.
    stopSound();
    if (engine::AudioEngine* audio = engine::AudioEngine::current()) audioId = audio->play(file, true, 1.0f);
}

void Volcano::addSugar() {
    const int old = sugarCount;
    sugarCount = old + 1;
    // The switch tests the count before this drop, so case 2 is the third drop and case 11 the
    // twelfth.
    switch (old) {
        case 2:
            loop("volcano1.mp3");
            rumble1->resetSystem();
            // This shake repeats until stopAllActions, so it runs on through the louder levels and
            // the eruption.
            runAction(engine::RepeatForever::create(Shake::create(3, 5, 5, 5, 5)));
            break;
        case 5:
            loop("volcano2.mp3");
            rumble1->stopSystem();
            rumble2->resetSystem();
            break;
        case 8:
            loop("volcano3.mp3");
            rumble2->stopSystem();
            rumble3->resetSystem();
            break;
        case 11: {
            isErupting = true;
            stopSound();
            if (engine::AudioEngine* audio = engine::AudioEngine::current())
                audioId = audio->play("volcano4.mp3", false, 1.0f);
            rumble3->stopSystem();
            eruption->resetSystem();
            // Two steps: 4 s after the eruption the count and label return to 0, and 1 s later
            // isErupting clears and the shake ends. In that last second the count is already 0,
            // but dropOneDrop still refuses drops.
            runAction(engine::Sequence::create(
                engine::DelayTime::create(eruptionResetDelay), engine::CallFunc::create([this] {
                    sugarCount = 0;
                    if (auto* activity = dynamic_cast<ActivitySchoolChemistry*>(getParent());
                        activity && activity->dropCounterLabel)
                        activity->dropCounterLabel->setString("0");
                }),
                engine::DelayTime::create(eruptionEndDelay), engine::CallFunc::create([this] {
                    isErupting = false;
                    stopAllActions();
                })));
            break;
        }
        default: break;
    }
    // The twelfth drop still shows as 12; a count beyond that would leave the label unchanged.
    if (sugarCount <= eruptionCount) {
        if (auto* activity = dynamic_cast<ActivitySchoolChemistry*>(getParent()); activity && activity->dropCounterLabel)
            activity->dropCounterLabel->setString(std::to_string(sugarCount));
    }
}

// Stopping all actions also cancels the delayed end of an eruption, so isErupting has to be
// cleared here or it would stay set and block every later drop. The sound is left to stopSound.
void Volcano::reset() {
    isErupting = false;
    stopAllActions();
    rumble1->stopSystem();
    rumble2->stopSystem();
    rumble3->stopSystem();
    eruption->stopSystem();
}
