#include "game/day/activities/ActivityDinner.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShapeCache.h"
#include "engine/render/Sprite.h"
#include "game/day/ContextManager.h"
#include "game/foundation/CustomGlobals.h"
#include "game/objects/Food.h"
#include "game/objects/PhysicsCategories.h"
#include "game/objects/Spice.h"
#include "game/objects/WaterCup.h"

using engine::Vec2;

namespace {

using Outline = std::vector<std::vector<Vec2>>;

// Convex parts of each dish picture, in its pixels from the bottom-left corner.
// clang-format off
const std::vector<Outline> schoolOutlines{
    // 1
    {{{184, 190}, {256, 188}, {372, 154}, {448, 108}, {452, 60}, {396, 24}, {284, 16}, {120, 20}, {22, 48},
      {36, 106}, {102, 154}},
     {{102, 154}, {70, 204}, {152, 214}, {184, 190}}},
    // 2
    {{{42, 22}, {378, 22}, {378, 78}, {42, 78}},
     {{32, 78}, {388, 78}, {388, 124}, {32, 124}},
     {{210, 236}, {108, 220}, {46, 177}, {46, 123}, {108, 80}, {210, 64}, {312, 80}, {374, 123}, {374, 177},
      {312, 220}}},
    // 3
    {{{172, 18}, {248, 18}, {248, 104}, {172, 104}},
     {{120, 198}, {75, 187}, {47, 158}, {47, 122}, {75, 93}, {120, 82}, {165, 93}, {193, 122}, {193, 158},
      {165, 187}},
     {{300, 198}, {255, 187}, {227, 158}, {227, 122}, {255, 93}, {300, 82}, {345, 93}, {373, 122}, {373, 158},
      {345, 187}},
     {{210, 243}, {159, 231}, {128, 200}, {128, 160}, {159, 129}, {210, 117}, {261, 129}, {292, 160}, {292, 200},
      {261, 231}}},
    // 4
    {{{42, 102}, {188, 102}, {188, 142}, {42, 142}},
     {{270, 212}, {197, 195}, {151, 151}, {151, 97}, {197, 53}, {270, 36}, {343, 53}, {389, 97}, {389, 151},
      {343, 195}}},
    // 5
    {{{210, 118}, {108, 109}, {46, 85}, {46, 55}, {108, 31}, {210, 22}, {312, 31}, {374, 55}, {374, 85}, {312, 109}},
     {{140, 190}, {101, 178}, {76, 148}, {76, 112}, {101, 82}, {140, 70}, {179, 82}, {204, 112}, {204, 148},
      {179, 178}},
     {{280, 190}, {241, 178}, {216, 148}, {216, 112}, {241, 82}, {280, 70}, {319, 82}, {344, 112}, {344, 148},
      {319, 178}},
     {{210, 228}, {171, 217}, {146, 188}, {146, 152}, {171, 123}, {210, 112}, {249, 123}, {274, 152}, {274, 188},
      {249, 217}}},
    // 6
    {{{190, 207}, {111, 192}, {62, 154}, {62, 106}, {111, 68}, {190, 53}, {269, 68}, {318, 106}, {318, 154},
     {269, 192}},
     {{290, 130}, {400, 40}, {400, 220}}},
    // 7
    {{{22, 112}, {158, 112}, {158, 144}, {22, 144}},
     {{132, 72}, {398, 72}, {398, 188}, {132, 188}}},
    // 8
    {{{210, 196}, {103, 180}, {37, 137}, {37, 83}, {103, 40}, {210, 24}, {317, 40}, {383, 83}, {383, 137},
     {317, 180}},
     {{230, 162}, {196, 154}, {175, 133}, {175, 107}, {196, 86}, {230, 78}, {264, 86}, {285, 107}, {285, 133},
      {264, 154}}},
    // 9
    {{{210, 224}, {103, 213}, {37, 187}, {37, 153}, {103, 127}, {210, 116}, {317, 127}, {383, 153}, {383, 187},
     {317, 213}},
     {{20, 170}, {80, 30}, {340, 30}, {400, 170}}},
    // 10
    {{{32, 22}, {388, 22}, {388, 80}, {32, 80}},
     {{26, 156}, {34, 112}, {386, 112}, {394, 156}, {372, 200}, {320, 228}, {100, 228}, {48, 200}}},
    // 11
    {{{42, 22}, {378, 22}, {378, 70}, {42, 70}},
     {{52, 72}, {368, 72}, {368, 120}, {52, 120}},
     {{62, 122}, {358, 122}, {358, 170}, {62, 170}},
     {{172, 170}, {248, 170}, {248, 206}, {172, 206}}},
    // 12
    {{{262, 120}, {276, 108}, {396, 214}, {382, 228}},
     {{50, 24}, {370, 24}, {366, 72}, {347, 109}, {318, 144}, {284, 171}, {247, 188}, {210, 194}, {173, 188},
      {136, 171}, {102, 144}, {73, 109}, {54, 72}}},
};
// clang-format on

const engine::PhysicsMaterial tableMaterial{0.1f, 0.5f, 0.1f};
const engine::Color3B saltColour{255, 255, 255};
const engine::Color3B pepperColour{94, 94, 94};

engine::Action* slideThen(float rise, std::function<void()> then) {
    return engine::Sequence::create(engine::MoveBy::create(ActivityDinner::slideDuration, {0, rise}),
                                    engine::CallFunc::create(std::move(then)));
}

void putAway(Spice* shaker, Vec2 at) {
    if (!shaker) return;
    shaker->stopAllActions();
    shaker->setPosition(at);
    shaker->setRotation(0);
    if (engine::PhysicsBody* body = shaker->getPhysicsBody()) {
        body->setVelocity({});
        body->setAngularVelocity(0);
        body->setEnabled(false);
    }
}

}  // namespace

