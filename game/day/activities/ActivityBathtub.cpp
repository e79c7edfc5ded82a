/*
 * Builds the bath, lowers and raises the shower, and clears the monster's foam. load makes
 * everything as children of the activity, and the plain pointers kept beside them own nothing.
 * showerAnchor also serves as the sign that the bath is loaded: turnOn and reset test it before
 * they move the shower or replace the toy. The foam hangs on the monster's body instead, so
 * turnOff and prepare go through the stage's monster to reach it. A turnOn and turnOff pair leaves
 * the anchor higher than it began, so reset must run before the next turnOn.
 */
#include "game/day/activities/ActivityBathtub.h"

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/scene/Director.h"
#include "game/day/GameLayer.h"
#include "game/day/GameScene.h"
#include "game/foundation/CustomGlobals.h"
#include "game/foundation/effects/VRope.h"
#include "game/foundation/effects/WaterNode.h"
#include "game/monster/Monster.h"
#include "game/monster/MonsterBody.h"
#include "game/objects/Bubble.h"
#include "game/objects/FollowableObject.h"
#include "game/objects/Shower.h"
#include "game/objects/Soap.h"
#include "game/objects/WaterToy.h"

using engine::Vec2;

namespace {

const engine::Size anchorSize{100, 100};
const engine::PhysicsMaterial anchorMaterial{0.1f, 0.5f, 0.5f};

// Seconds: the shower's wait and descent at turn-on, its rise at turn-off, the foam's wait before
// it slides away with the bath.
constexpr float showerDescentDelay = 0.5f;
constexpr float showerMoveDuration = 0.5f;
constexpr float foamLeaveDelay = 0.8f;

// Prefers the world of the node's own scene and falls back to the running one when the node is in
// no scene or its scene has no world. The result can still be null, which load checks.
engine::PhysicsWorld* worldOf(const engine::Node* node) {
    if (engine::Scene* scene = node->getScene()) {
        if (engine::PhysicsWorld* world = engine::getPhysicsWorld(scene)) return world;
    }
    return engine::getRunningPhysicsWorld();
}

// Splashes at the given places and speeds, one every interval, for ever.
engine::Action* splashCycle(WaterNode* water, const std::vector<std::pair<float, float>>& splashes, float interval) {
    // The first splash comes at once and each is followed by a wait, so four splashes 0.75 s apart
    // repeat every 3 s. The callbacks hold the water by bare pointer; load runs the cycle on that
    // same water, so the action ends with it.
    std::vector<engine::FiniteTimeAction*> steps;
    for (const auto& [x, speed] : splashes) {
        steps.push_back(engine::CallFunc::create([water, x = x, speed = speed] { water->splash(x, speed); }));
        steps.push_back(engine::DelayTime::create(interval));
    }
    return engine::RepeatForever::create(engine::Sequence::create(steps));
}

WaterNode* makeWater() {
    auto* water = new WaterNode();
    water->init();
    water->autorelease();
    return water;
}

}  // namespace

// Constructor and destructor are defined here because the header only declares VRope, and the
// unique_ptr needs the full type to delete it.
ActivityBathtub::ActivityBathtub() = default;
ActivityBathtub::~ActivityBathtub() = default;

ActivityBathtub* ActivityBathtub::create() {
    auto* activity = new ActivityBathtub();
    if (!activity->init()) {
        delete activity;
        return nullptr;
    }
    activity->autorelease();
    return activity;
}

bool ActivityBathtub::init() { return initActivity(Bathtub, morningSky); }

