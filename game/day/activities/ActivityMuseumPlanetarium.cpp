#include "game/day/activities/ActivityMuseumPlanetarium.h"

#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "game/day/GameLayer.h"
#include "game/day/GameScene.h"
#include "game/foundation/CustomGlobals.h"
#include "game/monster/Monster.h"
#include "game/objects/Star.h"

namespace {

constexpr int starGlobalZOrder = 2;

// Where a star starts, by a random draw % 4 (fractions of vW and H).
constexpr engine::Vec2 dropPlaces[] = {{0.2f, 1.3f}, {0.4f, 1.4f}, {0.6f, 1.2f}, {0.6f, 1.5f}};

Monster* stageMonster() {
    GameScene* scene = GameScene::sharedInstance();
    return scene && scene->gameLayer ? scene->gameLayer->monster : nullptr;
}

}  // namespace

ActivityMuseumPlanetarium* ActivityMuseumPlanetarium::create() {
    auto* activity = new ActivityMuseumPlanetarium();
    if (!activity->init()) {
        delete activity;
        return nullptr;
    }
    activity->autorelease();
    return activity;
}

bool ActivityMuseumPlanetarium::init() { return initActivity(MuseumPlanetarium, outingSky); }

void ActivityMuseumPlanetarium::load() {
    Activity::load();
    const float vw = CustomGlobals::visibleSize.width;
    const float dsf = CustomGlobals::deviceScaleFactor;

    addBackground(CustomGlobals::getProfiledResourceName("planetarium_background", ""));

    engine::Sprite* foreground = engine::Sprite::createWithSpriteFrameName("planetarium_foreground.png");
    foreground->setAnchorPoint({0.5f, 0});
    foreground->setPosition(0.5f * vw, 0);
    foreground->setGlobalZOrder(-1);
    addChild(foreground);

    engine::Sprite* board = engine::Sprite::createWithSpriteFrameName("planetarium_label.png");
    board->setAnchorPoint({0, 0});
    board->setNormalizedPosition({0.05f, 0});
    addChild(board);
    scoreLabel = engine::Label::createWithTTF("0", "CarterOne.ttf", 150 * dsf);
    scoreLabel->setNormalizedPosition({0.45f, 0.65f});
    board->addChild(scoreLabel);
}

void ActivityMuseumPlanetarium::prepare() {
    Activity::prepare();
    score = 0;
    triggerCount = 0;
    showScore();
}

void ActivityMuseumPlanetarium::turnOn() {
    Activity::turnOn();
    schedule([this](float dt) { triggerStars(dt); }, triggerInterval, triggerKey);
}

void ActivityMuseumPlanetarium::triggerStars(float) {
    ++triggerCount;
    const int stars = triggerCount % doubleDropEvery == 0 ? 2 : 1;
    for (int k = 0; k < stars; ++k) dropStar();
}

void ActivityMuseumPlanetarium::dropStar() {
    Star* star = Star::create();
    star->setGlobalZOrder(starGlobalZOrder);
    star->setRotation(0);
    star->setName("star");
    addChild(star);
    const engine::Vec2 place = dropPlaces[engine::platformRandom() % 4];
    star->setPosition(place.x * CustomGlobals::visibleSize.width, place.y * CustomGlobals::canvasSize.height);
    if (Monster* monster = stageMonster()) monster->followTarget = star;
}

void ActivityMuseumPlanetarium::turnOff() {
    unschedule(triggerKey);
    const std::vector<engine::Node*> children = getChildren();
    for (engine::Node* child : children) {
        if (child->getName() != "star") continue;
        engine::ParticleSystem* burst = engine::ParticleSystem::create("foodChomp.plist");
        burst->setScale(2 * CustomGlobals::deviceScaleFactor);
        burst->setAutoRemoveOnFinish(true);
        burst->setPositionType(engine::ParticleSystem::PositionType::Grouped);
        burst->setPosition(child->getPosition());
        addChild(burst);
        child->removeFromParent();
    }
    Activity::turnOff();
}

void ActivityMuseumPlanetarium::reset() {
    Activity::reset();
    score = 0;
    triggerCount = 0;
    showScore();
}

void ActivityMuseumPlanetarium::unload() {
    Activity::unload();
    unschedule(triggerKey);
    scoreLabel = nullptr;
}

void ActivityMuseumPlanetarium::showScore() {
    if (scoreLabel) scoreLabel->setString(std::to_string(score));
}