ActivityDinner* ActivityDinner::create() {
    auto* activity = new ActivityDinner();
    if (!activity->init()) {
        delete activity;
        return nullptr;
    }
    activity->autorelease();
    return activity;
}

bool ActivityDinner::init() { return initActivity(Dinner, dinnerSky); }

const std::vector<std::vector<Vec2>>& ActivityDinner::schoolOutline(int n) {
    const size_t index = static_cast<size_t>(std::clamp(n, 1, numberOfFoods) - 1);
    return schoolOutlines[index];
}

void ActivityDinner::load() {
    loadWithBox();
    const float w = CustomGlobals::canvasSize.width;
    const float h = CustomGlobals::canvasSize.height;
    const float vw = CustomGlobals::visibleSize.width;

    addBackground(
        CustomGlobals::getProfiledResourceName(CustomGlobals::getSelectedDayResourceName("dinner_background"), ""));

    waterCup = WaterCup::create();
    waterCup->setPosition(0.85f * w, 0.38f * h);
    addChild(waterCup);

    engine::Sprite* shelf = engine::Sprite::createWithSpriteFrameName("lunch_shelf.png");
    shelf->setGlobalZOrder(0);
    shelf->setAnchorPoint({1.0f, 0.5f});
    shelf->setPosition(w, 0.31f * h);
    addChild(shelf);

    table = engine::Sprite::createWithSpriteFrameName("dinner_table.png");
    table->setAnchorPoint({0.5f, 0.0f});
    table->setPosition(0.5f * vw, -0.8f * h);
    const engine::Size tableSize = table->getContentSize();
    engine::PhysicsBody* edge = engine::PhysicsBody::createEdgeBox({tableSize.width, 0.5f * tableSize.height},
                                                                   tableMaterial, 1, {0, -0.4f * tableSize.height});
    PhysicsCategories::apply(edge, PhysicsCategories::tableEdges);
    table->setPhysicsBody(edge);
    addChild(table);

    plate = engine::Sprite::createWithSpriteFrameName("dinner_plate.png");
    plate->setPosition(0.5f * tableSize.width, 0.6f * tableSize.height);
    table->addChild(plate);

    salt = Spice::create("dinner_salt.png", saltColour, Spice::Salt, false);
    salt->setPosition(0.2f * vw, -0.5f * h);
    PhysicsCategories::apply(salt->getPhysicsBody(), PhysicsCategories::saltShaker);
    salt->getPhysicsBody()->setEnabled(false);
    salt->setName("spice");
    addChild(salt);

    pepper = Spice::create("dinner_pepper.png", pepperColour, Spice::Pepper, false);
    pepper->setPosition(0.1f * vw, -0.5f * h);
    PhysicsCategories::apply(pepper->getPhysicsBody(), PhysicsCategories::pepperShaker);
    pepper->getPhysicsBody()->setEnabled(false);
    pepper->setName("spice");
    addChild(pepper);

    foodIndex = 0;
    shuffleFoodOrder();
}

