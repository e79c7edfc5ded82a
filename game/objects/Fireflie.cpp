/*
 * Runs a firefly that flutters in place until it is tapped or dragged into the lantern. The drag
 * is its own: moves set the position straight under the finger and squash the lantern when the
 * finger is over it. The release ends the monster's gaze after a delay, then either leaves the
 * firefly free or calls catchIntoLantern, which removes its listener, moves it to a spot and adds
 * to the activity's score. held_ records that this firefly has set the shared lockDrag, so that
 * cleanup can clear it.
 */
#include "game/objects/Fireflie.h"

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/render/Animate.h"
#include "engine/scene/Director.h"
#include "game/day/activities/ActivityFarmFireFlies.h"
#include "game/foundation/CustomGlobals.h"
#include "game/monster/Monster.h"
#include "game/objects/PropTouchListener.h"

using engine::Vec2;

// Shared by all fireflies: set by a grab, cleared by a release or by the cleanup of a held
// firefly. onTouchBegan does not consult it.
bool Fireflie::lockDrag = false;

// Positions in the space of the firefly's parent, before the device scale factor is applied.
const Vec2 Fireflie::lanternSpots[lanternSpotCount] = {
    {224.693f, 285.380f}, {210.812f, 358.145f}, {280.594f, 400.932f}, {183.632f, 426.313f},
    {168.134f, 530.961f}, {276.859f, 516.089f}, {235.700f, 451.183f},
};

namespace {

constexpr float squashTime = 0.2f;
constexpr float fadeTime = 0.2f;
// Seconds the monster keeps looking after the release.
constexpr float followEnd = 1.0f;

// Null when the node has no parent or the parent is another kind of node, so callers check the
// result.
ActivityFarmFireFlies* activityOf(const engine::Node* node) {
    return dynamic_cast<ActivityFarmFireFlies*>(node->getParent());
}

// Gives a box that can be compared directly with touch locations, which are in world coordinates.
engine::Rect worldBox(const engine::Node* node) {
    return node->getParent() ? node->getParent()->getNodeToWorldTransform().apply(node->getBoundingBox())
                             : node->getBoundingBox();
}

engine::ActionInterval* eased(engine::ActionInterval* action) { return engine::EaseSineInOut::create(action); }

}  // namespace

Fireflie* Fireflie::create() {
    auto* firefly = new Fireflie();
    firefly->init();
    firefly->autorelease();
    return firefly;
}

bool Fireflie::init() {
    engine::Sprite::init();
    setSpriteFrame("fireflies_state1.png");
    setScale(1.5f);

    std::vector<std::string> frames;
    for (int n = 1; n <= 5; ++n) frames.push_back("fireflies_state" + std::to_string(n) + ".png");
    flutterAnimation = engine::Animation::createWithFrameNames(frames, frameDelay);
    runAction(engine::RepeatForever::create(engine::Animate::create(flutterAnimation.get())));

    // The remainder is 0 to 19, so the drift is 10 to 29 points times the scale factor: a draw of
    // 47 gives 17.
    const float d = static_cast<float>(engine::platformRandom() % 20 + 10) * CustomGlobals::deviceScaleFactor;
    runAction(engine::RepeatForever::create(engine::Sequence::create(eased(engine::MoveBy::create(1.0f, {d, 0})),
                                                                     eased(engine::MoveBy::create(1.0f, {-d, 0})))));
    // This loop lasts 1.9 s and the horizontal one 2 s, so the two slide out of step and the path
    // repeats only after 38 s. Each loop returns by the distance it went, so neither carries the
    // firefly away.
    runAction(engine::RepeatForever::create(engine::Sequence::create(eased(engine::MoveBy::create(0.7f, {0, d})),
                                                                     eased(engine::MoveBy::create(1.2f, {0, -d})))));
    activeTouchListener();
    return true;
}

// Can be called again after a catch, which takes the listener away.
void Fireflie::activeTouchListener() {
    engine::EventDispatcher& dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // One listener per free firefly: a previous one is replaced.
    if (touchListener) dispatcher.removeEventListener(touchListener);
    touchListener = addPropTouchListener(this, Swallow::yes, &Fireflie::onTouchBegan, &Fireflie::onTouchMoved,
                                         &Fireflie::onTouchEnded);
}

bool Fireflie::onTouchBegan(engine::Touch* touch) {
    const ActivityFarmFireFlies* activity = activityOf(this);
    // Only while the activity takes input, then even while another firefly is held (a second
    // finger); a miss changes nothing.
    if (!touch || !activity || !activity->isActive() || isCaught) return false;
    if (!worldBox(this).containsPoint(touch->getLocation())) return false;
    lockDrag = true;
    held_ = true;
    // Reset at each grab, so that onTouchEnded can tell a tap from a drag.
    wasDragged = false;
    startFollow(this);
    return true;
}

