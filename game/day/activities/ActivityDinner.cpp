/*
 * Runs a meal in which dishes arrive one at a time over a table that slides in from below. load()
 * parks the table and both shakers under the screen; turnOn() slides them up, and the end of the
 * table's slide brings the first dish. addFood() picks the dish that foodIndex points at in the
 * shuffled foodOrder and hooks its onEaten, so eating one dish calls for the next.
 * Spice::currentFood is state shared with the shakers' class: it is set with each new dish and
 * cleared by reset() and unload(). The slides are relative moves, so a new turnOn() relies on
 * load() or reset() having put the props back at their starting heights.
 */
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

// The outlines of the dish pictures, in their pixels from the bottom-left corner: convex polygons
// traced on what each dish shows (tools/art, the dinner dishes).
// clang-format off
const std::vector<Outline> schoolOutlines{
    // 1: the roast chicken and its leg
    {{{184, 190}, {256, 188}, {372, 154}, {448, 108}, {452, 60}, {396, 24}, {284, 16}, {120, 20}, {22, 48},
      {36, 106}, {102, 154}},
     {{102, 154}, {70, 204}, {152, 214}, {184, 190}}},
    // 2: the burger, buns and patty in one
    {{{62, 19}, {358, 19}, {381, 43}, {390, 162}, {337, 216}, {229, 241}, {102, 224}, {32, 168}, {39, 43}}},
    // 3: the broccoli: stem, left floret, top floret, side shoot, its small floret, right floret
    {{{172, 18}, {248, 18}, {248, 104}, {172, 104}},
     {{163, 84}, {206, 140}, {163, 196}, {77, 196}, {34, 140}, {77, 84}},
     {{251, 117}, {303, 165}, {284, 223}, {210, 250}, {136, 223}, {117, 165}, {169, 117}},
     {{242, 50}, {328, 50}, {328, 68}, {242, 68}},
     {{373, 27}, {390, 72}, {345, 100}, {300, 72}, {317, 27}},
     {{343, 84}, {386, 140}, {343, 196}, {257, 196}, {214, 140}, {257, 84}}},
    // 4: the drumstick: bone and meat
    {{{42, 102}, {188, 102}, {188, 142}, {42, 142}},
     {{304, 34}, {364, 58}, {398, 100}, {398, 148}, {364, 190}, {304, 214}, {236, 214}, {176, 190}, {142, 148},
      {142, 100}, {176, 58}, {236, 34}}},
    // 5: the meatballs on their sauce, in one
    {{{29, 66}, {94, 30}, {235, 19}, {354, 39}, {391, 73}, {329, 176}, {237, 227}, {183, 227}, {82, 167}}},
    // 6: the fish: body, the two lobes of its tail, its fin
    {{{246, 53}, {325, 98}, {325, 162}, {246, 207}, {134, 207}, {55, 162}, {55, 98}, {134, 53}},
     {{300, 130}, {370, 130}, {405, 215}, {375, 228}},
     {{300, 130}, {375, 32}, {405, 45}, {370, 130}},
     {{135, 195}, {160, 232}, {215, 246}, {250, 222}, {245, 195}}},
    // 7: the corn: stick and cob
    {{{22, 112}, {158, 112}, {158, 144}, {22, 144}},
     {{340, 71}, {375, 82}, {396, 112}, {396, 148}, {375, 178}, {340, 189}, {190, 189}, {155, 178}, {134, 148},
      {134, 112}, {155, 82}, {190, 71}}},
    // 8: the omelette
    {{{270, 22}, {368, 56}, {405, 110}, {368, 164}, {270, 198}, {150, 198}, {52, 164}, {15, 110}, {52, 56},
      {150, 22}}},
    // 9: the bowl of soup, bowl and soup in one
    {{{79, 29}, {341, 29}, {400, 163}, {395, 185}, {361, 205}, {312, 218}, {255, 226}, {185, 227}, {108, 218},
      {59, 205}, {25, 185}, {20, 163}}},
    // 10: the sandwich: bottom slice with the filling, and top slice
    {{{32, 22}, {388, 22}, {390, 112}, {30, 112}},
     {{26, 156}, {34, 112}, {386, 112}, {394, 156}, {372, 200}, {320, 228}, {100, 228}, {48, 200}}},
    // 11: the pancakes and their butter, in one
    {{{39, 41}, {60, 19}, {360, 19}, {381, 41}, {360, 155}, {344, 171}, {243, 209}, {177, 209}, {76, 171},
      {60, 155}}},
    // 12: the pudding: the spoon, and the dome on its saucer with the cherry on top
    {{{262, 120}, {276, 108}, {396, 214}, {382, 228}},
     {{36, 15}, {131, 6}, {256, 5}, {362, 12}, {407, 24}, {349, 109}, {323, 140}, {225, 240}, {204, 240},
      {169, 211}, {97, 140}, {71, 109}, {13, 24}}},
};
// clang-format on

