/*
 * Makes spinning bricks, chooses by a shared counter which one is a piano, and bursts a brick on a
 * tap. A brick leaves the scene either by its own timer, started when it first enters, or by the
 * tap, which also updates the score and the monster. The burst is hung on the parent, so it
 * outlives the brick.
 */
#include "game/objects/Brick.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/input/Touch.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/day/activities/ActivityAfterSchoolKarate.h"
#include "game/foundation/CustomGlobals.h"
#include "game/monster/Monster.h"
#include "game/objects/PhysicsCategories.h"
#include "game/objects/PropTouchListener.h"

int Brick::brickNumber = 0;

Brick* Brick::create() {
    auto* brick = new Brick();
    brick->build();
    brick->autorelease();
    return brick;
}

void Brick::build() {
    isPiano = false;
    const char* frame = "karate_pillow.png";
    // From 0, ten pillows bring the counter to 10 and the eleventh brick is a piano. It resets the
    // counter, then counts itself as 1, so nine pillows follow before the next piano.
    if (brickNumber > 9) {
        frame = "karate_piano.png";
        isPiano = true;
        brickNumber = 0;
    }
    ++brickNumber;
    initWithSpriteFrame(engine::SpriteFrameCache::shared().getSpriteFrameByName(frame));

    engine::PhysicsBody* body = engine::PhysicsBody::createBox(bodySize, material);
    PhysicsCategories::apply(body, PhysicsCategories::thrown);
    setPhysicsBody(body);

    addPropTouchListener(this, Swallow::no, &Brick::onTouchBegan);

    // From 3 to 9 seconds for a full turn, so the slower bricks are gone before they complete one.
    const float turn = static_cast<float>(engine::platformRandom() % 7 + 3);
    runAction(engine::RepeatForever::create(engine::RotateBy::create(turn, 360)));
}

// The 5 s count starts when the brick enters the scene.
void Brick::onEnter() {
    DraggableObject::onEnter();
    // A node can enter a scene more than once; the flag keeps a second entry from adding another
    // countdown.
    if (removalStarted_) return;
    removalStarted_ = true;
    runAction(engine::Sequence::create(engine::DelayTime::create(lifetime), engine::RemoveSelf::create()));
}

// Uses nothing of a brick, so it can be called without one. With a null parent the burst is
// returned unattached, and the caller has to add it.
engine::ParticleSystem* Brick::makeBurst(bool piano, engine::Node* parent, engine::Vec2 at) {
    engine::ParticleSystem* burst = engine::ParticleSystem::create(piano ? "piano.plist" : "feather.plist");
    burst->setScale((piano ? 4.0f : 2.0f) * CustomGlobals::deviceScaleFactor);
    burst->setAutoRemoveOnFinish(true);
    burst->setPositionType(engine::ParticleSystem::PositionType::Grouped);
    burst->setPosition(at);
    if (parent) parent->addChild(burst);
    return burst;
}

bool Brick::onTouchBegan(engine::Touch* touch) {
    auto* karate = dynamic_cast<ActivityAfterSchoolKarate*>(getParent());
    if (!touch || !karate || !karate->isActive() || getOpacity() == 0) return false;
    if (!getBoundingBox().containsPoint(karate->convertToNodeSpace(touch->getLocation()))) return false;

    // Keeps the brick alive until this function returns, since removeFromParent may release the
    // last other reference.
    const engine::RefPtr<Brick> keep(this);
    Monster* monster = stageMonster();
    engine::AudioEngine* audio = engine::AudioEngine::current();
    if (isPiano) {
        if (audio) audio->play("piano" + std::to_string(engine::platformRandom() % 3 + 1) + ".mp3", false, 1.0f);
        if (monster) monster->lol();
    } else {
        // At the limit only the counting stops; the reaction, the sound and the burst still come.
        if (karate->score < maxScore) ++karate->score;
        if (monster) {
            switch (engine::platformRandom() % 3) {
                case 0: monster->surprise(); break;
                case 1: monster->wow(); break;
                default: monster->ohh(); break;
            }
        }
        if (audio) audio->play("pillow.mp3", false, 1.0f);
    }
    // The brick's position is already in the space of the activity, its parent, so it serves for
    // the burst unchanged.
    makeBurst(isPiano, karate, getPosition());

    if (monster) monster->stopFollow();
    if (karate->scoreLabel) karate->scoreLabel->setString(std::to_string(karate->score));
    removeFromParent();
    return false;
}
