/*
 * Lets one finger pull a prop through physics: the finger moves a static anchor node, and a joint
 * of limited force draws the body after it. grab() does the hit test and hands over to
 * beginDrag(), drag() moves the anchor, and drop() or abandonDrag() takes anchor and joint down. A
 * lock shared by all props allows one drag at a time, and the stored touch id ties it to its
 * finger. A subclass may do its own hit test and call beginDrag() directly.
 */
#include "game/objects/DraggableObject.h"

#include "engine/input/Touch.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/foundation/CustomGlobals.h"
#include "game/foundation/CustomLayer.h"
#include "game/monster/Monster.h"
#include "game/objects/PropTouchListener.h"

using engine::Vec2;

DraggingLock DraggableObject::draggingLock;

namespace {

// Prefers the world of the node's own scene and falls back to the running one when the node has no
// scene or the scene no world. The result can be null, so callers test it.
engine::PhysicsWorld* worldOf(const engine::Node* node) {
    if (engine::Scene* scene = node->getScene()) {
        if (engine::PhysicsWorld* world = engine::getPhysicsWorld(scene)) return world;
    }
    return engine::getRunningPhysicsWorld();
}

}  // namespace

DraggableObject* DraggableObject::createWithBody(const std::string& frameName, engine::PhysicsBody* body) {
    auto* object = new DraggableObject();
    object->initWithSpriteFrame(engine::SpriteFrameCache::shared().getSpriteFrameByName(frameName));
    addPropTouchListener(object, Swallow::no, &DraggableObject::grab, &DraggableObject::drag, &DraggableObject::drop);
    object->rotationEnabled = true;
    object->setTag(Monster::idleFollowTag);
    if (body) object->setPhysicsBody(body);
    object->autorelease();
    return object;
}

// Gets no touch listener and no body, so it cannot be dragged: beginDrag() refuses a prop without
// a body.
DraggableObject* DraggableObject::createEmpty() {
    auto* object = new DraggableObject();
    object->initWithSpriteFrame(engine::SpriteFrameCache::shared().getSpriteFrameByName("idle1.png"));
    object->setVisible(false);
    object->autorelease();
    return object;
}

// The lock is static and outlives the prop; a prop destroyed while held would otherwise block
// every later grab.
DraggableObject::~DraggableObject() { draggingLock.release(this); }

// --- The grab -------------------------------------------------------------------------------

bool DraggableObject::canGrab() const {
    // The direct parent must be the layer: a prop nested deeper cannot be grabbed this way.
    const auto* activity = dynamic_cast<const CustomLayer*>(getParent());
    if (!activity || !activity->isActive()) return false;
    return !draggingLock.isSet();
}

bool DraggableObject::hitTest(const Vec2& worldPoint) const {
    engine::PhysicsWorld* world = worldOf(this);
    if (!world) return false;
    bool hit = false;
    world->queryPoint(worldPoint, [this, &hit](engine::PhysicsShape& shape) {
        engine::PhysicsBody* body = shape.getBody();
        // Overwritten for each shape under the point, so the query has to stop at the first match;
        // a later shape of another body would turn it back to false.
        hit = body && body->getNode() == this;
        return !hit;
    });
    return hit;
}

bool DraggableObject::grab(engine::Touch* touch) {
    if (!touch || !canGrab()) return false;
    touchLocation = touch->getLocation();
    if (!hitTest(touchLocation)) return false;
    return beginDrag(touch);
}

