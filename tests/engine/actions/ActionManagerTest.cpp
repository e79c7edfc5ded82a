// Running, counting, stopping and pausing actions, including from inside their own callbacks.

#include <string>
#include <vector>

#include "ActionsFixture.h"
#include "support/CapturedLog.h"

namespace actionstest {
namespace {

using namespace engine;

// Tags the action in place and hands the same pointer back, so a tagged action can be built inside
// a runAction call.
Action* tagged(Action* action, int tag) {
    action->setTag(tag);
    return action;
}

// Covers both ends of an action's life: it counts from the moment it is run, before its first
// step, and stops counting in the frame it finishes.
TEST_F(ActionsTest, CountsIncludeActionsStartedThisFrameAndDropFinishedOnes) {
    Node* node = addNode();
    node->runAction(tagged(DelayTime::create(0.5f), 5));
    node->runAction(tagged(DelayTime::create(1), 5));
    node->runAction(tagged(RepeatForever::create(DelayTime::create(0.1f)), 7));
    EXPECT_EQ(node->getNumberOfRunningActions(), 3u);
    EXPECT_EQ(node->getNumberOfRunningActionsByTag(5), 2u);
    EXPECT_EQ(node->getNumberOfRunningActionsByTag(7), 1u);
    EXPECT_EQ(node->getNumberOfRunningActionsByTag(8), 0u);

    // Started from a callback during the action step: counted at once, first stepped next frame.
    RefPtr<Probe> late = Probe::create(1);
    size_t countSeenInCallback = 0;
    // The callback comes on frame 15 (0.25 s). While it runs, its own sequence still counts, so
    // the total seen there is 3 + 1 + 1 = 5; after the frame the sequence is gone and 4 remain.
    node->runAction(Sequence::create(DelayTime::create(0.25f), CallFuncN::create([&](Node* n) {
                                         n->runAction(tagged(late.get(), 9));
                                         countSeenInCallback = n->getNumberOfRunningActions();
                                     })));
    stepFrames(15);
    EXPECT_EQ(countSeenInCallback, 5u) << "three, the sequence and the one just started";
    EXPECT_EQ(late->updates.size(), 0u) << "not stepped in the frame it was started";
    EXPECT_EQ(node->getNumberOfRunningActions(), 4u) << "the sequence has finished";
    // Up to frame 30. The late action was first stepped on frame 16, which makes 15 updates.
    stepFrames(15);
    EXPECT_EQ(node->getNumberOfRunningActionsByTag(5), 1u) << "the 0.5 s one finished on frame 30";
    EXPECT_EQ(late->updates.size(), 15u);
    // Frame 60 ends the 1 s delay. The endless loop and the late action, which has run only 45 of
    // its 60 frames, are the two left.
    stepFrames(30);
    EXPECT_EQ(node->getNumberOfRunningActionsByTag(5), 0u);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
}

TEST_F(ActionsTest, AnActionThatFinishedIsNoLongerCountedByTheFramesUpdates) {
    Node* node = addNode();
    node->runAction(DelayTime::create(0.5f));
    std::vector<size_t> seen;
    // An interval of 0 asks for a call in each frame. The counts it collects show that scheduled
    // updates come after the action step, since frame 30 already sees 0.
    node->schedule([&](float) { seen.push_back(node->getNumberOfRunningActions()); }, 0, "watch");
    stepFrames(31);
    // Guards the indexing from the end below. With 31 frames stepped the last entry is frame 31,
    // so the third from the end is frame 29.
    ASSERT_GE(seen.size(), 30u);
    EXPECT_EQ(seen[seen.size() - 3], 1u);                      // frame 29
    EXPECT_EQ(seen[seen.size() - 2], 0u) << "on frame 30, the frame it finished";
}

// The probe shares its tag with the move, so both must stop on one call. Stopping is not
// finishing: the probe gets its stop but no last update, and the move stays at 30 of its 60.
TEST_F(ActionsTest, StoppingByTagMidWayStopsEveryActionWithTheTag) {
    Node* node = addNode({0, 0});
    RefPtr<Probe> probe = Probe::create(1);
    node->runAction(tagged(MoveBy::create(1, {60, 0}), 3));
    node->runAction(tagged(probe.get(), 3));
    node->runAction(MoveBy::create(1, {0, 60}));
    EXPECT_EQ(node->getActionByTag(3)->getTag(), 3);
    stepFrames(30);
    node->stopActionByTag(3);
    EXPECT_EQ(probe->stops, 1);
    EXPECT_EQ(probe->completions, 0) << "a stopped action gets no final update";
    EXPECT_EQ(node->getActionByTag(3), nullptr);
    // Carries the untagged move to its end on frame 60; had the stop been too broad, y would still
    // be 30.
    stepFrames(30);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3f) << "left where its last step put it";
    EXPECT_FLOAT_EQ(node->getPositionY(), 60) << "the untagged move went on";
    EXPECT_EQ(probe->stops, 1);
    node->stopActionByTag(3);  // nothing with that tag: nothing happens
    node->stopActionByTag(Action::InvalidTag);
}

TEST_F(ActionsTest, ACallbackCanStopTheLoopThatIsRunningIt) {
    Node* node = addNode();
    int first = 0, second = 0;
    bool aliveAfterStop = false;
    // Weak, so the test can see when the loop is freed without keeping it alive itself. It is
    // captured by reference because it is assigned only after the callback has been built.
    WeakRef<Action> loop;
    loop = node->runAction(tagged(
        RepeatForever::create(Sequence::create(CallFuncN::create([&](Node* n) {
                                                   // The first cycle starts on frame 1 and its 0.5 s
                                                   // end on frame 30, where the next cycle starts at
                                                   // once. The second call is therefore made on frame
                                                   // 30 and stops the loop from inside.
                                                   if (++first == 2) {
                                                       n->stopActionByTag(101);
                                                       // Recorded inside the callback, the one moment when
                                                       // freeing the loop would destroy the code being run.
                                                       aliveAfterStop = loop.get() != nullptr;
                                                   }
                                               }),
                                               CallFunc::create([&] { ++second; }), DelayTime::create(0.5f))),
        101));
    stepFrames(30);  // the second cycle starts on frame 30 and stops the loop
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 1) << "the stopped loop does nothing more, not even in the same frame";
    EXPECT_TRUE(aliveAfterStop) << "not freed while its callback runs";
    EXPECT_EQ(node->getNumberOfRunningActionsByTag(101), 0u);
    stepFrames(60);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(loop.get(), nullptr) << "freed once nothing holds it";
}

