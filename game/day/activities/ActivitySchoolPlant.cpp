/*
 * Builds the flower table scene out of view, slides it in and puts it back for another visit. The
 * props are made once in load, the pot ahead of the first seed because addSeed writes to the pot.
 * turnOn uses relative moves, so it counts on the parked positions that load and reset set. The
 * pot and the can are parked with their bodies off; the pot's comes on after its slide and a
 * seed's shortly after the table has arrived.
 */
#include "game/day/activities/ActivitySchoolPlant.h"

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Sprite.h"
#include "game/foundation/CustomGlobals.h"
#include "game/objects/PhysicsCategories.h"
#include "game/objects/Pot.h"
#include "game/objects/Seed.h"
#include "game/objects/WaterCan.h"

using engine::Vec2;

namespace {

// Seconds of both the pot's and the table's slide, so that the two arrive together.
constexpr float slideIn = 1.0f;
constexpr int potLocalZOrder = 2;
constexpr int seedLocalZOrder = 3;
constexpr float seedScale = 1.2f;
const engine::PhysicsMaterial tableMaterial{0.1f, 0.5f, 0.1f};

// Does nothing for a null node or one without a body. The delayed call in turnOn leans on this, as
// its seed may be gone by then.
void setBodyEnabled(engine::Node* node, bool enabled) {
    if (engine::PhysicsBody* body = node ? node->getPhysicsBody() : nullptr) body->setEnabled(enabled);
}

}  // namespace

// A failed init deletes the new object and gives null. On success the activity is autoreleased, so
// a caller that keeps it must retain it or add it to a parent.
ActivitySchoolPlant* ActivitySchoolPlant::create() {
    auto* activity = new ActivitySchoolPlant();
    if (!activity->init()) {
        delete activity;
        return nullptr;
    }
    activity->autorelease();
    return activity;
}

bool ActivitySchoolPlant::init() { return initActivity(SchoolPlant, morningSky); }

void ActivitySchoolPlant::placeTable() {
    const float w = CustomGlobals::canvasSize.width;
    const float h = CustomGlobals::canvasSize.height;
    // Parked 0.8 of the canvas height down, the same distance turnOn lifts it: from -864 to 0 on
    // the 1080 canvas. The two fractions must change together.
    table->setPosition(0.5f * w, -0.8f * h);
    const engine::Size size = table->getContentSize();
    // The copy is a child of the table, so this is in the table's own space and the copy rides
    // along with the slide. With its bottom at -0.64 of the height, its top edge lies at 0.36 of
    // it.
    tableFront->setPosition(0.5f * size.width, -0.64f * size.height);
}

void ActivitySchoolPlant::load() {
    loadWithBox();
    const float w = CustomGlobals::canvasSize.width;
    const float h = CustomGlobals::canvasSize.height;
    const engine::Size visible = CustomGlobals::visibleSize;

    engine::Sprite* background =
        engine::Sprite::create(CustomGlobals::getProfiledResourceName("flower_background", ""));
    background->setAnchorPoint({0.5f, 0.0f});
    background->setGlobalZOrder(-1);
    background->setPosition(0.5f * visible.width, 0);
    addChild(background);

    const std::string tableFile = CustomGlobals::getProfiledResourceName("flower_table", "");
    table = engine::Sprite::create(tableFile);
    table->setAnchorPoint({0.5f, 0.0f});
    addChild(table);
    tableFront = engine::Sprite::create(tableFile);
    tableFront->setAnchorPoint({0.5f, 0.0f});
    table->addChild(tableFront);
    placeTable();

    const engine::Size size = table->getContentSize();
    engine::PhysicsBody* edge = engine::PhysicsBody::createEdgeBox(engine::Size{size.width, 0.5f * size.height},
                                                                   tableMaterial, 1, Vec2{0, -0.4f * size.height});
    PhysicsCategories::apply(edge, PhysicsCategories::tableEdges);
    table->setPhysicsBody(edge);

    pot = Pot::create();
    pot->setName("pot");
    // On the 1080 canvas the pot waits at -648, and turnOn's move of one canvas height brings it
    // to 432.
    pot->setPosition(0.2f * w, -0.6f * h);
    setBodyEnabled(pot, false);
    addChild(pot, potLocalZOrder);

    addSeed();

    waterCan = WaterCan::create();
    waterCan->setName("watercan");
    waterCan->setPosition(0.8f * w, 1.3f * visible.height);
    setBodyEnabled(waterCan, false);
    if (engine::PhysicsBody* body = waterCan->getPhysicsBody()) body->setContactTestBitmask(8);
    addChild(waterCan);
}

