// The scene graph: drawing order, child lists, life cycle, removal from callbacks, inert scenes.

#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionMove.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/CapturedLog.h"
#include "support/Harness.h"

using namespace engine;
using scenetest::Journal;
using scenetest::Probe;

namespace {

class TreeTest : public testsupport::EngineTest {};

// The result keeps the list's order, so comparing it checks the order as well as the membership.
std::vector<std::string> names(const std::vector<Node*>& nodes) {
    std::vector<std::string> out;
    for (Node* node : nodes) out.push_back(node->getName());
    return out;
}

TEST_F(TreeTest, ChildrenDrawByLocalZThenArrivalAndNegativeZBeforeTheParent) {
    Journal drawn;
    RefPtr<Probe> parent = Probe::create("P", &drawn);
    struct Child {
        const char* name;
        int z;
    };
    // The z values are deliberately out of order, and two of them occur twice, so the test
    // separates sorting by z from keeping arrival order among equals.
    for (Child c : {Child{"a", 0}, Child{"b", -1}, Child{"c", 1}, Child{"d", 0}, Child{"e", -1}}) {
        parent->addChild(Probe::create(c.name, &drawn), c.z);
    }
    // Draws one frame into a null renderer and returns a copy of the journal. Clearing first means
    // a result holds the names of that one visit, so later edits to the tree can be checked by
    // visiting again.
    auto visit = [&] {
        drawn.clear();
        auto renderer = Renderer::createNull();
        renderer->beginFrame(Color4F::BLACK);
        parent->visit(*renderer, AffineTransform::identity(), 0);
        renderer->endFrame();
        return drawn;
    };
    // Below zero come b and e in arrival order, then the parent itself, then a and d at 0, and c
    // at 1 last.
    EXPECT_EQ(visit(), (Journal{"b", "e", "P", "a", "d", "c"}));
    // The child list keeps insertion order even after a visit, so sorting for drawing must not
    // show in what getChildren returns.
    EXPECT_EQ(names(parent->getChildren()), (std::vector<std::string>{"a", "b", "c", "d", "e"}));

    // A node whose z changes counts as the newest among its new equals.
    parent->getChildByName("a")->setLocalZOrder(-1);
    // Although a was added first, it now comes after b and e, which already had z -1.
    EXPECT_EQ(visit(), (Journal{"b", "e", "a", "P", "d", "c"}));
    // Invisible nodes are not drawn, nor are their children.
    parent->getChildByName("d")->addChild(Probe::create("d1", &drawn));
    parent->getChildByName("d")->setVisible(false);
    // At z 5, b leaves the group drawn before the parent and goes past c, which has z 1.
    parent->getChildByName("b")->setLocalZOrder(5);
    // Neither d nor its child d1 appears, though d1 is itself visible.
    EXPECT_EQ(visit(), (Journal{"e", "a", "P", "c", "b"}));
    // Insertion order is not disturbed by any of this.
    EXPECT_EQ(names(parent->getChildren()), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
}

TEST_F(TreeTest, FindsTheFirstChildByNameOrTagAndRemovesByThem) {
    RefPtr<Node> parent = Node::create();
    Node* first = Node::create();
    Node* second = Node::create();
    // The third argument of addChild is either a name or a tag, picked by overload: a string here,
    // the integer 200 below.
    parent->addChild(first, 0, "food");
    parent->addChild(second, 0, "food");
    parent->addChild(Node::create(), 0, 200);
    EXPECT_EQ(parent->getChildByName("food"), first);
    EXPECT_EQ(parent->getChildByTag(200)->getTag(), 200);
    EXPECT_EQ(parent->getChildByName("none"), nullptr);
    // Just the first match goes. The second child of the same name stays and is the one found
    // afterwards.
    parent->removeChildByName("food");
    EXPECT_EQ(parent->getChildByName("food"), second);
    parent->removeChildByTag(200);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
}

TEST_F(TreeTest, AddingANodeThatHasAParentIsRefusedWithALogLine) {
    testsupport::CapturedLog log;
    RefPtr<Node> a = Node::create();
    RefPtr<Node> b = Node::create();
    Node* child = Node::create();
    child->setName("dress");
    // The first attachment has to survive the refused second one: the child keeps its parent and
    // the other node gains nothing.
    a->addChild(child);
    b->addChild(child);
    EXPECT_EQ(child->getParent(), a.get());
    EXPECT_EQ(b->getChildrenCount(), 0u);
    EXPECT_TRUE(log.contains("'dress' already has a parent")) << log.text();

    // Adding a node to itself must be refused even though it has no parent yet, so the check for
    // an existing parent does not cover it. The next line would close a loop from a to child and
    // back to a, which has to be refused too; otherwise a walk down the tree would not end.
    a->addChild(a.get());
    child->addChild(a.get());
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(child->getChildrenCount(), 0u);
}

TEST_F(TreeTest, LifeCycleRunsDownTheTreeAndCleanupStopsEverything) {
    Journal journal;
    // The scene is already running, so adding the subtree makes it enter at once, without stepping
    // a frame.
    Scene* scene = runScene();
    Probe* parent = Probe::create("p", &journal);
    Probe* child = Probe::create("c", &journal);
    // The child is attached before the parent joins the scene, so both enter in one pass down the
    // tree.
    parent->addChild(child);
    scene->addChild(parent);
    // The probe writes after calling the base, which has already passed the call to the children.
    EXPECT_EQ(journal, (Journal{"c.enter", "p.enter", "c.finish", "p.finish"}));
    EXPECT_TRUE(child->isRunning());

    // An action, the per-frame update, a timer and a touch listener are the registrations tied to
    // the child outside the tree. One left behind that still held the child would keep it alive
    // past the check on weakChild.
    child->runAction(MoveBy::create(10, {100, 0}));
    child->scheduleUpdate();
    child->schedule([](float) {}, 1, "timer");
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](Touch*) { return true; };
    director()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, child);

