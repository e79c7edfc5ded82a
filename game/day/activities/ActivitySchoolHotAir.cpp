#include "game/day/activities/ActivitySchoolHotAir.h"

#include "engine/actions/Actions.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "game/foundation/CustomGlobals.h"
#include "game/foundation/effects/VRope.h"
#include "game/objects/FollowableObject.h"
#include "game/objects/HotAirBalloon.h"
#include "game/objects/HotAirTank.h"
#include "game/objects/PhysicsCategories.h"

using engine::Vec2;

namespace {

constexpr float slideIn = 1.0f;
const engine::PhysicsMaterial tableMaterial{0.1f, 0.5f, 0.1f};
const engine::PhysicsMaterial anchorMaterial{5.0f, 0.5f, 5.0f};

engine::PhysicsBody* anchorBody() {
    engine::PhysicsBody* body = engine::PhysicsBody::createCircle(ActivitySchoolHotAir::anchorRadius, anchorMaterial);
    body->setDynamic(false);
    PhysicsCategories::apply(body, PhysicsCategories::hoseAnchor);
    return body;
}

void setBodyEnabled(engine::Node* node, bool enabled) {
    if (engine::PhysicsBody* body = node ? node->getPhysicsBody() : nullptr) body->setEnabled(enabled);
}

}  // namespace

ActivitySchoolHotAir* ActivitySchoolHotAir::create() {
    auto* activity = new ActivitySchoolHotAir();
    if (!activity->init()) {
        delete activity;
        return nullptr;
    }
    activity->autorelease();
    return activity;
}

bool ActivitySchoolHotAir::init() { return initActivity(SchoolHotAir, morningSky); }

ActivitySchoolHotAir::~ActivitySchoolHotAir() { delete rope; }

void ActivitySchoolHotAir::load() {
    loadWithBox();
    const float w = CustomGlobals::canvasSize.width;
    const float h = CustomGlobals::canvasSize.height;

    addBackground(CustomGlobals::getProfiledResourceName("hotair_background", ""));

    table = engine::Sprite::createWithSpriteFrameName("hotair_table.png");
    table->setAnchorPoint({0.5f, 0.0f});
    table->setPosition(0.5f * w, -0.8f * h);
    const engine::Size size = table->getContentSize();
    engine::PhysicsBody* edge = engine::PhysicsBody::createEdgeBox(engine::Size{size.width, 0.4f * size.height},
                                                                   tableMaterial, 1, Vec2{0, -0.4f * size.height});
    PhysicsCategories::apply(edge, PhysicsCategories::tableEdges);
    table->setPhysicsBody(edge);
    addChild(table);

    buildHose();

    tank = HotAirTank::create();
    tank->setName("tank");
    if (engine::PhysicsBody* body = tank->getPhysicsBody()) body->setContactTestBitmask(1);
    tank->setPosition(0.85f * w, -0.7f * h);
    addChild(tank);

    balloon = HotAirBalloon::create();
    addChild(balloon);
    balloon->setName("balloon");
    if (engine::PhysicsBody* body = balloon->getPhysicsBody()) body->setContactTestBitmask(1);
    balloon->setPosition(0.2f * w, -0.7f * h);
    addChild(balloon->gazeTarget);
}

void ActivitySchoolHotAir::buildHose() {
    const float w = CustomGlobals::canvasSize.width;
    const float h = CustomGlobals::canvasSize.height;
    ropeBatch =
        engine::SpriteBatchNode::create(CustomGlobals::getProfiledResourceName("bathtub_rope", "png"), ropeCapacity);
    addChild(ropeBatch);

    ropeAnchor = engine::Node::create();
    ropeAnchor->setPosition(0.3f * w, 0.4f * h - h);
    ropeEnd = engine::Sprite::createWithSpriteFrameName("hotair_ropeend.png");
    ropeEnd->setAnchorPoint({0.8f, 0.5f});
    ropeEnd->setRotation(30);
    ropeAnchor->addChild(ropeEnd);
    addChild(ropeAnchor);

    tankAnchor = engine::Node::create();
    tankAnchor->setPosition(0.85f * w, 0.2f * h - h);
    addChild(tankAnchor);

    engine::PhysicsBody* a = anchorBody();
    engine::PhysicsBody* b = anchorBody();
    ropeAnchor->setPhysicsBody(a);
    tankAnchor->setPhysicsBody(b);
    delete rope;
    rope = new VRope(a->getCPBody(), b->getCPBody(), ropeBatch, "hotair_rope.png",
                     static_cast<int>(30 * CustomGlobals::deviceScaleFactor));
}

void ActivitySchoolHotAir::removeHose() {
    delete rope;
    rope = nullptr;
    for (engine::Node* node : {static_cast<engine::Node*>(ropeBatch), ropeAnchor, tankAnchor}) {
        if (node) node->removeFromParent();
    }
    ropeBatch = nullptr;
    ropeAnchor = nullptr;
    tankAnchor = nullptr;
    ropeEnd = nullptr;
}

void ActivitySchoolHotAir::prepare() { Activity::prepare(); }

void ActivitySchoolHotAir::turnOn() {
    const float h = CustomGlobals::canvasSize.height;
    ropeAnchor->runAction(engine::MoveBy::create(slideIn, {0, h}));
    tankAnchor->runAction(engine::MoveBy::create(slideIn, {0, h}));
    tank->runAction(engine::Sequence::create(engine::MoveBy::create(slideIn, {0, 1.1f * h}),
                                             engine::CallFunc::create([this] { setBodyEnabled(tank, true); })));
    balloon->runAction(engine::Sequence::create(engine::MoveBy::create(slideIn, {0, 1.1f * h}),
                                                engine::CallFunc::create([this] { setBodyEnabled(balloon, true); })));
    table->runAction(engine::Sequence::create(engine::MoveBy::create(slideIn, {0, 0.8f * h}),
                                              engine::CallFunc::create([this] { Activity::turnOn(); })));
    scheduleUpdate();
}

void ActivitySchoolHotAir::update(float dt) {
    if (rope) rope->update(dt);
}

void ActivitySchoolHotAir::turnOff() {
    unscheduleUpdate();
    Activity::turnOff();
}

void ActivitySchoolHotAir::reset() {
    removeHose();
    const float w = CustomGlobals::canvasSize.width;
    const float h = CustomGlobals::canvasSize.height;
    table->setPosition(0.5f * w, -0.8f * h);
    tank->setPosition(0.85f * w, -0.7f * h);
    setBodyEnabled(tank, false);

    balloon->stopAllActions();
    balloon->balloon->stopAllActions();
    balloon->basket->stopAllActions();
    balloon->setScale(1.0f);
    balloon->setPosition(0.2f * w, -0.7f * h);
    setBodyEnabled(balloon, false);
    balloon->balloon->setScale(balloon->minScale);
    tank->reset();

    buildHose();
    ropeBatch->setGlobalZOrder(1);
    ropeEnd->setGlobalZOrder(3);
    balloon->setGlobalZOrder(HotAirBalloon::renewedGlobalZOrder);
    balloon->balloon->setGlobalZOrder(HotAirBalloon::renewedGlobalZOrder);
    balloon->basket->setGlobalZOrder(HotAirBalloon::renewedGlobalZOrder);
}

void ActivitySchoolHotAir::unload() {
    unscheduleUpdate();
    // The rope goes first: it must never outlive the anchor bodies it reads.
    removeHose();
    Activity::unload();
    table = nullptr;
    tank = nullptr;
    balloon = nullptr;
}
