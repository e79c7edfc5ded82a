/*
 * Builds a fossil with a random look and a tumbling box body, and ties the monster's gaze to the
 * drag. A successful grab starts the follow, and the release of that same touch ends it at once
 * instead of after the usual delay.
 */
#include "game/objects/Fossil.h"

#include <string>

#include "engine/base/Random.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/foundation/CustomGlobals.h"
#include "game/monster/Monster.h"
#include "game/objects/PropTouchListener.h"

namespace {

const engine::PhysicsMaterial material{0.1f, 0.5f, 0.1f};

}  // namespace

Fossil* Fossil::create(int kind) {
    auto* fossil = new Fossil();
    fossil->init(kind);
    fossil->autorelease();
    return fossil;
}

bool Fossil::init(int kind) {
    // An odd number picks the second look: kind 2 then gives "fossil_2_4b.png". Both pictures must
    // exist for each kind used.
    const char* look = engine::platformRandom() % 2 ? "b.png" : "a.png";
    initWithSpriteFrame(
        engine::SpriteFrameCache::shared().getSpriteFrameByName("fossil_" + std::to_string(kind) + "_4" + look));
    rotationEnabled = true;

    const float dsf = CustomGlobals::deviceScaleFactor;
    const engine::Size size = getContentSize();
    engine::PhysicsBody* body = engine::PhysicsBody::createBox(engine::Size{0.7f * size.width, 0.7f * size.height},
                                                               material, engine::Vec2{0, bodyOffsetY * dsf});
    body->setVelocityLimit(velocityLimit * dsf);
    body->setRotationEnable(true);
    body->setLinearDamping(linearDamping);
    body->setEnabled(true);
    setPhysicsBody(body);

    addPropTouchListener(this, Swallow::yes, &Fossil::onTouchBegan, &Fossil::drag, &Fossil::onTouchEnded);

    setName("fossil");
    return true;
}

bool Fossil::onTouchBegan(engine::Touch* touch) {
    if (!grab(touch)) return false;
    startFollow(this);
    return true;
}

void Fossil::onTouchEnded(engine::Touch* touch) {
    if (isOtherTouch(touch)) return;
    // A delayed end left over from another prop is removed as well; otherwise it could fire later
    // and cut short a newer follow.
    cancelPendingStopFollow();
    stopFollowNow();
    drop(touch);
}
