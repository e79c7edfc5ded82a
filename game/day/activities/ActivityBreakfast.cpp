/*
 * Serves breakfast one food at a time from above the table, while the toaster supplies bagels on
 * its own cycle. turnOn raises table and toaster together and then starts both supplies. From
 * there the callbacks keep them going: an eaten fruit or cupcake leads through foodEaten to
 * addFruit, an eaten bagel through bagelEaten back to the toaster. fruitOrder and nextFruit decide
 * which food comes next. addFruit leaves a new food's body switched off, so its caller must switch
 * it on before the food can fall.
 */
#include "game/day/activities/ActivityBreakfast.h"

#include <numeric>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Sprite.h"
#include "engine/ui/MenuItem.h"
#include "game/day/ContextManager.h"
#include "game/day/GameLayer.h"
#include "game/day/GameScene.h"
#include "game/day/MenuGameLayer.h"
#include "game/foundation/CustomGlobals.h"
#include "game/monster/Monster.h"
#include "game/objects/Food.h"
#include "game/objects/PhysicsCategories.h"
#include "game/objects/Toaster.h"

using engine::Vec2;
using Outline = std::vector<Vec2>;

namespace {

float W() { return CustomGlobals::canvasSize.width; }
float H() { return CustomGlobals::canvasSize.height; }
float vW() { return CustomGlobals::visibleSize.width; }
float vH() { return CustomGlobals::visibleSize.height; }

// Both places lie below the screen. load and reset put the pieces here and turnOn moves them by a
// relative distance, so a second turnOn without a reset would raise them too far.
Vec2 tablePlace() { return Vec2{0.5f * vW(), -0.8f * H()}; }
Vec2 toasterPlace() { return Vec2{0.18f * W(), -0.375f * H()}; }

constexpr int foodZOrder = 3;
constexpr int toasterZOrder = 2;
const engine::PhysicsMaterial tableMaterial{0.1f, 0.5f, 0.5f};

// The outlines of the breakfast foods, in their pictures' pixels from the bottom-left corner.
const std::vector<std::vector<Outline>>& fruitOutlines() {
    // The levels are fruit, then pieces, then points. Physics polygons must be convex, so a shape
    // with hollows is split: the pear has two pieces, the strawberry eight. The position in this
    // list is the fruit's number, so a new fruit needs its outline at the matching place.
    static const std::vector<std::vector<Outline>> outlines{
        // fruit 0: a mango
        {{{14, 128}, {32, 188}, {176, 232}, {258, 230}, {346, 188}, {374, 118}, {342, 50}, {248, 8}, {140, 24},
          {14, 128}}},
        // fruit 1: an orange
        {{{150, 7}, {52, 47}, {12, 145}, {52, 243}, {150, 283}, {248, 243}, {288, 145}, {248, 47}}},
        // fruit 2: a pear, its neck and its body
        {{{105, 230}, {120, 310}, {160, 310}, {175, 230}},
         {{90, 6}, {24, 60}, {14, 140}, {80, 232}, {200, 232}, {266, 140}, {256, 60}, {190, 6}}},
        // fruit 3: a strawberry, seven small pieces of its leaves and tip, and its body
        {{{60, 286}, {20, 318}, {110, 298}},
         {{100, 298}, {90, 328}, {140, 304}},
         {{130, 304}, {150, 328}, {170, 304}},
         {{160, 304}, {210, 328}, {200, 298}},
         {{190, 298}, {280, 318}, {240, 286}},
         {{140, 300}, {150, 320}, {160, 300}},
         {{130, 20}, {150, 2}, {170, 20}},
         {{150, 6}, {70, 90}, {16, 220}, {50, 285}, {150, 300}, {250, 285}, {284, 220}, {230, 90}}},
        // fruit 4: a peach
        {{{150, 7}, {68, 33}, {17, 102}, {17, 188}, {68, 257}, {150, 283}, {232, 257}, {283, 188}, {283, 102},
          {232, 33}}},
        // fruit 5: a banana (the hollow of its curve is taken in)
        {{{14, 214}, {378, 210}, {384, 180}, {372, 124}, {340, 70}, {290, 32}, {230, 20}, {170, 30}, {110, 62},
          {60, 108}, {24, 160}, {8, 200}}},
        // fruit 6: a lemon
        {{{160, 12}, {71, 35}, {15, 94}, {15, 166}, {71, 225}, {160, 248}, {249, 225}, {305, 166}, {305, 94},
          {249, 35}}},
        // fruit 7: a bunch of grapes
        {{{140, 17}, {75, 38}, {27, 96}, {10, 175}, {27, 254}, {75, 312}, {140, 333}, {205, 312}, {253, 254},
          {270, 175}, {253, 96}, {205, 38}}},
    };
    return outlines;
}

const std::vector<Outline>& cupcakeOutline() {
    // One piece is enough here, but it keeps the list of pieces so that scaled takes it like a
    // fruit.
    static const std::vector<Outline> outline{
        {{46, 10}, {8, 132}, {34, 252}, {108, 326}, {140, 326}, {202, 264}, {230, 204}, {238, 136}, {200, 4}, {46, 10}}};
    return outline;
}

// Outlines times dsf.
std::vector<Outline> scaled(const std::vector<Outline>& outlines) {
    // Works on a copy, so the shared tables stay in picture pixels. With a factor of 0.5 the point
    // {14, 128} becomes {7, 64}.
    const float dsf = CustomGlobals::deviceScaleFactor;
    std::vector<Outline> result;
    result.reserve(outlines.size());
    for (const Outline& outline : outlines) {
        Outline points;
        points.reserve(outline.size());
        for (const Vec2& p : outline) points.push_back(Vec2{p.x * dsf, p.y * dsf});
        result.push_back(std::move(points));
    }
    return result;
}

}  // namespace

