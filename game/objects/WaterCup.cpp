/*
 * Runs the cup on two flags that are set independently: the end of the fill animation sets isFull,
 * the lifted finger sets isReleased, and update starts the drain on the first frame that finds
 * both. The touch handlers never start the drain themselves, so either flag may come first. The
 * shared drag lock is taken by the press and given back by the release.
 */
#include "game/objects/WaterCup.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/input/Touch.h"
#include "engine/render/Animate.h"
#include "engine/render/Animation.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/foundation/CustomLayer.h"
#include "game/monster/Monster.h"
#include "game/objects/DraggableObject.h"
#include "game/objects/PropTouchListener.h"

using engine::Vec2;

WaterCup* WaterCup::create() {
    auto* cup = new WaterCup();
    cup->build();
    cup->autorelease();
    return cup;
}

void WaterCup::build() {
    initWithSpriteFrame(engine::SpriteFrameCache::shared().getSpriteFrameByName("lunch_papercup.png"));
    const engine::Size size = getContentSize();
    water = engine::Sprite::createWithSpriteFrameName("lunch_water1.png");
    water->setPosition(Vec2{-0.7f * size.width, 1.4f * size.height});
    addChild(water, -2);

    // Held by a RefPtr because each fill and each drain builds its action from this one animation.
    fillAnimation = engine::Animation::create();
    for (int n = 1; n <= waterFrames; ++n) fillAnimation->addSpriteFrameWithName("lunch_water" + std::to_string(n) + ".png");
    fillAnimation->setDelayPerUnit(frameDelay);

    addPropTouchListener(this, Swallow::yes, &WaterCup::onTouchBegan, nullptr, &WaterCup::onTouchEnded);
    scheduleUpdate();
}

// Each box is tested in the space it is expressed in: the cup's in its parent's, the water's in
// the cup's. The water needs its own test because it is set off from the cup: for a cup of 100 x
// 120 points it is placed at {-70, 168}.
bool WaterCup::isHit(const engine::Touch* touch) const {
    const engine::Node* parent = getParent();
    if (parent && getBoundingBox().containsPoint(parent->convertToNodeSpace(touch->getLocation()))) return true;
    return water->getBoundingBox().containsPoint(convertToNodeSpace(touch->getLocation()));
}

bool WaterCup::onTouchBegan(engine::Touch* touch) {
    const auto* activity = dynamic_cast<const CustomLayer*>(getParent());
    if (!touch || !activity || !activity->isActive() || DraggableObject::draggingLock.isSet()) return false;
    if (!isHit(touch)) return false;
    Monster* monster = stageMonster();
    if (!monster || water->getNumberOfRunningActions() > 0 || monster->state != MonsterState::Idle) return false;
    // Taken after all the other checks, so a refused press never leaves the lock held.
    if (!DraggableObject::draggingLock.take(this)) return false;

    startFollow(this);
    isReleased = false;
    water->runAction(engine::Sequence::create(engine::Animate::create(fillAnimation.get()),
                                              engine::CallFunc::create([this] { isFull = true; })));
    monster->drink(false);
    return true;
}

void WaterCup::onTouchEnded(engine::Touch*) {
    DraggableObject::draggingLock.release(this);
    isReleased = true;
    if (monsterFollows) stopFollowAfter(followEndDelay);
}

void WaterCup::update(float) {
    if (!isFull || !isReleased) return;
    // isFull stays true until the drain ends, so clearing isReleased is what keeps the next frame
    // from starting the drain again.
    isReleased = false;
    water->stopAllActions();
    if (Monster* monster = stageMonster()) {
        monster->drink(true);
        monster->stopFollow();
    }
    engine::Action* drain = engine::Sequence::create(engine::Animate::create(fillAnimation.get())->reverse(),
                                                     engine::CallFunc::create([this] { isFull = false; }));
    drain->setTag(drainActionTag);
    water->runAction(drain);
}
