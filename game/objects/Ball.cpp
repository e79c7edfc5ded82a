/*
 * Builds a draggable circle body and watches its position each frame, so that a ball out at a side
 * is brought back by a delayed placement.
 */
#include "game/objects/Ball.h"

#include "engine/actions/Actions.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/foundation/CustomGlobals.h"
#include "game/monster/Monster.h"
#include "game/objects/PropTouchListener.h"

Ball* Ball::create() {
    auto* ball = new Ball();
    ball->build();
    ball->autorelease();
    return ball;
}

void Ball::build() {
    initWithSpriteFrame(engine::SpriteFrameCache::shared().getSpriteFrameByName("basket_ball.png"));
    rotationEnabled = true;
    setTag(Monster::idleFollowTag);
    engine::PhysicsBody* body = engine::PhysicsBody::createCircle(getContentSize().width / 2 - radiusInset, material);
    body->setVelocityLimit(velocityLimit * CustomGlobals::deviceScaleFactor);
    body->setRotationEnable(rotationEnabled);
    body->setLinearDamping(linearDamping);
    setPhysicsBody(body);
    addPropTouchListener(this, Swallow::yes, &Ball::grab, &Ball::drag, &Ball::drop);
    scheduleUpdate();
}

void Ball::update(float dt) {
    DraggableObject::update(dt);
    // The pending return is itself an action, so this keeps the following frames from queuing
    // another one while the ball is still outside.
    if (getNumberOfRunningActions() > 0) return;
    const float w = getContentSize().width;
    const float x = getPositionX();
    // The ball must be wholly out: with a canvas 1000 wide and a ball 100 wide, x from -50 to 1050
    // still counts as inside.
    if (x >= -0.5f * w && x <= CustomGlobals::canvasSize.width + 0.5f * w) return;
    if (engine::PhysicsBody* body = getPhysicsBody()) {
        // Otherwise the ball would take its spin and sideways speed along to the new place.
        body->setAngularVelocity(0);
        body->setVelocity({0, 0});
    }
    runAction(engine::Sequence::create(
        engine::DelayTime::create(returnDelay),
        engine::Place::create({0.5f * CustomGlobals::visibleSize.width, 1.5f * CustomGlobals::visibleSize.height})));
}