bool DraggableObject::beginDrag(engine::Touch* touch) {
    engine::PhysicsBody* body = getPhysicsBody();
    engine::Node* parent = getParent();
    engine::PhysicsWorld* world = worldOf(this);
    if (!touch || !body || !parent || !world) return false;
    // Taken only after the checks above, so that a refused drag does not leave the lock held.
    if (!draggingLock.take(this)) return false;
    // A drag that was never released (a lost touch) gives way to the new one.
    removeDragJointAndAnchor();

    dragTouchId = touch->getId();
    dragTouchStart = touch->getLocation();
    touchLocation = dragTouchStart;

    body->setAngularVelocity(0);
    // The last drop may still have a delayed end of the follow waiting, which would cut off the
    // new one.
    if (monsterFollows) cancelPendingStopFollow();
    // A prop may have waited with its body off, as a dish on the belt does; from here on the
    // simulation moves it.
    body->setEnabled(true);

    engine::Node* anchor = engine::Node::create();
    anchor->setName(dragAnchorName);
    engine::PhysicsBody* anchorBody = engine::PhysicsBody::create();
    // Not dynamic, so the joint pulls the prop to the anchor and neither gravity nor the prop
    // moves the anchor.
    anchorBody->setDynamic(false);
    anchor->setPhysicsBody(anchorBody);
    anchor->setPosition(parent->convertToNodeSpace(dragTouchStart));
    parent->addChild(anchor);
    dragAnchor = anchor;

    engine::PhysicsJointGroove* joint =
        engine::PhysicsJointGroove::create(anchorBody, body, dragGrooveStart, dragGrooveEnd, dragBodyAnchor);
    if (joint) {
        // Scaled by mass so that light and heavy props follow alike: mass 2 with a factor of 30000
        // allows a force of 60000.
        joint->setMaxForce(body->getMass() * dragForceFactor);
        world->addJoint(joint);
        dragJoint = joint;
    }

    isDragging = true;
    if (monsterFollows) startFollow(this);
    return true;
}

// --- The move -------------------------------------------------------------------------------

bool DraggableObject::isOtherTouch(const engine::Touch* touch) const {
    // A null touch counts as another one. With no drag on, any real touch passes, so drop() can
    // still clear up after a drag that has already ended.
    return !touch || (isDragging && touch->getId() != dragTouchId);
}

void DraggableObject::drag(engine::Touch* touch) {
    if (isOtherTouch(touch)) return;
    const float threshold = moveThreshold * CustomGlobals::deviceScaleFactor;
    // Measured from where the touch began, not from its last place, so a small tremble of the
    // finger does not move the prop.
    if (touch->getLocation().distance(touch->getStartLocation()) < threshold) return;
    engine::Node* anchor = dragAnchor.get();
    if (!anchor || !anchor->getParent()) return;
    anchor->setPosition(anchor->getParent()->convertToNodeSpace(touch->getLocation()));
}

void DraggableObject::dragAndTrack(engine::Touch* touch) {
    drag(touch);
    // Kept up to date even below the threshold, where drag() leaves the anchor alone.
    if (!isOtherTouch(touch)) touchLocation = touch->getLocation();
}

// --- The release ----------------------------------------------------------------------------

void DraggableObject::drop(engine::Touch* touch) {
    if (isOtherTouch(touch)) return;
    // Released before the branch, so that both ways out free it for the next prop.
    draggingLock.release(this);
    if (!dragAnchor.get()) {
        // The anchor went with the activity's children: only this prop's own state is left.
        removeDragJointAndAnchor();
        return;
    }
    if (engine::PhysicsBody* body = getPhysicsBody()) body->setRotationEnable(rotationEnabled);
    removeDragJointAndAnchor();
    // The delay lets a quick new grab cancel the stop and keep the monster's follow going.
    if (monsterFollows) stopFollowAfter(followEndDelay);
}

// Ends a drag without drop()'s rotation reset and without scheduling the end of the follow.
void DraggableObject::abandonDrag() {
    draggingLock.release(this);
    removeDragJointAndAnchor();
}

// Can be called at any time, also twice or with no drag on: each part is tested first, and the
// joint leaves the world only if it is still in it.
void DraggableObject::removeDragJointAndAnchor() {
    if (engine::Node* anchor = dragAnchor.get()) anchor->removeFromParent();
    dragAnchor.reset();
    if (dragJoint) {
        if (dragJoint->isInWorld()) dragJoint->removeFromWorld();
        dragJoint.reset();
    }
    isDragging = false;
    dragTouchId = -1;
}

void DraggableObject::cleanup() {
    // Goes before the base cleanup, so a prop taken off the stage in mid-drag leaves no joint,
    // anchor or lock behind.
    abandonDrag();
    FollowableObject::cleanup();
}
