/*
 * Carries one drag of the brush from grab to release and turns qualifying finger moves into
 * strokes. A grab takes the dragging lock and joins the body to a static anchor at the finger; a
 * move goes to the inherited drag first, then is tested against the mouth and the brush's
 * position. Strokes share hasBrushed, the sound id and the foam index, and the release reports
 * hasBrushed to the monster before clearing it. The foam effects live in the parent, so they can
 * be made only after the brush has been added there.
 */
#include "game/objects/ToothBrush.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/input/Touch.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/foundation/CustomGlobals.h"
#include "game/monster/Monster.h"
#include "game/objects/PropTouchListener.h"

using engine::Rect;
using engine::Vec2;

namespace {

// Prefers the world of the node's own scene; the running world serves a node that is outside a
// scene or whose scene has none.
engine::PhysicsWorld* worldOf(const engine::Node* node) {
    if (engine::Scene* scene = node->getScene()) {
        if (engine::PhysicsWorld* world = engine::getPhysicsWorld(scene)) return world;
    }
    return engine::getRunningPhysicsWorld();
}

// A node's box with its origin carried into world coordinates through the node's parent.
Rect boxWithWorldOrigin(const engine::Node* node) {
    Rect box = node->getBoundingBox();
    // Only the origin is converted. The size stays in the parent's units, so the box matches world
    // coordinates as long as no ancestor is scaled or rotated.
    if (const engine::Node* parent = node->getParent()) box.origin = parent->convertToWorldSpace(box.origin);
    return box;
}

}  // namespace

ToothBrush* ToothBrush::create() {
    auto* brush = new ToothBrush();
    brush->initToothBrush();
    brush->autorelease();
    return brush;
}

bool ToothBrush::initToothBrush() {
    initWithSpriteFrame(engine::SpriteFrameCache::shared().getSpriteFrameByName(restFrame));
    rotationEnabled = false;
    leanDirection = -1;
    setTag(Monster::idleFollowTag);
    if (Monster* monster = stageMonster()) mouth = monster->mouth;

    const float dsf = CustomGlobals::deviceScaleFactor;
    engine::PhysicsBody* body =
        engine::PhysicsBody::createBox(getContentSize(), material, Vec2{0, -bodyDrop * dsf});
    body->setVelocityLimit(velocityLimit * dsf);
    body->setRotationEnable(false);
    setPhysicsBody(body);

    addPropTouchListener(this, Swallow::yes, &ToothBrush::onTouchBegan, &ToothBrush::onTouchMoved,
                                             &ToothBrush::onTouchEnded);
    return true;
}

// Without a parent nothing is created, and stroke then finds an empty list and shows no foam.
void ToothBrush::initParticleEffects() {
    engine::Node* parent = getParent();
    if (!parent) return;
    foamParticles.clear();
    for (int i = 0; i < foamCount; ++i) {
        engine::ParticleSystem* foam = engine::ParticleSystem::create("toothBrush.plist");
        foam->setScale(CustomGlobals::deviceScaleFactor);
        foam->stopSystem();
        foam->setPositionType(engine::ParticleSystem::PositionType::Relative);
        parent->addChild(foam);
        foamParticles.emplace_back(foam);
    }
}

// The remembered mouth wins while it is running in a scene; otherwise the stage monster's mouth is
// looked up afresh. With no stage monster the result is the remembered one, possibly null, so
// callers must test it.
MonsterMouth* ToothBrush::brushingMouth() const {
    MonsterMouth* own = mouth.get();
    if (own && own->isRunning()) return own;
    Monster* monster = stageMonster();
    return monster ? monster->mouth : own;
}

// Moving the origin by a fifth and shrinking the size to four fifths keeps the right and top edges
// in place: a box from x 100 to 300 becomes 140 to 300. With no mouth the area is an empty
// rectangle.
Rect ToothBrush::strokeArea() const {
    MonsterMouth* m = brushingMouth();
    if (!m) return {};
    Rect box = boxWithWorldOrigin(m);
    box.origin += Vec2{0.2f * box.size.width, 0.2f * box.size.height};
    box.size = engine::Size{0.8f * box.size.width, 0.8f * box.size.height};
    return box;
}

// The head is the right-hand 30 percent of the picture: a box 200 wide starting at x 50 gives a
// head from 190 to 250.
Rect ToothBrush::brushHead() const {
    Rect box = boxWithWorldOrigin(this);
    box.origin.x += 0.7f * box.size.width;
    box.size.width *= 0.3f;
    return box;
}

// --- The grab -------------------------------------------------------------------------------

bool ToothBrush::onTouchBegan(engine::Touch* touch) {
    if (!touch || !canGrab()) return false;
    // Stored before the drag starts because startPinnedDrag places its anchor at touchLocation.
    touchLocation = touch->getLocation();
    if (!hitTest(touchLocation)) return false;
    if (!startPinnedDrag(touch)) return false;

    cancelPendingStopFollow();
    if (monsterFollows) {
        if (Monster* monster = stageMonster()) {
            monster->followTarget = this;
            monster->brushTeeth(false, false);
        }
    }
    return true;
}

