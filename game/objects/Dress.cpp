/*
 * Builds a wearable dress and runs its whole drag without physics. A touch must pass grabbable,
 * the box test and the shared lock; the dress then either leaves the monster for the activity or
 * puts a substitute on the rack. Finger moves only record a target and a direction, and update
 * does the moving each frame. The release gives the lock back before choosing between putOn and
 * discard. dragTouchId ties moves and release to the grabbing finger, and isChasing keeps the
 * monster's placement calls off the dress meanwhile.
 */
#include "game/objects/Dress.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/input/Touch.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/day/Activity.h"
#include "game/day/ContextManager.h"
#include "game/day/GameLayer.h"
#include "game/monster/Monster.h"
#include "game/monster/MonsterBody.h"
#include "game/objects/PropTouchListener.h"

using engine::Vec2;

namespace {

// A broken random source must not hang the rack.
constexpr int maxRedraws = 1000;

const char* daySuffix(int dayKind) {
    switch (dayKind) {
        case 1: return "_farm";
        case 2: return "_museum";
        default: return "";
    }
}

}  // namespace

std::string Dress::getTypeString(DressType type) {
    switch (type) {
        case DressType::Hat: return "hat";
        case DressType::Scarf: return "scarf";
        case DressType::Glass: return "glass";
    }
    engine::log("dress wrong dress type");
    return "";
}

// For example, a hat of design 3 on day kind 1 gives "dress_hat3_farm.png".
std::string Dress::frameName(DressType type, int index, int dayKind) {
    return "dress_" + getTypeString(type) + std::to_string(index) + daySuffix(dayKind) + ".png";
}

int Dress::designCount(int dayKind) { return dayKind == 0 ? 7 : 6; }

Dress* Dress::create(DressType type, int index) {
    auto* dress = new Dress();
    const int day = ContextManager::selectedDay;
    dress->initWithSpriteFrame(engine::SpriteFrameCache::shared().getSpriteFrameByName(frameName(type, index, day)));
    dress->type = type;
    dress->index = index;
    dress->setName("dress");

    addPropTouchListener(dress, Swallow::yes, &Dress::onTouchBegan, &Dress::onTouchMoved, &Dress::onTouchEnded);
    dress->scheduleUpdate();
    dress->autorelease();
    return dress;
}

// --- The grab -------------------------------------------------------------------------------

bool Dress::grabbable() const {
    GameLayer* layer = stage();
    Activity* current = layer ? layer->getCurrentActivity() : nullptr;
    if (!current || !current->isActive() || current->type != Activity::DressUp) return false;
    return isTouchable && !draggingLock.isSet();
}

bool Dress::onTouchBegan(engine::Touch* touch) {
    if (!touch || !grabbable() || !getParent()) return false;
    Monster* monster = stageMonster();
    engine::Node* space = isWorn && monster ? static_cast<engine::Node*>(monster) : getParent();
    // The bounding box is in local coordinates, so the touch is converted before the test. For a
    // rack dress the same point is already the chase target.
    chaseTarget = space->convertToNodeSpace(touch->getLocation());
    if (!getBoundingBox().containsPoint(chaseTarget)) return false;
    if (!draggingLock.take(this)) return false;

    // A worn dress may still be gliding back to its slot: it stays under the finger.
    stopAllActions();
    // Set only once the lock is taken, because moves and releases are matched against this id.
    dragTouchId = touch->getId();
    setScale(heldScale);
    if (isWorn) takeOffMonster(touch->getLocation());
    else leaveReplacementOnRack();
    startFollow(this);
    return true;
}

void Dress::takeOffMonster(const Vec2& finger) {
    Monster* monster = stageMonster();
    GameLayer* layer = stage();
    Activity* activity = layer ? layer->getCurrentActivity() : nullptr;
    // Off the monster's list first, so that it no longer counts among the worn dresses when it
    // changes parent.
    if (monster) monster->dresses.erase(std::remove(monster->dresses.begin(), monster->dresses.end(), this),
                                        monster->dresses.end());
    isWorn = false;
    if (!activity || !getParent()) return;
    // Measured before the change of parent: the local position means another place on screen under
    // the activity.
    const Vec2 onScreen = getParent()->convertToWorldSpace(getPosition());
    // Keeps the dress alive should the move between parents drop the last other reference.
    const engine::RefPtr<Dress> keep(this);
    moveToParent(activity);
    setPosition(activity->convertToNodeSpace(onScreen));
    // The target taken at the touch was in the old parent's space.
    chaseTarget = activity->convertToNodeSpace(finger);
}

