// Touch dispatch: order across overlapping nodes, claiming, swallowing, pausing, global z, changes
// during dispatch, multi-touch and the touch data.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/CapturedLog.h"
#include "support/Harness.h"

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

struct Behaviour {
    bool claim = false;
    bool swallow = false;
};

class TouchDispatchTest : public testsupport::EngineTest {
protected:
    EventDispatcher& dispatcher() { return director()->getEventDispatcher(); }

    EventListenerTouchOneByOne* makeListener(const std::string& name) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this, name](Touch*) {
            journal.push_back(name);
            return behaviours[name].claim;
        };
        listener->onTouchMoved = [this, name](Touch*) { journal.push_back(name + ".moved"); };
        listener->onTouchEnded = [this, name](Touch*) { journal.push_back(name + ".ended"); };
        listener->onTouchCancelled = [this, name](Touch*) { journal.push_back(name + ".cancelled"); };
        return listener;
    }

    Node* listenedNode(Node* parent, const std::string& name, int localZ = 0) {
        Node* node = Node::create();
        node->setName(name);
        parent->addChild(node, localZ);
        auto* listener = makeListener(name);
        listener->setSwallowTouches(true);  // only matters for those that claim
        swallowing[name] = listener;
        dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
        return node;
    }

    void applyBehaviours() {
        for (auto& [name, listener] : swallowing) listener->setSwallowTouches(behaviours[name].swallow);
    }

    Journal journal;
    std::map<std::string, Behaviour> behaviours;
    std::map<std::string, EventListenerTouchOneByOne*> swallowing;
};

// The scene for the order table:
//   layer L (listener)
//     G  local z 0, added first, global z 5 (topmost whatever its place in the tree)
//     A  local z 0
//     B  local z 1
//     C  local z -1 (drawn before L)
//   fixed-priority listeners F- (priority -1) and F+ (priority 1)
// Drawing order: C, L, G?, A, B with G lifted to global z 5: C L A B G. Touch order is the reverse,
// between F- and F+: F- G B A L C F+.
struct OrderCase {
    const char* name;
    std::map<std::string, Behaviour> behaviours;
    std::vector<std::string> paused;
    std::vector<std::string> hidden;
    Journal began;
    Journal ended;
};

