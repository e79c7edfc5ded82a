/*
 * Runs one plant's life in the pot. addWater counts calls and hands over to growPlant, which
 * brings out one stage at a time and, once the stages are used up, passes on to growFruit. The
 * field stage is both the index of the next sprite and the guard against a second fruit, while
 * isGrowing holds back the counter during a stage's growth. When the fruit is eaten, fruitEaten
 * asks the pot for the next waiting fruit through addFruit.
 */
#include "game/objects/Pot.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"
#include "game/day/activities/ActivitySchoolPlant.h"
#include "game/foundation/CustomGlobals.h"
#include "game/monster/Monster.h"
#include "game/objects/Fruit.h"
#include "game/objects/PhysicsCategories.h"
#include "game/objects/Seed.h"

using engine::Vec2;

namespace {

// Picture pixels from the bottom-left corner to body points centred on the picture.
std::vector<Vec2> centred(std::initializer_list<Vec2> pixels, engine::Size picture) {
    // Pixels are scaled first, then moved by half the picture's size. With a scale of 1 and a 440
    // by 320 picture, {388, 214} becomes {168, 54}.
    const float dsf = CustomGlobals::deviceScaleFactor;
    std::vector<Vec2> points;
    points.reserve(pixels.size());
    for (const Vec2& p : pixels) points.push_back({dsf * p.x - picture.width / 2, dsf * p.y - picture.height / 2});
    return points;
}

void play(const char* file) {
    if (engine::AudioEngine* audio = engine::AudioEngine::current()) audio->play(file);
}

// The plant's hand-over after its fruit was eaten: a new waiting fruit and a new seed falling in.
void fruitEaten(Food* food) {
    // The eaten fruit must be a direct child of the activity by now; under any other parent, the
    // pot included, nothing is replaced.
    auto* activity = dynamic_cast<ActivitySchoolPlant*>(food->getParent());
    if (!activity || !activity->pot) return;
    activity->pot->addFruit();
    Seed* seed = activity->addSeed();
    if (engine::PhysicsBody* body = seed->getPhysicsBody()) body->setEnabled(true);
}

}  // namespace

Pot* Pot::create() {
    auto* pot = new Pot();
    pot->init();
    pot->autorelease();
    return pot;
}

bool Pot::init() {
    engine::Sprite::init();
    vase = engine::Sprite::createWithSpriteFrameName("flower_vase.png");
    vase->setPosition(Vec2{});
    addChild(vase, vaseLocalZOrder);
    setTag(Monster::idleFollowTag);

    const engine::Size size = vase->getContentSize();
    engine::PhysicsBody* body =
        engine::PhysicsBody::createPolygon(centred({{388, 214}, {362, 4}, {72, 8}, {52, 208}}, size), material);
    // The rim juts out beyond the bowl, which makes the whole outline concave. Physics polygons
    // have to be convex, so the rim is a second one that shares the edge from {52, 208} to {388,
    // 214}.
    body->addShape(engine::PhysicsShape::createPolygon(
        centred({{52, 208}, {14, 220}, {8, 314}, {430, 316}, {426, 216}, {388, 214}}, size), material));
    body->setRotationEnable(false);
    // Comes after addShape because masks reach only the shapes present; set earlier, the rim would
    // keep the defaults.
    PhysicsCategories::apply(body, PhysicsCategories::pot);
    setPhysicsBody(body);

    for (int i = 0; i < numberOfStages; ++i) {
        engine::Sprite* plant = engine::Sprite::createWithSpriteFrameName("flower_planta1.png");
        plant->setScale(0.0f);
        // The anchor at the bottom centre makes a stage grow upwards from its foot when its scale
        // rises from 0.
        plant->setAnchorPoint({0.5f, 0.0f});
        plant->setPosition(stageBase());
        addChild(plant, 0);
        stages.push_back(plant);
    }
    addFruit();
    return true;
}

Vec2 Pot::stageBase() const { return {0, stageStep * vase->getContentSize().height}; }

void Pot::hideStages() {
    for (engine::Sprite* plant : stages) {
        plant->stopAllActions();
        plant->setScale(0.0f);
        plant->setPosition(stageBase());
    }
}

