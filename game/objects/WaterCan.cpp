/*
 * Builds the can with its physics body and a stopped particle child, then adds a pouring cycle to
 * the base class's dragging. A grab sets isPouring and queues the tilt, whose last step starts the
 * drops and the sound, while update reads the flag on every frame to water the pot. Letting go and
 * leaving the scene both go through stopPouring, so the flag, the particles and the sound id are
 * reset together.
 */
#include "game/objects/WaterCan.h"

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/foundation/CustomGlobals.h"
#include "game/objects/PhysicsCategories.h"
#include "game/objects/Pot.h"
#include "game/objects/PropTouchListener.h"

using engine::Vec2;

namespace {

// Turns picture pixels into body points around the sprite's centre: scaled first, then shifted by
// half the picture, whose size is already scaled. At a scale of 0.5 and a picture of 320 x 220
// points, {96, 326} becomes {48 - 160, 163 - 110} = {-112, 53}.
std::vector<Vec2> centred(std::initializer_list<Vec2> pixels, engine::Size picture) {
    const float dsf = CustomGlobals::deviceScaleFactor;
    std::vector<Vec2> points;
    points.reserve(pixels.size());
    for (const Vec2& p : pixels) points.push_back({dsf * p.x - picture.width / 2, dsf * p.y - picture.height / 2});
    return points;
}

}  // namespace

WaterCan* WaterCan::create() {
    auto* can = new WaterCan();
    can->init();
    can->autorelease();
    return can;
}

bool WaterCan::init() {
    // Sprite::initWithSpriteFrame would call this initialiser again.
    engine::Sprite::init();
    engine::SpriteFrame* frame = engine::SpriteFrameCache::shared().getSpriteFrameByName("flower_watercan.png");
    setSpriteFrame(frame ? frame : engine::SpriteFrameCache::shared().getPlaceholderFrame());
    rotationEnabled = false;

    const engine::Size size = getContentSize();
    // The can's outline is concave, so it is split into convex pieces; the first two share the
    // edge from {96, 326} to {132, 346}. The frame must be set before this, because its size
    // centres the points.
    engine::PhysicsBody* body =
        engine::PhysicsBody::createPolygon(centred({{96, 326}, {8, 422}, {144, 420}, {132, 346}}, size), material);
    body->addShape(
        engine::PhysicsShape::createPolygon(centred({{132, 346}, {230, 200}, {224, 112}, {96, 326}}, size), material));
    body->addShape(engine::PhysicsShape::createPolygon(
        centred({{232, 14}, {232, 316}, {508, 316}, {600, 262}, {624, 196}, {624, 138}, {588, 64}, {510, 2}, {232, 14}},
                size),
        material));
    body->setRotationEnable(false);
    body->setVelocityLimit(velocityLimit * CustomGlobals::deviceScaleFactor);
    PhysicsCategories::apply(body, PhysicsCategories::waterCan);
    setPhysicsBody(body);

    particles = engine::ParticleSystem::create("wateringCan.plist");
    particles->setScale(CustomGlobals::deviceScaleFactor);
    particles->stopSystem();
    particles->setPosition(0, 0.9f * size.height);
    particles->setPositionType(engine::ParticleSystem::PositionType::Free);
    addChild(particles);

    addPropTouchListener(this, Swallow::yes, &WaterCan::onTouchBegan, &WaterCan::drag, &WaterCan::onTouchEnded);
    scheduleUpdate();
    return true;
}

bool WaterCan::onTouchBegan(engine::Touch* touch) {
    if (!grab(touch)) return false;
    isPouring = true;
    // Ends a tilt back still running from the last release, which would work against the new
    // rotation.
    stopAllActions();
    runAction(engine::Sequence::create(engine::RotateTo::create(tiltDuration, tiltAngle),
                                       engine::CallFunc::create([this] {
                                           // The emitter turns with the can, its parent; the
                                           // opposite angle cancels that (-30 + 30 = 0).
                                           particles->setRotation(-tiltAngle);
                                           particles->resetSystem();
                                           if (engine::AudioEngine* audio = engine::AudioEngine::current())
                                               pourAudioId = audio->play("wateringcan.mp3", true, 1.0f);
                                       })));
    return true;
}

void WaterCan::onTouchEnded(engine::Touch* touch) {
    if (isOtherTouch(touch)) return;
    drop(touch);
    // A release during the tilt also removes the queued callback here, so the drops and the sound
    // cannot start once the can is let go.
    stopAllActions();
    runAction(engine::RotateTo::create(tiltDuration, 0.0f));
    stopPouring();
}

// Works whether or not the can is pouring: the id is reset after the stop, so a released can that
// later leaves the scene does not stop its sound twice.
void WaterCan::stopPouring() {
    particles->stopSystem();
    if (pourAudioId != engine::AudioEngine::InvalidId) {
        if (engine::AudioEngine* audio = engine::AudioEngine::current()) audio->stop(pourAudioId);
        pourAudioId = engine::AudioEngine::InvalidId;
    }
    isPouring = false;
}

void WaterCan::cleanup() {
    stopPouring();
    DraggableObject::cleanup();
}

void WaterCan::update(float dt) {
    DraggableObject::update(dt);
    if (!isPouring || !getParent()) return;
    auto* pot = dynamic_cast<Pot*>(getParent()->getChildByName("pot"));
    if (!pot) return;
    // The tilt is not counted in the width. With the pot at x 960, a can 640 points wide waters
    // while its x is between 1080 and 1480, both ends excluded.
    const float left = getPositionX() - 0.5f * getContentSize().width;
    const float potX = pot->getPositionX();
    if (left > potX - waterReach && left < potX + waterReach && getPositionY() > pot->getPositionY()) pot->addWater();
}