    journal.clear();
    WeakRef<Node> weakChild = child;
    parent->removeFromParent();
    // The three phases do not interleave: exitStart runs through the whole subtree before exit,
    // and exit before cleanup. Within a phase the child's entry comes first because the probe
    // writes after its base call. Plain removeFromParent includes the cleanup phase.
    EXPECT_EQ(journal, (Journal{"c.exitStart", "p.exitStart", "c.exit", "p.exit", "c.cleanup", "p.cleanup"}));
    stepFrames(1);  // the pool lets go of what was created or released this frame
    // Neither child nor parent may be used from here on, as their last references are gone.
    EXPECT_FALSE(weakChild);
    EXPECT_EQ(director()->getEventDispatcher().getListenerCount(), 0u);
}

TEST_F(TreeTest, CleanupStopsActionsTimersUpdateAndListenersRecursively) {
    Scene* scene = runScene();
    // The RefPtr keeps the detached subtree alive, so the child itself can be asked what is still
    // registered. The previous test could look at nothing but its disappearance.
    RefPtr<Node> parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    child->runAction(MoveBy::create(10, {100, 0}));
    child->scheduleUpdate();
    child->schedule([](float) {}, 1, "timer");
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](Touch*) { return true; };
    director()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, child);

    // Cleanup is requested on the parent, while the registrations belong to the child, so the
    // checks pass only if cleanup reaches down the tree.
    parent->removeFromParentAndCleanup(true);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(child->isUpdateScheduled());
    EXPECT_FALSE(child->isScheduled("timer"));
    EXPECT_FALSE(director()->getEventDispatcher().hasEventListenersForTarget(child));
}

