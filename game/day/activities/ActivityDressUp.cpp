/*
 * Sets out one hat, one scarf and one pair of glasses in random designs and moves them between two
 * drawing depths as the activity comes and goes. prepare() and turnOff() put them at global Z -1,
 * turnOn() at 0. The three fields can fall behind the real children, so turnOff() and reset() read
 * them anew through refreshRack().
 */
#include "game/day/activities/ActivityDressUp.h"

#include "engine/base/Random.h"
#include "engine/render/Sprite.h"
#include "game/day/ContextManager.h"
#include "game/foundation/CustomGlobals.h"
#include "game/objects/Dress.h"

using engine::Vec2;

namespace {

// Functions rather than constants, so the canvas size is read at each call and not during static
// initialisation.
float W() { return CustomGlobals::canvasSize.width; }
float H() { return CustomGlobals::canvasSize.height; }

// A random design of the selected day's dresses.
int randomDesign() {
    const int designs = Dress::designCount(ContextManager::selectedDay);
    // The remainder runs from 0 to designs - 1 and the added 1 makes design numbers start at 1:
    // with 5 designs, a draw of 7 gives 3. The count must be at least 1, because it is the
    // divisor.
    return static_cast<int>(engine::platformRandom() % static_cast<uint32_t>(designs)) + 1;
}

}  // namespace

ActivityDressUp* ActivityDressUp::create() {
    auto* activity = new ActivityDressUp();
    if (!activity->initDressUp()) {
        delete activity;
        return nullptr;
    }
    activity->autorelease();
    return activity;
}

bool ActivityDressUp::initDressUp() { return initActivity(DressUp, morningSky); }

void ActivityDressUp::load() {
    loadWithBox();

    addBackground(CustomGlobals::getProfiledResourceName(CustomGlobals::getSelectedDayResourceName("dress_bg1"), ""));

    hat = Dress::create(DressType::Hat, randomDesign());
    hat->setAnchorPoint({0.5f, 0.0f});
    hat->setGlobalZOrder(-1);
    hat->setPosition(0.14f * W(), 0.38f * H());
    addChild(hat);

    scarf = Dress::create(DressType::Scarf, randomDesign());
    scarf->setPosition(0.95f * W(), 0.2f * H());
    addChild(scarf);

    glass = Dress::create(DressType::Glass, randomDesign());
    glass->setAnchorPoint({0.5f, 0.0f});
    glass->setPosition(0.95f * W(), 0.55f * H());
    addChild(glass);
}

void ActivityDressUp::unload() {
    Activity::unload();
    hat = nullptr;
    scarf = nullptr;
    glass = nullptr;
}

// Works from the children's actual types, so nodes that are not dresses, such as the background,
// are passed over.
void ActivityDressUp::refreshRack() {
    for (engine::Node* child : getChildren()) {
        auto* dress = dynamic_cast<Dress*>(child);
        if (!dress) continue;
        switch (dress->type) {
            case DressType::Hat: hat = dress; break;
            case DressType::Scarf: scarf = dress; break;
            case DressType::Glass: glass = dress; break;
            default: break;
        }
    }
}

// Null fields are skipped, so this may be called before load() or after unload().
void ActivityDressUp::setRackGlobalZOrder(float z) {
    for (Dress* dress : {hat, scarf, glass}) {
        if (dress) dress->setGlobalZOrder(z);
    }
}

void ActivityDressUp::prepare() {
    Activity::prepare();
    setRackGlobalZOrder(-1);
}

void ActivityDressUp::turnOn() {
    setRackGlobalZOrder(0);
    Activity::turnOn();
}

void ActivityDressUp::turnOff() {
    // Must come before the depth change: otherwise -1 would go to a dress the player has already
    // taken and not to its replacement on the rack.
    refreshRack();
    setRackGlobalZOrder(-1);
    Activity::turnOff();
}

void ActivityDressUp::reset() { refreshRack(); }
