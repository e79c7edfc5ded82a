/*
 * Runs the life cycle the day's activities share: walls and props are built, the sky is tinted,
 * input is switched on, the layer slides away and everything is cleared. The stage, reached
 * through GameScene::sharedInstance(), holds the direction, the list of loaded activities and the
 * index of the current one; turnOff reads all three and rewrites the index. Control passes from
 * one activity to its neighbour through a delayed action that turnOff runs on the stage.
 */
#include "game/day/Activity.h"

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "game/day/GameLayer.h"
#include "game/day/GameScene.h"
#include "game/day/MenuGameLayer.h"
#include "game/day/SkyLayer.h"
#include "game/foundation/CustomGlobals.h"
#include "game/monster/Monster.h"
#include "game/objects/PhysicsCategories.h"

namespace {

constexpr int borderZOrder = 50;
constexpr float wallHeightInScreens = 10.5f;
// The three values are density, restitution and friction. Floor and tables give back some bounce,
// while the walls have zero for all three.
const engine::PhysicsMaterial floorMaterial{0.1f, 0.5f, 0.1f};
const engine::PhysicsMaterial wallMaterial{0.0f, 0.0f, 0.0f};
const engine::PhysicsMaterial tableMaterial{0.1f, 0.5f, 0.1f};

GameLayer* stage() {
    GameScene* scene = GameScene::sharedInstance();
    return scene ? scene->gameLayer : nullptr;
}

Monster* stageMonster() {
    GameLayer* layer = stage();
    return layer ? layer->monster : nullptr;
}

// Callback of the delay in turnOn. It looks the bar up when it fires instead of holding a pointer
// during the wait, so a null stage or bar simply means that nothing happens.
void activateInGameBar() {
    GameLayer* layer = stage();
    if (layer && layer->menuGameLayer) layer->menuGameLayer->activate();
}

void stopMonsterFollow() {
    if (Monster* monster = stageMonster()) monster->stopFollow();
}

// The sky behind the stage takes the colour over the time.
void tintSky(const engine::Color3B& colour, float seconds) {
    GameScene* scene = GameScene::sharedInstance();
    if (scene && scene->skyLayer) scene->skyLayer->tintToColorInTime(colour, seconds);
}

// Prefers the world of the scene the node is in and falls back to the running one when the node is
// outside a scene or its scene has no world. unload tests the result for null.
engine::PhysicsWorld* worldOf(const engine::Node* node) {
    if (engine::Scene* scene = node->getScene()) {
        if (engine::PhysicsWorld* world = engine::getPhysicsWorld(scene)) return world;
    }
    return engine::getRunningPhysicsWorld();
}

// The floor segment, in the box node's coordinates (the node sits at the screen's centre).
engine::PhysicsShape* makeFloor() {
    // With a canvas 1000 wide and a visible height of 600 the segment runs from (-500, -300) to
    // (500, -300). The box node sits at half the visible height, 300, so the floor lies at y 0 of
    // the activity.
    const float w = CustomGlobals::canvasSize.width;
    const float vh = CustomGlobals::visibleSize.height;
    return engine::PhysicsShape::createEdgeSegment({-0.5f * w, -0.5f * vh}, {0.5f * w, -0.5f * vh}, floorMaterial, 1);
}

// The side is -1 for the left wall and 1 for the right. At a visible height of 600 a wall runs
// from -300 to 6300 around the box node, which is 0 to 6600 in the activity, so it meets the
// floor's end.
engine::PhysicsShape* makeWall(float side) {
    const float w = CustomGlobals::canvasSize.width;
    const float vh = CustomGlobals::visibleSize.height;
    return engine::PhysicsShape::createEdgeSegment({side * 0.5f * w, -0.5f * vh},
                                                   {side * 0.5f * w, wallHeightInScreens * vh}, wallMaterial, 1);
}

}  // namespace

