/*
 * Builds the sink scene and moves its props between hidden places below the screen and their
 * playing places. Loading and resetting set absolute positions, while the turn-on adds relative
 * rises, so a turn-on has to start from one of those two states. Callbacks at the end of the rises
 * switch the bodies on, and the counter's callback completes the base turn-on. The prop pointers
 * are borrowed from the child list, so the turn-on and the reset check them for null.
 */
#include "game/day/activities/ActivityBrushTeeth.h"

#include <utility>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/render/Sprite.h"
#include "game/foundation/CustomGlobals.h"
#include "game/objects/Clock.h"
#include "game/objects/Dispenser.h"
#include "game/objects/PhysicsCategories.h"
#include "game/objects/RubberDuck.h"
#include "game/objects/ToothBrush.h"

using engine::Vec2;

namespace {

// A function, so that places built from it follow the canvas size at the time of the call.
float W() { return CustomGlobals::canvasSize.width; }
float H() { return CustomGlobals::canvasSize.height; }

Vec2 tablePlace() { return Vec2{0.5f * W(), -0.8f * H()}; }
// The brush is anchored at the middle of its right edge, which ends at 0.95 W and -0.6 H + 0.9 H =
// 0.3 H.
Vec2 brushPlace() { return Vec2{0.95f * W(), -0.6f * H()}; }
// Where the reset puts the ducks (left of where the load put them: 0.1 W and 0.22 W).
Vec2 leftDuckResetPlace() { return Vec2{0.07f * W(), -0.5f * H()}; }
Vec2 rightDuckResetPlace() { return Vec2{0.17f * W(), -0.5f * H()}; }

// Rises of the props at the turn-on, fractions of H.
constexpr float brushRise = 0.9f;
// Load and reset both leave the ducks at -0.5 H, so they come up to 0.2 H.
constexpr float duckRise = 0.7f;
constexpr float tableRise = 0.8f;

const engine::PhysicsMaterial counterMaterial{0.1f, 0.5f, 0.1f};

// The counter's two edge triangles, in its picture's pixels from the bottom-left corner; the gap
// between them (the basin) lets props fall through.
const std::vector<Vec2> leftCounter{{6, 64}, {582, 54}, {610, 2}};
const std::vector<Vec2> rightCounter{{1306, 4}, {1340, 70}, {1916, 70}};

// The velocities are cleared as well, so that a body enabled again later does not carry on with
// its old motion. A node without a body is left alone.
void disableBody(engine::Node* node) {
    if (engine::PhysicsBody* body = node->getPhysicsBody()) {
        body->setEnabled(false);
        body->setVelocity(Vec2{});
        body->setAngularVelocity(0);
    }
}

// The body is looked up when the action fires, not when it is built. The node is held as a raw
// pointer, so the action should run on that same node, as it does in turnOn.
engine::CallFunc* enableBodyOf(engine::Node* node) {
    return engine::CallFunc::create([node] {
        if (engine::PhysicsBody* body = node->getPhysicsBody()) body->setEnabled(true);
    });
}

}  // namespace

ActivityBrushTeeth* ActivityBrushTeeth::create() {
    auto* activity = new ActivityBrushTeeth();
    if (!activity->initBrushTeeth()) {
        delete activity;
        return nullptr;
    }
    activity->autorelease();
    return activity;
}

bool ActivityBrushTeeth::initBrushTeeth() { return initActivity(BrushTeeth, morningSky); }

RubberDuck* ActivityBrushTeeth::addDuck(float x) {
    RubberDuck* duck = RubberDuck::create();
    duck->setName("duck");
    PhysicsCategories::apply(duck->getPhysicsBody(), PhysicsCategories::rubberDuck);
    duck->setPosition(x, -0.5f * H());
    addChild(duck);
    return duck;
}

