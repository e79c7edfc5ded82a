/*
 * Drives a shaker that is dragged through the physics world and seasons the food in `currentFood`.
 * Grabbing, dragging and dropping come from the base class; around them a touch turns the shaker
 * over, a long enough downward move calls `spice`, and the release turns it back. `spice`
 * sprinkles particles first and goes on to sound and speck only for a food that shares the
 * shaker's parent. `currentFood` is static, so all shakers season the same food.
 */
#include "game/objects/Spice.h"

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/input/Touch.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/foundation/CustomGlobals.h"
#include "game/monster/Monster.h"
#include "game/objects/Food.h"
#include "game/objects/PropTouchListener.h"

using engine::Vec2;

engine::WeakRef<Food> Spice::currentFood;

namespace {

// The outline of the shaker picture, in its pixels from the bottom-left corner.
const std::vector<Vec2> shakerOutline{{46, 22},   {8, 66},    {6, 276},  {62, 352}, {134, 352},
                                      {182, 298}, {184, 164}, {178, 52}, {144, 18}, {46, 22}};

}  // namespace

Spice* Spice::create(const std::string& frameName, const engine::Color3B& color, int kind, bool returnHome) {
    auto* shaker = new Spice();
    shaker->color = color;
    shaker->kind = kind;
    shaker->returnHome = returnHome;
    shaker->initWithFrame(frameName);
    shaker->autorelease();
    return shaker;
}

bool Spice::initWithFrame(const std::string& frameName) {
    initWithSpriteFrame(engine::SpriteFrameCache::shared().getSpriteFrameByName(frameName));
    setTag(Monster::idleFollowTag);
    const float dsf = CustomGlobals::deviceScaleFactor;
    const engine::Size size = getContentSize();
    std::vector<Vec2> points;
    points.reserve(shakerOutline.size());
    // Scales the outline and moves its origin from the picture's corner to its centre, where the
    // body's shape is measured from. With a scale factor of 0.5 and a picture of 100 by 180, the
    // point (46, 22) becomes (23 - 50, 11 - 90) = (-27, -79).
    for (const Vec2& p : shakerOutline)
        points.push_back({p.x * dsf - 0.5f * size.width, p.y * dsf - 0.5f * size.height});
    engine::PhysicsBody* body = engine::PhysicsBody::createPolygon(points, material);
    body->setRotationEnable(false);
    body->setVelocityLimit(velocityLimit * dsf);
    setPhysicsBody(body);

    addPropTouchListener(this, Swallow::yes, &Spice::onTouchBegan, &Spice::onTouchMoved, &Spice::onTouchEnded);
    return true;
}

// --- Touches --------------------------------------------------------------------------------

bool Spice::onTouchBegan(engine::Touch* touch) {
    if (!grab(touch)) return false;
    if (getRotation() == upsideDown) return true;
    engine::Action* turn = engine::RotateTo::create(rotateDuration, upsideDown);
    turn->setTag(rotateActionTag);
    runAction(turn);
    return true;
}

void Spice::onTouchMoved(engine::Touch* touch) {
    if (isOtherTouch(touch)) return;
    drag(touch);
    engine::Node* parent = getParent();
    if (!parent) return;
    const Vec2 previous = parent->convertToNodeSpace(touch->getPreviousLocation());
    const Vec2 current = parent->convertToNodeSpace(touch->getLocation());
    // Measures a single touch move, so slow moves never add up to a shake. With a scale factor of
    // 1, a move from y 400 to 370 shakes, one from 400 to 380 does not. Upward moves give a
    // negative difference and never shake.
    if (previous.y - current.y > shakeDistance * CustomGlobals::deviceScaleFactor) spice();
}

void Spice::onTouchEnded(engine::Touch* touch) {
    if (isOtherTouch(touch)) return;
    drop(touch);
    // The turn from the touch may still be running; left alone, it would pull against the turn
    // back to upright.
    stopActionByTag(rotateActionTag);
    engine::Action* turn = engine::RotateTo::create(rotateDuration, 0.0f);
    turn->setTag(rotateActionTag);
    runAction(turn);
    // `homePosition` has to be set before the first release of a shaker that returns home.
    if (returnHome) runAction(engine::MoveTo::create(homeDuration, homePosition));
}

// --- Shaking --------------------------------------------------------------------------------

void Spice::spice() {
    engine::Node* parent = getParent();
    if (!parent) return;
    const char* particles = kind == Salt ? "salt.plist" : kind == Pepper ? "pepper.plist" : nullptr;
    if (particles) {
        engine::ParticleSystem* burst = engine::ParticleSystem::create(particles);
        burst->setScale(CustomGlobals::deviceScaleFactor);
        // The burst belongs to the parent, so it stays where it was shaken out while the shaker
        // moves on, and removes itself when finished. A kind other than salt or pepper makes no
        // burst but can still season.
        burst->setPosition(getPositionX(), getPositionY() - 0.65f * getContentSize().height);
        burst->setAutoRemoveOnFinish(true);
        burst->setGlobalZOrder(particlesZOrder);
        parent->addChild(burst);
    }

    Food* food = currentFood.get();
    // The positions compared below are only comparable within the same parent.
    if (!food || food->getParent() != parent) return;

    // The id doubles as a guard that the action clears after 0.2 s. Shakes at 0, 0.1 and 0.25 s
    // sound at the first and third, while specks are not held back.
    if (spiceAudioId == engine::AudioEngine::InvalidId) {
        if (engine::AudioEngine* audio = engine::AudioEngine::current()) spiceAudioId = audio->play("salt.mp3");
        engine::Action* rearm = engine::Sequence::create(
            engine::DelayTime::create(soundGuard),
            engine::CallFunc::create([this] { spiceAudioId = engine::AudioEngine::InvalidId; }));
        rearm->setTag(soundActionTag);
        runAction(rearm);
    }

    const engine::Rect box = food->getBoundingBox();
    // For a food box that starts at x 100 and is 200 wide, the shaker's x must lie strictly
    // between 180 and 220.
    const float x = getPositionX();
    if (x > box.origin.x + 0.4f * box.size.width && x < box.origin.x + 0.6f * box.size.width &&
        food->getPositionY() < getPositionY()) {
        food->addSpice(color);
    }
}