TEST_F(TreeTest, RemovalWithoutCleanupKeepsEverythingAndItResumesOnReentry) {
    Scene* scene = runScene();
    Node* home = Node::create();
    Node* other = Node::create();
    scene->addChild(home);
    scene->addChild(other);
    Node* dress = Node::create();
    home->addChild(dress);
    dress->runAction(MoveBy::create(1, {60, 0}));
    int timerRuns = 0;
    // An interval of 0 fires once per frame, which makes timerRuns a count of the frames in which
    // the node was live.
    dress->schedule([&](float) { ++timerRuns; }, 0, "tick");
    stepFrames(10);
    EXPECT_EQ(timerRuns, 10);
    float x = dress->getPositionX();

    // Detached: inert, but nothing is lost.
    RefPtr<Node> keep = dress;
    dress->removeFromParentAndCleanup(false);
    stepFrames(10);
    EXPECT_EQ(timerRuns, 10);
    EXPECT_FLOAT_EQ(dress->getPositionX(), x);
    // The action is suspended, not dropped: it still counts as running although x did not change.
    EXPECT_EQ(dress->getNumberOfRunningActions(), 1u);

    // Entering another running parent is enough to resume. The count goes from 10 to 20, so the
    // detached frames are not made up for, and the move goes on from where it stopped.
    other->addChild(dress);
    stepFrames(10);
    EXPECT_EQ(timerRuns, 20);
    EXPECT_GT(dress->getPositionX(), x);

    // moveToParent does the same in one call.
    dress->moveToParent(home, 3);
    EXPECT_EQ(dress->getParent(), home);
    EXPECT_EQ(dress->getLocalZOrder(), 3);
    stepFrames(10);
    EXPECT_EQ(timerRuns, 30);
    EXPECT_TRUE(dress->isRunning());
}

TEST_F(TreeTest, ChildrenCanBeRemovedAndAddedFromInsideCallbacks) {
    Scene* scene = runScene();
    Node* holder = Node::create();
    scene->addChild(holder);
    for (int i = 0; i < 5; ++i) holder->addChild(Node::create(), 0, "food");
    // A walk over a copy of the list that removes as it goes, from inside an action callback.
    holder->runAction(CallFunc::create([holder] {
        // The copy is needed because removeFromParent changes the holder's own list, which would
        // break a loop running over it. The raw pointers in the copy stay usable: a child still to
        // be visited is still held by the holder.
        std::vector<Node*> copy = holder->getChildren();
        for (Node* child : copy) {
            if (child->getName() == "food") child->removeFromParent();
        }
        // Adding a child from the same callback must work too, right after the list was emptied.
        holder->addChild(Node::create(), 0, "fresh");
    }));
    // A timer that removes its own node.
    Node* self = Node::create();
    scene->addChild(self);
    WeakRef<Node> weakSelf = self;
    // The removal cleans up the very timer that is calling back, and drops the scene's reference
    // to the node while its callback is still running.
    self->scheduleOnce([self](float) { self->removeFromParent(); }, 0, "bye");
    // An update that removes every child of the scene but itself.
    stepFrames(2);
    // Five children went and one came, so the count of 1 together with the name shows that both
    // changes took effect.
    EXPECT_EQ(holder->getChildrenCount(), 1u);
    EXPECT_EQ(holder->getChildren()[0]->getName(), "fresh");
    EXPECT_FALSE(weakSelf);

    // The holder is itself a child of the scene, so this callback removes the node that owns it.
    // The holder must not be used after the frames below.
    holder->scheduleOnce([scene](float) { scene->removeAllChildren(); }, 0, "clear");
    stepFrames(2);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(TreeTest, AnOffStageSceneIsInertUntilItRuns) {
    // Another scene is on stage, so the frames below do run; the waiting scene is idle because it
    // is not the running one.
    runScene();
    RefPtr<Scene> waiting = Scene::create();
    Node* node = Node::create();
    waiting->addChild(node);
    int updates = 0, timers = 0, touches = 0;
    struct Counter : Node {
        int* count;
        void update(float) override { ++*count; }
    };
    // Made with plain new, so it needs autorelease to join the pool as nodes from create do. The
    // count pointer has no initial value and must be set before an update can run.
    auto* counter = new Counter();
    counter->count = &updates;
    counter->autorelease();
    waiting->addChild(counter);
    // Registering off stage is allowed. The update, timer, action and listener are accepted now
    // but stay paused until the scene enters.
    counter->scheduleUpdate();
    node->schedule([&](float) { ++timers; }, 0, "t");
    node->runAction(MoveBy::create(1, {100, 0}));
    node->setContentSize({1920, 1080});
    auto* listener = EventListenerTouchOneByOne::create();
    // Returning false declines the touch, so a tap adds one to the count at its beginning and the
    // listener does not follow it further.
    listener->onTouchBegan = [&](Touch*) { ++touches; return false; };
    director()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, node);

    stepFrames(30);
    tap({10, 10});
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(timers, 0);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_EQ(touches, 0);

    director()->pushScene(waiting);
    stepFrames(30);
    tap({10, 10});
    // Exactly 30, not 60: the frames that passed before the push are not made up for, and the
    // first frame after it already counts.
    EXPECT_EQ(updates, 30);
    EXPECT_EQ(timers, 30);
    EXPECT_GT(node->getPositionX(), 0);
    EXPECT_EQ(touches, 1);
}

