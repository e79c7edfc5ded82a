/*
 * Makes a bath toy that update drives on every frame while no finger drags it: first leaving the
 * screen, buoyancy or splashes, then righting. The water is velocity limits and impulses on the
 * physics body, measured from waterLevel, a line that shifts with the toy's depth. The two audio
 * ids double as state: an invalid id means that the next quack or splash may sound.
 */
#include "game/objects/WaterToy.h"

#include <algorithm>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/input/Touch.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/day/GameLayer.h"
#include "game/day/activities/ActivityBathtub.h"
#include "game/foundation/CustomGlobals.h"
#include "game/monster/Monster.h"
#include "game/objects/PhysicsCategories.h"
#include "game/objects/PropTouchListener.h"

using engine::Vec2;

WaterToy* WaterToy::create(int index) {
    auto* toy = new WaterToy();
    toy->initWithIndex(index);
    toy->autorelease();
    return toy;
}

bool WaterToy::initWithIndex(int index) {
    // Keeps the picture name within the three toys: 0 becomes 1, 7 becomes 3.
    toyIndex = std::clamp(index, 1, 3);
    initWithSpriteFrame(
        engine::SpriteFrameCache::shared().getSpriteFrameByName("bathtub_toy" + std::to_string(toyIndex) + ".png"));
    setTag(Monster::idleFollowTag);
    monsterFollows = true;
    rotationEnabled = true;

    const float dsf = CustomGlobals::deviceScaleFactor;
    engine::PhysicsBody* body = engine::PhysicsBody::createBox(getContentSize(), material);
    body->setRotationEnable(false);
    body->setVelocityLimit(velocityLimit * dsf);
    body->setLinearDamping(damping);
    body->setAngularDamping(damping);
    setPhysicsBody(body);
    PhysicsCategories::apply(body, PhysicsCategories::waterToy);

    addPropTouchListener(this, Swallow::yes, &WaterToy::onTouchBegan, &WaterToy::drag, &WaterToy::drop);
    scheduleUpdate();
    return true;
}

bool WaterToy::onTouchBegan(engine::Touch* touch) {
    if (!grab(touch)) return false;
    if (Monster* monster = stageMonster()) {
        switch (engine::platformRandom() % 4) {
            case 0: monster->wow(); break;
            case 1: monster->ohh(); break;
            case 2: monster->surprise(); break;
            default: monster->lol(); break;
        }
    }
    quack();
    return true;
}

// The id is the guard: while it is valid no new clip starts, and after quackGuard it is merely
// forgotten, without stopping the clip. The random clip number runs from 1 to 4.
void WaterToy::quack() {
    if (quackAudioId == engine::AudioEngine::InvalidId) {
        if (engine::AudioEngine* audio = engine::AudioEngine::current()) {
            quackAudioId =
                audio->play("rubberduck" + std::to_string((engine::platformRandom() & 3) + 1) + ".mp3", false, 1.0f);
        }
        runAction(engine::Sequence::create(engine::DelayTime::create(quackGuard), engine::CallFunc::create([this] {
                                               quackAudioId = engine::AudioEngine::InvalidId;
                                           })));
    }
    runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, 0.9f), engine::ScaleTo::create(0.2f, 1.0f)));
}

bool WaterToy::bathIsActive() const {
    GameLayer* layer = stage();
    return layer && layer->bathtubActivity && layer->bathtubActivity->isActive();
}

// Index 1 gives 2, 2 gives 3 and 3 gives 1. The new toy starts at y 0, under the water line, so
// buoyancy lifts it. The removal comes last because it may drop the last reference to this toy.
void WaterToy::replaceWithNextToy() {
    engine::Node* parent = getParent();
    if (!parent) return;
    WaterToy* next = WaterToy::create(toyIndex % 3 + 1);
    next->setPosition(0.25f * CustomGlobals::canvasSize.width, 0);
    parent->addChild(next);
    removeFromParent();
}

void WaterToy::update(float dt) {
    DraggableObject::update(dt);
    if (isDragging) return;
    engine::PhysicsBody* body = getPhysicsBody();
    if (!body) return;
    const float w = CustomGlobals::canvasSize.width;
    const float h = CustomGlobals::canvasSize.height;
    const float dsf = CustomGlobals::deviceScaleFactor;
    const Vec2 position = getPosition();
    const float halfWidth = 0.5f * getContentSize().width;

    const bool offScreen = position.x < -halfWidth || position.x > w + halfWidth;
    // The queued delay is itself a running action, so later frames skip this branch and only one
    // replacement is made. A squash still running postpones it in the same way. For a toy 200
    // points wide on a canvas of 1920, off screen means x below -100 or above 2020.
    if (offScreen && getNumberOfRunningActions() == 0) {
        stopFollowNow();
        body->setAngularVelocity(0);
        body->setVelocity({});
        runAction(engine::Sequence::create(engine::DelayTime::create(replaceDelay),
                                           engine::CallFunc::create([this] { replaceWithNextToy(); })));
    } else if (position.y < waterLevel * h) {
        if (splashAudioId == engine::AudioEngine::InvalidId && bathIsActive()) {
            stopActionByTag(splashStopTag);
            if (engine::AudioEngine* audio = engine::AudioEngine::current()) splashAudioId = audio->play("splash.mp3");
        }
        Vec2 velocity = body->getVelocity();
        // Only sinking is limited here, not rising; sideways drift is limited both ways.
        velocity.y = std::max(velocity.y, -maxSinkSpeed * dsf);
        velocity.x = std::clamp(velocity.x, -maxDriftSpeed * dsf, maxDriftSpeed * dsf);
        body->setVelocity(velocity);

        const float depth = waterLevel * h - position.y;
        // The two levels keep the line from flipping at one depth. With a height of 1080 and a
        // scale of 1, a toy on the shallow line (259.2) moves to the deep one (270) at y 209.2 or
        // lower, and back only above y 220.
        waterLevel = depth < shallowDepth * dsf ? shallowWaterLevel : deepWaterLevel;
        // The mass factor makes the gain in speed the same for any mass: at scale 1, a depth of
        // 41.6 adds 41.6 points per second on each frame.
        body->applyImpulse({0, std::min(depth, maxBuoyancyDepth) * body->getMass() * dsf});
    } else if (position.y > (waterLevel + rearmHeight) * h && bathIsActive()) {
        // Arms the next splash. The gap above the line keeps small bobbing silent: at level 0.24
        // and a height of 1080, the toy must rise past y 270.
        splashAudioId = engine::AudioEngine::InvalidId;
    }

    // Applies in the air as well as in the water. The torque has the sign of the lean and still
    // rights the toy, since the two count their angles in opposite directions.
    const float lean = getRotation();
    if (lean > uprightTolerance)
        body->applyTorque(body->getMass() * rightingTorquePerMass);
    else if (lean < -uprightTolerance)
        body->applyTorque(body->getMass() * -rightingTorquePerMass);
}