// Every load adds the twelve dishes once more and shuffles the whole order: from the second
// evening on it holds each dish once per evening loaded so far, and a dish may come again before
// all the others have been served.
void ActivityDinner::shuffleFoodOrder() {
    for (int n = 0; n < numberOfFoods; ++n) foodOrder.push_back(n);
    constexpr std::uint64_t modulus = 2147483647u;
    // The engine's clock: the system clock in a window, the virtual one in headless runs, which
    // then repeat exactly.
    const auto ticks = static_cast<std::uint64_t>(engine::wallClockTicks());
    std::uint32_t seed = static_cast<std::uint32_t>(static_cast<std::uint32_t>(ticks) % modulus);
    if (seed == 0) seed = 1;
    std::minstd_rand engine(seed);
    std::shuffle(foodOrder.begin(), foodOrder.end(), engine);
}

void ActivityDinner::turnOn() {
    const float h = CustomGlobals::canvasSize.height;
    pepper->runAction(slideThen(0.9f * h, [this] { pepper->getPhysicsBody()->setEnabled(true); }));
    salt->runAction(slideThen(0.9f * h, [this] { salt->getPhysicsBody()->setEnabled(true); }));
    table->runAction(slideThen(0.8f * h, [this] {
        addFood();
        for (engine::Node* child : getChildren()) {
            if (child->getName() != "food") continue;
            if (engine::PhysicsBody* body = child->getPhysicsBody()) body->setEnabled(true);
        }
        Activity::turnOn();
    }));
}

Food* ActivityDinner::addFood() {
    if (foodOrder.empty()) shuffleFoodOrder();
    if (foodIndex < 0 || foodIndex >= static_cast<int>(foodOrder.size())) foodIndex = 0;
    Food* food = ContextManager::selectedDay == static_cast<int>(DayType::School) ? getDaySchoolFood() : getFood();
    if (!food) return nullptr;
    food->setPosition(0.5f * CustomGlobals::visibleSize.width, 1.5f * CustomGlobals::visibleSize.height);
    food->setName("food");
    engine::PhysicsBody* body = food->getPhysicsBody();
    PhysicsCategories::apply(body, PhysicsCategories::mealFood);
    if (body) body->setEnabled(false);
    food->onEaten = [this](Food* eaten) { onFoodEaten(eaten); };
    addChild(food, foodLocalZOrder);
    Spice::currentFood = food;
    ++foodIndex;
    return food;
}

void ActivityDinner::onFoodEaten(Food* food) {
    food->removeEaten();
    Food* next = addFood();
    if (next && next->getPhysicsBody()) next->getPhysicsBody()->setEnabled(true);
}

Food* ActivityDinner::makeSchoolFood(int n) {
    const float dsf = CustomGlobals::deviceScaleFactor;
    Outline scaled;
    for (const std::vector<Vec2>& polygon : schoolOutline(n)) {
        std::vector<Vec2>& out = scaled.emplace_back();
        for (const Vec2& p : polygon) out.push_back(p * dsf);
    }
    return Food::createWithPolygon("dinner_food" + std::to_string(n) + ".png", scaled);
}

Food* ActivityDinner::getDaySchoolFood() { return makeSchoolFood(foodOrder[static_cast<size_t>(foodIndex)] + 1); }

Food* ActivityDinner::getFood() {
    const int n = foodOrder[static_cast<size_t>(foodIndex)] + 1;
    const std::string name = "dinner_food" + std::to_string(n);
    engine::PhysicsBody* body = engine::PhysicsShapeCache::getInstance().createBodyWithName(name);
    if (!body) {
        engine::logTagged(engine::LogLevel::Warning, "dinner", "no body %s in the evening's shapes; using its outline",
                          name.c_str());
        return makeSchoolFood(n);
    }
    return Food::createWithPhysicsBody(name + ".png", body);
}

void ActivityDinner::reset() {
    Activity::reset();
    const float h = CustomGlobals::canvasSize.height;
    const float vw = CustomGlobals::visibleSize.width;
    if (table) {
        table->stopAllActions();
        table->setPosition(0.5f * vw, -0.8f * h);
        if (plate) plate->setPosition(0.5f * table->getContentSize().width, 0.6f * table->getContentSize().height);
    }
    putAway(salt, {0.2f * vw, -0.5f * h});
    putAway(pepper, {0.1f * vw, -0.5f * h});
    std::vector<engine::RefPtr<engine::Node>> foods;
    for (engine::Node* child : getChildren()) {
        if (child->getName() == "food") foods.emplace_back(child);
    }
    for (const engine::RefPtr<engine::Node>& food : foods) food->removeFromParent();
    Spice::currentFood.reset();
}

void ActivityDinner::unload() {
    Spice::currentFood.reset();
    Activity::unload();
    table = nullptr;
    plate = nullptr;
    salt = nullptr;
    pepper = nullptr;
    waterCup = nullptr;
}
