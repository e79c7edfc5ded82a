/*
 * Shears the activity's sheep as the razor is dragged. Moves over the wool add to strokeCount,
 * which changes the hair picture and at last sets isShaved; the finishing scene waits for the
 * finger to lift. The sheep's state ties the two steps together: 1 while it is being shaved, 2
 * once it is done, after which both leave it alone. Sound and hair particles run only during the
 * drag and are stopped in onTouchEnded.
 */
#include "game/objects/Razor.h"

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/input/Touch.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/ParticleSystem.h"
#include "game/day/activities/ActivityFarmSheep.h"
#include "game/foundation/CustomGlobals.h"
#include "game/monster/Monster.h"
#include "game/objects/PropTouchListener.h"
#include "game/objects/Sheep.h"

using engine::Vec2;

namespace {

const engine::PhysicsMaterial material{5.0f, 0.5f, 5.0f};
// The razor's outline, in pixels of its picture from the bottom-left corner.
const std::vector<Vec2> outline{{96, 4}, {12, 218}, {52, 310}, {242, 378}, {448, 322}, {516, 132}, {344, 4}, {96, 4}};

// A node's bounding box is in its parent's space, so the parent's transform takes it to world
// space; without a parent the box is used as it is.
engine::Rect worldBox(const engine::Node* node) {
    return node->getParent() ? node->getParent()->getNodeToWorldTransform().apply(node->getBoundingBox())
                             : node->getBoundingBox();
}

}  // namespace

Razor* Razor::create() {
    auto* razor = new Razor();
    razor->init();
    razor->autorelease();
    return razor;
}

bool Razor::init() {
    engine::Sprite::init();
    setSpriteFrame("sheepshaving_razor.png");
    rotationEnabled = true;
    setTag(Monster::idleFollowTag);

    const float dsf = CustomGlobals::deviceScaleFactor;
    const engine::Size size = getContentSize();
    std::vector<Vec2> points;
    // The repeated closing vertex is left out: the polygon is closed by itself.
    for (size_t k = 0; k + 1 < outline.size(); ++k)
        points.push_back({outline[k].x * dsf - 0.5f * size.width, outline[k].y * dsf - 0.5f * size.height});
    engine::PhysicsBody* body = engine::PhysicsBody::createPolygon(points, material);
    body->setEnabled(false);
    body->setVelocityLimit(velocityLimit * dsf);
    body->setRotationEnable(rotationEnabled);
    body->setLinearDamping(linearDamping);
    setPhysicsBody(body);

    addPropTouchListener(this, Swallow::yes, &Razor::grab, &Razor::onTouchMoved, &Razor::onTouchEnded);

    hairParticles = engine::ParticleSystem::create("sheepHairs.plist");
    hairParticles->setScale(dsf);
    // A new particle system starts out emitting; it is stopped here so that hairs fly only once
    // the wool is touched.
    hairParticles->stopSystem();
    hairParticles->setPositionType(engine::ParticleSystem::PositionType::Relative);
    hairParticles->setNormalizedPosition({0.5f, 1.0f});
    hairParticles->setGlobalZOrder(2);
    addChild(hairParticles);

    setName("razor");
    body->setEnabled(false);
    return true;
}

// Looks the sheep up through the parent on each call instead of keeping a pointer. The result is
// null under another parent, and callers check for that.
Sheep* Razor::sheep() const {
    const auto* activity = dynamic_cast<const ActivityFarmSheep*>(getParent());
    return activity ? activity->sheep : nullptr;
}

bool Razor::shaveSoundPlaying() const {
    const engine::AudioEngine* audio = engine::AudioEngine::current();
    if (!audio || shaveAudioId == engine::AudioEngine::InvalidId) return false;
    // Counts the sound as playing while its position is short of its full length.
    return audio->getCurrentTime(shaveAudioId) < audio->getDuration(shaveAudioId);
}

void Razor::onTouchMoved(engine::Touch* touch) {
    // Moves of a second finger, or moves without a drag under way, neither shift the razor nor
    // shave.
    if (isOtherTouch(touch) || !isDragging) return;
    drag(touch);
    Sheep* target = sheep();
    if (!target || !target->hair || target->state == 2) return;
    touchLocation = touch->getLocation();
    // The finger has to be over the wool; the razor's own picture is not tested.
    if (!worldBox(target->hair).containsPoint(touchLocation)) return;

    // Restarted only when idle, since a reset on every move would keep cutting the spray short.
    if (hairParticles && !hairParticles->isActive()) hairParticles->resetSystem();
    target->setSpriteFrame("sheepshaving_sheep2.png");
    target->state = 1;
    if (!shaveSoundPlaying()) {
        if (engine::AudioEngine* audio = engine::AudioEngine::current())
            shaveAudioId = audio->play("Shaving_sheep.mp3", false, 1.0f);
    }

    // c is the count before this move, so the first one over the wool is 0. Each move event counts
    // as a stroke, and moves below halfShavedFrom leave the hair picture as it is.
    const int c = strokeCount++;
    if (c >= halfShavedFrom && c <= halfShavedTo) {
        target->hair->setSpriteFrame("sheepshaving_hair3_2.png");
    } else if (c >= shavedAfter) {
        target->hair->setSpriteFrame("sheepshaving_hair3_3.png");
        isShaved = true;
    }
}

void Razor::stopSound() {
    engine::AudioEngine* audio = engine::AudioEngine::current();
    if (audio && shaveAudioId != engine::AudioEngine::InvalidId) audio->stop(shaveAudioId);
    // Forgetting the id makes shaveSoundPlaying return false, so the next stroke starts the sound
    // afresh.
    shaveAudioId = engine::AudioEngine::InvalidId;
}

void Razor::onTouchEnded(engine::Touch* touch) {
    if (isOtherTouch(touch)) return;
    drop(touch);
    if (hairParticles) hairParticles->stopSystem();
    stopSound();
    // Lifting the finger too early keeps strokeCount, so the next drag carries on where this one
    // stopped.
    if (!isShaved) return;
    Sheep* target = sheep();
    if (!target || !target->hair || target->state == 2) return;

    if (Monster* monster = stageMonster()) {
        // The mask gives 0 to 3, and 0 falls to the default, so the four reactions are equally
        // likely.
        switch (engine::platformRandom() & 3) {
            case 1: monster->wow(); break;
            case 2: monster->ohh(); break;
            case 3: monster->surprise(); break;
            default: monster->lol(); break;
        }
    }
    // An odd draw picks the second bleat and an even one the first, which gives the file names
    // ending in 02 and 01.
    const int bleat = engine::platformRandom() % 2 ? 2 : 1;
    if (engine::AudioEngine* audio = engine::AudioEngine::current())
        audio->play("Sheep_bleat_0" + std::to_string(bleat) + ".mp3", false, 1.0f);
    target->hair->runAction(engine::FadeOut::create(0.2f));
    target->setSpriteFrame("sheepshaving_sheep3.png");
    target->startShineParticle();
    // Closes this sheep: later moves and releases return early on state 2, so the fade, the bleat
    // and the change of sheep happen once.
    target->state = 2;
    if (auto* activity = dynamic_cast<ActivityFarmSheep*>(getParent())) activity->changeSheep();
    // The next sheep has to be shaved from the first stroke again.
    strokeCount = 0;
}
