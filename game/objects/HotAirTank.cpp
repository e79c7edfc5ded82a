/*
 * Turns one finger's touches into handle movement and pump strokes. The touch handlers of a drag
 * only record where the finger is and which way it goes; update, once a frame, turns that into a
 * handle position and decides when a stroke counts. A tap skips update: onTouchEnded plays a fixed
 * handle movement that pumps at its lowest point. Both ways end in pump, which looks up the
 * balloon by name among the siblings.
 */
#include "game/objects/HotAirTank.h"

#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/input/Touch.h"
#include "engine/physics/PhysicsBody.h"
#include "game/foundation/CustomGlobals.h"
#include "game/foundation/CustomLayer.h"
#include "game/objects/HotAirBalloon.h"
#include "game/objects/PropTouchListener.h"

using engine::Vec2;

HotAirTank* HotAirTank::create() {
    auto* node = new HotAirTank();
    node->init();
    node->autorelease();
    return node;
}

bool HotAirTank::init() {
    engine::Node::init();
    handle = engine::Sprite::createWithSpriteFrameName("hotair_handle.png");
    handle->setAnchorPoint({0.5f, 0.0f});
    handle->setGlobalZOrder(2);
    handle->setPosition(Vec2{});
    addChild(handle);
    handleHomePosition = handle->getPosition();
    tank = engine::Sprite::createWithSpriteFrameName("hotair_tank.png");
    tank->setGlobalZOrder(2);
    tank->setPosition(Vec2{});
    addChild(tank);

    engine::PhysicsBody* body = engine::PhysicsBody::createBox(tank->getContentSize(), material);
    body->setRotationEnable(false);
    body->setEnabled(false);
    setPhysicsBody(body);

    addPropTouchListener(this, Swallow::yes, &HotAirTank::onTouchBegan, &HotAirTank::onTouchMoved,
                                             &HotAirTank::onTouchEnded);
    // Without this the engine would not call update and a drag would leave the handle still.
    scheduleUpdate();
    return true;
}

void HotAirTank::reset() {
    isDragging = false;
    strokeArmed = true;
    activeTouchId = -1;
    // Stopping the actions first also drops a tap's stroke that has not come yet, and keeps the
    // animation from moving the handle off its home again.
    handle->stopAllActions();
    handle->setPosition(handleHomePosition);
}

bool HotAirTank::onTouchBegan(engine::Touch* touch) {
    const auto* activity = dynamic_cast<const CustomLayer*>(getParent());
    if (!activity || !activity->isActive()) return false;
    // One finger at a time drives the pump.
    if (activeTouchId != -1) return false;
    const Vec2 local = convertToNodeSpace(touch->getLocation());
    const bool onPump = handle->getBoundingBox().containsPoint(local) || tank->getBoundingBox().containsPoint(local);
    // A tap's animation has to finish before the tank can be held again, so it and a drag do not
    // both set the handle's position.
    if (!onPump || handle->getNumberOfRunningActions() > 0) return false;
    activeTouchId = touch->getId();
    touchStart = touch->getLocation();
    touchLocation = touchStart;
    lastFrameLocation = touchStart;
    return true;
}

void HotAirTank::onTouchMoved(engine::Touch* touch) {
    if (touch->getId() != activeTouchId) return;
    // The handle follows every movement of the finger; only the movements at least 50 x dsf from
    // where it touched down start the drag and renew its direction.
    touchLocation = touch->getLocation();
    if (touch->getLocation().distance(touchStart) < dragThreshold * CustomGlobals::deviceScaleFactor) return;
    // The first step counts from the previous event, not from the touch-down. With dsf 1, a finger
    // going from 400 to 360 to 345 starts the drag at 345 and moves the handle for 15, not 55.
    if (!isDragging) lastFrameLocation = touch->getPreviousLocation();
    isDragging = true;
    moveDirection = touch->getDelta().normalized();
}

void HotAirTank::onTouchEnded(engine::Touch* touch) {
    if (touch->getId() != activeTouchId) return;
    if (!isDragging) {
        const float h = handle->getContentSize().height;
        // The stroke comes after the first move, 0.2 s after the finger lifts, with the handle at
        // its lowest.
        handle->runAction(engine::Sequence::create(engine::MoveTo::create(tapMoveDuration, {0, -handleTravel * h}),
                                                   engine::CallFunc::create([this] { pump(); }),
                                                   engine::MoveTo::create(tapMoveDuration, {0, handleTravel * h})));
    }
    isDragging = false;
    activeTouchId = -1;
}

void HotAirTank::pump() {
    engine::Node* parent = getParent();
    // A missing parent or balloon makes the stroke do nothing, and a busy balloon ignores it.
    if (auto* balloon = parent ? dynamic_cast<HotAirBalloon*>(parent->getChildByName("balloon")) : nullptr)
        balloon->inflate();
}

void HotAirTank::update(float dt) {
    engine::Node::update(dt);
    if (!isDragging) return;
    const Vec2 previous = convertToNodeSpace(lastFrameLocation);
    const Vec2 current = convertToNodeSpace(touchLocation);
    // Vertical movement below one whole point in a frame is dropped, not saved up, because
    // lastFrameLocation moves on before the return.
    const float rise = std::trunc(touchLocation.y - lastFrameLocation.y);
    lastFrameLocation = touchLocation;
    if (rise == 0) return;

    const float h = handle->getContentSize().height;
    const float g = previous.distance(current);
    // With h = 200 the stops are at +-60 and the stroke points at +-20. Pushing down 20 a frame
    // from 0 gives -18, no stroke, then -36, which pumps and disarms; only a rise above +20 arms
    // it again.
    float y = handle->getPositionY() + moveDirection.y * (g * handleGain);
    if (y > handleTravel * h && moveDirection.y > 0) {
        handle->setPositionY(handleTravel * h);
        return;
    }
    if (y < -handleTravel * h && moveDirection.y < 0) {
        handle->setPositionY(-handleTravel * h);
        return;
    }
    handle->setPositionY(y);
    if (strokeArmed && moveDirection.y < 0 && y < -strokePoint * h) {
        strokeArmed = false;
        pump();
        return;
    }
    if (moveDirection.y > 0 && y > strokePoint * h) strokeArmed = true;
}