Seed* ActivitySchoolPlant::addSeed() {
    const uint32_t r = engine::platformRandom();
    pot->plantType = 0;
    pot->stage = 0;
    pot->isGrowing = false;
    pot->waterCount = Pot::freshWaterCount;

    // The two low bits give 0 to 3, hence kinds 1 to 4: a random value of 6 has low bits 2 and
    // makes kind 3.
    Seed* seed = Seed::create(static_cast<int>(r & 3) + 1);
    seed->setName("seed");
    seed->setScale(seedScale);
    seed->setPosition(0.5f * CustomGlobals::canvasSize.width, 1.5f * CustomGlobals::visibleSize.height);
    seed->setLocalZOrder(seedLocalZOrder);
    seed->setRotation(static_cast<float>(engine::platformRandom() % 360));
    PhysicsCategories::apply(seed->getPhysicsBody(), PhysicsCategories::seed);
    addChild(seed, seedLocalZOrder);
    return seed;
}

void ActivitySchoolPlant::prepare() {
    Activity::prepare();
    tableFront->setGlobalZOrder(-1);
}

void ActivitySchoolPlant::turnOn() {
    const float h = CustomGlobals::canvasSize.height;
    tableFront->setGlobalZOrder(5);
    pot->runAction(engine::Sequence::create(engine::MoveBy::create(slideIn, {0, h}),
                                            engine::CallFunc::create([this] { setBodyEnabled(pot, true); })));
    table->runAction(engine::Sequence::create(
        engine::MoveBy::create(slideIn, {0, 0.8f * h}), engine::CallFunc::create([this] {
            // The seed is added ahead of the base turnOn, so there is one in the scene by the time
            // the activity is on.
            addSeed();
            if (engine::Node* first = getChildByName("seed")) {
                // The seed can be removed during the 0.1 s delay. A weak reference then yields
                // null instead of a dangling pointer, and does not keep the seed alive.
                engine::WeakRef<engine::Node> seed(first);
                first->runAction(engine::Sequence::create(engine::DelayTime::create(0.1f),
                                                          engine::CallFunc::create([seed] {
                                                              setBodyEnabled(seed.get(), true);
                                                          })));
            }
            Activity::turnOn();
        })));
}

void ActivitySchoolPlant::turnOff() { Activity::turnOff(); }

void ActivitySchoolPlant::reset() {
    // turnOn moves by fixed distances, so without these parked positions a second visit would lift
    // the table and the pot too far.
    placeTable();
    const float w = CustomGlobals::canvasSize.width;
    const float h = CustomGlobals::canvasSize.height;
    pot->setPosition(0.2f * w, -0.6f * h);
    setBodyEnabled(pot, false);

    waterCan->setPosition(0.8f * w, 1.3f * CustomGlobals::visibleSize.height);
    if (engine::PhysicsBody* body = waterCan->getPhysicsBody()) {
        body->setEnabled(false);
        // Switching the body off is paired with clearing its speed, so the can does not carry the
        // last fall into the next one.
        body->setVelocity(Vec2{});
    }

    // Works on a copy, because removeFromParent changes the child list during the loop. The
    // counted references keep a removed child alive until the copy goes.
    const std::vector<engine::RefPtr<engine::Node>> children(getChildren().begin(), getChildren().end());
    for (const engine::RefPtr<engine::Node>& child : children) {
        if (child->getName() == "seed") {
            child->removeFromParent();
        } else if (child->getName() == "fruit") {
            child->removeFromParent();
            pot->addFruit();
        }
    }
    // Comes after the loop, so addFruit has already run for any fruit found outside the pot.
    pot->reset();
}