void Fireflie::onTouchMoved(engine::Touch* touch) {
    if (!touch || !getParent()) return;
    setPosition(getParent()->convertToNodeSpace(touch->getLocation()));
    wasDragged = true;
    squashLantern(isOverLantern(touch->getLocation()));
}

bool Fireflie::isOverLantern(const Vec2& worldPoint) const {
    const ActivityFarmFireFlies* activity = activityOf(this);
    return activity && activity->lantern && worldBox(activity->lantern).containsPoint(worldPoint);
}

// Called on every finger move, so each call stops the running scaling and starts again from the
// current scale. Outside, the lantern returns to 1 x 1; inside, that action is replaced at once by
// 0.9 wide and 1.1 high.
void Fireflie::squashLantern(bool inside) {
    ActivityFarmFireFlies* activity = activityOf(this);
    if (!activity || !activity->lantern) return;
    engine::Sprite* lantern = activity->lantern;
    lantern->stopAllActions();
    lantern->runAction(eased(engine::ScaleTo::create(squashTime, 1.0f, 1.0f)));
    if (inside) {
        lantern->stopAllActions();
        lantern->runAction(eased(engine::ScaleTo::create(squashTime, 0.9f, 1.1f)));
    }
}

void Fireflie::onTouchEnded(engine::Touch* touch) {
    if (Monster* monster = stageMonster()) {
        // Cancels the end still pending from an earlier release, which would otherwise cut this
        // gaze short.
        monster->stopActionByTag(Monster::stopFollowActionTag);
        // Copied now because the callback runs a second later on the monster and must not depend
        // on the firefly.
        const bool follows = monsterFollows;
        engine::Action* end = engine::Sequence::create(engine::DelayTime::create(followEnd),
                                                       engine::CallFuncN::create([follows](engine::Node* node) {
                                                           if (follows) static_cast<Monster*>(node)->stopFollow();
                                                       }));
        end->setTag(Monster::stopFollowActionTag);
        monster->runAction(end);
    }
    squashLantern(false);
    lockDrag = false;
    held_ = false;
    // Without a touch the lock and the lantern are still restored, but nothing is caught.
    if (!touch) return;
    // A tap is caught wherever the firefly is; a dragged firefly only when let go over the
    // lantern, otherwise it stays free.
    if (wasDragged && !isOverLantern(touch->getLocation())) return;
    catchIntoLantern();
}

void Fireflie::catchIntoLantern() {
    ActivityFarmFireFlies* activity = activityOf(this);
    if (!activity) return;
    // Makes onTouchBegan refuse the firefly from here on.
    isCaught = true;
    if (touchListener) {
        engine::Director::getInstance()->getEventDispatcher().removeEventListener(touchListener);
        // Cleared so that activeTouchListener does not remove the same listener again.
        touchListener = nullptr;
    }
    setGlobalZOrder(-1);
    if (engine::AudioEngine* audio = engine::AudioEngine::current()) audio->play("Fur_particle.mp3", false, 1.0f);
    // The remainder picks one of the seven spots, and different fireflies may get the same one. At
    // a factor of 0.5 the first spot becomes about (112.3, 142.7).
    const Vec2 spot = lanternSpots[engine::platformRandom() % lanternSpotCount] * CustomGlobals::deviceScaleFactor;
    if (Monster* monster = stageMonster()) {
        switch (engine::platformRandom() & 3) {
            case 1: monster->wow(); break;
            case 2: monster->ohh(); break;
            case 3: monster->surprise(); break;
            default: monster->lol(); break;
        }
    }
    // The jump happens while the firefly is faded out, so it is not seen; the whole move takes 0.4
    // s.
    engine::Action* intoLantern = engine::Sequence::create(
        engine::FadeOut::create(fadeTime), engine::Place::create(spot), engine::FadeIn::create(fadeTime));
    // The tag lets this move be found and stopped apart from the endless flutter actions.
    intoLantern->setTag(lanternMoveTag);
    runAction(intoLantern);
    // Counted last: when this catch fills the lantern, the new round it starts sends this firefly
    // back into the sky too, instead of its move into the lantern landing after the round's.
    activity->addToScore(1);
}

void Fireflie::cleanup() {
    // Only a firefly that is held clears the shared flag, so removing a free one leaves another's
    // drag alone.
    if (held_) lockDrag = false;
    held_ = false;
    FollowableObject::cleanup();
}
