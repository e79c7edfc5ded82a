/*
 * Runs a looping belt of dishes that are made one by one from a shuffled list. Two tables leapfrog
 * each other with repeating actions, the dishes get a matching leftward move, and the per-frame
 * update swaps each dish that is out of bounds for a new one at the end of the line. Dishes are
 * recognised by their node name, and a disabled body marks one that is still riding. The weak
 * pointer to the last dish sets where the next one goes, so it has to be kept right whenever
 * dishes are removed.
 */
#include "game/day/activities/ActivityCafeteria.h"

#include <array>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Sprite.h"
#include "game/day/ContextManager.h"
#include "game/day/GameLayer.h"
#include "game/foundation/CustomGlobals.h"
#include "game/monster/Monster.h"
#include "game/objects/FollowableObject.h"
#include "game/objects/PhysicsCategories.h"
#include "game/objects/WaterCup.h"

using engine::Vec2;

namespace {

// turnOn, update, turnOff and reset pick the dishes out of the children by this name, so a dish
// without it would neither move nor be removed.
constexpr const char* dishName = "food";

// The pictures of the sixteen rows: school, farm, museum (rows 13 to 16 are school dishes only).
const std::array<std::array<const char*, 3>, ActivityCafeteria::schoolDishes> dishFrames{{
    {"lunch_apple.png", "lunch_aubergine.png", "lunch_curry.png"},
    {"lunch_bread.png", "lunch_breadjam.png", "lunch_icecream.png"},
    {"lunch_rice.png", "lunch_broccoli.png", "lunch_lasagna.png"},
    {"lunch_bread.png", "lunch_cake.png", "lunch_macaron.png"},
    {"lunch_fish.png", "lunch_carrot.png", "lunch_octopus.png"},
    {"lunch_cheese.png", "lunch_chesnut.png", "lunch_onigini.png"},
    {"lunch_sandwich.png", "lunch_cookie.png", "lunch_pizza.png"},
    {"lunch_veg3.png", "lunch_garlic.png", "lunch_ravioli.png"},
    {"lunch_corn.png", "lunch_mushroom.png", "lunch_rice.png"},
    {"lunch_sushi.png", "lunch_pepper.png", "lunch_steak.png"},
    {"lunch_sushi.png", "lunch_pumpkin.png", "lunch_sushi.png"},
    {"lunch_onigiri.png", "lunch_tomato.png", "lunch_tacos.png"},
    {"lunch_hamburger.png", "", ""},
    {"lunch_pizza.png", "", ""},
    {"lunch_tacos.png", "", ""},
    {"lunch_veg2.png", "", ""},
}};

// A convex ring of points on the ellipse inside a box of the picture (pixels), counter-clockwise
// from the bottom.
struct Ring {
    int points;
    // Edges of the box in picture pixels, measured from the bottom-left corner.
    float left, bottom, right, top;
};

// Starts at -90 degrees and steps by a full turn divided by the number of points, without
// repeating the first point. For {4, 60, 4, 220, 60} the centre is (140, 32) and the radii are 80
// and 28, which gives (140, 4), (220, 32), (140, 60) and (60, 32).
std::vector<Vec2> ringPoints(const Ring& ring) {
    std::vector<Vec2> points;
    const float cx = (ring.left + ring.right) / 2;
    const float cy = (ring.bottom + ring.top) / 2;
    const float rx = (ring.right - ring.left) / 2;
    const float ry = (ring.top - ring.bottom) / 2;
    for (int k = 0; k < ring.points; ++k) {
        const float angle = -1.5707963f + 6.2831853f * static_cast<float>(k) / static_cast<float>(ring.points);
        points.push_back({cx + rx * std::cos(angle), cy + ry * std::sin(angle)});
    }
    return points;
}

// The outlines of rows 2 to 16, following each row's pictures (which share one canvas per row).
const std::array<std::vector<Ring>, ActivityCafeteria::schoolDishes> dishRings{{
    {},                                                   // row 1: its own outline below
    {{10, 8, 6, 292, 250}},                               // bread, bread and jam, ice cream
    {{4, 60, 4, 220, 60}, {11, 10, 40, 270, 292}},        // bowl foot and heap: rice, broccoli, lasagna
    {{13, 6, 6, 294, 252}},                               // bread, cake, macaron
    {{8, 6, 30, 236, 232}, {5, 214, 40, 316, 220}},       // body and tail: fish, carrot, octopus
    {{9, 8, 8, 272, 252}},                                // cheese, chestnut, rice ball
    {{8, 8, 8, 292, 272}},                                // sandwich, cookie, pizza
    {{7, 8, 8, 252, 220}, {5, 90, 200, 170, 296}},        // pod and stalk: peas, garlic, ravioli
    {{12, 10, 6, 270, 294}},                              // corn, mushroom, rice
    {{8, 8, 20, 292, 240}},                               // sushi, pepper, steak
    {{8, 8, 20, 292, 240}},                               // sushi, pumpkin, sushi
    {{9, 8, 8, 292, 272}},                                // rice ball, tomato, tacos
    {{12, 6, 6, 294, 294}},                               // hamburger
    {{10, 8, 8, 292, 272}},                               // pizza
    {{12, 8, 8, 292, 272}},                               // tacos (drawn at 0.8)
    {{4, 110, 4, 170, 60}, {13, 8, 40, 272, 316}},        // stalk and head: lettuce
}};

// Unlike the rings, this outline is closed explicitly: its last point repeats the first.
const std::vector<Vec2> rowOneOutline{{182, 2},   {68, 24},   {12, 110},  {6, 192},  {46, 234},
                                      {170, 300}, {248, 234}, {280, 178}, {270, 94}, {182, 2}};

}  // namespace

