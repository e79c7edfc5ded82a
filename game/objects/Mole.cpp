/*
 * Moves a mole up and down out of its hole and scores the taps that catch it. startJumping plays
 * one whole appearance as a sequence that also switches the flags: isJumping covers the entire
 * trip, isHittable only the stay at the top. A hit in onTouchBegan replaces the rest of that
 * sequence with a quick sinking, then updates the score kept by the stand that fair finds.
 */
#include "game/objects/Mole.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/input/Touch.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/day/activities/ActivityAfterSchoolFair.h"
#include "game/foundation/CustomGlobals.h"
#include "game/monster/Monster.h"
#include "game/objects/PropTouchListener.h"

namespace {

// Tenths of a second: (r mod 3 + 1) / 10 for the rise and the sinking, (r mod 50 + 5) / 10 up.
float moveTime() { return static_cast<float>(engine::platformRandom() % 3 + 1) / 10.0f; }
// Gives 0.5 to 5.4 s: for 123 the remainder is 23, so 2.8 s.
float stayTime() { return static_cast<float>(engine::platformRandom() % 50 + 5) / 10.0f; }

}  // namespace

Mole* Mole::create() {
    auto* mole = new Mole();
    mole->build();
    mole->autorelease();
    return mole;
}

void Mole::build() {
    firstFrameName = "fair_mole1.png";
    secondFrameName = "fair_mole2.png";
    initWithSpriteFrame(engine::SpriteFrameCache::shared().getSpriteFrameByName(randomFrameName()));
    isHittable = false;
    isJumping = false;

    hitParticle = engine::ParticleSystem::create("moleHit.plist");
    hitParticle->setGlobalZOrder(10);
    hitParticle->setScale(CustomGlobals::deviceScaleFactor);
    hitParticle->setNormalizedPosition({0.5f, 0.5f});
    hitParticle->setPositionType(engine::ParticleSystem::PositionType::Free);
    // Keeps the effect silent until a hit restarts it with resetSystem.
    hitParticle->stopSystem();
    addChild(hitParticle);

    addPropTouchListener(this, Swallow::yes, &Mole::onTouchBegan);
}

const std::string& Mole::randomFrameName() const {
    return engine::platformRandom() % 2 == 1 ? firstFrameName : secondFrameName;
}

// The stand is the grandparent, with one node between. The result is null when either is missing
// or the grandparent is of another type.
ActivityAfterSchoolFair* Mole::fair() const {
    engine::Node* parent = getParent();
    return parent ? dynamic_cast<ActivityAfterSchoolFair*>(parent->getParent()) : nullptr;
}

void Mole::startJumping() {
    const float h = getContentSize().height;
    isJumping = true;
    const float up = moveTime();
    const float stay = stayTime();
    const float down = moveTime();
    // Both moves are relative and equally long, so the mole ends where it began, provided it
    // starts at rest in its hole. With 0.2 s up, 2.8 s stay and 0.1 s down it can be hit from 0.2
    // to 3 s and counts as jumping until 3.1 s.
    runAction(engine::Sequence::create(
        engine::EaseElasticOut::create(engine::MoveBy::create(up, {0, riseFactor * h}), easePeriod),
        engine::CallFunc::create([this] { isHittable = true; }), engine::DelayTime::create(stay),
        engine::CallFunc::create([this] { isHittable = false; }),
        engine::EaseElasticIn::create(engine::MoveBy::create(down, {0, -riseFactor * h}), easePeriod),
        engine::CallFunc::create([this] { isJumping = false; })));
}

bool Mole::onTouchBegan(engine::Touch* touch) {
    ActivityAfterSchoolFair* stand = fair();
    if (!touch || !stand || !stand->isActive()) return false;
    // The bounding box is in the parent's space, so the touch is converted to that. The parent
    // exists, since fair found the stand through it.
    const engine::Vec2 point = getParent()->convertToNodeSpace(touch->getLocation());
    if (!isHittable || !getBoundingBox().containsPoint(point) || stand->isWinning) return false;

    startFollow(this);
    if (monsterFollows) stopFollowAfter(followEndDelay);

    isHittable = false;
    // This also drops the steps that would have sunk the mole and cleared isJumping, so the new
    // sequence has to do both. As a hit counts only at full height, sinking by the full rise
    // brings the mole exactly home.
    stopAllActions();
    const float h = getContentSize().height;
    runAction(engine::Sequence::create(
        engine::EaseElasticOut::create(engine::MoveBy::create(knockDownTime, {0, -riseFactor * h}), easePeriod),
        engine::CallFunc::create([this] {
            isJumping = false;
            // The new picture is chosen once the mole is down, ready for its next appearance.
            setSpriteFrame(randomFrameName());
        })));

    if (engine::AudioEngine* audio = engine::AudioEngine::current())
        audio->play(engine::platformRandom() % 2 == 1 ? "boing2.mp3" : "boing1.mp3", false, 1.0f);
    hitParticle->resetSystem();

    if (stand->score < maxScore) ++stand->score;
    if (stand->scoreLabel) stand->scoreLabel->setString(std::to_string(stand->score));
    // Tested after the increase: were winEvery 10, the hit that takes the score from 19 to 20
    // would start the win.
    if (stand->score % winEvery == 0) stand->startWinSequence();
    return true;
}