void Pot::addFruit() {
    hideStages();
    makeWaitingFruit();
}

void Pot::makeWaitingFruit() {
    Fruit* next = Fruit::create();
    next->setName("fruit");
    next->setPosition(0, fruitHeight * CustomGlobals::canvasSize.height);
    next->setGlobalZOrder(fruitGlobalZOrder);
    next->onEaten = fruitEaten;
    addChild(next);
    fruit = next;
}

void Pot::reset() {
    stage = 0;
    waterCount = freshWaterCount;
    // Cleared by hand because hideStages stops the growth sequence, and with it the callback that
    // would have cleared it.
    isGrowing = false;
    hideStages();
}

void Pot::addWater() {
    // Comes before the isGrowing test so that the monster keeps looking at the pot while a stage
    // grows.
    startFollow(this);
    if (isGrowing) return;
    const int old = waterCount;
    waterCount = old + 1;
    // Tests the count from before this call. From 20 with a threshold of 25, five calls store 21
    // to 25, and the sixth finds 25 and grows the plant.
    if (old >= waterThreshold) {
        waterCount = 0;
        growPlant();
    }
}

void Pot::reactToGrowth() {
    Monster* monster = stageMonster();
    if (!monster) return;
    if (engine::platformRandom() & 1) monster->ohh();
    else monster->wow();
}

void Pot::growPlant() {
    // With nothing planted the call ends here, though addWater has already set its counter back to
    // 0.
    if (plantType == 0) return;
    if (stage >= static_cast<int>(stages.size())) {
        growFruit();
        return;
    }
    play("plant.mp3");
    isGrowing = true;

    const float rise = stageStep * vase->getContentSize().height;
    stages[static_cast<size_t>(stage)]->runAction(engine::Sequence::create(
        engine::EaseSineOut::create(engine::ScaleTo::create(growDuration, 1.0f)),
        engine::CallFunc::create([this] { isGrowing = false; })));
    // The new stage grows at the base while the earlier ones move up a step and swell, so the
    // first stage ends on top. With stage at 2, sprites 0 and 1 rise by 0.3 of the vase's height
    // and go to scale 1.1.
    for (int i = 0; i < stage; ++i) {
        engine::Sprite* older = stages[static_cast<size_t>(i)];
        older->runAction(engine::EaseSineOut::create(engine::MoveBy::create(growDuration, {0, rise})));
        older->runAction(engine::EaseSineOut::create(
            engine::ScaleTo::create(growDuration, 1.0f + 0.05f * static_cast<float>(stage))));
    }
    // Read before the increment, so the monster reacts to the first sprout only; its next reaction
    // is to the fruit.
    if (stage == 0) reactToGrowth();
    ++stage;
}

void Pot::growFruit() {
    // Passes at stage 4 and leaves 5 behind, so further watering of the same plant stops here.
    if (stage > numberOfStages) return;
    // The fruit that was waiting can have gone (eaten while the activity was not active): the pot
    // always ripens one.
    Fruit* ripe = fruit.get();
    if (!ripe || ripe->getParent() != this) {
        engine::logTagged(engine::LogLevel::Warning, "objects", "the pot had no waiting fruit; a new one ripens");
        makeWaitingFruit();
        ripe = fruit.get();
    }
    play("fruitfall.mp3");
    if (engine::PhysicsBody* body = getPhysicsBody()) body->setEnabled(false);

    ripe->setScale(1.0f);
    ripe->setType(plantType);
    // Only the picture inside the fruit is animated; the fruit node itself is at full scale
    // already.
    ripe->picture->runAction(engine::EaseElasticOut::create(engine::ScaleTo::create(growDuration, 1.0f), 0.7f));
    reactToGrowth();

    const float sink = -stageStep * vase->getContentSize().height;
    // Each sprite sinks by a single step while it shrinks to nothing. The positions are left as
    // they end up, and hideStages puts them back at the base for the next plant.
    for (auto it = stages.rbegin(); it != stages.rend(); ++it) {
        (*it)->runAction(engine::EaseSineOut::create(engine::MoveBy::create(growDuration, {0, sink})));
        (*it)->runAction(engine::EaseSineOut::create(engine::ScaleTo::create(growDuration, 0.0f)));
    }
    ++stage;
}
