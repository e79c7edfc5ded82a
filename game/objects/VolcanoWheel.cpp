/*
 * Turns finger drags and taps on the wheel into rotation, clicks and falling drops. A touch starts
 * as a tap and becomes a drag once it leaves the tap radius; drags add up rotation in one sense
 * until a drop is due, while a tap yields its drop on release. Both end in dropOneDrop, which
 * animates the activity's single drop sprite and passes the landing to the volcano. The activity's
 * isDropReady flag keeps one fall from starting during another.
 */
#include "game/objects/VolcanoWheel.h"

#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/input/Touch.h"
#include "engine/physics/PhysicsBody.h"
#include "game/day/activities/ActivitySchoolChemistry.h"
#include "game/foundation/CustomGlobals.h"
#include "game/monster/Monster.h"
#include "game/objects/FollowableObject.h"
#include "game/objects/PropTouchListener.h"
#include "game/objects/Volcano.h"

using engine::Vec2;

VolcanoWheel* VolcanoWheel::create() {
    auto* node = new VolcanoWheel();
    node->init();
    node->autorelease();
    return node;
}

bool VolcanoWheel::init() {
    engine::Node::init();
    base = engine::Sprite::createWithSpriteFrameName("chem_wheelbase.png");
    wheel = engine::Sprite::createWithSpriteFrameName("chem_wheel.png");
    wheel->setPosition(0, 0.5f * base->getContentSize().height);
    addChild(base);
    addChild(wheel);

    engine::PhysicsBody* body = engine::PhysicsBody::createBox(base->getContentSize(), material);
    body->setRotationEnable(false);
    setPhysicsBody(body);

    addPropTouchListener(this, Swallow::yes, &VolcanoWheel::onTouchBegan, &VolcanoWheel::onTouchMoved,
                                             &VolcanoWheel::onTouchEnded);
    return true;
}

bool VolcanoWheel::onTouchBegan(engine::Touch* touch) {
    auto* activity = dynamic_cast<ActivitySchoolChemistry*>(getParent());
    if (!activity || !activity->isActive()) return false;
    if (!wheel->getBoundingBox().containsPoint(convertToNodeSpace(touch->getLocation()))) return false;
    isTap = true;
    return true;
}

void VolcanoWheel::onTouchMoved(engine::Touch* touch) {
    // Inside the radius the move is ignored and the touch stays a tap. Once isTap is false, coming
    // back inside does not make it a tap again.
    if (touch->getLocation().distance(touch->getStartLocation()) < tapRadius * CustomGlobals::deviceScaleFactor) return;
    isTap = false;
    const Vec2 current = wheel->convertToNodeSpace(touch->getLocation());
    const Vec2 previous = wheel->convertToNodeSpace(touch->getPreviousLocation());
    // The absolute cross product makes the angle unsigned, from 0 to pi; the sense comes
    // separately from m. A sweep from (100, 0) to (0, 100) gives a quarter turn and m = -1, so the
    // wheel rotates by -90 * 2.75 = -247.5 degrees.
    const float a = std::atan2(std::fabs(previous.cross(current)), previous.dot(current));
    const int m = current.y * previous.x > current.x * previous.y ? -1 : 1;
    wheel->setRotation(wheel->getRotation() + a * static_cast<float>(m) * turnFactor * degreesPerRadian);
    // The move that sets a new sense turns the wheel but is not counted. With sweeps of 10
    // degrees, each worth 27.5, the first counts 0, the twelfth passes 300 and clicks, and the
    // fifteenth reaches 385 and releases a drop.
    if (m != turnDirection) {
        turnDirection = m;
        turnedDegrees = 0;
        return;
    }
    turnedDegrees += std::fabs(a * static_cast<float>(m) * turnFactor) * degreesPerRadian;
    engine::AudioEngine* audio = engine::AudioEngine::current();
    // A valid id means this turn has already clicked; without that test each move between 300 and
    // 360 degrees would start another click.
    if (turnedDegrees > clickDegrees && wheelAudioId == engine::AudioEngine::InvalidId && audio)
        wheelAudioId = audio->play("wheelsingle.mp3", false, clickVolume);
    if (turnedDegrees > degreesPerDrop) {
        // The surplus is dropped rather than carried over: 385 becomes 0, not 25.
        turnedDegrees = 0;
        wheelAudioId = engine::AudioEngine::InvalidId;
        dropOneDrop();
    }
}

void VolcanoWheel::onTouchEnded(engine::Touch*) {
    if (isTap) {
        wheel->runAction(engine::RotateBy::create(tapTurnDuration, tapTurn));
        if (engine::AudioEngine* audio = engine::AudioEngine::current())
            wheelAudioId = audio->play("wheelsingle.mp3", false, clickVolume);
        // The id is cleared after a short delay so that a later drag can click again.
        runAction(engine::Sequence::create(engine::DelayTime::create(0.3f), engine::CallFunc::create([this] {
                                               wheelAudioId = engine::AudioEngine::InvalidId;
                                           })));
        dropOneDrop();
        isTap = false;
    }
    turnDirection = 0;
    turnedDegrees = 0;
}

void VolcanoWheel::dropOneDrop() {
    auto* activity = dynamic_cast<ActivitySchoolChemistry*>(getParent());
    if (!activity || !activity->volcano) return;
    Volcano* volcano = activity->volcano;

    // The gaze comes before the readiness check, so the monster looks even when no drop falls.
    // With 11 drops counted the next one erupts, and the look lasts 8 s instead of 2 s.
    if (FollowableObject::stageMonster()) {
        FollowableObject::startFollow(volcano->gazeTarget);
        FollowableObject::stopFollowAfter(volcano->sugarCount == Volcano::eruptionCount - 1 ? 8.0f : 2.0f);
    }
    if (volcano->isErupting || !activity->isDropReady) return;
    activity->isDropReady = false;

    engine::Sprite* drop = activity->dropSprite;
    // Read only after the readiness check: during a fall the sprite is away from its resting
    // place, and that point would become the new home.
    const Vec2 home = drop->getPosition();
    // The landing callback holds the activity weakly and gives up if it has gone.
    engine::WeakRef<ActivitySchoolChemistry> owner(activity);
    // The drop grows, falls half the canvas height, then jumps home and shrinks to nothing, ready
    // for reuse. Growth and fall take 0.15 s each, so the landing comes about 0.3 s after the
    // start.
    drop->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.15f, 1.0f), engine::CallFunc::create([] {
            if (engine::AudioEngine* audio = engine::AudioEngine::current()) audio->play("drop.mp3");
        }),
        engine::MoveBy::create(0.15f, {0, -0.5f * CustomGlobals::canvasSize.height}), engine::Place::create(home),
        engine::CallFuncN::create([](engine::Node* node) { node->setScale(0.0f); }),
        engine::CallFunc::create([owner] {
            ActivitySchoolChemistry* chemistry = owner.get();
            if (!chemistry || !chemistry->volcano) return;
            Volcano* v = chemistry->volcano;
            chemistry->isDropReady = true;
            v->addSugar();
            // addSugar has already raised the count, and the return to 0 comes seconds later, so
            // 12 is seen here on the erupting drop. The raised marker stays up until the next drop
            // lands.
            if (v->sugarCount == Volcano::eruptionCount) {
                v->gazeTarget->setPosition(0, 0.6f * CustomGlobals::canvasSize.height);
                if (Monster* monster = FollowableObject::stageMonster()) monster->wow();
            } else {
                v->gazeTarget->setPosition(0, 0);
            }
        })));
}
