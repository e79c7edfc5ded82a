/*
 * Builds the flour bag with its body, touch listener and particles, and runs its single pour. The
 * touch handlers move and tilt the bag and switch the particles, while the per-frame update
 * decides from the bag's place over the bowl when the pour begins. Once begun, the pour is a timed
 * action sequence that runs on even if the finger lets go, and its last step enables the apple's
 * body.
 */
#include "game/objects/Flour.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/input/Touch.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/ParticleSystem.h"
#include "game/day/activities/ActivityFarmApplePie.h"
#include "game/foundation/CustomGlobals.h"
#include "game/objects/Apple.h"
#include "game/objects/Bowl.h"
#include "game/objects/PhysicsCategories.h"
#include "game/objects/PropTouchListener.h"

namespace {

const engine::PhysicsMaterial material{5.0f, 0.5f, 5.0f};
constexpr float fadeTime = 0.2f;
constexpr float appleDelay = 0.5f;

}  // namespace

Flour* Flour::create() {
    auto* flour = new Flour();
    flour->init();
    flour->autorelease();
    return flour;
}

bool Flour::init() {
    engine::Sprite::init();
    setSpriteFrame("applepie_flour.png");
    const float dsf = CustomGlobals::deviceScaleFactor;
    const engine::Size size = getContentSize();
    engine::PhysicsBody* body = engine::PhysicsBody::createBox(engine::Size{0.8f * size.width, 0.8f * size.height},
                                                               material, {0, bodyOffsetY * dsf});
    body->setRotationEnable(false);
    body->setVelocityLimit(velocityLimit * dsf);
    body->setLinearDamping(linearDamping);
    PhysicsCategories::apply(body, PhysicsCategories::pieIngredient);
    body->setEnabled(false);
    setPhysicsBody(body);

    addPropTouchListener(this, Swallow::yes, &Flour::onTouchBegan, &Flour::dragAndTrack, &Flour::onTouchEnded);

    pourParticles = engine::ParticleSystem::create("flour.plist");
    pourParticles->setScale(dsf);
    pourParticles->stopSystem();
    pourParticles->setPosition(0, 0.9f * size.height);
    pourParticles->setPositionType(engine::ParticleSystem::PositionType::Free);
    pourParticles->setRotation(30);
    addChild(pourParticles);

    setName("flour");
    setTag(ingredientTag);
    scheduleUpdate();
    return true;
}

// Replaces a tilt that is still running, so a quick grab and release cannot leave two rotations
// working against each other. It stops only the tilt's tag, because stopping all actions would
// also cut off a pour in progress.
void Flour::tiltTo(float degrees) {
    stopActionByTag(tiltActionTag);
    engine::Action* tilt = engine::Sequence::create(engine::RotateTo::create(tiltDuration, degrees));
    tilt->setTag(tiltActionTag);
    runAction(tilt);
}

bool Flour::onTouchBegan(engine::Touch* touch) {
    if (!grab(touch)) return false;
    tiltTo(tiltAngle);
    if (pourParticles) pourParticles->resetSystem();
    return true;
}

void Flour::onTouchEnded(engine::Touch* touch) {
    if (isOtherTouch(touch)) return;
    tiltTo(0);
    if (pourParticles) pourParticles->stopSystem();
    drop(touch);
}

void Flour::update(float) {
    auto* activity = dynamic_cast<ActivityFarmApplePie*>(getParent());
    if (!activity || !activity->isActive() || !isDragging || !activity->bowl) return;
    // The test uses the bag's x less half its width. A 300-wide bag at x 650 gives 500, which lies
    // between 200 and 600 for a bowl at x 400. The limits themselves do not count, and the bag
    // must be higher than the bowl.
    const float x = getPositionX() - 0.5f * getContentSize().width;
    const engine::Vec2 bowl = activity->bowl->getPosition();
    if (!(bowl.x - pourReach < x && x < bowl.x + pourReach && bowl.y < getPositionY())) return;

    if (engine::AudioEngine* audio = engine::AudioEngine::current()) audio->play("Flour_into_the_bowl.mp3", false, 1.0f);
    // The pour takes 2 s, the fade 0.2 s and the wait 0.5 s, so the apple is released 2.7 s after
    // the start.
    runAction(engine::Sequence::create(engine::DelayTime::create(pourTime), engine::CallFunc::create([this] {
                                           if (pourParticles) pourParticles->stopSystem();
                                       }),
                                       engine::FadeOut::create(fadeTime), engine::CallFunc::create([this] {
                                           // The finger may still hold the bag when it has faded,
                                           // so the drag is given up before the body is disabled.
                                           abandonDrag();
                                           if (engine::PhysicsBody* body = getPhysicsBody()) body->setEnabled(false);
                                       }),
                                       engine::DelayTime::create(appleDelay), engine::CallFunc::create([this] {
                                           auto* pie = dynamic_cast<ActivityFarmApplePie*>(getParent());
                                           if (pie && pie->apple && pie->apple->getPhysicsBody())
                                               pie->apple->getPhysicsBody()->setEnabled(true);
                                       })));
    // Without this, the next frame over the bowl would start a second sequence and sound. Nothing
    // here schedules the update again, so a bag pours once.
    unscheduleUpdate();
}
