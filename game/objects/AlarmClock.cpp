/*
 * Keeps an endless tick loop running on the hand and answers a tap with a timed ring. The shake
 * runs on the clock itself while both rotations run on the hand, so the clock's own action count
 * tells whether it is ringing. A ring stops the tick loop, spins the hand, and at the end of the
 * spin starts the loop again with slower timings.
 */
#include "game/objects/AlarmClock.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/input/Touch.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/day/Activity.h"
#include "game/day/GameLayer.h"
#include "game/foundation/CustomGlobals.h"
#include "game/foundation/effects/Shake.h"
#include "game/monster/Monster.h"
#include "game/objects/FollowableObject.h"
#include "game/objects/PropTouchListener.h"

namespace {

// Seconds of the turn and of the wait of a tick, before and after a ring.
constexpr float normalTurn = 0.01f;
constexpr float normalWait = 0.99f;
constexpr float slowTurn = 0.05f;
constexpr float slowWait = 1.0f;

// False when there is no stage or no wake-up activity on it, which leaves the tick silent.
bool wakeUpActive() {
    GameLayer* stage = FollowableObject::stage();
    Activity* wakeUp = stage ? stage->activityOfType(Activity::WakeUp) : nullptr;
    return wakeUp && wakeUp->isActive();
}

}  // namespace

AlarmClock* AlarmClock::create() {
    auto* clock = new AlarmClock();
    clock->initAlarmClock();
    clock->autorelease();
    return clock;
}

bool AlarmClock::initAlarmClock() {
    initWithSpriteFrame(engine::SpriteFrameCache::shared().getSpriteFrameByName("wakeup_alarm1.png"));
    hand = engine::Sprite::createWithSpriteFrameName("wakeup_alarm2.png");
    hand->setPosition(0.5f * getContentSize().width, 0.5f * getContentSize().height);
    addChild(hand);
    startTicking(normalTurn, normalWait);

    addPropTouchListener(this, Swallow::yes, &AlarmClock::onTouchBegan);
    return true;
}

// Asked anew at each tick, so one running loop falls silent and sounds again as the activity
// changes.
void AlarmClock::tick() {
    if (!wakeUpActive()) return;
    if (engine::AudioEngine* audio = engine::AudioEngine::current()) audio->play("tictac.mp3", false, tickVolume);
}

void AlarmClock::startTicking(float turn, float wait) {
    hand->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::CallFunc::create([this] { tick(); }), engine::RotateBy::create(turn, tickAngle),
        engine::DelayTime::create(wait))));
}

bool AlarmClock::onTouchBegan(engine::Touch* touch) {
    auto* activity = dynamic_cast<Activity*>(getParent());
    if (!touch || !activity || !activity->isActive()) return false;
    if (!getBoundingBox().containsPoint(activity->convertToNodeSpace(touch->getLocation()))) return false;
    // Only the clock's own actions count here; the hand's endless loop belongs to the child and
    // does not block a ring.
    if (getNumberOfRunningActions() > 0) return true;

    if (engine::AudioEngine* audio = engine::AudioEngine::current()) audio->play("alarmclock.mp3");
    runAction(Shake::create(ringDuration, shakeRadiusFraction * CustomGlobals::canvasSize.width, 0));

    // The loop never ends by itself: left running, it would add its turns to the spin and then
    // tick beside the new loop. At 3 s the spin is 1080 degrees, three whole turns, so the hand
    // ends at the angle where it was stopped.
    hand->stopAllActions();
    hand->runAction(engine::Sequence::create(engine::RotateBy::create(ringDuration, ringDuration * 360.0f),
                                             engine::CallFunc::create([this] { startTicking(slowTurn, slowWait); })));
    if (Monster* monster = FollowableObject::stageMonster()) monster->shake();
    return true;
}