TEST_F(TouchDispatchTest, TouchesGoTopmostFirstAndStopAtTheFirstSwallowingClaim) {
    const OrderCase cases[] = {
        {"nobody claims: everyone in order", {}, {}, {}, {"F-", "G", "B", "A", "L", "C", "F+"}, {}},
        {"B claims and swallows", {{"B", {true, true}}}, {}, {}, {"F-", "G", "B"}, {"B.ended"}},
        {"B claims without swallowing, A swallows",
         {{"B", {true, false}}, {"A", {true, true}}}, {}, {}, {"F-", "G", "B", "A"}, {"B.ended", "A.ended"}},
        {"a claim that does not swallow lets the touch reach the back",
         {{"G", {true, false}}}, {}, {}, {"F-", "G", "B", "A", "L", "C", "F+"}, {"G.ended"}},
        {"global z lifts G above its siblings", {{"G", {true, true}}}, {}, {}, {"F-", "G"}, {"G.ended"}},
        {"a negative fixed priority comes before the scene graph", {{"F-", {true, true}}}, {}, {}, {"F-"}, {"F-.ended"}},
        {"paused nodes are skipped", {{"A", {true, true}}}, {"B", "G"}, {}, {"F-", "A"}, {"A.ended"}},
        {"hidden nodes still get touches", {}, {}, {"G", "L"}, {"F-", "G", "B", "A", "L", "C", "F+"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene* scene = runScene();
        behaviours = c.behaviours;
        swallowing.clear();
        Layer* layer = Layer::create();
        scene->addChild(layer);
        auto* layerListener = makeListener("L");
        swallowing["L"] = layerListener;
        dispatcher().addEventListenerWithSceneGraphPriority(layerListener, layer);
        layer->setName("L");
        listenedNode(layer, "G")->setGlobalZOrder(5);
        listenedNode(layer, "A");
        listenedNode(layer, "B", 1);
        listenedNode(layer, "C", -1);
        for (const char* name : {"F-", "F+"}) {
            auto* fixed = makeListener(name);
            swallowing[name] = fixed;
            dispatcher().addEventListenerWithFixedPriority(fixed, name[1] == '-' ? -1 : 1);
        }
        applyBehaviours();
        for (const auto& name : c.paused) testsupport::findNode(layer, name)->pause();
        for (const auto& name : c.hidden) {
            Node* node = name == "L" ? layer : testsupport::findNode(layer, name);
            node->setVisible(false);
        }

        journal.clear();
        touchBegan({100, 100});
        EXPECT_EQ(journal, c.began);
        journal.clear();
        touchEnded({100, 100});
        EXPECT_EQ(journal, c.ended);

        dispatcher().removeAllEventListeners();
    }
}

TEST_F(TouchDispatchTest, OnlyClaimersSeeMovedAndEndedAndAPausedClaimerGetsNothingMore) {
    Scene* scene = runScene();
    behaviours["A"] = {true, false};
    behaviours["B"] = {true, false};
    Node* a = listenedNode(scene, "A");
    listenedNode(scene, "B");
    listenedNode(scene, "N");  // never claims
    applyBehaviours();
    touchBegan({1, 1});
    touchMoved({2, 2});
    EXPECT_EQ(journal, (Journal{"N", "B", "A", "B.moved", "A.moved"}));
    journal.clear();
    a->pause();
    touchMoved({3, 3});
    touchEnded({3, 3});
    EXPECT_EQ(journal, (Journal{"B.moved", "B.ended"}));  // no cancel for the paused one
    a->resume();
    journal.clear();
    touchMoved({4, 4});  // the touch is over
    EXPECT_TRUE(journal.empty());
}

TEST_F(TouchDispatchTest, ACancelledTouchReachesItsClaimersCancelHandler) {
    Scene* scene = runScene();
    behaviours["A"] = {true, true};
    listenedNode(scene, "A");
    applyBehaviours();
    touchBegan({1, 1});
    touchCancelled({1, 1});
    EXPECT_EQ(journal, (Journal{"A", "A.cancelled"}));

    journal.clear();
    touchBegan({1, 1}, 3);
    dispatcher().cancelAllTouches();
    EXPECT_EQ(journal, (Journal{"A", "A.cancelled"}));
}

TEST_F(TouchDispatchTest, EachFingerIsDispatchedOnItsOwn) {
    Scene* scene = runScene();
    Node* left = listenedNode(scene, "left");
    listenedNode(scene, "right");
    auto* l = swallowing["left"];
    auto* r = swallowing["right"];
    l->onTouchBegan = [this](Touch* t) {
        journal.push_back("left" + std::to_string(t->getId()));
        return t->getLocation().x < 960;
    };
    r->onTouchBegan = [this](Touch* t) {
        journal.push_back("right" + std::to_string(t->getId()));
        return t->getLocation().x >= 960;
    };
    (void)left;
    touchBegan({100, 100}, 1);
    touchBegan({1500, 100}, 2);
    EXPECT_EQ(journal, (Journal{"right1", "left1", "right2"}));
    journal.clear();
    touchMoved({1600, 100}, 2);
    touchMoved({200, 100}, 1);
    touchEnded({200, 100}, 1);
    touchEnded({1600, 100}, 2);
    EXPECT_EQ(journal, (Journal{"right.moved", "left.moved", "left.ended", "right.ended"}));
}

TEST_F(TouchDispatchTest, TheTouchCarriesStartAndPreviousLocationsAndOutlivesItsEnd) {
    Scene* scene = runScene();
    behaviours["A"] = {true, true};
    listenedNode(scene, "A");
    applyBehaviours();
    std::vector<std::pair<Vec2, Vec2>> seen;  // (previous, start)
    Touch* kept = nullptr;
    swallowing["A"]->onTouchMoved = [&](Touch* t) {
        seen.emplace_back(t->getPreviousLocation(), t->getStartLocation());
        kept = t;
    };
    drag({0, 0}, {30, 0}, 3);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(kept->getDelta(), (Vec2{0, 0}));  // the end came at the last move's place
    EXPECT_EQ(seen[0], std::make_pair(Vec2{0, 0}, Vec2{0, 0}));
    EXPECT_EQ(seen[1], std::make_pair(Vec2{10, 0}, Vec2{0, 0}));
    EXPECT_EQ(seen[2], std::make_pair(Vec2{20, 0}, Vec2{0, 0}));
    stepFrames(2);  // the pool drains; the dispatcher still holds the touch
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->getLocation(), (Vec2{30, 0}));
    EXPECT_EQ(kept->getStartLocation(), (Vec2{0, 0}));
    EXPECT_EQ(kept, dispatcher().getTouch(0));
}

TEST_F(TouchDispatchTest, ListenersAddedOrRemovedDuringADispatchAreHandledSafely) {
    Scene* scene = runScene();
    Node* brick = listenedNode(scene, "brick", 2);
    listenedNode(scene, "below", 1);
    WeakRef<Node> weakBrick = brick;
    // The brick removes itself (and so its listener) from inside its began and adds a new node
    // with a listener that must not see this touch.
    swallowing["brick"]->onTouchBegan = [this, brick, scene](Touch*) {
        journal.push_back("brick");
        brick->removeFromParent();
        listenedNode(scene, "fresh", 3);
        return true;  // claimed, but its listener is gone
    };
    touchBegan({1, 1});
    touchEnded({1, 1});
    EXPECT_EQ(journal, (Journal{"brick", "below"}));
    stepFrames(1);  // created this frame: the pool held it until now
    EXPECT_FALSE(weakBrick);
    swallowing.erase("brick");  // its listener went with it

    journal.clear();
    tap({1, 1});
    EXPECT_EQ(journal, (Journal{"fresh", "below"}));

    // A listener that removes itself inside its ended.
    journal.clear();
    behaviours["below"] = {true, true};
    applyBehaviours();
    auto* below = swallowing["below"];
    below->onTouchEnded = [this, below](Touch*) {
        journal.push_back("below.ended");
        dispatcher().removeEventListener(below);
    };
    tap({1, 1});
    tap({1, 1});
    EXPECT_EQ(journal, (Journal{"fresh", "below", "below.ended", "fresh"}));
}

// A handler that ends its own touch and taps with new fingers, with many old fingers remembered:
// forgetting old fingers waits until the outer dispatch is done with its touch.
TEST_F(TouchDispatchTest, FingersAreForgottenOnlyBetweenEvents) {
    Scene* scene = runScene();
    listenedNode(scene, "A");
    for (int id = 200; id < 240; ++id) tap({1, 1}, id);  // old fingers, after 100 in id order
    journal.clear();
    bool endItself = true;
    swallowing["A"]->onTouchBegan = [this, &endItself](Touch* t) {
        std::string entry = "A";
        entry += std::to_string(t->getId());  // (a literal + std::to_string trips GCC 12's -Wrestrict at -O3)
        journal.push_back(entry);
        if (std::exchange(endItself, false)) {
            touchEnded({1, 1}, t->getId());
            tap({1, 1}, 101);
        }
        return true;
    };
    touchBegan({1, 1}, 100);
    touchEnded({1, 1}, 100);
    EXPECT_EQ(journal, (Journal{"A100", "A101", "A.ended"}));
    EXPECT_NE(dispatcher().getTouch(100), nullptr);

    // The claim came after the touch had ended: the finger's next touch starts with no claimer
    // left over.
    journal.clear();
    touchBegan({1, 1}, 100);
    touchMoved({2, 1}, 100);
    touchEnded({2, 1}, 100);
    EXPECT_EQ(journal, (Journal{"A100", "A.moved", "A.ended"}));
}

TEST_F(TouchDispatchTest, ATouchAtNoFinitePointBeginsAndMovesNothing) {
    testsupport::CapturedLog log;
    Scene* scene = runScene();
    behaviours["A"] = {true, true};
    listenedNode(scene, "A");
    applyBehaviours();
    touchBegan({NAN, 5}, 1);
    touchEnded({NAN, 5}, 1);
    EXPECT_TRUE(journal.empty());
    touchBegan({10, 20});
    touchMoved({INFINITY, 20});
    touchEnded({NAN, NAN});
    EXPECT_EQ(journal, (Journal{"A", "A.ended"}));
    EXPECT_EQ(dispatcher().getTouch(0)->getLocation(), (Vec2{10, 20}));
    EXPECT_EQ(log.count(), 4u);
}

TEST_F(TouchDispatchTest, ListenersFollowTheirNodesLifeCycle) {
    Scene* scene = runScene();
    Node* holder = Node::create();
    scene->addChild(holder);
    Node* node = listenedNode(holder, "N");
    RefPtr<Node> keep = node;
    node->removeFromParentAndCleanup(false);
    tap({1, 1});
    EXPECT_TRUE(journal.empty());  // not running
    holder->addChild(node);
    tap({1, 1});
    EXPECT_EQ(journal, (Journal{"N"}));  // kept through the move
    node->removeFromParent();  // clean-up removes the listener
    EXPECT_EQ(dispatcher().getListenerCount(), 0u);
}

TEST_F(TouchDispatchTest, PausingListenersRecursivelyAndDisablingOne) {
    Scene* scene = runScene();
    Node* parent = listenedNode(scene, "P");
    listenedNode(parent, "C");
    dispatcher().pauseEventListenersForTarget(parent, true);
    tap({1, 1});
    EXPECT_TRUE(journal.empty());
    dispatcher().resumeEventListenersForTarget(parent, true);
    swallowing["P"]->setEnabled(false);
    tap({1, 1});
    EXPECT_EQ(journal, (Journal{"C"}));
}

TEST_F(TouchDispatchTest, BadRegistrationsAreRefusedWithALogLine) {
    testsupport::CapturedLog log;
    runScene();
    auto* empty = EventListenerTouchOneByOne::create();
    dispatcher().addEventListenerWithFixedPriority(empty, 1);
    auto* listener = makeListener("X");
    dispatcher().addEventListenerWithSceneGraphPriority(listener, nullptr);
    dispatcher().addEventListenerWithFixedPriority(listener, 1);
    dispatcher().addEventListenerWithFixedPriority(listener, 2);
    EXPECT_EQ(dispatcher().getListenerCount(), 1u);
    EXPECT_EQ(log.count(), 3u) << log.text();
    touchMoved({1, 1}, 9);  // a finger never seen: ignored
    touchEnded({1, 1}, 9);
    EXPECT_TRUE(journal.empty());
}

}  // namespace
