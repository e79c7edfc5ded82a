/*
 * Lets a seed be dragged and plants it by distance rather than by a drop: update looks for a
 * sibling named "pot" on each frame once the seed has been grabbed. When the seed is close enough,
 * addToPot turns it into an inert picture, and timed actions then carry it into the pot, start the
 * plant and release the watering can. isPlanted separates the two phases and is not cleared here.
 */
#include "game/objects/Seed.h"

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/foundation/CustomGlobals.h"
#include "game/monster/Monster.h"
#include "game/objects/Pot.h"
#include "game/objects/PropTouchListener.h"

using engine::Vec2;

Seed* Seed::create(int type) {
    auto* seed = new Seed();
    seed->init(type);
    seed->autorelease();
    return seed;
}

bool Seed::init(int kind) {
    type = kind;
    initWithSpriteFrame(
        engine::SpriteFrameCache::shared().getSpriteFrameByName("flower_seed" + std::to_string(kind) + ".png"));
    rotationEnabled = true;
    setTag(Monster::idleFollowTag);

    const float dsf = CustomGlobals::deviceScaleFactor;
    const engine::Size size = getContentSize();
    std::vector<Vec2> outline;
    for (const Vec2& p : {Vec2{134, 0}, Vec2{72, 22}, Vec2{28, 54}, Vec2{6, 88}, Vec2{6, 216}, Vec2{90, 210},
                          Vec2{134, 180}, Vec2{154, 138}, Vec2{160, 76}, Vec2{154, 34}, Vec2{134, 0}})
        outline.push_back({dsf * p.x - size.width / 2, dsf * p.y - size.height / 2});
    engine::PhysicsBody* body = engine::PhysicsBody::createPolygon(outline, material);
    body->setVelocityLimit(velocityLimit * dsf);
    body->setRotationEnable(true);
    body->setLinearDamping(linearDamping);
    body->setEnabled(false);
    setPhysicsBody(body);

    addPropTouchListener(this, Swallow::yes, &Seed::onTouchBegan, &Seed::drag, &Seed::onTouchEnded);
    // The planting test lives in update, which does not run unless it is scheduled.
    scheduleUpdate();
    return true;
}

bool Seed::onTouchBegan(engine::Touch* touch) {
    if (!grab(touch)) return false;
    // Until this is set, update ignores the seed, so one that merely starts out near the pot is
    // not planted by itself.
    wasGrabbed = true;
    cancelPendingStopFollow();
    return true;
}

void Seed::onTouchEnded(engine::Touch* touch) {
    if (isOtherTouch(touch)) return;
    // A seed planted in mid-drag has already had its drag ended by addToPot, so there is nothing
    // left to drop when the finger lifts.
    if (!isPlanted) drop(touch);
    isDragging = false;
}

void Seed::update(float dt) {
    DraggableObject::update(dt);
    if (isPlanted || !wasGrabbed) return;
    engine::Node* parent = getParent();
    if (!parent) return;
    auto* pot = dynamic_cast<Pot*>(parent->getChildByName("pot"));
    // A plantType of 0 means an empty pot; with any other value the seed stays a free prop.
    if (!pot || pot->plantType != 0) return;
    // Seed and pot are siblings, so their positions compare directly. At 99 points the seed is
    // planted, at exactly 100 it is not.
    if (pot->getPosition().distance(getPosition()) >= plantDistance) return;
    // Has to come before the jump: it switches the body off, so physics does not pull against the
    // action, and sets isPlanted, so the next frame does not plant again.
    addToPot(pot);

    // The pot may be gone by the time the jump ends; the weak reference then yields null and
    // nothing sprouts.
    engine::WeakRef<Pot> target(pot);
    const int kind = type;
    runAction(engine::Sequence::create(
        engine::JumpTo::create(jumpDuration, pot->getPosition(), jumpHeight * CustomGlobals::canvasSize.height, 1),
        engine::CallFunc::create([target, kind] {
            if (Pot* p = target.get()) {
                p->plantType = kind;
                p->growPlant();
            }
        }),
        engine::DelayTime::create(0.3f), engine::CallFunc::create([this] {
            engine::Node* activity = getParent();
            engine::Node* can = activity ? activity->getChildByName("watercan") : nullptr;
            engine::PhysicsBody* body = can ? can->getPhysicsBody() : nullptr;
            // A can whose body is already enabled is in use, so its tag and body are left alone.
            if (body && !body->isEnabled()) {
                can->setTag(Monster::idleFollowTag);
                body->setEnabled(true);
            }
        })));
    // Runs beside the jump and fires at 0.5 s, the top of the one-second arc, so the seed changes
    // layer in mid-air.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                       engine::CallFunc::create([this] { setLocalZOrder(0); })));
}

void Seed::addToPot(Pot*) {
    // The seed's own drag ends here; a lock another prop holds stays with it.
    abandonDrag();
    if (Monster* monster = stageMonster()) {
        // Copied by value because the action belongs to the monster and may run after the seed has
        // gone.
        const bool follows = monsterFollows;
        engine::Action* end = engine::Sequence::create(
            engine::DelayTime::create(followEndDelay), engine::CallFuncN::create([follows](engine::Node* node) {
                if (follows) static_cast<Monster*>(node)->stopFollow();
            }));
        end->setTag(Monster::stopFollowActionTag);
        // The old action must be stopped before the new one starts, since both carry the same tag;
        // the delay thus counts from this planting.
        monster->stopActionByTag(Monster::stopFollowActionTag);
        monster->runAction(end);
    }
    if (engine::PhysicsBody* body = getPhysicsBody()) body->setEnabled(false);
    isPlanted = true;
}