ActivityBreakfast* ActivityBreakfast::create() {
    auto* activity = new ActivityBreakfast();
    if (!activity->initBreakfast()) {
        delete activity;
        return nullptr;
    }
    activity->autorelease();
    return activity;
}

bool ActivityBreakfast::initBreakfast() { return initActivity(Breakfast, morningSky); }

void ActivityBreakfast::load() {
    loadWithBox();

    addBackground(
        CustomGlobals::getProfiledResourceName(CustomGlobals::getSelectedDayResourceName("breakfast_background"), ""));

    // The foods land on the edge box, which lies centred on the table's picture like every body.
    table = engine::Sprite::createWithSpriteFrameName("breakfast_table.png");
    table->setAnchorPoint({0.5f, 0.0f});
    table->setPosition(tablePlace());
    const engine::Size size = table->getContentSize();
    // The box is as wide as the picture but only 0.4 of its height. Centred, it runs from 0.3 to
    // 0.7 of the height: on a picture 500 high, from 150 to 350, so foods come to rest at 350.
    engine::PhysicsBody* edges =
        engine::PhysicsBody::createEdgeBox(engine::Size{size.width, 0.4f * size.height}, tableMaterial, 1);
    PhysicsCategories::apply(edges, PhysicsCategories::tableEdges);
    table->setPhysicsBody(edges);
    addChild(table);

    fruitOrder.resize(fruitCount);
    // Numbering first and shuffling after gives every fruit exactly once per round. The order is
    // drawn once per load; reset goes back to its start without a new shuffle.
    std::iota(fruitOrder.begin(), fruitOrder.end(), 0);
    std::minstd_rand shuffler = ContextManager::makeShuffleEngine();
    ContextManager::shuffle(fruitOrder, shuffler);
    nextFruit = 0;

    toaster = Toaster::create();
    toaster->setName("toaster");
    toaster->bagelHandOver = [this](Food* bagel) { bagelEaten(bagel); };
    toaster->setPosition(toasterPlace());
    addChild(toaster, toasterZOrder);
    // Off while the toaster waits below the screen; turnOn switches it on after the rise and reset
    // switches it off again.
    if (engine::PhysicsBody* body = toaster->getPhysicsBody()) body->setEnabled(false);
}

void ActivityBreakfast::unload() {
    Activity::unload();
    toaster = nullptr;
    table = nullptr;
}

void ActivityBreakfast::showBackButton() {
    MenuGameLayer* bar = MenuGameLayer::ofStage();
    engine::Node* back = bar ? bar->backButton : nullptr;
    // A scale of 0 means the button is still hidden. Once it has grown, later calls stop here,
    // which keeps the photo button from being pushed further left at every prepare.
    if (!back || back->getScale() != 0) return;
    if (engine::Node* photo = bar->photoButton) photo->runAction(engine::MoveBy::create(0.5f, Vec2{-0.1f * W(), 0}));
    // The wait equals the time the photo button takes to move aside.
    back->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.5f),
        engine::EaseElasticOut::create(engine::ScaleTo::create(0.5f, 1.0f), elasticPeriod)));
}

void ActivityBreakfast::prepare() {
    Activity::prepare();
    if (toaster) toaster->bagelsOut = 0;
    showBackButton();
}