void ActivityBrushTeeth::load() {
    loadWithBox();

    addBackground(CustomGlobals::getProfiledResourceName(CustomGlobals::getSelectedDayResourceName("bath_bg1"), ""));

    clock = Clock::create("bath");
    clock->setPosition(0.15f * W(), 0.8f * H());
    // The clock's own order is not relied on to reach its hands: each part is put at -1 itself.
    for (engine::Node* part : {static_cast<engine::Node*>(clock), static_cast<engine::Node*>(clock->secondHand),
                               static_cast<engine::Node*>(clock->hands)})
        part->setGlobalZOrder(-1);
    addChild(clock);

    table = engine::Sprite::createWithSpriteFrameName("bath_table.png");
    table->setAnchorPoint({0.5f, 0.0f});
    table->setPosition(tablePlace());
    const float dsf = CustomGlobals::deviceScaleFactor;
    const Vec2 half{0.5f * table->getContentSize().width, 0.5f * table->getContentSize().height};
    engine::PhysicsBody* counter = engine::PhysicsBody::create();
    counter->setDynamic(false);
    for (const std::vector<Vec2>* triangle : {&leftCounter, &rightCounter}) {
        std::vector<Vec2> points;
        // Shape points are measured from the picture's centre, so the corner-based pixels are
        // scaled first and then shifted by half the size. With a factor of 0.5 and a 960 x 100
        // table, (6, 64) becomes (3, 32) and then (-477, -18).
        for (const Vec2& p : *triangle) points.push_back(Vec2{p.x * dsf, p.y * dsf} - half);
        counter->addShape(engine::PhysicsShape::createEdgePolygon(points, counterMaterial, 1));
    }
    PhysicsCategories::apply(counter, PhysicsCategories::tableEdges);
    table->setPhysicsBody(counter);
    addChild(table);

    Dispenser* dispenser = Dispenser::create();
    dispenser->setAnchorPoint({0.5f, 0.0f});
    dispenser->setPosition(0.85f * W(), 0.435f * H());
    dispenser->setScale(CustomGlobals::deviceType == 1 ? 1.0f : 0.8f);
    dispenser->setGlobalZOrder(-1);
    addChild(dispenser);

    leftDuck = addDuck(0.1f * W());
    rightDuck = addDuck(0.22f * W());

    toothBrush = ToothBrush::create();
    toothBrush->setName("toothbrush");
    toothBrush->setAnchorPoint({1.0f, 0.5f});
    toothBrush->setPosition(brushPlace());
    addChild(toothBrush);
    toothBrush->initParticleEffects();
    PhysicsCategories::apply(toothBrush->getPhysicsBody(), PhysicsCategories::toothBrush);
    // The brush stays out of the physics while it waits below the screen; turnOn enables it after
    // the rise.
    disableBody(toothBrush);
}

// The base call comes first, then the pointers are dropped. With them null, turnOn goes straight
// to the base turn-on and reset does nothing.
void ActivityBrushTeeth::unload() {
    Activity::unload();
    leftDuck = nullptr;
    rightDuck = nullptr;
    clock = nullptr;
    table = nullptr;
    toothBrush = nullptr;
}

void ActivityBrushTeeth::turnOn() {
    if (!toothBrush || !leftDuck || !rightDuck || !table) {
        Activity::turnOn();
        return;
    }
    toothBrush->setGlobalZOrder(1);
    toothBrush->runAction(
        engine::Sequence::create(engine::MoveBy::create(slideTime, Vec2{0, brushRise * H()}), enableBodyOf(toothBrush)));
    for (RubberDuck* duck : {rightDuck, leftDuck}) {
        duck->runAction(
            engine::Sequence::create(engine::MoveBy::create(slideTime, Vec2{0, duckRise * H()}), enableBodyOf(duck)));
    }
    table->runAction(engine::Sequence::create(engine::MoveBy::create(slideTime, Vec2{0, tableRise * H()}),
                                              engine::CallFunc::create([this] {
                                                  // The ducks come to the front only once the counter
                                                  // is up, whereas the brush is in front from the
                                                  // start of its rise.
                                                  leftDuck->setGlobalZOrder(1);
                                                  rightDuck->setGlobalZOrder(1);
                                                  Activity::turnOn();
                                              })));
}

void ActivityBrushTeeth::reset() {
    if (table) {
        // Stopping the slide also cancels its closing callback, which would otherwise call the
        // base turn-on after the reset.
        table->stopAllActions();
        table->setPosition(tablePlace());
    }
    const std::pair<RubberDuck*, Vec2> ducks[] = {{leftDuck, leftDuckResetPlace()},
                                                  {rightDuck, rightDuckResetPlace()}};
    for (const auto& [duck, place] : ducks) {
        if (!duck) continue;
        duck->setPosition(place);
        duck->setRotation(0);
        disableBody(duck);
    }
    if (toothBrush) {
        toothBrush->setPosition(brushPlace());
        disableBody(toothBrush);
    }
}