// A failed init is deleted directly, because the object is handed to the autorelease pool only
// after init succeeds. The caller gets null in that case.
ActivityCafeteria* ActivityCafeteria::create() {
    auto* activity = new ActivityCafeteria();
    if (!activity->init()) {
        delete activity;
        return nullptr;
    }
    activity->autorelease();
    return activity;
}

bool ActivityCafeteria::init() { return initActivity(Cafeteria, morningSky); }

// Rows count from 1 and the array from 0. The day kind is used directly as the column, so the
// kinds have to stay numbered 0 to 2 in the order school, farm, museum. Rows 13 to 16 give an
// empty string on the two outing kinds, just as an invalid row or day does.
std::string ActivityCafeteria::dishFrameName(int row, int dayType) {
    if (row < 1 || row > schoolDishes || !ContextManager::isDayType(dayType)) return {};
    return dishFrames[static_cast<size_t>(row - 1)][static_cast<size_t>(dayType)];
}

std::vector<CafeteriaFood::Outline> ActivityCafeteria::dishOutlines(int row) {
    std::vector<CafeteriaFood::Outline> outlines;
    if (row < 1 || row > schoolDishes) return outlines;
    // The small row's outline is shrunk here and its sprite in addFood, both by smallRowScale, so
    // the two places have to change together. With a device factor of 0.5, row 15 uses 0.4, and
    // its lowest point (150, 8) becomes (60, 3.2).
    const float factor = CustomGlobals::deviceScaleFactor * (row == smallRow ? smallRowScale : 1.0f);
    if (row == 1) {
        outlines.push_back(rowOneOutline);
    } else {
        for (const Ring& ring : dishRings[static_cast<size_t>(row - 1)]) outlines.push_back(ringPoints(ring));
    }
    for (CafeteriaFood::Outline& outline : outlines)
        for (Vec2& point : outline) point = point * factor;
    return outlines;
}

// --- Life cycle -----------------------------------------------------------------------------

void ActivityCafeteria::load() {
    Activity::load();
    lastFood.reset();
    const float w = CustomGlobals::canvasSize.width;
    const float h = CustomGlobals::canvasSize.height;

    addBackground(
        CustomGlobals::getSelectedDayResourceName(CustomGlobals::getProfiledResourceName("lunch_background", "")));

    const std::string tableFile = CustomGlobals::getProfiledResourceName("lunch_table", "");
    firstTable = engine::Sprite::create(tableFile);
    firstTable->setAnchorPoint({0.5f, 0.0f});
    firstTable->setPosition(0.5f * w, -0.8f * h);
    addChild(firstTable);
    secondTable = engine::Sprite::create(tableFile);
    secondTable->setAnchorPoint({0.5f, 0.0f});
    // One canvas width to the right of the first table, which is the spacing the belt loop in
    // turnOn depends on.
    secondTable->setPosition(1.5f * w, -0.8f * h);
    addChild(secondTable);

    waterCup = WaterCup::create();
    waterCup->setPosition(0.85f * w, 0.38f * h);
    addChild(waterCup);

    engine::Sprite* shelf = engine::Sprite::createWithSpriteFrameName("lunch_shelf.png");
    shelf->setGlobalZOrder(0);
    shelf->setAnchorPoint({1.0f, 0.5f});
    shelf->setPosition(w, 0.31f * h);
    addChild(shelf);

    // The list is emptied first, so that loading again does not append a second set of dishes.
    foodOrder.clear();
    foodOrderIndex = 0;
    const int dishes = ContextManager::selectedDay == static_cast<int>(DayType::School) ? schoolDishes : outingDishes;
    for (int n = 1; n <= dishes; ++n) foodOrder.push_back(n);
    std::minstd_rand engine = ContextManager::makeShuffleEngine();
    ContextManager::shuffle(foodOrder, engine);
}