const engine::PhysicsMaterial tableMaterial{0.1f, 0.5f, 0.1f};
const engine::Color3B saltColour{255, 255, 255};
const engine::Color3B pepperColour{94, 94, 94};

// Builds the slide shared by the table and the shakers: a move by rise relative to where the node
// stands, then the callback. Whatever must wait for the prop to arrive belongs in the callback.
engine::Action* slideThen(float rise, std::function<void()> then) {
    return engine::Sequence::create(engine::MoveBy::create(ActivityDinner::slideDuration, {0, rise}),
                                    engine::CallFunc::create(std::move(then)));
}

// Returns a shaker to its parking place below the screen, at rest and with its body off, ready for
// the next slide. A null shaker is skipped, so reset() may run when nothing is loaded.
void putAway(Spice* shaker, Vec2 at) {
    if (!shaker) return;
    // Stopped first: a slide still running would go on moving the shaker away from its new place,
    // and its callback would switch the body back on.
    shaker->stopAllActions();
    shaker->setPosition(at);
    shaker->setRotation(0);
    if (engine::PhysicsBody* body = shaker->getPhysicsBody()) {
        // Both speeds are cleared so that the shaker does not carry on with its old fall or spin
        // when turnOn() enables the body again.
        body->setVelocity({});
        body->setAngularVelocity(0);
        body->setEnabled(false);
    }
}

}  // namespace

// A failed init deletes the object here and yields null; otherwise it is handed over autoreleased,
// so a caller that wants to keep it must hold it.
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
    // Numbers outside 1 to numberOfFoods are clamped rather than rejected: 0 gives the first
    // outline and 13 the twelfth, index 11.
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
    // With its anchor at the bottom edge, the table starts 0.8 of the canvas height below the
    // screen. The slide in turnOn() adds exactly 0.8, which brings its bottom edge to 0.
    table->setPosition(0.5f * vw, -0.8f * h);
    const engine::Size tableSize = table->getContentSize();
    // The solid part is a box half as tall as the picture with its centre moved down by 0.4 of the
    // height. Its top therefore lies 0.4 - 0.25 = 0.15 of the height below the unshifted centre,
    // lower than the picture's upper rim.
    engine::PhysicsBody* edge = engine::PhysicsBody::createEdgeBox({tableSize.width, 0.5f * tableSize.height},
                                                                   tableMaterial, 1, {0, -0.4f * tableSize.height});
    PhysicsCategories::apply(edge, PhysicsCategories::tableEdges);
    table->setPhysicsBody(edge);
    addChild(table);

    plate = engine::Sprite::createWithSpriteFrameName("dinner_plate.png");
    // The plate is a child of the table, so its position is in the table's own coordinates and it
    // rides along with the slide.
    plate->setPosition(0.5f * tableSize.width, 0.6f * tableSize.height);
    table->addChild(plate);

    salt = Spice::create("dinner_salt.png", saltColour, Spice::Salt, false);
    salt->setPosition(0.2f * vw, -0.5f * h);
    PhysicsCategories::apply(salt->getPhysicsBody(), PhysicsCategories::saltShaker);
    // The body stays off while the shaker waits below the screen and slides up; turnOn() enables
    // it on arrival. The pepper is treated the same way.
    salt->getPhysicsBody()->setEnabled(false);
    salt->setName("spice");
    addChild(salt);

    pepper = Spice::create("dinner_pepper.png", pepperColour, Spice::Pepper, false);
    pepper->setPosition(0.1f * vw, -0.5f * h);
    PhysicsCategories::apply(pepper->getPhysicsBody(), PhysicsCategories::pepperShaker);
    pepper->getPhysicsBody()->setEnabled(false);
    pepper->setName("spice");
    addChild(pepper);

    // Each load starts at the first entry of the order. Entries from earlier loads stay in
    // foodOrder, since unload() does not empty it.
    foodIndex = 0;
    shuffleFoodOrder();
}