TEST_F(TreeTest, PausingANodeStopsItsActionsTimersUpdateAndListeners) {
    Scene* scene = runScene();
    Node* node = Node::create();
    node->setContentSize({100, 100});
    scene->addChild(node);
    int timers = 0, touches = 0;
    node->schedule([&](float) { ++timers; }, 0, "t");
    node->runAction(MoveBy::create(1, {60, 0}));
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*) { ++touches; return false; };
    director()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, node);

    // One call on the node has to hold back the timer, the action and the listener, although the
    // node stays in the running scene.
    node->pause();
    stepFrames(10);
    tap({5, 5});
    EXPECT_EQ(timers, 0);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_EQ(touches, 0);

    node->resume();
    stepFrames(10);
    tap({5, 5});
    // Ten, not twenty: the paused frames are lost, not replayed on resume.
    EXPECT_EQ(timers, 10);
    EXPECT_GT(node->getPositionX(), 0);
    EXPECT_EQ(touches, 1);
}

TEST_F(TreeTest, OpacityAndColourCascadeOnlyWhereANodeAsksForIt) {
    RefPtr<Node> parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    // Even opacity 0 on the parent leaves the child at full opacity, because cascading is off
    // unless a node turns it on.
    parent->setOpacity(0);
    parent->setColor({128, 128, 128});
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    EXPECT_EQ(child->getDisplayedColor(), Color3B::WHITE);

    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(102);
    child->setOpacity(128);
    // Own and inherited opacity multiply in integer arithmetic: 102 * 128 / 255 is 13056 / 255,
    // cut down to 51.
    EXPECT_EQ(child->getDisplayedOpacity(), 102 * 128 / 255);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);  // the child does not cascade
    // Turning the cascade on takes effect at once. The grandchild's own 255 is scaled by the
    // child's displayed 51, not by the child's own 128.
    child->setCascadeOpacityEnabled(true);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 102 * 128 / 255);

    parent->setCascadeColorEnabled(true);
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{128, 128, 128}));

    // A child added later takes the cascade at once; switching it off restores its own value.
    Node* fresh = Node::create();
    parent->addChild(fresh);
    EXPECT_EQ(fresh->getDisplayedOpacity(), 102);
    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(fresh->getDisplayedOpacity(), 255);
}

// A component that journals the life cycle calls it receives, in order. The journal is borrowed,
// so it must outlive the component.
class CountingComponent : public Component {
public:
    static CountingComponent* create(Journal* journal) {
        auto* c = new CountingComponent();
        c->journal_ = journal;
        c->autorelease();
        return c;
    }
    void onEnter() override { journal_->push_back("enter"); }
    void onExit() override { journal_->push_back("exit"); }
    void onCleanup() override { journal_->push_back("cleanup"); }
    void onRemove() override {
        journal_->push_back("remove");
        // The base version still has to run so that its own handling of the removal is not lost.
        Component::onRemove();
    }

private:
    Journal* journal_ = nullptr;
};

TEST_F(TreeTest, ComponentsAreRetainedAndToldOfTheLifeCycle) {
    Journal journal;
    Scene* scene = runScene();
    Node* node = Node::create();
    auto* component = CountingComponent::create(&journal);
    WeakRef<Component> weak = component;
    node->addComponent(component);
    scene->addChild(node);
    stepFrames(1);  // the pool has let go; the node holds it
    // An assertion that stops the test, because the next line goes through the raw component
    // pointer.
    ASSERT_TRUE(weak);
    EXPECT_EQ(component->getOwner(), node);
    node->removeFromParent();
    // The removal takes the node through exit and cleanup, and then the component is told that it
    // is removed. No further frame is needed for the weak reference to clear, because the pool had
    // already let go. The component pointer is dangling from here.
    EXPECT_EQ(journal, (Journal{"enter", "exit", "cleanup", "remove"}));
    EXPECT_FALSE(weak);
}

}  // namespace
