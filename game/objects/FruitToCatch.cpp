/*
 * Makes a spinning fruit, or now and then a barrel, that lives for a limited time and bursts when
 * tapped. Creation picks the kind from a counter shared by all fruits, and entering the scene
 * starts the removal timer. A tap adds the burst to the activity, makes the monster react, reports
 * one point through onScore and removes the fruit.
 */
#include "game/objects/FruitToCatch.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/input/Touch.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/foundation/CustomGlobals.h"
#include "game/foundation/CustomLayer.h"
#include "game/monster/Monster.h"
#include "game/objects/PhysicsCategories.h"
#include "game/objects/PropTouchListener.h"

int FruitToCatch::fruitNumber = 0;

FruitToCatch* FruitToCatch::create() {
    auto* fruit = new FruitToCatch();
    fruit->build();
    fruit->autorelease();
    return fruit;
}

void FruitToCatch::build() {
    isBarrel = false;
    const char* frame = engine::platformRandom() % 2 == 1 ? "fruit_apple.png" : "fruit_pear.png";
    // The first ten fruits raise the counter from 0 to 10, so the eleventh is a barrel. It sets
    // the counter to 0 and the line below makes it 1, so the next barrel is the twenty-first.
    if (fruitNumber == 10) {
        frame = "fruit_barrel.png";
        isBarrel = true;
        fruitNumber = 0;
    }
    ++fruitNumber;
    initWithSpriteFrame(engine::SpriteFrameCache::shared().getSpriteFrameByName(frame));

    engine::PhysicsBody* body = engine::PhysicsBody::createBox(bodySize, material);
    PhysicsCategories::apply(body, PhysicsCategories::thrown);
    setPhysicsBody(body);

    addPropTouchListener(this, Swallow::no, &FruitToCatch::onTouchBegan);

    // A full turn takes 3 to 9 s.
    const float turn = static_cast<float>(engine::platformRandom() % 7 + 3);
    runAction(engine::RepeatForever::create(engine::RotateBy::create(turn, 360)));
}

void FruitToCatch::onEnter() {
    DraggableObject::onEnter();
    // Entering a scene again must not start a second timer.
    if (removalStarted_) return;
    removalStarted_ = true;
    runAction(engine::Sequence::create(engine::DelayTime::create(lifetime), engine::RemoveSelf::create()));
}

bool FruitToCatch::onTouchBegan(engine::Touch* touch) {
    auto* activity = dynamic_cast<CustomLayer*>(getParent());
    if (!touch || !activity || !activity->isActive() || getOpacity() == 0) return false;
    if (!getBoundingBox().containsPoint(activity->convertToNodeSpace(touch->getLocation()))) return false;

    // Removal from the parent may drop the last reference while this handler is still running.
    const engine::RefPtr<FruitToCatch> keep(this);
    Monster* monster = stageMonster();
    engine::AudioEngine* audio = engine::AudioEngine::current();
    engine::ParticleSystem* burst = engine::ParticleSystem::create(isBarrel ? "barrel.plist" : "foodChomp.plist");
    burst->setScale((isBarrel ? 1.0f : 2.0f) * CustomGlobals::deviceScaleFactor);
    burst->setAutoRemoveOnFinish(true);
    burst->setPositionType(engine::ParticleSystem::PositionType::Grouped);
    burst->setPosition(getPosition());
    // The burst is a child of the activity, because as a child of the fruit it would vanish with
    // it a few lines below.
    activity->addChild(burst);
    if (isBarrel) {
        if (audio) audio->play("rocktap.mp3", false, 1.0f);
        if (monster) monster->lol();
    } else {
        if (monster) {
            switch (engine::platformRandom() % 3) {
                case 0: monster->surprise(); break;
                case 1: monster->wow(); break;
                default: monster->ohh(); break;
            }
        }
        if (audio) audio->play("Tap_on_fruit.mp3", false, 1.0f);
    }
    if (monster) monster->stopFollow();
    if (onScore) onScore(1);
    removeFromParent();
    // The touch stays unclaimed even after a hit, so one tap can also reach a fruit that overlaps
    // this one.
    return false;
}
