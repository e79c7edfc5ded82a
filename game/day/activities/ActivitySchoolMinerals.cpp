#include "game/day/activities/ActivitySchoolMinerals.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Sprite.h"
#include "game/foundation/CustomGlobals.h"
#include "game/monster/Monster.h"
#include "game/objects/Gem.h"
#include "game/objects/PhysicsCategories.h"
#include "game/objects/Rock.h"

using engine::Vec2;

namespace {

const engine::PhysicsMaterial tableMaterial{0.1f, 0.5f, 0.1f};

// Where the collection slots stand, as fractions of (visible width, canvas height).
constexpr Vec2 slotPlaces[] = {{0.74f, 0.7f}, {0.845f, 0.7f}, {0.945f, 0.7f}, {0.765f, 0.52f}, {0.885f, 0.52f}};

}  // namespace

ActivitySchoolMinerals* ActivitySchoolMinerals::create() {
    auto* activity = new ActivitySchoolMinerals();
    if (!activity->init()) {
        delete activity;
        return nullptr;
    }
    activity->autorelease();
    return activity;
}

bool ActivitySchoolMinerals::init() { return initActivity(SchoolMinerals, morningSky); }

void ActivitySchoolMinerals::load() {
    loadWithBox();
    const float w = CustomGlobals::canvasSize.width;
    const float h = CustomGlobals::canvasSize.height;
    const float vw = CustomGlobals::visibleSize.width;

    addBackground(CustomGlobals::getProfiledResourceName("mineral_background", ""));

    table = engine::Sprite::create(CustomGlobals::getProfiledResourceName("flower_table", ""));
    table->setAnchorPoint({0.5f, 0.0f});
    table->setPosition(0.5f * w, -0.6f * h);
    addChild(table);
    const engine::Size size = table->getContentSize();
    engine::PhysicsBody* edge = engine::PhysicsBody::createEdgeBox(engine::Size{size.width, 0.5f * size.height},
                                                                   tableMaterial, 1, Vec2{0, -0.4f * size.height});
    PhysicsCategories::apply(edge, PhysicsCategories::tableEdges);
    table->setPhysicsBody(edge);

    for (int kind = 1; kind <= Gem::numberOfKinds; ++kind) {
        engine::Sprite* slot = engine::Sprite::createWithSpriteFrameName("gem" + std::to_string(kind) + "s.png");
        slot->setGlobalZOrder(-1);
        slot->setScale(0.0f);
        const Vec2 place = slotPlaces[kind - 1];
        slot->setPosition(place.x * vw, place.y * h);
        addChild(slot);
        gemFrames.push_back(slot);
    }
}

void ActivitySchoolMinerals::prepare() {
    Activity::prepare();
    gems.clear();
    generateRock();
}

void ActivitySchoolMinerals::turnOn() {
    table->runAction(engine::Sequence::create(
        engine::MoveBy::create(0.5f, {0, 0.6f * CustomGlobals::canvasSize.height}), engine::CallFunc::create([this] {
            for (engine::Node* child : getChildren()) {
                if (child->getName() != "rock") continue;
                if (engine::PhysicsBody* body = child->getPhysicsBody()) body->setEnabled(true);
            }
            Activity::turnOn();
        })));
}

void ActivitySchoolMinerals::turnOff() { Activity::turnOff(); }

Rock* ActivitySchoolMinerals::generateRock() {
    if (static_cast<int>(gems.size()) == maxGems) {
        Gem* oldest = gems.back();
        gems.pop_back();
        oldest->runAction(engine::Sequence::create(
            engine::EaseElasticIn::create(engine::ScaleTo::create(1.0f, 0.0f), 0.7f), engine::CallFunc::create([] {
                if (Monster* monster = FollowableObject::stageMonster()) monster->stopFollow();
            }),
            engine::RemoveSelf::create()));
    }
    const uint32_t r = engine::platformRandom();
    Rock* rock = Rock::create();
    rock->setName("rock");
    const float x = (static_cast<float>(r & 7) / 10.0f + 0.1f) * CustomGlobals::canvasSize.width;
    rock->setPosition(x, 1.5f * CustomGlobals::visibleSize.height);
    addChild(rock);
    if (engine::PhysicsBody* body = rock->getPhysicsBody()) {
        body->setContactTestBitmask(PhysicsCategories::rock.contactTest);
        body->setCategoryBitmask(PhysicsCategories::rock.category);
    }
    return rock;
}

void ActivitySchoolMinerals::reset() {
    table->setPosition(0.5f * CustomGlobals::visibleSize.width, -0.6f * CustomGlobals::canvasSize.height);
    for (engine::Sprite* slot : gemFrames) {
        slot->stopAllActions();
        slot->setScale(0.0f);
    }
    const std::vector<engine::RefPtr<engine::Node>> children(getChildren().begin(), getChildren().end());
    for (const engine::RefPtr<engine::Node>& child : children) {
        if (child->getName() == "gem" || child->getName() == "rock") child->removeFromParent();
    }
    // The gem nodes are gone: the list must not name them.
    gems.clear();
}

void ActivitySchoolMinerals::unload() {
    gemFrames.clear();
    gems.clear();
    Activity::unload();
}