TEST_F(ActionsTest, ACallbackCanStopAllActionsOfItsNodeAndStartNewOnes) {
    Node* node = addNode({0, 0});
    RefPtr<Probe> other = Probe::create(5);
    RefPtr<Probe> restarted = Probe::create(1);
    int afterStop = 0;
    node->runAction(other.get());
    node->runAction(Sequence::create(DelayTime::create(0.5f), CallFuncN::create([&](Node* n) {
                                         // This also stops the sequence the callback belongs to,
                                         // so its last call must never run and afterStop stays 0.
                                         n->stopAllActions();
                                         // Started after the stop, so it is not swept away with
                                         // the rest. It takes its first step on frame 31 and its
                                         // 60 steps end on frame 90.
                                         n->runAction(restarted.get());
                                     }),
                                     CallFunc::create([&] { ++afterStop; })));
    stepFrames(30);
    EXPECT_EQ(other->stops, 1);
    EXPECT_EQ(afterStop, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    stepFrames(60);
    EXPECT_EQ(restarted->completions, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, ACallbackCanStopAndRerunTheSequenceThatIsRunningIt) {
    Node* node = addNode();
    std::vector<uint64_t> starts;
    int tail = 0;
    // Declared before it is created because the callback needs the pointer, and captures it by
    // reference to see the value assigned below.
    Sequence* sequence = nullptr;
    sequence = Sequence::create(CallFuncN::create([&](Node* n) {
                                    starts.push_back(frame());
                                    // The first two runs interrupt themselves; the third is left
                                    // alone, so the tail call happens once, on frame 3.
                                    if (starts.size() < 3) {
                                        n->stopAction(sequence);
                                        n->runAction(sequence);
                                    }
                                }),
                                CallFunc::create([&] { ++tail; }), DelayTime::create(0.5f));
    // Holds the sequence across stopAction, so the raw pointer is still good for the runAction
    // that follows it.
    RefPtr<Sequence> keep = sequence;
    node->runAction(sequence);
    // The third run takes its first step on frame 3 and its 30th on frame 32, so after 31 frames
    // it is one step short of done.
    stepFrames(31);
    // Each rerun starts afresh on the next frame; the interrupted run does nothing more.
    EXPECT_EQ(starts, (std::vector<uint64_t>{1, 2, 3}));
    EXPECT_EQ(tail, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    stepFrames(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << "the third run, from frame 3, lasts its 0.5 s";
}

TEST_F(ActionsTest, RemoveSelfTakesTheNodeOutAndTheStepsAfterItStillRun) {
    Node* node = addNode();
    WeakRef<Node> weak = node;
    // Held by the test so that its counters can still be read after the node and its loop are
    // gone.
    RefPtr<Probe> loop = Probe::create(0.2f);
    node->runAction(RepeatForever::create(loop.get()));
    std::vector<std::string> after;
    // Removal with clean-up stops the node's actions, this sequence among them, yet the two calls
    // after it are expected on the same frame. Code that follows a RemoveSelf in a sequence can
    // rely on running, with the node already without a parent.
    node->runAction(Sequence::create(DelayTime::create(0.5f), RemoveSelf::create(), CallFuncN::create([&](Node* n) {
                                         after.push_back(n->getParent() ? "still in" : "removed");
                                     }),
                                     CallFunc::create([&] { after.push_back("last"); })));
    stepFrames(29);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    stepFrames(1);
    EXPECT_EQ(after, (std::vector<std::string>{"removed", "last"}));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(weak.get(), nullptr) << "cleaned up (its loop stopped too) and freed at the end of the frame";
    // Each finished cycle stops the probe once, and the clean-up stops the cycle then under way.
    // Cycles of 0.2 s end on frames 12 and 24, so by frame 30 that is 2 completions and 3 stops.
    EXPECT_EQ(loop->stops, loop->completions + 1);
}

TEST_F(ActionsTest, RemoveSelfWithoutCleanupKeepsTheActionsForWhenTheNodeComesBack) {
    Node* node = addNode({0, 0});
    // Out of the scene without clean-up the node still has its running action; this reference
    // makes its life independent of that.
    RefPtr<Node> keep = node;
    // The removal falls on frame 15. The move then waits with the node and needs its full 30
    // frames after the node is added back.
    node->runAction(Sequence::create(DelayTime::create(0.25f), RemoveSelf::create(false), MoveBy::create(0.5f, {50, 0})));
    stepFrames(30);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_NEAR(node->getPositionX(), 0, 1e-3f) << "paused while out of the scene";
    scene->addChild(node);
    stepFrames(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50);
}

TEST_F(ActionsTest, RemovingANodeWithCleanupStopsItsActions) {
    Node* node = addNode();
    RefPtr<Probe> probe = Probe::create(1);
    node->runAction(probe.get());
    stepFrames(10);
    // A plain removal cleans up, which is what stops the probe; the 60 frames that follow must add
    // nothing to its 10 updates.
    node->removeFromParent();
    EXPECT_EQ(probe->stops, 1);
    EXPECT_EQ(probe->completions, 0);
    stepFrames(60);
    EXPECT_EQ(probe->updates.size(), 10u);
}

TEST_F(ActionsTest, ActionsWaitWhileTheNodeIsOutOfTheSceneOrPaused) {
    Node* node = Node::create();
    RefPtr<Node> keep = node;
    RefPtr<Probe> probe = Probe::create(1);
    node->runAction(probe.get());
    stepFrames(20);
    EXPECT_TRUE(probe->updates.empty()) << "the time counts from when the node enters the scene";
    scene->addChild(node);
    stepFrames(30);
    EXPECT_EQ(probe->updates.size(), 30u);
    node->pause();
    stepFrames(30);
    EXPECT_EQ(probe->updates.size(), 30u);
    node->resume();
    // Time spent out of the scene or paused does not count: 30 frames before the pause and 29
    // after make 59 of the 60 needed, so one more completes it.
    stepFrames(29);
    EXPECT_EQ(probe->completions, 0);
    stepFrames(1);
    EXPECT_EQ(probe->completions, 1);
    // Removed without clean-up and added again: the action goes on where it was.
    RefPtr<Probe> second = Probe::create(1);
    node->runAction(second.get());
    stepFrames(10);
    // Without clean-up the action is kept, not stopped: 10 updates before the removal, none while
    // outside, 10 after.
    node->removeFromParentAndCleanup(false);
    stepFrames(10);
    scene->addChild(node);
    stepFrames(10);
    EXPECT_EQ(second->updates.size(), 20u);
}

// The scene lets go of the node, but its endless action still holds it. Stopping that action drops
// the last hold, and the release then waits for the next frame, so the call made through the weak
// reference does not lose its object half way.
TEST_F(ActionsTest, RunningActionsKeepTheirNodeAlive) {
    Node* node = addNode();
    WeakRef<Node> weak = node;
    node->runAction(RepeatForever::create(DelayTime::create(1)));
    node->removeFromParentAndCleanup(false);
    stepFrames(5);
    ASSERT_NE(weak.get(), nullptr) << "held by its running action";
    weak.get()->stopAllActions();
    EXPECT_NE(weak.get(), nullptr) << "never freed in the middle of a call";
    stepFrames(1);
    EXPECT_EQ(weak.get(), nullptr);
}

TEST_F(ActionsTest, RunningAnActionThatAlreadyRunsIsRefused) {
    // Has to exist before the second run below to catch the message it logs.
    testsupport::CapturedLog log;
    Node* node = addNode();
    RefPtr<Probe> probe = Probe::create(1);
    node->runAction(probe.get());
    node->runAction(probe.get());
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_TRUE(log.contains("already running")) << log.text();
    stepFrames(60);
    // 60 updates, not 120: the refused run did not make the action step twice in a frame, nor did
    // it restart it.
    EXPECT_EQ(probe->updates.size(), 60u);
    // Once finished it can be run again, from the start.
    node->runAction(probe.get());
    stepFrames(60);
    EXPECT_EQ(probe->completions, 2);
}

TEST_F(ActionsTest, ActionsOfOneNodeStepInTheOrderTheyWereStarted) {
    Node* node = addNode();
    std::string order;
    for (char c : std::string("abc")) {
        // A call in an endless loop runs once per frame, so each frame adds one letter per loop.
        // The letter is captured by value because the loop variable changes before the calls are
        // made.
        node->runAction(RepeatForever::create(CallFunc::create([&order, c] { order += c; })));
    }
    stepFrames(2);
    EXPECT_EQ(order, "abcabc");
}

}  // namespace
}  // namespace actionstest