const char* Activity::kindName(int kind) {
    // Indexed by the enum value, so a kind added to or moved in Activities needs the same change
    // at the same place here. Kind 13 gives "Dinner"; -1 and 23 give "unknown".
    static constexpr const char* names[numberOfActivities] = {
        "WakeUp",          "Breakfast",        "BrushTeeth",        "DressUp",
        "SchoolPlant",     "SchoolMinerals",   "SchoolChemistry",   "SchoolHotAir",
        "Cafeteria",       "AfterSchoolFair",  "AfterSchoolKarate", "AfterSchoolBasketball",
        "Bathtub",         "Dinner",           "GoToSleep",         "FarmFruitCatcher",
        "FarmApplePie",    "FarmSheep",        "FarmFireFlies",     "MuseumFossil",
        "MuseumPaint",     "MuseumRocket",     "MuseumPlanetarium"};
    return kind >= 0 && kind < numberOfActivities ? names[kind] : "unknown";
}

bool Activity::initActivity(Activities kind, const engine::Color3B& sky) {
    if (!CustomLayer::init()) return false;
    setPosition(-5 * CustomGlobals::canvasSize.width, -5 * CustomGlobals::canvasSize.height);
    type = kind;
    skyColor = sky;
    // Input stays off until turnOn, because the stage makes its activities together and only the
    // one on screen may take touches.
    deactivate();
    return true;
}

void Activity::load() {
    isOn = false;
    addBorders();
}

void Activity::addBorders() {
    for (float side : {0.0f, 1.0f}) {
        engine::Sprite* border = engine::Sprite::createWithSpriteFrameName("border.png");
        border->setNormalizedPosition({side, 0.5f});
        addChild(border, borderZOrder);
    }
}

engine::Node* Activity::makeBoxNode() {
    engine::Node* node = engine::Node::create();
    node->setName("box");
    node->setPosition(0.5f * CustomGlobals::visibleSize.width, 0.5f * CustomGlobals::visibleSize.height);
    return node;
}

void Activity::loadWithBox() {
    engine::Node* node = makeBoxNode();
    engine::PhysicsBody* body = engine::PhysicsBody::create();
    body->setDynamic(false);
    body->addShape(makeFloor());
    body->addShape(makeWall(-1));
    body->addShape(makeWall(1));
    body->setCategoryBitmask(boxBitmask);
    body->setCollisionBitmask(boxBitmask);
    node->setPhysicsBody(body);
    addChild(node);
    box = node;
    // The qualified name bypasses virtual dispatch. A subclass whose load calls loadWithBox would
    // otherwise be entered again from here without end.
    Activity::load();
}

void Activity::loadWithFloor() {
    engine::Node* node = makeBoxNode();
    engine::PhysicsBody* body = engine::PhysicsBody::create();
    body->setDynamic(false);
    body->addShape(makeFloor());
    // Unlike in loadWithBox, the category and collision masks are left at the body's defaults.
    body->setContactTestBitmask(floorContactTestBitmask);
    node->setPhysicsBody(body);
    addChild(node);
    box = node;
    Activity::load();
}

engine::Sprite* Activity::addBackground(const std::string& file) {
    engine::Sprite* background = engine::Sprite::create(file);
    background->setAnchorPoint({0.5f, 0});
    background->setGlobalZOrder(-1);
    background->setPosition(0.5f * CustomGlobals::visibleSize.width, 0);
    addChild(background);
    return background;
}

engine::ParticleSystem* Activity::addStoppedConfetti(const char* file) {
    engine::ParticleSystem* confetti = engine::ParticleSystem::create(file);
    confetti->setScale(CustomGlobals::deviceScaleFactor);
    confetti->setPosition(0.5f * CustomGlobals::visibleSize.width, 1.1f * CustomGlobals::visibleSize.height);
    confetti->setPositionType(engine::ParticleSystem::PositionType::Grouped);
    confetti->stopSystem();
    addChild(confetti);
    return confetti;
}

