// Reference counting: the frame's autorelease pool, parents and actions holding nodes, weak handles.

#include <gtest/gtest.h>

#include "engine/actions/ActionMove.h"
#include "engine/base/Ref.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/Harness.h"

using namespace engine;

namespace {

class LifetimeTest : public testsupport::EngineTest {};

TEST_F(LifetimeTest, ACreatedNodeLivesUntilTheEndOfTheFrameUnlessSomethingHoldsIt) {
    Scene* scene = runScene();
    Node* loose = Node::create();
    Node* adopted = Node::create();
    Node* retained = Node::create();
    WeakRef<Node> weakLoose = loose, weakAdopted = adopted, weakRetained = retained;
    EXPECT_EQ(loose->getReferenceCount(), 1u);
    EXPECT_TRUE(AutoreleasePool::current().contains(loose));
    scene->addChild(adopted);
    EXPECT_EQ(adopted->getReferenceCount(), 2u);
    retained->retain();

    stepFrames(1);
    EXPECT_FALSE(weakLoose);
    ASSERT_TRUE(weakAdopted);
    EXPECT_EQ(adopted->getReferenceCount(), 1u);
    ASSERT_TRUE(weakRetained);

    // Removal releases at once (the pool no longer holds it).
    adopted->removeFromParent();
    EXPECT_FALSE(weakAdopted);
    retained->release();
    EXPECT_FALSE(weakRetained);
}

TEST_F(LifetimeTest, ARunningActionKeepsItsNodeAliveUntilItEnds) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(MoveBy::create(0.5f, {10, 0}));
    WeakRef<Node> weak = node;
    // Detached without clean-up: only the action holds it now.
    node->removeFromParentAndCleanup(false);
    stepFrames(1);
    EXPECT_TRUE(weak);
    node->stopAllActions();
    stepFrames(1);
    EXPECT_FALSE(weak);
}

TEST_F(LifetimeTest, WeakHandlesReadNullOnceTheObjectIsGone) {
    WeakRef<Node> a;
    WeakRef<Node> b;
    {
        RefPtr<Node> node = Node::create();
        a = node.get();
        b = a;
        EXPECT_EQ(a.get(), node.get());
        AutoreleasePool::current().drain();
        EXPECT_TRUE(b);
    }
    EXPECT_FALSE(a);
    EXPECT_EQ(b.get(), nullptr);
}

TEST_F(LifetimeTest, DestroyingTheDirectorFreesEveryScene) {
    Scene* first = runScene();
    Node* child = Node::create();
    first->addChild(child);
    child->runAction(MoveBy::create(100, {1, 0}));
    child->schedule([](float) {}, 1, "t");
    Scene* second = Scene::create();
    director()->pushScene(second);
    stepFrames(1);
    RefPtr<Scene> third = Scene::create();  // never shown; held by this test until the end
    WeakRef<Scene> weakFirst = first, weakSecond = second;
    WeakRef<Node> weakChild = child;

    Director::destroyInstance();
    EXPECT_FALSE(weakFirst);
    EXPECT_FALSE(weakSecond);
    EXPECT_FALSE(weakChild);
    EXPECT_TRUE(third);  // LeakSanitizer checks that it goes with the test
}

}  // namespace