// Every load adds the twelve dishes once more and shuffles the whole order: from the second
// evening on it holds each dish once per evening loaded so far, and a dish may come again before
// all the others have been served.
void ActivityDinner::shuffleFoodOrder() {
    // Entries are zero-based, 0 to 11; the dish makers add 1 to get the number used in the picture
    // and body names, so entry 0 is dinner_food1.
    for (int n = 0; n < numberOfFoods; ++n) foodOrder.push_back(n);
    constexpr std::uint64_t modulus = 2147483647u;
    // The engine's clock: the system clock in a window, the virtual one in headless runs, which
    // then repeat exactly.
    const auto ticks = static_cast<std::uint64_t>(engine::wallClockTicks());
    // The ticks are first cut to 32 bits and then reduced to 0 to 2147483646, the range of the
    // generator's state.
    std::uint32_t seed = static_cast<std::uint32_t>(static_cast<std::uint32_t>(ticks) % modulus);
    // Zero is a fixed point of a purely multiplicative generator, so 1 takes its place. Ticks of
    // 2147483647, for instance, leave the remainder 0 and give the seed 1.
    if (seed == 0) seed = 1;
    std::minstd_rand engine(seed);
    std::shuffle(foodOrder.begin(), foodOrder.end(), engine);
}

// Starts three slides of equal length side by side. The shakers rise from -0.5 to 0.4 of the
// canvas height and become physical there. The base turnOn() waits for the table's callback, so
// the activity is not on while the props are still moving.
void ActivityDinner::turnOn() {
    const float h = CustomGlobals::canvasSize.height;
    pepper->runAction(slideThen(0.9f * h, [this] { pepper->getPhysicsBody()->setEnabled(true); }));
    salt->runAction(slideThen(0.9f * h, [this] { salt->getPhysicsBody()->setEnabled(true); }));
    table->runAction(slideThen(0.8f * h, [this] {
        addFood();
        // addFood() hands the dish over with its body off, so it is enabled here, once the table
        // is in place to catch it. The search goes by the name that addFood() gives.
        for (engine::Node* child : getChildren()) {
            if (child->getName() != "food") continue;
            if (engine::PhysicsBody* body = child->getPhysicsBody()) body->setEnabled(true);
        }
        Activity::turnOn();
    }));
}

