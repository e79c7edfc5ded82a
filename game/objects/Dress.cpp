#include "game/objects/Dress.h"

#include <algorithm>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "game/day/Activity.h"
#include "game/day/ContextManager.h"
#include "game/day/GameLayer.h"
#include "game/monster/Monster.h"
#include "game/monster/MonsterBody.h"
#include "game/objects/DraggableObject.h"
#include "game/objects/FollowableObject.h"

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

    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [dress](engine::Touch* touch) { return dress->onTouchBegan(touch); };
    listener->onTouchMoved = [dress](engine::Touch* touch) { dress->onTouchMoved(touch); };
    listener->onTouchEnded = [dress](engine::Touch* touch) { dress->onTouchEnded(touch); };
    listener->onTouchCancelled = [dress](engine::Touch* touch) { dress->onTouchCancelled(touch); };
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, dress);
    dress->scheduleUpdate();
    dress->autorelease();
    return dress;
}

// --- The grab -------------------------------------------------------------------------------

bool Dress::grabbable() const {
    GameLayer* stage = FollowableObject::stage();
    Activity* current = stage ? stage->getCurrentActivity() : nullptr;
    if (!current || !current->isActive() || current->type != Activity::DressUp) return false;
    return isTouchable && !DraggableObject::draggingLock.isSet();
}

bool Dress::onTouchBegan(engine::Touch* touch) {
    if (!touch || !grabbable() || !getParent()) return false;
    Monster* monster = FollowableObject::stageMonster();
    engine::Node* space = isWorn && monster ? static_cast<engine::Node*>(monster) : getParent();
    chaseTarget = space->convertToNodeSpace(touch->getLocation());
    if (!getBoundingBox().containsPoint(chaseTarget)) return false;
    if (!DraggableObject::draggingLock.take(this)) return false;

    dragTouchId = touch->getId();
    setScale(heldScale);
    if (isWorn) takeOffMonster(touch->getLocation());
    else leaveReplacementOnRack();
    FollowableObject::startFollow(this);
    return true;
}

void Dress::takeOffMonster(const Vec2& finger) {
    Monster* monster = FollowableObject::stageMonster();
    GameLayer* stage = FollowableObject::stage();
    Activity* activity = stage ? stage->getCurrentActivity() : nullptr;
    if (monster) monster->dresses.erase(std::remove(monster->dresses.begin(), monster->dresses.end(), this),
                                        monster->dresses.end());
    isWorn = false;
    if (!activity || !getParent()) return;
    const Vec2 onScreen = getParent()->convertToWorldSpace(getPosition());
    const engine::RefPtr<Dress> keep(this);
    moveToParent(activity);
    setPosition(activity->convertToNodeSpace(onScreen));
    chaseTarget = activity->convertToNodeSpace(finger);
}

void Dress::leaveReplacementOnRack() {
    const int designs = designCount(ContextManager::selectedDay);
    int design = index;
    for (int tries = 0; tries < maxRedraws && design == index; ++tries)
        design = static_cast<int>(engine::platformRandom() % static_cast<uint32_t>(designs)) + 1;
    if (design == index) design = index % designs + 1;
    Dress* replacement = Dress::create(type, design);
    replacement->setPosition(getPosition());
    replacement->setAnchorPoint(getAnchorPoint());
    getParent()->addChild(replacement, getLocalZOrder());
}

// --- The chase ------------------------------------------------------------------------------

void Dress::onTouchMoved(engine::Touch* touch) {
    if (!touch || touch->getId() != dragTouchId || !getParent()) return;
    chaseTarget = getParent()->convertToNodeSpace(touch->getLocation());
    chaseDirection = (chaseTarget - getPosition()).normalized();
    isChasing = true;
}

void Dress::update(float dt) {
    WornDress::update(dt);
    if (!isChasing) return;
    if (getPosition().distance(chaseTarget) < chaseSnapDistance) setPosition(chaseTarget);
    const float left = getPosition().distance(chaseTarget);
    setPosition(getPosition() + chaseDirection * (chaseFraction * left));
}

void Dress::cleanup() {
    if (dragTouchId >= 0) DraggableObject::draggingLock.release(this);
    dragTouchId = -1;
    isChasing = false;
    WornDress::cleanup();
}

// --- The release ----------------------------------------------------------------------------

void Dress::onTouchCancelled(engine::Touch* touch) {
    engine::log("%s", "onTouchCancelled");
    onTouchEnded(touch);
}

void Dress::onTouchEnded(engine::Touch* touch) {
    if (!touch || touch->getId() != dragTouchId) return;
    dragTouchId = -1;
    isChasing = false;
    DraggableObject::draggingLock.release(this);

    Monster* monster = FollowableObject::stageMonster();
    MonsterBody* body = monster ? monster->body : nullptr;
    bool onMonster = false;
    if (body && body->getParent()) {
        engine::Rect zone = body->getBoundingBox();
        zone.size.height *= wearHeightFactor;
        onMonster = zone.containsPoint(body->getParent()->convertToNodeSpace(touch->getLocation()));
    }
    if (!onMonster) {
        discard(true);
        FollowableObject::stopFollowNow();
        return;
    }
    putOn();
}

void Dress::putOn() {
    Monster* monster = FollowableObject::stageMonster();
    if (engine::AudioEngine* audio = engine::AudioEngine::current()) audio->play("woosh.mp3");
    isWorn = true;
    setScale(1.0f);
    const engine::RefPtr<Dress> keep(this);
    monster->addDress(this);
    switch (engine::platformRandom() & 3) {
        case 1: monster->wow(); break;
        case 2: monster->ohh(); break;
        case 3: monster->surprise(); break;
        default: monster->lol(); break;
    }
    monster->followTarget.reset();
    FollowableObject::stopFollowAfter(FollowableObject::followEndDelay);
}