bool ToothBrush::startPinnedDrag(engine::Touch* touch) {
    engine::PhysicsBody* body = getPhysicsBody();
    engine::Node* parent = getParent();
    engine::PhysicsWorld* world = worldOf(this);
    if (!body || !parent || !world) return false;
    // The lock is taken only after every other condition holds, since an earlier return would
    // otherwise leave it held with no drag to release it.
    if (!draggingLock.take(this)) return false;

    dragTouchId = touch->getId();
    dragTouchStart = touch->getLocation();
    body->setRotationEnable(false);
    body->setAngularVelocity(0);
    body->setEnabled(true);

    engine::Node* anchor = engine::Node::create();
    anchor->setName(dragAnchorName);
    engine::PhysicsBody* anchorBody = engine::PhysicsBody::create();
    anchorBody->setDynamic(false);
    anchor->setPhysicsBody(anchorBody);
    // touchLocation is in world coordinates, while the anchor's position is read in its parent's.
    anchor->setPosition(parent->convertToNodeSpace(touchLocation));
    parent->addChild(anchor);
    dragAnchor = anchor;

    engine::PhysicsJointPin* joint = engine::PhysicsJointPin::create(
        body, anchorBody, Vec2{0.4f * getContentSize().width, 0.5f}, Vec2{10.0f, 0.5f});
    if (joint) {
        // Scaling the limit by the mass gives the same greatest acceleration whatever the body
        // weighs.
        joint->setMaxForce(body->getMass() * dragForcePerMass);
        world->addJoint(joint);
        dragJoint = joint;
    }
    isDragging = true;
    return true;
}

// --- Strokes --------------------------------------------------------------------------------

void ToothBrush::onTouchMoved(engine::Touch* touch) {
    if (isOtherTouch(touch) || !isDragging) return;
    drag(touch);
    touchLocation = touch->getLocation();

    const engine::Node* parent = getParent();
    if (!parent) return;
    const Vec2 brushAt = parent->convertToWorldSpace(getPosition());
    const bool inMouth = strokeArea().containsPoint(touchLocation);
    const bool fastEnough = touchLocation.distance(touch->getPreviousLocation()) > strokeMinimumMove;
    // The brush trails the finger because a force-limited joint pulls it. On a visible width of
    // 1000, a finger 100 points or more from the brush makes no stroke.
    const bool nearBrush =
        touchLocation.distance(brushAt) < strokeReachFraction * CustomGlobals::visibleSize.width;
    if (inMouth && fastEnough && nearBrush) stroke();
}

void ToothBrush::stroke() {
    if (!hasBrushed) {
        hasBrushed = true;
        setSpriteFrame(foamyFrame);
    }
    engine::AudioEngine* audio = engine::AudioEngine::current();
    // The id doubles as the playing flag, so a run of strokes starts one loop only.
    if (brushAudioId == ContactObject::noSound && audio) brushAudioId = audio->play("brushteeth.mp3", true, 1.0f);

    // Each stroke replaces the pending stop with a new one: strokes at 0 s and 0.2 s silence the
    // loop at 0.5 s, not at 0.3 s.
    stopActionByTag(soundStopTag);
    engine::Action* tail = engine::Sequence::create(engine::DelayTime::create(soundTail),
                                                    engine::CallFunc::create([this] { stopBrushSound(); }));
    tail->setTag(soundStopTag);
    runAction(tail);

    // Indexes 0 to 9 each restart one effect. The eleventh stroke finds nextFoam at 10 and only
    // winds it back to 0.
    if (nextFoam < static_cast<int>(foamParticles.size())) {
        engine::ParticleSystem* foam = foamParticles[static_cast<size_t>(nextFoam)].get();
        if (foam && foam->getParent()) {
            const Rect head = brushHead();
            const Vec2 centre{head.origin.x + 0.5f * head.size.width, head.origin.y + 0.5f * head.size.height};
            foam->setPosition(foam->getParent()->convertToNodeSpace(centre));
            foam->resetSystem();
        }
        ++nextFoam;
    } else {
        nextFoam = 0;
    }

    if (MonsterMouth* m = brushingMouth()) m->brightenTeeth();
}

void ToothBrush::stopBrushSound() {
    if (brushAudioId != ContactObject::noSound) {
        if (engine::AudioEngine* audio = engine::AudioEngine::current()) audio->stop(brushAudioId);
    }
    brushAudioId = ContactObject::noSound;
}

// --- The release ----------------------------------------------------------------------------

void ToothBrush::onTouchEnded(engine::Touch* touch) {
    if (isOtherTouch(touch)) return;
    setSpriteFrame(restFrame);
    drop(touch);
    // Must come before hasBrushed is cleared below, as the monster is told whether this drag
    // brushed anything.
    if (Monster* monster = stageMonster()) monster->brushTeeth(true, hasBrushed);
    if (hasBrushed) {
        hasBrushed = false;
        stopActionByTag(soundStopTag);
        stopBrushSound();
    }
}

// The loop is played by the audio engine, not by this node, and the delayed stop is an action of
// the node that may never run once it leaves. The sound is therefore stopped here directly.
void ToothBrush::cleanup() {
    stopBrushSound();
    DraggableObject::cleanup();
}
