/*
 * Throws bricks into the air on a timer and clears away those still flying when the lesson ends.
 * turnOn starts the timer under triggerKey, and each tick runs triggerBrick, which adds one or two
 * named bricks as children and turns the monster's eyes to them. turnOff finds the bricks again by
 * type and name, so nothing here keeps a list of them. The same key has to be used to stop the
 * timer, in turnOff and in unload.
 */
#include "game/day/activities/ActivityAfterSchoolKarate.h"

#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "game/foundation/CustomGlobals.h"
#include "game/monster/Monster.h"
#include "game/objects/Brick.h"
#include "game/objects/FollowableObject.h"

using engine::Vec2;

namespace {

constexpr const char* brickName = "brick";
const engine::Color4B scoreColour{120, 120, 60, 255};
constexpr float scoreFontSize = 150.0f;

}  // namespace

ActivityAfterSchoolKarate* ActivityAfterSchoolKarate::create() {
    auto* activity = new ActivityAfterSchoolKarate();
    if (!activity->init()) {
        delete activity;
        return nullptr;
    }
    activity->autorelease();
    return activity;
}

bool ActivityAfterSchoolKarate::init() { return initActivity(AfterSchoolKarate, outingSky); }

// The remainder lets a caller pass any random number: index 6 gives case 2, a start left of the
// screen at height 0. The places come in mirrored pairs, and the sideways impulse points towards
// the middle each time.
ActivityAfterSchoolKarate::ThrowPlace ActivityAfterSchoolKarate::throwPlace(unsigned index) {
    const float vw = CustomGlobals::visibleSize.width;
    const float h = CustomGlobals::canvasSize.height;
    const float dsf = CustomGlobals::deviceScaleFactor;
    switch (index % 4) {
        case 0: return {{0, -0.3f * h}, {500 * dsf, 2000 * dsf}};
        case 1: return {{vw, -0.3f * h}, {-500 * dsf, 2000 * dsf}};
        case 2: return {{-0.2f * vw, 0}, {1500 * dsf, 1750 * dsf}};
        default: return {{1.2f * vw, 0}, {-1500 * dsf, 1750 * dsf}};
    }
}

void ActivityAfterSchoolKarate::load() {
    Activity::load();
    const float w = CustomGlobals::canvasSize.width;
    const float h = CustomGlobals::canvasSize.height;
    const float dsf = CustomGlobals::deviceScaleFactor;

    addBackground(CustomGlobals::getProfiledResourceName("karate_background", ""));

    for (const Vec2& at : {Vec2{0, 0.9f * h}, Vec2{0.1f * w, 0.93f * h}, Vec2{0.2f * w, 0.75f * h}}) {
        engine::ParticleSystem* blossoms = engine::ParticleSystem::create("sakura.plist");
        blossoms->setScale(1.5f * dsf);
        blossoms->setPositionType(engine::ParticleSystem::PositionType::Grouped);
        blossoms->setGlobalZOrder(-2);
        blossoms->setPosition(at);
        addChild(blossoms);
    }

    engine::Sprite* board = engine::Sprite::createWithSpriteFrameName("basket_point.png");
    board->setAnchorPoint({1.0f, 0.5f});
    board->setGlobalZOrder(-1);
    addChild(board);
    // With the anchor on its right edge, the board lies flush with the right side at 55% of the
    // height.
    board->setNormalizedPosition({1.0f, 0.55f});
    scoreLabel = engine::Label::createWithTTF("0", "CarterOne.ttf", scoreFontSize * dsf, engine::Size{},
                                              engine::TextHAlignment::Center);
    scoreLabel->setTextColor(scoreColour);
    scoreLabel->setGlobalZOrder(-1);
    board->addChild(scoreLabel);
    scoreLabel->setNormalizedPosition({0.45f, 0.4f});
}

void ActivityAfterSchoolKarate::prepare() {
    Activity::prepare();
    score = 0;
    triggerCount = 0;
    if (scoreLabel) scoreLabel->setString("0");
}

void ActivityAfterSchoolKarate::turnOn() {
    Activity::turnOn();
    schedule([this](float dt) { triggerBrick(dt); }, throwInterval, triggerKey);
}

void ActivityAfterSchoolKarate::triggerBrick(float) {
    // Counted before the test, so throws 1 to 6 send one brick and the 7th sends two: seven throws
    // make eight bricks.
    ++triggerCount;
    const int bricks = triggerCount % doubleThrowEvery == 0 ? 2 : 1;
    Monster* monster = FollowableObject::stageMonster();
    for (int k = 0; k < bricks; ++k) {
        Brick* brick = Brick::create();
        brick->setGlobalZOrder(2);
        brick->setRotation(0);
        brick->setName(brickName);
        addChild(brick);
        if (brick->isPiano && monster) {
            if (engine::platformRandom() % 2 == 1) monster->wow();
            else monster->ohh();
        }
        // Drawn anew for each brick, so the two of a double throw may still start from the same
        // place.
        const ThrowPlace place = throwPlace(engine::platformRandom());
        brick->setPosition(place.start);
        brick->getPhysicsBody()->applyImpulse(place.impulse);
        // The monster holds its target weakly: a brick that has gone is no target.
        if (monster) monster->followTarget = brick;
    }
}

void ActivityAfterSchoolKarate::turnOff() {
    // A copy: bricks go and bursts come while it is walked.
    const std::vector<engine::RefPtr<engine::Node>> children(getChildren().begin(), getChildren().end());
    for (const engine::RefPtr<engine::Node>& child : children) {
        auto* brick = dynamic_cast<Brick*>(child.get());
        // The background, the blossoms and the board are children too; the cast gives null for
        // them and they stay.
        if (!brick || brick->getName() != brickName) continue;
        Brick::makeBurst(brick->isPiano, this, brick->getPosition());
        brick->removeFromParent();
    }
    unschedule(triggerKey);
    Activity::turnOff();
}

void ActivityAfterSchoolKarate::reset() {
    Activity::reset();
    if (scoreLabel) scoreLabel->setString("0");
    score = 0;
    // This counter belongs to the Brick class, not to one activity, and prepare leaves it alone;
    // without this line the count towards the next piano would run on into the next visit.
    Brick::brickNumber = 0;
    triggerCount = 0;
}

void ActivityAfterSchoolKarate::unload() {
    unschedule(triggerKey);
    Activity::unload();
    // The label was held only as a child. prepare and reset test this pointer, so it must not
    // outlive the label.
    scoreLabel = nullptr;
}