void ActivityBathtub::load() {
    Activity::load();
    const float w = CustomGlobals::canvasSize.width;
    const float h = CustomGlobals::canvasSize.height;
    const float vw = CustomGlobals::visibleSize.width;
    const float vh = CustomGlobals::visibleSize.height;
    const float dsf = CustomGlobals::deviceScaleFactor;

    addBackground(
        CustomGlobals::getProfiledResourceName(CustomGlobals::getSelectedDayResourceName("bathtub_background"), ""));

    backWater = makeWater();
    backWater->setGlobalZOrder(-1);
    addChild(backWater);
    const float s = splashSpeed * dsf;
    backWater->runAction(
        splashCycle(backWater, {{0.5f * w, s}, {0.5f * w, -s}, {0.5f * w, s}, {0.5f * w, -s}}, splashInterval));

    // The remainder plus one gives a kind from 1 to 3: a random 7 gives 7 % 3 + 1 = 2.
    WaterToy* toy = WaterToy::create(static_cast<int>(engine::platformRandom() % 3) + 1);
    toy->setPosition(0.25f * vw, 0.25f * h);
    addChild(toy);
    waterToy = toy;

    frontWater = makeWater();
    frontWater->setPosition(0, -0.3f * h);
    addChild(frontWater, frontWaterZOrder);
    frontWater->runAction(splashCycle(frontWater, {{0, s}, {w, s}, {0, -s}, {w, -s}}, splashInterval));

    soap = Soap::create();
    soap->homePosition = {0.87f * w, 0.68f * h};
    soap->setPosition(soap->homePosition);
    addChild(soap);

    showerAnchor = engine::Node::create();
    showerAnchor->setPosition(0.5f * w, 1.8f * vh);
    showerAnchor->setName("chainCeiling");
    engine::PhysicsBody* anchorBody = engine::PhysicsBody::createBox(anchorSize, anchorMaterial);
    // A static body is not moved by gravity or by the shower's weight, only by the actions that
    // turnOn and turnOff run on its node.
    anchorBody->setDynamic(false);
    showerAnchor->setPhysicsBody(anchorBody);
    addChild(showerAnchor);

    // The hose's links, drawn behind the shower.
    const std::string rope = CustomGlobals::getProfiledResourceName("bathtub_rope", "png");
    ropeBatch = engine::SpriteBatchNode::create(rope, ropeCapacity);
    addChild(ropeBatch);

    // The shower joins the world before its joint is made: a joint needs both bodies there.
    shower = Shower::create();
    shower->setPosition(0.5f * w, 1.6f * vh);
    addChild(shower);
    if (engine::PhysicsWorld* world = worldOf(this); world && shower->getPhysicsBody()) {
        // The limit lets the shower hang up to half a visible height below the anchor. At rest the
        // anchor is at 1.8 heights, so the shower hangs at about 1.3, out of sight; turnOn lowers
        // the anchor to 1.5 and the shower to about 1.0.
        engine::PhysicsJointLimit* joint = engine::PhysicsJointLimit::create(
            anchorBody, shower->getPhysicsBody(), Vec2{0.5f, 0.5f}, Vec2{0.5f, 1.5f}, 0, 0.5f * vh);
        if (joint) world->addJoint(joint);
    }

    showerRope = std::make_unique<VRope>(shower->getPhysicsBody()->getCPBody(), anchorBody->getCPBody(), ropeBatch,
                                         rope, ropeSegmentLength);

    for (Bubble*& bubble : bubbles) {
        bubble = Bubble::create();
        addChild(bubble);
    }
}

void ActivityBathtub::prepare() {
    Activity::prepare();
    for (Bubble* bubble : bubbles) {
        if (bubble) bubble->randomizeAspect();
    }
    if (soap) soap->setGlobalZOrder(Soap::restZOrder);
    removeFoam();
}

void ActivityBathtub::removeFoam() {
    Monster* monster = FollowableObject::stageMonster();
    if (!monster || !monster->body) return;
    // Gathered first, since removing a child while walking the body's own list would upset the
    // walk.
    std::vector<engine::RefPtr<engine::Node>> foam;
    for (engine::Node* child : monster->body->getChildren()) {
        if (child->getName() == Soap::foamName) foam.emplace_back(child);
    }
    for (const engine::RefPtr<engine::Node>& blob : foam) blob->removeFromParent();
}