engine::Sprite* Activity::addTable(const std::string& frameName, const engine::Vec2& position) {
    engine::Sprite* table = engine::Sprite::createWithSpriteFrameName(frameName);
    table->setAnchorPoint({0.5f, 0});
    table->setPosition(position);
    const engine::Size size = table->getContentSize();
    // For a 400 x 100 frame the box is 400 x 50 and its centre lies 40 below the frame's centre.
    // Its upper edge is then 15 below that centre, at 35 of the frame's 100, so props rest in
    // front of the picture's top and not on it.
    engine::PhysicsBody* edge = engine::PhysicsBody::createEdgeBox(engine::Size{size.width, 0.5f * size.height},
                                                                   tableMaterial, 1, {0, -0.4f * size.height});
    PhysicsCategories::apply(edge, PhysicsCategories::tableEdges);
    table->setPhysicsBody(edge);
    addChild(table);
    return table;
}

void Activity::prepare() { tintSky(skyColor, slideDuration); }

void Activity::reset() {}

void Activity::unload() {
    stopAllActions();
    stopMonsterFollow();
    removeAllChildren();
    box = nullptr;
    engine::TextureCache::shared().removeUnusedTextures();
    // The loop walks a copy, since removeComponent changes the node's own list.
    const std::vector<engine::Component*> components = getComponents();
    for (engine::Component* component : components) removeComponent(component);
    // This empties the whole world, including the bodies of other activities, so unload suits
    // leaving a part of the day and not a step between neighbours.
    if (engine::PhysicsWorld* world = worldOf(this)) {
        world->removeAllJoints();
        world->removeAllBodies();
    }
}

void Activity::turnOn() {
    engine::logTagged(engine::LogLevel::Info, "day", "turn on %s", kindName(type));
    activate();
    // The delay runs on the activity itself, so the stopAllActions in turnOff or unload also
    // cancels a bar activation that is still waiting.
    runAction(engine::Sequence::create(engine::DelayTime::create(barActivationDelay),
                                       engine::CallFunc::create(activateInGameBar)));
    isOn = true;
}

void Activity::turnOff() {
    stopAllActions();
    stopMonsterFollow();
    GameLayer* layer = stage();
    if (!layer) return;

    const int d = layer->direction;
    const int from = layer->currentActivity;
    const int to = from + d;
    const int count = static_cast<int>(layer->activities.size());
    // A direction of 0, which sortActivities sets, or a neighbour outside the loaded list ends the
    // call here, before anything has moved.
    if (d == 0 || from < 0 || from >= count || to < 0 || to >= count) {
        engine::logTagged(engine::LogLevel::Warning, "day", "slide from activity %d by %d: no neighbour there", from,
                          d);
        return;
    }

    // Moving forward (1) on a canvas 1000 wide shifts everything by -1000: the neighbour goes from
    // x 1000 to 0 and this activity from 0 to -1000. Moving back (-1) shifts by +1000.
    const float shift = -static_cast<float>(d) * CustomGlobals::canvasSize.width;
    for (int k = 0; k < count; ++k) {
        Activity* activity = layer->activities[static_cast<size_t>(k)];
        // Waiting activities are parked far below, and the move changes x only, so each is lifted
        // to the screen's height first. All but the neighbour are parked again when their move
        // ends.
        activity->setPositionY(0);
        engine::MoveBy* move = engine::MoveBy::create(slideDuration, {shift, 0});
        if (k == to) {
            activity->runAction(move);
        } else {
            activity->runAction(engine::Sequence::create(
                move, engine::CallFunc::create([activity] { activity->setPositionY(parkedY); })));
        }
    }

    // The index changes at the start of the slide, so during that second getCurrentActivity
    // already returns the neighbour.
    layer->currentActivity = to;
    // The references keep both activities alive until the delayed callback has run. It resets the
    // old one before the new one takes input.
    engine::RefPtr<Activity> previous(layer->activities[static_cast<size_t>(from)]);
    engine::RefPtr<Activity> next(layer->activities[static_cast<size_t>(to)]);
    layer->runAction(engine::Sequence::create(engine::DelayTime::create(slideDuration),
                                              engine::CallFunc::create([previous, next] {
                                                  previous->reset();
                                                  next->turnOn();
                                              })));
}