// Clearing lastFood makes the first dish start at the left end instead of behind a dish from an
// earlier round. The ten dishes use up entries 0 to 9, so the first replacement takes entry 10.
void ActivityCafeteria::prepare() {
    Activity::prepare();
    foodOrderIndex = 0;
    lastFood.reset();
    for (int slot = 0; slot < preparedDishes; ++slot) addFood(nullptr, slot, 0);
}

// Returns null only when no order has been built, that is, before load. The new dish has no action
// yet: turnOn starts the prepared ones, and update starts the ones it adds.
CafeteriaFood* ActivityCafeteria::addFood(engine::Sprite*, int slot, int unused) {
    if (foodOrder.empty()) return nullptr;
    // After the last entry the same order starts over without a new shuffle.
    if (foodOrderIndex >= foodOrder.size()) foodOrderIndex = 0;
    const int row = foodOrder[foodOrderIndex];
    ++foodOrderIndex;

    const int day = ContextManager::isDayType(ContextManager::selectedDay) ? ContextManager::selectedDay : 0;
    std::string frame = dishFrameName(row, day);
    // Happens when the order holds a row above 12 while the selected day is an outing. The school
    // column has a picture for every row, so the fallback finds one.
    if (frame.empty()) {
        engine::logTagged(engine::LogLevel::Warning, "day", "lunch has no dish %d on day kind %d", row, day);
        frame = dishFrameName(row, 0);
    }
    CafeteriaFood* food = CafeteriaFood::create(frame, dishOutlines(row), slot, unused);
    if (row == smallRow) food->setScale(smallRowScale);

    const float w = CustomGlobals::canvasSize.width;
    const float halfWidth = food->getContentSize().width / 2;
    if (CafeteriaFood* last = lastFood.get()) {
        // Leaves a gap of 0.1 W between the edges of neighbours. With W = 1000 and dishes 100
        // wide, the first stands at 100 + 50 = 150 and the next at 150 + 50 + 100 + 50 = 350.
        // Taking the height from the last dish puts a newcomer level with a belt that has already
        // risen.
        food->setPosition(last->getPositionX() + last->getContentSize().width / 2 + 0.1f * w + halfWidth,
                          last->getPositionY());
    } else {
        food->setPosition(0.1f * w + halfWidth, -0.75f * CustomGlobals::canvasSize.height);
    }
    food->setName(dishName);
    // Besides keeping the dish out of the physics, the disabled body is what lastDishOnBelt and
    // turnOff read as "still on the belt".
    food->getPhysicsBody()->setEnabled(false);
    PhysicsCategories::apply(food->getPhysicsBody(), PhysicsCategories::mealFood);
    food->setAnchorPoint({0.5f, 0.0f});
    addChild(food);
    lastFood = food;
    return food;
}

void ActivityCafeteria::turnOn() {
    if (!firstTable || !secondTable) {
        Activity::turnOn();
        return;
    }
    const float w = CustomGlobals::canvasSize.width;
    const float rise = 0.8f * CustomGlobals::canvasSize.height;
    // Height 0 is where the tables stand after rising from -0.8 H by 0.8 H, so the jump back to
    // the right keeps them level.
    const Vec2 restart{1.5f * w, 0};

    firstTable->runAction(engine::Sequence::create(
        engine::MoveBy::create(slideTime, {0, rise}), engine::CallFunc::create([this, w, restart] {
            Activity::turnOn();
            // The sweep may start only after the rise: the waiting dishes stand at -0.75 H, which
            // it would take for fallen and replace.
            scheduleUpdate();
            // The first table goes from 0.5 W to -0.5 W, jumps to 1.5 W and returns to 0.5 W. The
            // second goes from 1.5 W through 0.5 W to -0.5 W and then jumps. Each jump happens
            // while the other table fills the screen, and both loops last two beltTimes, so they
            // stay in step.
            firstTable->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::MoveBy::create(beltTime, {-w, 0}), engine::Place::create(restart),
                engine::MoveBy::create(beltTime, {-w, 0}))));
        })));
    secondTable->runAction(engine::Sequence::create(
        engine::MoveBy::create(slideTime, {0, rise}), engine::CallFunc::create([this, w, restart] {
            secondTable->runAction(engine::RepeatForever::create(
                engine::Sequence::create(engine::MoveBy::create(beltTime, {-w, 0}),
                                         engine::MoveBy::create(beltTime, {-w, 0}), engine::Place::create(restart))));
            // Dishes start to run in the same callback as the second table and at the same speed,
            // so they appear to rest on it.
            const std::vector<engine::Node*> children = getChildren();
            for (engine::Node* child : children) {
                if (child->getName() == dishName)
                    child->runAction(engine::RepeatForever::create(engine::MoveBy::create(beltTime, {-w, 0})));
            }
        })));
    const std::vector<engine::Node*> children = getChildren();
    for (engine::Node* child : children) {
        if (child->getName() == dishName) child->runAction(engine::MoveBy::create(slideTime, {0, rise}));
    }
}