void Dress::leaveReplacementOnRack() {
    const int designs = designCount(ContextManager::selectedDay);
    // Starting from this dress's own design makes the loop draw at least once. With 7 designs a
    // draw gives 0 to 6, plus 1.
    int design = index;
    for (int tries = 0; tries < maxRedraws && design == index; ++tries)
        design = static_cast<int>(engine::platformRandom() % static_cast<uint32_t>(designs)) + 1;
    // Without a different draw, the next design is used, wrapping at the end: 3 becomes 4, and 7
    // of 7 becomes 1.
    if (design == index) design = index % designs + 1;
    Dress* replacement = Dress::create(type, design);
    replacement->setPosition(getPosition());
    replacement->setAnchorPoint(getAnchorPoint());
    // The held dress has not moved yet, so its position is still the rack place.
    getParent()->addChild(replacement, getLocalZOrder());
}

// --- The chase ------------------------------------------------------------------------------

void Dress::onTouchMoved(engine::Touch* touch) {
    if (!touch || touch->getId() != dragTouchId || !getParent()) return;
    chaseTarget = getParent()->convertToNodeSpace(touch->getLocation());
    chaseDirection = (chaseTarget - getPosition()).normalized();
    // Set by the first move, not by the grab, so a press without a move leaves the dress where it
    // is.
    isChasing = true;
}

void Dress::update(float dt) {
    DraggableObject::update(dt);
    if (!isChasing) return;
    // The snap comes first, which leaves nothing for the step below. From 200 points away, one
    // frame covers 180; the next finds 20 left and lands on the target. At exactly 80 it does not
    // snap but covers 72.
    if (getPosition().distance(chaseTarget) < chaseSnapDistance) setPosition(chaseTarget);
    const float left = getPosition().distance(chaseTarget);
    setPosition(getPosition() + chaseDirection * (chaseFraction * left));
}

void Dress::cleanup() {
    isChasing = false;
    DraggableObject::cleanup();
}

// --- The release ----------------------------------------------------------------------------

void Dress::onTouchEnded(engine::Touch* touch) {
    if (!touch || touch->getId() != dragTouchId) return;
    dragTouchId = -1;
    // Must be cleared before putOn: followUpdate, idleUpdate and resetPosition do nothing while it
    // is set.
    isChasing = false;
    draggingLock.release(this);

    Monster* monster = stageMonster();
    MonsterBody* body = monster ? monster->body : nullptr;
    bool onMonster = false;
    if (body && body->getParent()) {
        engine::Rect zone = body->getBoundingBox();
        // The box grows from its bottom edge, so only the top rises: a height of 300 becomes 360.
        zone.size.height *= wearHeightFactor;
        onMonster = zone.containsPoint(body->getParent()->convertToNodeSpace(touch->getLocation()));
    }
    if (!onMonster) {
        discard(true);
        stopFollowNow();
        return;
    }
    putOn();
}

// Called only after onTouchEnded has found the monster's body under the finger, so the monster is
// not checked for null here.
void Dress::putOn() {
    Monster* monster = stageMonster();
    if (engine::AudioEngine* audio = engine::AudioEngine::current()) audio->play("woosh.mp3");
    isWorn = true;
    setScale(1.0f);
    const engine::RefPtr<Dress> keep(this);
    monster->addDress(this);
    // The two low bits give 0 to 3; 0 falls to the default, so each reaction has one value.
    switch (engine::platformRandom() & 3) {
        case 1: monster->wow(); break;
        case 2: monster->ohh(); break;
        case 3: monster->surprise(); break;
        default: monster->lol(); break;
    }
    monster->followTarget.reset();
    stopFollowAfter(followEndDelay);
}

// --- Thrown away, and worn --------------------------------------------------------------------

void Dress::discard(bool animated) {
    // Cleared first so that grabbable refuses the dress during the 0.2 s it is still visible and
    // shrinking.
    isTouchable = false;
    if (!animated) {
        setScale(0.0f);
        removeFromParent();
        return;
    }
    if (engine::AudioEngine* audio = engine::AudioEngine::current()) audio->play("woosh.mp3");
    runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, 0.0f), engine::RemoveSelf::create()));
}

// squash.x is a fraction of the anchor's x, while squash.y is in points. With anchor (100, 200),
// squash (0.1, 5), shiftX 3 and offset (2, 4), the dress goes to x 90 + 3 - 2 = 91 and y 200 - 5 -
// 4 = 191.
void Dress::followUpdate(const Vec2& anchor, const Vec2& squash, float shiftX, const Vec2& offset) {
    if (isChasing) return;
    setPosition(anchor.x * (1 - squash.x) + shiftX - offset.x, anchor.y - squash.y - offset.y);
}

// x keeps the value it last had, for instance from followUpdate.
void Dress::idleUpdate(const Vec2& anchor, const Vec2& squash, const Vec2& offset) {
    if (isChasing) return;
    setPositionY(anchor.y - squash.y - offset.y);
}

void Dress::resetPosition(const Vec2& anchor) {
    if (isChasing) return;
    runAction(engine::MoveTo::create(0.2f, anchor));
}