// Makes the dish at foodIndex, places it above the screen and then advances the index. The caller
// has to enable the body, as turnOn() and onFoodEaten() do.
Food* ActivityDinner::addFood() {
    // An order that is still empty is filled here, so the dish makers below find an entry to read.
    if (foodOrder.empty()) shuffleFoodOrder();
    // Past the last entry the order starts again without a new shuffle: with twelve entries, the
    // thirteenth dish finds foodIndex at 12 and gets entry 0.
    if (foodIndex < 0 || foodIndex >= static_cast<int>(foodOrder.size())) foodIndex = 0;
    Food* food = ContextManager::selectedDay == static_cast<int>(DayType::School) ? getDaySchoolFood() : getFood();
    // Returning before the increment keeps foodIndex on the same entry, so the next call tries
    // that dish again.
    if (!food) return nullptr;
    food->setPosition(0.5f * CustomGlobals::visibleSize.width, 1.5f * CustomGlobals::visibleSize.height);
    food->setName("food");
    engine::PhysicsBody* body = food->getPhysicsBody();
    PhysicsCategories::apply(body, PhysicsCategories::mealFood);
    if (body) body->setEnabled(false);
    food->onEaten = [this](Food* eaten) { onFoodEaten(eaten); };
    addChild(food, foodLocalZOrder);
    // Tells the shakers' class which dish is being served; the assignment replaces the dish before
    // it.
    Spice::currentFood = food;
    ++foodIndex;
    return food;
}

// Reached through the onEaten hook set in addFood(). The table is already up at this point, so the
// next dish gets its body enabled at once instead of waiting for a slide.
void ActivityDinner::onFoodEaten(Food* food) {
    food->removeEaten();
    Food* next = addFood();
    if (next && next->getPhysicsBody()) next->getPhysicsBody()->setEnabled(true);
}

// Scales a copy of the outline by deviceScaleFactor and leaves the shared table as it is. With a
// factor of 0.5 the point {184, 190} becomes {92, 95}. The nesting is kept, one inner list for
// each convex polygon.
Food* ActivityDinner::makeSchoolFood(int n) {
    const float dsf = CustomGlobals::deviceScaleFactor;
    Outline scaled;
    for (const std::vector<Vec2>& polygon : schoolOutline(n)) {
        std::vector<Vec2>& out = scaled.emplace_back();
        for (const Vec2& p : polygon) out.push_back(p * dsf);
    }
    return Food::createWithPolygon("dinner_food" + std::to_string(n) + ".png", scaled);
}

// Reads foodOrder without a range check, as getFood() does; addFood() brings foodIndex into range
// before calling either.
Food* ActivityDinner::getDaySchoolFood() { return makeSchoolFood(foodOrder[static_cast<size_t>(foodIndex)] + 1); }

Food* ActivityDinner::getFood() {
    const int n = foodOrder[static_cast<size_t>(foodIndex)] + 1;
    const std::string name = "dinner_food" + std::to_string(n);
    engine::PhysicsBody* body = engine::PhysicsShapeCache::getInstance().createBodyWithName(name);
    // A missing body is not fatal: the warning names it, and the same dish is built from its
    // school outline, so the meal goes on.
    if (!body) {
        engine::logTagged(engine::LogLevel::Warning, "dinner", "no body %s in the evening's shapes; using its outline",
                          name.c_str());
        return makeSchoolFood(n);
    }
    return Food::createWithPhysicsBody(name + ".png", body);
}

// Clears the stage for another turnOn(). foodIndex and foodOrder stay untouched, which is why the
// next visit continues with the following dish.
void ActivityDinner::reset() {
    Activity::reset();
    const float h = CustomGlobals::canvasSize.height;
    const float vw = CustomGlobals::visibleSize.width;
    if (table) {
        // Stopping the table's slide also drops its callback, which would otherwise add a dish and
        // turn the activity on after the reset.
        table->stopAllActions();
        table->setPosition(0.5f * vw, -0.8f * h);
        if (plate) plate->setPosition(0.5f * table->getContentSize().width, 0.6f * table->getContentSize().height);
    }
    putAway(salt, {0.2f * vw, -0.5f * h});
    putAway(pepper, {0.1f * vw, -0.5f * h});
    // The dishes are gathered first because removing a child changes the list being walked; the
    // references keep each one alive until its removal is done.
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
    // These are plain pointers to nodes of the unloaded scene. Null makes the checks in reset()
    // and putAway() skip them until the next load().
    table = nullptr;
    plate = nullptr;
    salt = nullptr;
    pepper = nullptr;
    waterCup = nullptr;
}