// Skips eaten dishes and those with an enabled body, since their position says nothing about the
// end of the line.
CafeteriaFood* ActivityCafeteria::lastDishOnBelt() const {
    CafeteriaFood* rightmost = nullptr;
    for (engine::Node* child : getChildren()) {
        auto* dish = dynamic_cast<CafeteriaFood*>(child);
        if (!dish || dish->getName() != dishName || dish->isEaten || dish->getPhysicsBody()->isEnabled()) continue;
        if (!rightmost || dish->getPositionX() > rightmost->getPositionX()) rightmost = dish;
    }
    return rightmost;
}

void ActivityCafeteria::update(float dt) {
    Activity::update(dt);
    const engine::Size size = getContentSize();
    const float w = CustomGlobals::canvasSize.width;
    // A copy: dishes are removed and added while it is walked.
    const std::vector<engine::RefPtr<engine::Node>> children(getChildren().begin(), getChildren().end());
    for (const engine::RefPtr<engine::Node>& child : children) {
        // The parent is checked because the copied list can still hold a dish that has left this
        // activity during the walk.
        if (child->getName() != dishName || child->getParent() != this) continue;
        // A dish stays while both coordinates are at or above -0.2 of the activity's size. With a
        // width of 1000, it goes once x falls below -200.
        if (child->getPositionX() >= -0.2f * size.width && child->getPositionY() >= -0.2f * size.height) continue;
        // The monster has to stop following the dish before it is taken away.
        if (Monster* monster = FollowableObject::stageMonster(); monster && monster->followTarget.get() == child.get())
            monster->stopFollow();
        const bool wasLast = lastFood.get() == child.get();
        child->removeFromParent();
        // The next dish goes after the last one still on the belt, never after one that has gone.
        if (wasLast || !lastFood.get()) lastFood = lastDishOnBelt();
        // turnOn gave the belt move only to the dishes that existed then, so a replacement needs
        // its own. One is added for each one removed, which keeps the number of dishes steady.
        if (CafeteriaFood* food = addFood(nullptr, 0, 0))
            food->runAction(engine::RepeatForever::create(engine::MoveBy::create(beltTime, {-w, 0})));
    }
}

void ActivityCafeteria::turnOff() {
    // Stopped before anything sinks; otherwise the sweep would see the sinking dishes as fallen
    // and keep adding new ones.
    unscheduleUpdate();
    if (!firstTable || !secondTable) {
        Activity::turnOff();
        return;
    }
    const float sink = -0.8f * CustomGlobals::canvasSize.height;
    // The endless belt loop has to end first, or it would go on moving the table sideways, and its
    // jump to height 0 would undo the sinking.
    firstTable->stopAllActions();
    // The base turn-off waits for the end of the slide and hangs on this table alone, so it runs
    // once.
    firstTable->runAction(engine::Sequence::create(engine::MoveBy::create(slideTime, {0, sink}),
                                                   engine::CallFunc::create([this] { Activity::turnOff(); })));
    secondTable->stopAllActions();
    secondTable->runAction(engine::MoveBy::create(slideTime, {0, sink}));
    for (engine::Node* child : getChildren()) {
        if (child->getName() != dishName) continue;
        engine::PhysicsBody* body = child->getPhysicsBody();
        // Only dishes still on the belt sink with it; one whose body is enabled is left to the
        // physics.
        if (body && !body->isEnabled()) child->runAction(engine::MoveBy::create(slideTime, {0, sink}));
    }
}

void ActivityCafeteria::reset() {
    Activity::reset();
    const float w = CustomGlobals::canvasSize.width;
    const float h = CustomGlobals::canvasSize.height;
    if (!firstTable || !secondTable) return;
    firstTable->setPosition(0.5f * w, -0.8f * h);
    secondTable->setPosition(1.5f * w, -0.8f * h);
    // Removing a child changes the child list, so the walk uses a copy, whose references also keep
    // each dish alive until the loop ends.
    const std::vector<engine::RefPtr<engine::Node>> children(getChildren().begin(), getChildren().end());
    for (const engine::RefPtr<engine::Node>& child : children) {
        // All dishes have to go, because prepare adds ten more without looking for old ones.
        if (child->getName() == dishName) child->removeFromParent();
    }
    lastFood.reset();
    // Ends the belt loops and any unfinished slide, including the callbacks that would call the
    // base turn-on or turn-off later.
    firstTable->stopAllActions();
    secondTable->stopAllActions();
}

// With the table pointers null, turnOn and turnOff fall back to the base behaviour, and reset
// stops after its base call.
void ActivityCafeteria::unload() {
    Activity::unload();
    unscheduleUpdate();
    waterCup = nullptr;
    firstTable = nullptr;
    secondTable = nullptr;
    lastFood.reset();
}