void ActivityBreakfast::turnOn() {
    if (!toaster || !table) {
        Activity::turnOn();
        return;
    }
    const Vec2 rise{0, riseFraction * H()};
    // The body goes on only once the toaster stands in place, then the first bagel is prepared
    // after a pause. The activity counts as on last, riseTime plus bagelDelay after the call.
    toaster->runAction(engine::Sequence::create(
        engine::MoveBy::create(riseTime, rise), engine::CallFunc::create([this] {
            if (engine::PhysicsBody* body = toaster->getPhysicsBody()) body->setEnabled(true);
        }),
        engine::DelayTime::create(bagelDelay), engine::CallFunc::create([this] { toaster->prepareNewBagle(); }),
        engine::CallFunc::create([this] { Activity::turnOn(); })));
    // Same distance and time as the toaster, so the two rise as one. The first fruit is made only
    // when the table is up to catch it.
    table->runAction(engine::Sequence::create(engine::MoveBy::create(riseTime, rise), engine::CallFunc::create([this] {
                                                  addFruit();
                                                  for (engine::Node* child : getChildren()) {
                                                      if (child->getName() != "food") continue;
                                                      if (engine::PhysicsBody* body = child->getPhysicsBody())
                                                          body->setEnabled(true);
                                                  }
                                              })));
}

Food* ActivityBreakfast::addFruit() {
    const int count = static_cast<int>(fruitOrder.size());
    Food* food = nullptr;
    // With eight fruits, nextFruit 0 to 7 picks a fruit and 8 the cupcake. If the order is empty,
    // as before load, every food is the cupcake.
    if (nextFruit >= 0 && nextFruit < count) {
        const int fruit = fruitOrder[static_cast<size_t>(nextFruit)];
        // Pictures are numbered from 1 and outlines from 0: fruit 0 uses breakfast_fruit1.png with
        // the first outline.
        food = Food::createWithPolygon("breakfast_fruit" + std::to_string(fruit + 1) + ".png",
                                       scaled(fruitOutlines()[static_cast<size_t>(fruit)]));
    } else {
        food = Food::createWithPolygon("breakfast_cupcake.png", scaled(cupcakeOutline()));
        food->isTreat = true;
    }
    food->setPosition(0.5f * vW(), 1.2f * vH());
    // turnOn and reset find the foods by this name.
    food->setName("food");
    food->onEaten = [this](Food* eaten) { foodEaten(eaten); };
    if (engine::PhysicsBody* body = food->getPhysicsBody()) {
        // Keeps the food hanging above the visible top until the caller lets it drop.
        body->setEnabled(false);
        PhysicsCategories::apply(body, PhysicsCategories::breakfastFood);
    }
    addChild(food, foodZOrder);

    // Steps through count + 1 places. With eight fruits, 7 goes to 8 for the cupcake, and from 8
    // the sum 9 is over the count, so it returns to 0.
    nextFruit = nextFruit + 1 > count ? 0 : nextFruit + 1;
    return food;
}

// The hand-over of a fruit or the cupcake: the next food drops.
void ActivityBreakfast::foodEaten(Food* food) {
    (void)food;
    // The table is already up at this point, so the next food may fall at once.
    if (Food* next = addFruit()) {
        if (engine::PhysicsBody* body = next->getPhysicsBody()) body->setEnabled(true);
    }
    if (Monster* monster = FollowableObject::stageMonster()) monster->halfCloseEyelidTop(true);
}

// The hand-over of a bagel: the toaster may prepare the next one.
void ActivityBreakfast::bagelEaten(Food* bagel) {
    (void)bagel;
    if (toaster) {
        // Taken off the count first, so the toaster prepares the next bagel with the eaten one no
        // longer counted as out.
        --toaster->bagelsOut;
        toaster->prepareNewBagle();
    }
    if (Monster* monster = FollowableObject::stageMonster()) monster->halfCloseEyelidTop(true);
}

void ActivityBreakfast::turnOff() {
    Activity::turnOff();
    if (Monster* monster = FollowableObject::stageMonster()) monster->halfCloseEyelidTop(true);
}

void ActivityBreakfast::reset() {
    if (table) {
        // This also drops the steps of turnOn still waiting; otherwise a late callback could add a
        // fruit after the reset.
        table->stopAllActions();
        table->setPosition(tablePlace());
    }
    if (toaster) {
        toaster->stopAllActions();
        toaster->setPosition(toasterPlace());
        if (engine::PhysicsBody* body = toaster->getPhysicsBody()) body->setEnabled(false);
    }
    // Collected before removal, since removing changes the child list being walked. Bare pointers
    // are enough: each node is still held as a child until its own turn.
    std::vector<engine::Node*> leftovers;
    for (engine::Node* child : getChildren()) {
        if (child->getName() == "food" || child->getName() == "bagle") leftovers.push_back(child);
    }
    for (engine::Node* child : leftovers) child->removeFromParent();
    if (toaster) toaster->reset();
    nextFruit = 0;
}