void ActivityBathtub::turnOn() {
    if (soap) soap->setGlobalZOrder(Soap::restZOrder);
    if (!showerAnchor) {
        Activity::turnOn();
        scheduleUpdate();
        return;
    }
    // The bath counts as on only after the wait and the descent, 1 s in all; the per-frame update
    // starts at the same moment.
    showerAnchor->runAction(engine::Sequence::create(
        engine::DelayTime::create(showerDescentDelay),
        engine::MoveBy::create(showerMoveDuration, {0, -0.3f * CustomGlobals::visibleSize.height}),
        engine::CallFunc::create([this] {
            Activity::turnOn();
            scheduleUpdate();
        })));
}

void ActivityBathtub::turnOff() {
    if (soap) soap->setGlobalZOrder(Soap::restZOrder);
    if (showerAnchor) {
        // From 1.5 visible heights this goes up to 2.1, above the starting 1.8. Only reset brings
        // the anchor back to 1.8.
        showerAnchor->runAction(
            engine::MoveBy::create(showerMoveDuration, {0, 0.6f * CustomGlobals::visibleSize.height}));
    }
    unscheduleUpdate();
    GameLayer* stage = FollowableObject::stage();
    // Without a stage the direction is 0: the foam then stays in place for its time and is still
    // removed.
    const float direction = stage ? static_cast<float>(stage->direction) : 0.0f;
    if (Monster* monster = FollowableObject::stageMonster(); monster && monster->body) {
        for (engine::Node* child : monster->body->getChildren()) {
            if (child->getName() != Soap::foamName) continue;
            // Between 0.5 and 0.9 s in steps of 0.1, so the blobs drift apart: a random 13 gives 3
            // * 0.1 + 0.5 = 0.8 s. Each blob removes itself when its action ends, so the list does
            // not change during this walk.
            const float seconds = static_cast<float>(engine::platformRandom() % 5) * 0.1f + 0.5f;
            child->runAction(engine::Sequence::create(
                engine::DelayTime::create(foamLeaveDelay),
                engine::MoveBy::create(seconds, {-direction * CustomGlobals::visibleSize.width, 0}),
                engine::RemoveSelf::create()));
        }
    }
    Activity::turnOff();
}

WaterToy* ActivityBathtub::findWaterToy() const {
    for (engine::Node* child : getChildren()) {
        // Searched by type, because the toy can replace itself and the one made in load may be
        // gone.
        if (auto* toy = dynamic_cast<WaterToy*>(child)) return toy;
    }
    return nullptr;
}

void ActivityBathtub::reset() {
    Activity::reset();
    if (soap) {
        // Actions are stopped before the place is set; a move still running would carry the soap
        // away again.
        soap->stopAllActions();
        soap->setPosition(soap->homePosition);
        soap->setGlobalZOrder(Soap::restZOrder);
    }
    if (showerAnchor) {
        showerAnchor->stopAllActions();
        showerAnchor->setPosition(0.5f * CustomGlobals::canvasSize.width, 1.8f * CustomGlobals::visibleSize.height);
    }
    WaterToy* toy = findWaterToy();
    // The anchor is tested so that a bath that is not loaded gets no toy.
    if (!toy && showerAnchor) {
        // A toy that went missing (thrown off and not replaced): the bath gets a new one.
        engine::logTagged(engine::LogLevel::Warning, "bath", "no water toy in the bath; a new one is made");
        toy = WaterToy::create(1);
        addChild(toy);
    }
    waterToy = toy;
    if (!toy) return;
    toy->setPosition(0.25f * CustomGlobals::visibleSize.width, 0.25f * CustomGlobals::canvasSize.height);
    toy->setRotation(0);
}

void ActivityBathtub::unload() {
    unscheduleUpdate();
    // The rope was built on the two bodies and the batch, so it goes before the base class can
    // release them.
    showerRope.reset();
    Activity::unload();
    bubbles.fill(nullptr);
    showerAnchor = nullptr;
    soap = nullptr;
    backWater = nullptr;
    frontWater = nullptr;
    shower = nullptr;
    ropeBatch = nullptr;
    waterToy.reset();
}

void ActivityBathtub::update(float dt) { (void)dt; }
