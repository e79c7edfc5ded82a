/*
 * Builds the shearing scene, slides its props in from below the canvas and swaps a shorn sheep for
 * a fresh one. Both load and reset go through placeProps, which sets the starting places; turnOn
 * then moves everything by relative amounts, so it depends on those places being set first. The
 * base turn-on waits until the table has finished its slide. Wherever the sheep is reset, the
 * razor's shaving state is cleared with it, so the two stay in step.
 */
#include "game/day/activities/ActivityFarmSheep.h"

#include "engine/actions/Actions.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Sprite.h"
#include "game/foundation/CustomGlobals.h"
#include "game/objects/PhysicsCategories.h"
#include "game/objects/Razor.h"
#include "game/objects/Sheep.h"

namespace {

constexpr int razorGlobalZOrder = 1;

}  // namespace

ActivityFarmSheep* ActivityFarmSheep::create() {
    auto* activity = new ActivityFarmSheep();
    if (!activity->init()) {
        delete activity;
        return nullptr;
    }
    activity->autorelease();
    return activity;
}

bool ActivityFarmSheep::init() { return initActivity(FarmSheep, outingSky); }

void ActivityFarmSheep::load() {
    loadWithBox();
    addBackground(CustomGlobals::getProfiledResourceName("sheepshaving_background", ""));

    razor = Razor::create();
    PhysicsCategories::apply(razor->getPhysicsBody(), PhysicsCategories::razor);
    razor->setName("razor");
    razor->setGlobalZOrder(razorGlobalZOrder);
    addChild(razor);

    table = addTable("sheepshaving_table.png", {});  // placed below the screen by placeProps

    sheep = Sheep::create();
    addChild(sheep);
    placeProps();
}

void ActivityFarmSheep::placeProps() {
    const float w = CustomGlobals::canvasSize.width;
    const float h = CustomGlobals::canvasSize.height;
    if (razor) {
        razor->stopAllActions();
        // The body stays disabled until the slide in turnOn has ended and its callback enables it.
        razor->getPhysicsBody()->setEnabled(false);
        razor->setRotation(0);
        razor->setPosition(0.07f * w, -0.5f * h);
    }
    if (table) {
        table->stopAllActions();
        table->setPosition(0.5f * w, -0.6f * h);
    }
    if (sheep) sheep->setPosition(0.8f * w, -0.5f * h);
}

void ActivityFarmSheep::turnOn() {
    // With a prop missing there is no slide to wait for, so the base is turned on at once.
    if (!razor || !sheep || !table) {
        Activity::turnOn();
        return;
    }
    const float h = CustomGlobals::canvasSize.height;
    sheep->breathAnimation();
    razor->runAction(engine::Sequence::create(engine::MoveBy::create(slideTime, {0, 0.7f * h}),
                                              engine::CallFunc::create([this] {
                                                  if (razor) razor->getPhysicsBody()->setEnabled(true);
                                              })));
    sheep->runAction(engine::MoveBy::create(slideTime, {0, 0.6f * h}));
    table->runAction(engine::Sequence::create(engine::MoveBy::create(slideTime, {0, 0.6f * h}),
                                              engine::CallFunc::create([this] {
                                                  if (razor) razor->setGlobalZOrder(razorGlobalZOrder);
                                                  Activity::turnOn();
                                              })));
}

void ActivityFarmSheep::turnOff() {
    if (sheep) sheep->stopAllActions();
    Activity::turnOff();
}

void ActivityFarmSheep::changeSheep() {
    if (!sheep) return;
    const float vh = CustomGlobals::visibleSize.height;
    // The way down and the way up are equal, so the sheep ends where it began. The swap happens at
    // the lowest point, 3.5 s after the call, and the whole sequence takes 4 s.
    sheep->runAction(engine::Sequence::create(engine::DelayTime::create(replaceWait),
                                              engine::MoveBy::create(slideTime, {0, -0.5f * vh}),
                                              engine::CallFunc::create([this] {
                                                  sheep->reset();
                                                  razor->isShaved = false;
                                                  razor->strokeCount = 0;
                                              }),
                                              engine::MoveBy::create(slideTime, {0, 0.5f * vh})));
}

void ActivityFarmSheep::reset() {
    Activity::reset();
    if (razor) razor->stopSound();
    placeProps();
    if (sheep) {
        // Ends a replacement still under way, whose later steps would otherwise move the sheep off
        // its starting place.
        sheep->stopAllActions();
        sheep->setScale(1.0f);
        sheep->reset();
    }
    if (razor) {
        razor->isShaved = false;
        razor->strokeCount = 0;
    }
}

void ActivityFarmSheep::unload() {
    Activity::unload();
    razor = nullptr;
    sheep = nullptr;
    table = nullptr;
}
