/*
 * Makes a falling star that leaves by itself after its lifetime or earlier when it is tapped.
 * `init` sets up everything that runs without further calls: picture, body, removal timer, touch
 * listener, trail and spin. A tap counts only while the star is a direct child of an active
 * planetarium activity, since the handler reaches score and board through its parent. It raises
 * the score before it asks for the display, and removes the star last.
 */
#include "game/objects/Star.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/input/Touch.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/day/activities/ActivityMuseumPlanetarium.h"
#include "game/foundation/CustomGlobals.h"
#include "game/monster/Monster.h"
#include "game/objects/PhysicsCategories.h"
#include "game/objects/PropTouchListener.h"

namespace {

const engine::Size bodySize{100, 200};
const engine::PhysicsMaterial material{0.0f, 1.0f, 0.1f};

// Without a monster nothing reacts, but the tap still scores.
void react(Monster* monster) {
    if (!monster) return;
    switch (engine::platformRandom() % 3) {
        case 0: monster->surprise(); break;
        case 1: monster->wow(); break;
        default: monster->ohh(); break;
    }
}

}  // namespace

Star* Star::create() {
    auto* star = new Star();
    star->init();
    star->autorelease();
    return star;
}

bool Star::init() {
    // Chosen first, because the picture's name is built from it: a random 5 gives 5 % 3 + 1 = 3.
    starKind = static_cast<int>(engine::platformRandom() % 3) + 1;
    engine::Sprite::init();
    setSpriteFrame("planetarium_star" + std::to_string(starKind) + "on.png");

    engine::PhysicsBody* body = engine::PhysicsBody::createBox(bodySize, material);
    PhysicsCategories::apply(body, PhysicsCategories::thrown);
    body->setVelocityLimit(velocityLimit * CustomGlobals::deviceScaleFactor);
    setPhysicsBody(body);

    runAction(engine::Sequence::create(engine::DelayTime::create(lifetime), engine::RemoveSelf::create()));

    addPropTouchListener(this, Swallow::no, &Star::onTouchBegan);

    trail = engine::ParticleSystem::create("starTrail.plist");
    trail->setScale(CustomGlobals::deviceScaleFactor);
    trail->setPositionType(engine::ParticleSystem::PositionType::Free);
    trail->setNormalizedPosition({0.5f, 0.5f});
    addChild(trail, -1);

    // Seconds for one full turn, 3 to 9, so a larger number spins more slowly: a random 8 gives 8
    // % 7 + 3 = 4 s.
    const float turn = static_cast<float>(engine::platformRandom() % 7 + 3);
    runAction(engine::RepeatForever::create(engine::RotateBy::create(turn, 360)));
    return true;
}

bool Star::onTouchBegan(engine::Touch* touch) {
    auto* activity = dynamic_cast<ActivityMuseumPlanetarium*>(getParent());
    if (!touch || !activity || !activity->isActive() || getOpacity() == 0) return false;
    // The star's box is in its parent's space, so the touch is converted to the activity's space
    // and not to the star's own.
    if (!getBoundingBox().containsPoint(activity->convertToNodeSpace(touch->getLocation()))) return false;
    // Leaving the parent may drop the last other reference; this one keeps the star alive until
    // the handler returns.
    const engine::RefPtr<Star> keep(this);

    if (activity->score < maxScore) ++activity->score;

    engine::ParticleSystem* burst = engine::ParticleSystem::create("starTap.plist");
    burst->setScale(CustomGlobals::deviceScaleFactor);
    burst->setAutoRemoveOnFinish(true);
    burst->setPositionType(engine::ParticleSystem::PositionType::Grouped);
    burst->setPosition(getPosition());
    // Added to the activity, because a child of the star would vanish with it.
    activity->addChild(burst);

    Monster* monster = stageMonster();
    react(monster);
    if (engine::AudioEngine* audio = engine::AudioEngine::current()) audio->play("Star_caught.mp3", false, 1.0f);
    if (monster) monster->stopFollow();
    activity->showScore();

    removeFromParent();
    return false;
}
