/*
 * Throws fruit and barrels from the bushes at a fixed interval and keeps the score of the catches.
 * turnOn() starts a repeating timer that calls triggerFruit(), and turnOff() stops it and clears
 * what is still in the air. Each fruit reports back through its onScore hook to addToScore(),
 * which updates the label and fires the confetti. The monster is told to follow the latest throw.
 */
#include "game/day/activities/ActivityFarmFruitCatcher.h"

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "game/day/activities/ActivityAfterSchoolKarate.h"
#include "game/foundation/CustomGlobals.h"
#include "game/monster/Monster.h"
#include "game/objects/FollowableObject.h"
#include "game/objects/FruitToCatch.h"

namespace {

// Given to each thrown object in triggerFruit() and looked for in turnOff(), so both must use the
// same text.
constexpr const char* fruitName = "fruit";

}  // namespace

ActivityFarmFruitCatcher* ActivityFarmFruitCatcher::create() {
    auto* activity = new ActivityFarmFruitCatcher();
    if (!activity->init()) {
        delete activity;
        return nullptr;
    }
    activity->autorelease();
    return activity;
}

bool ActivityFarmFruitCatcher::init() { return initActivity(FarmFruitCatcher, outingSky); }

void ActivityFarmFruitCatcher::load() {
    loadWithFloor();
    const float vw = CustomGlobals::visibleSize.width;

    addBackground(CustomGlobals::getProfiledResourceName("fruit_background", ""));

    engine::Sprite* board = engine::Sprite::createWithSpriteFrameName("fruit_label.png");
    board->setAnchorPoint({1, 0});
    board->setGlobalZOrder(-1);
    board->setNormalizedPosition({1, 0});
    addChild(board);
    scoreLabel = engine::Label::createWithTTF("0", "CarterOne.ttf", 150 * CustomGlobals::deviceScaleFactor,
                                              engine::Size{}, engine::TextHAlignment::Center);
    scoreLabel->setNormalizedPosition({0.45f, 0.65f});
    scoreLabel->setGlobalZOrder(-1);
    board->addChild(scoreLabel);

    engine::Sprite* bushes = engine::Sprite::createWithSpriteFrameName("fruit_bushes.png");
    bushes->setAnchorPoint({0.5f, 0});
    bushes->setPosition(0.5f * vw, 0);
    addChild(bushes);

    confettiBig = addStoppedConfetti("confettiBig.plist");
    confettiSmall = addStoppedConfetti("confettiSmall.plist");
}

void ActivityFarmFruitCatcher::prepare() {
    Activity::prepare();
    // Score and throw count start from zero for each visit, whether or not reset() ran before.
    score = 0;
    triggerCount = 0;
    showScore();
}

void ActivityFarmFruitCatcher::turnOn() {
    Activity::turnOn();
    // The key names the timer so that turnOff() and unload() can cancel it.
    schedule([this](float dt) { triggerFruit(dt); }, throwInterval, triggerKey);
}

// One tick of the timer. The elapsed time is not used, so the throws are counted and not timed
// here.
void ActivityFarmFruitCatcher::triggerFruit(float) {
    ++triggerCount;
    // The count is raised before this test, so the first throw has number 1, and the double throws
    // fall on the multiples of doubleThrowEvery.
    const int fruits = triggerCount % doubleThrowEvery == 0 ? 2 : 1;
    Monster* monster = FollowableObject::stageMonster();
    for (int k = 0; k < fruits; ++k) {
        FruitToCatch* fruit = FruitToCatch::create();
        fruit->setGlobalZOrder(2);
        fruit->setRotation(0);
        fruit->setName(fruitName);
        // Hooked up before the fruit joins the scene, so it can report a score from the start.
        fruit->onScore = [this](int n) { addToScore(n); };
        addChild(fruit);
        if (fruit->isBarrel && monster) {
            // An odd draw gives one cry and an even draw the other, so each comes about half the
            // time.
            if (engine::platformRandom() % 2 == 1) monster->wow();
            else monster->ohh();
        }
        // Drawn anew for each fruit, so two thrown on the same tick can start from different
        // places. The start and the impulse come as a pair and have to be used together.
        const ActivityAfterSchoolKarate::ThrowPlace place = ActivityAfterSchoolKarate::throwPlace(engine::platformRandom());
        fruit->setPosition(place.start);
        fruit->getPhysicsBody()->applyImpulse(place.impulse);
        if (engine::AudioEngine* audio = engine::AudioEngine::current())
            audio->play("Fruits_jump_out_from_bushes.mp3", false, 1.0f);
        // The monster holds its target weakly: a fruit that has gone is no target.
        if (monster) monster->followTarget = fruit;
    }
}

void ActivityFarmFruitCatcher::addToScore(int n) {
    // The limit is tested before adding, so the step that reaches maxScore still counts and is
    // shown; later ones are ignored.
    if (score >= maxScore) return;
    score += n;
    showScore();
    // Fires on exact multiples of confettiEvery; a step that jumps over one brings no confetti.
    if (score % confettiEvery == 0) {
        if (confettiBig) confettiBig->resetSystem();
        if (confettiSmall) confettiSmall->resetSystem();
    }
}

void ActivityFarmFruitCatcher::turnOff() {
    // The timer goes first, so no new fruit is thrown while the old ones are cleared.
    unschedule(triggerKey);
    // A copy: fruits go and bursts come while it is walked.
    const std::vector<engine::RefPtr<engine::Node>> children(getChildren().begin(), getChildren().end());
    for (const engine::RefPtr<engine::Node>& child : children) {
        auto* fruit = dynamic_cast<FruitToCatch*>(child.get());
        if (!fruit || fruit->getName() != fruitName) continue;
        // Barrels vanish without a burst; fruit leaves one behind.
        if (!fruit->isBarrel) {
            engine::ParticleSystem* burst = engine::ParticleSystem::create("foodChomp.plist");
            burst->setScale(2 * CustomGlobals::deviceScaleFactor);
            // No field keeps the burst, so it has to remove itself when it has finished.
            burst->setAutoRemoveOnFinish(true);
            burst->setPositionType(engine::ParticleSystem::PositionType::Grouped);
            // The burst becomes a sibling of the fruit, so the fruit's position can be used
            // unchanged.
            burst->setPosition(fruit->getPosition());
            addChild(burst);
        }
        fruit->removeFromParent();
    }
    Activity::turnOff();
}

void ActivityFarmFruitCatcher::reset() {
    Activity::reset();
    score = 0;
    triggerCount = 0;
    showScore();
}

void ActivityFarmFruitCatcher::unload() {
    Activity::unload();
    // Covers an unload without a turnOff() before it: the timer's callback uses this object and
    // must not go on throwing into an emptied scene.
    unschedule(triggerKey);
    scoreLabel = nullptr;
    confettiBig = confettiSmall = nullptr;
}

void ActivityFarmFruitCatcher::showScore() {
    if (scoreLabel) scoreLabel->setString(std::to_string(score));
}
