/*
 * Stages a recipe whose ingredients are thrown away and made anew for each round, while the table
 * and the microwave stay. turnOn() creates the ingredients above the screen, slides the two props
 * up and then lets the bowl and the egg fall. resetIngredients() repeats the ingredient part after
 * a delay. Ingredients are recognised by their tag, and the fields point at the current set.
 */
#include "game/day/activities/ActivityFarmApplePie.h"

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Ref.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Sprite.h"
#include "game/foundation/CustomGlobals.h"
#include "game/objects/Apple.h"
#include "game/objects/Bowl.h"
#include "game/objects/Egg.h"
#include "game/objects/Flour.h"
#include "game/objects/Microwave.h"
#include "game/objects/PhysicsCategories.h"

namespace {

// Accepts a null node and a node without a body, so callers need not check.
void enableBody(engine::Node* node) {
    if (node && node->getPhysicsBody()) node->getPhysicsBody()->setEnabled(true);
}

}  // namespace

ActivityFarmApplePie* ActivityFarmApplePie::create() {
    auto* activity = new ActivityFarmApplePie();
    if (!activity->init()) {
        delete activity;
        return nullptr;
    }
    activity->autorelease();
    return activity;
}

bool ActivityFarmApplePie::init() { return initActivity(FarmApplePie, outingSky); }

void ActivityFarmApplePie::load() {
    loadWithBox();
    addBackground(CustomGlobals::getProfiledResourceName("applepie_background", ""));

    table = addTable("applepie_table.png", {});  // placed below the screen by placeProps

    microwave = Microwave::create();
    addChild(microwave);
    placeProps();
}

// Puts the props below the screen, for load() and reset() alike. The heights match the relative
// slides in turnOn(): the table goes from -0.6 to 0 and the microwave from -0.5 to 0.2 of the
// canvas height.
void ActivityFarmApplePie::placeProps() {
    const float h = CustomGlobals::canvasSize.height;
    if (table) {
        // Also cancels the callback at the end of the slide, which would drop the ingredients and
        // turn the activity on.
        table->stopAllActions();
        table->setPosition(0.5f * CustomGlobals::canvasSize.width, -0.6f * h);
    }
    if (microwave) microwave->setPosition(0.6f * microwave->getContentSize().width, -0.5f * h);
}

// Overwrites the four fields without removing what they pointed at, so an earlier set has to go
// through removeIngredients() first.
void ActivityFarmApplePie::addFood() {
    const float w = CustomGlobals::canvasSize.width;
    const float h = CustomGlobals::canvasSize.height;
    const float vh = CustomGlobals::visibleSize.height;
    egg = Egg::create();
    egg->setPosition(0.8f * w, 1.2f * h);
    addChild(egg);
    apple = Apple::create();
    apple->setPosition(0.9f * w, 1.2f * vh);
    addChild(apple);
    flour = Flour::create();
    flour->setPosition(0.7f * w, 1.2f * vh);
    addChild(flour);
    bowl = Bowl::create();
    bowl->setPosition(0.5f * w, 1.2f * h);
    addChild(bowl);
}

// Just these two start the recipe. The apple and the flour stay where they are, with their bodies
// off, until their own steps come.
void ActivityFarmApplePie::dropBowlAndEgg() {
    enableBody(bowl);
    enableBody(egg);
}

void ActivityFarmApplePie::turnOn() {
    addFood();
    // Without the props there is no slide to wait for, so the base is turned on directly.
    if (!microwave || !table) {
        Activity::turnOn();
        return;
    }
    const float h = CustomGlobals::canvasSize.height;
    microwave->runAction(engine::MoveBy::create(slideTime, {0, 0.7f * h}));
    table->runAction(engine::Sequence::create(engine::MoveBy::create(slideTime, {0, 0.6f * h}),
                                              engine::CallFunc::create([this] {
                                                  // Runs when the table has arrived, so the bowl and
                                                  // the egg have something to land on.
                                                  dropBowlAndEgg();
                                                  Activity::turnOn();
                                              })));
}

void ActivityFarmApplePie::removeIngredients() {
    // Walks a copy that holds references, because each removal changes the child list.
    std::vector<engine::RefPtr<engine::Node>> children;
    for (engine::Node* child : getChildren()) children.emplace_back(child);
    for (const auto& child : children) {
        // Going by the tag also catches objects that no field points at, such as a pie.
        if (child->getTag() == ingredientTag) child->removeFromParent();
    }
    egg = nullptr;
    apple = nullptr;
    flour = nullptr;
    bowl = nullptr;
}

void ActivityFarmApplePie::resetIngredients() {
    // A waiting recipe is cancelled, so repeated calls restart the delay and do not stack up:
    // calls at 0 s and 3 s bring one new set, at 7 s.
    stopActionByTag(newRecipeActionTag);
    engine::Action* next = engine::Sequence::create(engine::DelayTime::create(newRecipeDelay),
                                                    engine::CallFunc::create([this] {
                                                        // The order matters: removal sets the fields to
                                                        // null, addFood() fills them again, and the drop
                                                        // then works on the new bowl and egg.
                                                        removeIngredients();
                                                        addFood();
                                                        dropBowlAndEgg();
                                                    }));
    next->setTag(newRecipeActionTag);
    runAction(next);
}

void ActivityFarmApplePie::turnOff() {
    // Baking is stopped before the ingredients are removed, so the oven is no longer at work when
    // they go.
    if (microwave) microwave->stopBaking();
    removeIngredients();
    Activity::turnOff();
}

void ActivityFarmApplePie::reset() {
    Activity::reset();
    placeProps();
    removeIngredients();
    if (microwave) {
        microwave->stopBaking();
        // Goes further than turnOff(), which stops the baking but does not set the state to Off.
        microwave->changeStatus(Microwave::State::Off);
    }
}

void ActivityFarmApplePie::unload() {
    Activity::unload();
    microwave = nullptr;
    table = nullptr;
    egg = nullptr;
    apple = nullptr;
    flour = nullptr;
    bowl = nullptr;
}
