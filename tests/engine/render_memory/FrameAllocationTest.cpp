// A whole director frame reuses its memory too: once warmed up, frames with running actions,
// timers and updates, an autorelease pool to drain, a physics world with resting bodies and a
// contact listener, a finger being dragged and a key pressed allocate nothing in the engine.

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionMove.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/CapturedLog.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// Updates every frame and hands itself to the autorelease pool each time (as code that makes an
// object a frame does), so that every frame drains the pool.
struct Ticker : Node {
    int updates = 0;
    void update(float) override {
        ++updates;
        retain();
        autorelease();
    }
};

Node* addBodyNode(Scene* scene, PhysicsBody* body, Vec2 position, Size size) {
    Node* node = Node::create();
    node->setContentSize(size);
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(position);
    node->setPhysicsBody(body);
    scene->addChild(node);
    return node;
}

TEST(FrameAllocation, SteadyStateFramesAllocateNothing) {
    testsupport::CapturedLog quiet;
    testsupport::Harness harness;
    harness.attachNullRenderer();
    Scene* scene = harness.runScene(createSceneWithPhysics());
    PhysicsWorld* world = getPhysicsWorld(scene);
    world->setSubsteps(3);

    PhysicsBody* floor = PhysicsBody::createEdgeBox({1800, 40});
    floor->setContactTestBitmask(1);
    addBodyNode(scene, floor, {960, 80}, {1800, 40});
    for (int i = 0; i < 4; ++i) {
        PhysicsBody* box = PhysicsBody::createBox({40, 40});
        box->setContactTestBitmask(1);
        addBodyNode(scene, box, {400.0f + 200.0f * static_cast<float>(i), 140}, {40, 40});
    }
    int contacts = 0;
    world->addContactListener(PhysicsContactListener::create([&contacts](PhysicsContact&) {
        ++contacts;
        return true;
    }));

    auto* ticker = new Ticker();
    ticker->init();
    ticker->autorelease();
    scene->addChild(ticker);
    ticker->scheduleUpdate();
    int timerRuns = 0, calls = 0;
    ticker->schedule([&timerRuns](float) { ++timerRuns; }, 0.1f, "tick");
    ticker->runAction(RepeatForever::create(Sequence::create(MoveBy::create(0.25f, {10, 0}),
                                                             MoveBy::create(0.25f, {-10, 0}),
                                                             CallFunc::create([&calls] { ++calls; }))));

    int moves = 0, keys = 0;
    auto* touches = EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [](Touch*) { return true; };
    touches->onTouchMoved = [&moves](Touch*) { ++moves; };
    harness.director()->getEventDispatcher().addEventListenerWithSceneGraphPriority(touches, ticker);
    auto* keyboard = EventListenerKeyboard::create();
    keyboard->onKeyPressed = [&keys](KeyCode) { ++keys; };
    harness.director()->getEventDispatcher().addEventListenerWithFixedPriority(keyboard, 1);

    harness.touchBegan({100, 100});
    auto frame = [&](int i) {
        harness.touchMoved({100.0f + static_cast<float>(i % 50), 100});
        harness.pressKey(KeyCode::Space);
        harness.stepFrames(1);
    };
    for (int i = 0; i < 120; ++i) frame(i);  // the boxes land and settle; every buffer grows once
    int contactsBefore = contacts, callsBefore = calls, timerRunsBefore = timerRuns;

    ASSERT_TRUE(memorytest::counterIsLive());
    memorytest::startCounting();
    for (int i = 0; i < 60; ++i) frame(i);
    memorytest::stopCounting();
    EXPECT_EQ(memorytest::countedAllocations(), 0);

    // What was measured really ran.
    EXPECT_GE(contactsBefore, 4);
    EXPECT_EQ(contacts, contactsBefore);
    EXPECT_GE(calls - callsBefore, 2);
    EXPECT_GE(timerRuns - timerRunsBefore, 5);
    EXPECT_EQ(moves, 180);
    EXPECT_EQ(keys, 180);
    EXPECT_EQ(ticker->updates, 180);
}

}  // namespace
