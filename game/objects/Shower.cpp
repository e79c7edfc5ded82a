/*
 * Lets the player drag the shower head and washes foam off the monster's body while it is held. A
 * touch that `grab` accepts starts the spray, the sound and the monster's gaze; `update` then
 * calls `wash` on every frame in which the base class reports dragging, so a finger held still
 * washes too. Release and `cleanup` both end in `stopSpraying`. Foam is recognised by the node
 * name the soap gives its sprites, so that name ties the two props together.
 */
#include "game/objects/Shower.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Ref.h"
#include "engine/input/Touch.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/foundation/CustomGlobals.h"
#include "game/monster/Monster.h"
#include "game/monster/MonsterBody.h"
#include "game/objects/PhysicsCategories.h"
#include "game/objects/PropTouchListener.h"
#include "game/objects/Soap.h"

using engine::Vec2;

Shower* Shower::create() {
    auto* shower = new Shower();
    shower->initShower();
    shower->autorelease();
    return shower;
}

bool Shower::initShower() {
    const float dsf = CustomGlobals::deviceScaleFactor;
    initWithSpriteFrame(engine::SpriteFrameCache::shared().getSpriteFrameByName("bathtub_flower.png"));
    monsterFollows = false;
    setTag(Monster::idleFollowTag);
    const engine::Size size = getContentSize();

    sprayParticles = engine::ParticleSystem::create("shower.plist");
    sprayParticles->setScale(1.3f * dsf);
    sprayParticles->setPositionType(engine::ParticleSystem::PositionType::Grouped);
    sprayParticles->stopSystem();
    sprayParticles->setPosition(0.5f * size.width, -0.1f * size.height);
    addChild(sprayParticles);

    setOpacity(0);
    head = engine::Sprite::createWithSpriteFrameName("bathtub_flower.png");
    head->setPosition(0.5f * size.width, 0);
    addChild(head);

    engine::PhysicsBody* body = engine::PhysicsBody::createBox(size, material, Vec2{0, -0.5f * size.height});
    body->setLinearDamping(linearDamping);
    body->setRotationEnable(false);
    setPhysicsBody(body);
    PhysicsCategories::apply(body, PhysicsCategories::shower);

    addPropTouchListener(this, Swallow::no, &Shower::onTouchBegan, &Shower::onTouchMoved, &Shower::onTouchEnded);
    scheduleUpdate();
    return true;
}

// --- Touches --------------------------------------------------------------------------------

bool Shower::onTouchBegan(engine::Touch* touch) {
    if (!grab(touch)) return false;
    sprayParticles->resetSystem();
    if (engine::AudioEngine* audio = engine::AudioEngine::current())
        showerAudioId = audio->play("shower.mp3", false, 1.0f);
    startFollow(this);
    return true;
}

void Shower::onTouchMoved(engine::Touch* touch) { drag(touch); }

void Shower::onTouchEnded(engine::Touch* touch) {
    // A second finger that lifts must not stop the spray of the finger holding the shower.
    if (isOtherTouch(touch)) return;
    drop(touch);
    stopSpraying();
    stopFollowNow();
}

void Shower::stopSpraying() {
    sprayParticles->stopSystem();
    // Forgetting the id after the stop makes a repeated call harmless to the audio, such as
    // `cleanup` after a normal release.
    if (showerAudioId != engine::AudioEngine::InvalidId) {
        if (engine::AudioEngine* audio = engine::AudioEngine::current()) audio->stop(showerAudioId);
        showerAudioId = engine::AudioEngine::InvalidId;
    }
}

// --- Washing --------------------------------------------------------------------------------

void Shower::wash() {
    Monster* monster = stageMonster();
    if (!monster || !monster->body || !getParent()) return;
    // Cut to whole points: a scale factor of 0.5 gives 100.
    const float reach = std::trunc(CustomGlobals::deviceScaleFactor * washReach);
    // Shower and foam live in different parents, so both x values are taken to world space before
    // they are compared. Height plays no part: foam far below the shower is washed as well.
    const float c = getParent()->convertToWorldSpace(getPosition()).x;
    // A copy: washed foam leaves the body's children while they are walked.
    std::vector<engine::RefPtr<engine::Node>> foam;
    for (engine::Node* child : monster->body->getChildren()) {
        // The strong reference keeps a blob alive until the loop ends, even after it has left the
        // body.
        if (child->getName() == Soap::foamName) foam.emplace_back(child);
    }
    for (const engine::RefPtr<engine::Node>& blob : foam) {
        const float a = monster->body->convertToWorldSpace(blob->getPosition()).x;
        // Both limits are exclusive, so foam exactly at the reach stays as it is.
        if (!(a > c - reach && a < c + reach)) continue;
        // The closer the foam, the faster it shrinks: 70 points away it loses 0.7 / 70 = 0.01 a
        // frame, so a scale of 0.5 lasts about 50 frames; 7 points away it loses 0.1 and lasts
        // about 5. The loss is per call and ignores the frame time.
        const float distance = std::fabs(a - c);
        // Foam exactly under the shower is washed off at once.
        const float scale = distance > 0 ? std::max(blob->getScale() - washRate / distance, 0.0f) : 0.0f;
        blob->setScale(scale);
        blob->setPositionY(blob->getPositionY() - washSlide);
        if (scale <= 0) blob->removeFromParent();
    }
}

void Shower::update(float dt) {
    DraggableObject::update(dt);
    if (isDragging) wash();
}

void Shower::cleanup() {
    // The sound is not part of the node tree and would play on after the shower has gone.
    stopSpraying();
    DraggableObject::cleanup();
}
