/*
 * Turns taps into slides that alternate between down and up, with the direction kept in isLowered.
 * That flag changes only when a slide has ended, and a tap during a slide starts nothing, so equal
 * moves down and up bring the blanket back to its height. The static isActivated is shared by all
 * blankets and lets only the first accepted tap wake the monster.
 */
#include "game/objects/Blanket.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/input/Touch.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/day/Activity.h"
#include "game/foundation/CustomGlobals.h"
#include "game/objects/FollowableObject.h"
#include "game/monster/Monster.h"
#include "game/objects/PropTouchListener.h"

bool Blanket::isActivated = false;

Blanket* Blanket::create() {
    auto* blanket = new Blanket();
    blanket->initBlanket();
    blanket->autorelease();
    return blanket;
}

bool Blanket::initBlanket() {
    initWithSpriteFrame(engine::SpriteFrameCache::shared().getSpriteFrameByName("wakeup_blanket.png"));
    isActivated = false;
    addPropTouchListener(this, Swallow::yes, &Blanket::onTouchBegan);
    return true;
}

bool Blanket::onTouchBegan(engine::Touch* touch) {
    auto* activity = dynamic_cast<Activity*>(getParent());
    if (!touch || !activity || !activity->isActive()) return false;
    if (!getBoundingBox().containsPoint(activity->convertToNodeSpace(touch->getLocation()))) return false;
    if (getNumberOfRunningActions() > 0) return true;

    if (!isActivated) {
        isActivated = true;
        // The flag is already set by now, so a first tap in another activity uses it up without
        // waking anyone.
        if (activity->type == Activity::WakeUp) {
            if (Monster* monster = FollowableObject::stageMonster()) monster->wakeUp();
        }
    }
    if (engine::AudioEngine* audio = engine::AudioEngine::current()) audio->play("blanket.mp3");

    const float distance = slideFraction * CustomGlobals::canvasSize.height;
    // Copied into the callback, which runs only after the slide.
    const bool goingUp = isLowered;
    runAction(engine::Sequence::create(
        engine::MoveBy::create(slideDuration, engine::Vec2{0, goingUp ? distance : -distance}),
        engine::CallFunc::create([this, goingUp] { isLowered = !goingUp; })));
    return true;
}
