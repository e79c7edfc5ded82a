// Timing to the frame: when actions, sequences and repeats end on the 60 Hz clock, how often the
// framework calls update, and when instant steps and repeated cycles run.

#include <functional>
#include <string>
#include <vector>

#include "ActionsFixture.h"

namespace actionstest {
namespace {

using namespace engine;

// An action and the frame it should end on. The function builds a new action when the test reaches
// the row. The smallest end frame is 1, even for a zero duration, because running an action does
// nothing until the next frame steps it.
struct EndCase {
    const char* name;
    std::function<Action*()> make;
    uint64_t endFrame;  // frames after the run
};

// The end frame is the total time x 60, rounded up, and at least 1: 0.25 s x 3 is 0.75 s or frame
// 45, (0.1 + 0.2) x 4 is 1.2 s or frame 72, and 1 s at double speed is frame 30. Instant parts add
// no frame of their own, a spawn counts its longest part, and a null part adds nothing.
const EndCase endCases[] = {
    {"1 s delay", [] { return DelayTime::create(1); }, 60},
    {"0.5 s delay", [] { return DelayTime::create(0.5f); }, 30},
    {"delay shorter than a frame", [] { return DelayTime::create(0.01f); }, 1},
    {"zero duration", [] { return DelayTime::create(0); }, 1},
    {"call", [] { return CallFunc::create([] {}); }, 1},
    {"0.5 s + 0.5 s", [] { return Sequence::create(DelayTime::create(0.5f), DelayTime::create(0.5f)); }, 60},
    {"6.3 s cycle of four waits",
     [] {
         // In frames this is 18 + 60 + 180 + 120 = 378, with nothing lost or gained where one wait
         // hands over to the next.
         return Sequence::create(DelayTime::create(0.3f), DelayTime::create(1), DelayTime::create(3),
                                 DelayTime::create(2));
     },
     378},
    {"calls around a wait",
     [] { return Sequence::create(CallFunc::create([] {}), DelayTime::create(1), CallFunc::create([] {})); }, 60},
    {"repeat 0.25 s x3", [] { return Repeat::create(DelayTime::create(0.25f), 3); }, 45},
    {"repeat of a sequence",
     [] { return Repeat::create(Sequence::create(DelayTime::create(0.1f), DelayTime::create(0.2f)), 4); }, 72},
    {"spawn lasts its longest part",
     [] { return Spawn::create(DelayTime::create(0.5f), MoveBy::create(1, {10, 0})); }, 60},
    {"double speed", [] { return Speed::create(DelayTime::create(1), 2); }, 30},
    {"eased", [] { return EaseSineIn::create(ScaleTo::create(1, 2)); }, 60},
    {"empty sequence", [] { return Sequence::create(); }, 1},
    {"repeat of a call", [] { return Repeat::create(CallFunc::create([] {}), 3); }, 1},
    {"sequence with a null part", [] { return Sequence::create(DelayTime::create(0.5f), nullptr); }, 30},
};

// Pins the end from both sides: still running one frame before, idle on the frame itself.
TEST_F(ActionsTest, ActionsEndOnTheExactFrame) {
    for (const auto& c : endCases) {
        Node* node = addNode();
        node->runAction(c.make());
        uint64_t started = frame();
        // For an end on frame 1 there is no earlier frame to look at, so only the second check
        // applies.
        if (c.endFrame > 1) {
            stepFrames(static_cast<int>(c.endFrame) - 1);
            EXPECT_EQ(node->getNumberOfRunningActions(), 1u) << c.name << ": ended early";
        }
        EXPECT_EQ(frameWhenIdle(node) - started, c.endFrame) << c.name;
        node->removeFromParent();
    }
}

// The durations run from zero, through less than a frame, to 2.5 s (150 frames). Stepping 200
// frames leaves room after the longest for a stray extra update or stop to show up.
TEST_F(ActionsTest, CompletingStepGivesUpdateOneExactlyOnceThenStops) {
    for (float duration : {0.0f, 0.01f, 0.5f, 1.0f, 2.5f}) {
        Node* node = addNode();
        RefPtr<Probe> probe = Probe::create(duration);
        node->runAction(probe.get());
        stepFrames(200);
        EXPECT_EQ(probe->starts, 1) << duration;
        EXPECT_EQ(probe->completions, 1) << duration;
        EXPECT_EQ(probe->stops, 1) << duration;
        ASSERT_FALSE(probe->updates.empty());
        // An exact comparison on purpose: the final update must be 1 itself, not a sum of frame
        // times that comes close to it.
        EXPECT_EQ(probe->updates.back(), 1.0f) << duration;
        // Strictly rising values rule out a repeated step, and so also a second 1 at the end.
        for (size_t i = 1; i < probe->updates.size(); ++i) {
            EXPECT_LT(probe->updates[i - 1], probe->updates[i]) << duration << " step " << i;
        }
        node->removeFromParent();
    }
}

TEST_F(ActionsTest, FirstStepAdvancesByTheFrameTime) {
    Node* node = addNode();
    RefPtr<Probe> probe = Probe::create(1);
    node->runAction(probe.get());
    EXPECT_TRUE(probe->updates.empty()) << "nothing happens when an action is run";
    stepFrames(1);
    ASSERT_EQ(probe->updates.size(), 1u);
    // The first update is already one frame along, not 0. That is why a 1 s action completes on
    // its 60th step and not on its 61st.
    EXPECT_NEAR(probe->updates[0], 1.0f / 60.0f, 1e-6f);
    stepFrames(59);
    EXPECT_EQ(probe->updates.size(), 60u);
    EXPECT_EQ(probe->completions, 1);
}

TEST_F(ActionsTest, PartsOfCompositesAreStartedStoppedAndCompletedOnce) {
    Node* node = addNode();
    RefPtr<Probe> inSequence = Probe::create(0.5f);
    RefPtr<Probe> inSpawn = Probe::create(0.25f);
    RefPtr<Probe> repeated = Probe::create(0.1f);
    // The parts follow one another: the first ends at 0.5 s (frame 30), the spawned probe 0.25 s
    // later (45), the spawn with its longer delay at 1 s (60), and the repeats 6 frames apart
    // after that (66, 72, 78).
    node->runAction(Sequence::create(inSequence.get(), Spawn::create(inSpawn.get(), DelayTime::create(0.5f)),
                                     Repeat::create(repeated.get(), 3)));
    // Runs well past frame 78, so a part stopped again when the whole sequence ends would be
    // counted.
    stepFrames(120);
    EXPECT_EQ(inSequence->completionFrames, (std::vector<uint64_t>{30}));
    EXPECT_EQ(inSpawn->completionFrames, (std::vector<uint64_t>{45}));
    EXPECT_EQ(repeated->completionFrames, (std::vector<uint64_t>{66, 72, 78}));
    EXPECT_EQ(inSequence->starts + inSpawn->starts, 2);
    EXPECT_EQ(inSequence->stops + inSpawn->stops, 2);
    EXPECT_EQ(repeated->starts, 3) << "a repeat restarts the same object";
    EXPECT_EQ(repeated->stops, 3);
}

TEST_F(ActionsTest, InstantStepsDueInOneFrameRunInSequenceOrder) {
    Node* node = addNode({1, 1});
    std::vector<std::string> calls;
    // After the wait all parts take no time, including the zero delay and the zero-length scale,
    // so they are all due on frame 30. Each call looks at what the part before it changed, which
    // proves both the order and that the zero-length parts have taken effect.
    node->runAction(Sequence::create(
        DelayTime::create(0.5f), CallFunc::create([&] { calls.push_back("a@" + std::to_string(frame())); }),
        Place::create({5, 5}),
        CallFuncN::create([&](Node* n) { calls.push_back("b sees x=" + std::to_string(int(n->getPositionX()))); }),
        DelayTime::create(0), CallFunc::create([&] { calls.push_back("c@" + std::to_string(frame())); }),
        ScaleTo::create(0, 0.5f), CallFuncN::create([&](Node* n) {
            // The text form is "0.500000"; its first three characters are enough for the
            // comparison.
            calls.push_back("d sees scale " + std::to_string(n->getScale()).substr(0, 3));
        })));
    stepFrames(29);
    EXPECT_TRUE(calls.empty());
    stepFrames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a@30", "b sees x=5", "c@30", "d sees scale 0.5"}));
}

TEST_F(ActionsTest, CallbacksRunExactlyOnce) {
    Node* node = addNode();
    int first = 0, last = 0, alone = 0;
    node->runAction(Sequence::create(CallFunc::create([&] { ++first; }), DelayTime::create(0.5f),
                                     CallFunc::create([&] { ++last; })));
    node->runAction(CallFunc::create([&] { ++alone; }));
    // Far beyond frame 30, where the sequence ends, so a callback repeated after the finish would
    // raise its count above 1.
    stepFrames(100);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 1);
    EXPECT_EQ(alone, 1);
}

TEST_F(ActionsTest, RepeatForeverOfASequenceOfCallsRunsThemOnTheRightFrames) {
    // call, 0.3 s, call, 1 s, call, 3 s, call, 2 s: a 6.3 s cycle.
    Node* node = addNode();
    std::vector<std::pair<int, uint64_t>> calls;
    // The step number is copied into each callback, while the list is shared by reference so the
    // calls are recorded in the order they happen.
    auto call = [&](int step) { return CallFunc::create([&calls, this, step] { calls.push_back({step, frame()}); }); };
    node->runAction(RepeatForever::create(Sequence::create(call(1), DelayTime::create(0.3f), call(2),
                                                           DelayTime::create(1), call(3), DelayTime::create(3),
                                                           call(4), DelayTime::create(2))));
    // Three whole cycles end on frame 1134, and the fourth starts in that same frame, hence the
    // single extra entry at the end of the list. Only the very first call differs from the
    // 378-frame pattern: it cannot come before frame 1.
    stepFrames(3 * 378);
    const std::vector<std::pair<int, uint64_t>> expected = {
        {1, 1},   {2, 18},  {3, 78},  {4, 258},   // the first cycle; its first step is frame 1
        {1, 378}, {2, 396}, {3, 456}, {4, 636},   // then every 378 frames (6.3 s)
        {1, 756}, {2, 774}, {3, 834}, {4, 1014},  //
        {1, 1134},
    };
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionsTest, RepeatForeverStaysOnTheFrameGridOverAThousandCycles) {
    // Cycles of 6, 7.5 and 21 frames. With 7.5 the ends must alternate, frame 8 then frame 15;
    // restarting each cycle from zero would drift to 8, 16, 24.
    for (float cycle : {0.1f, 0.125f, 0.35f}) {
        Node* node = addNode();
        std::vector<uint64_t> ends;
        uint64_t started = frame();
        node->runAction(RepeatForever::create(
            Sequence::create(DelayTime::create(cycle), CallFunc::create([&] { ends.push_back(frame() - started); }))));
        // Rounds instead of truncating, since a product slightly below the whole number would
        // otherwise lose the last frame and with it the last cycle.
        int frames = static_cast<int>(std::lround(1000 * cycle * 60));
        stepFrames(frames);
        ASSERT_EQ(ends.size(), 1000u) << cycle;
        // The small margin subtracted before rounding up covers the float cycle: 0.1f is slightly
        // more than 0.1, so 1000 cycles come to just over 6000 frames and would round up to 6001
        // without it.
        for (size_t k = 1; k <= ends.size(); ++k) {
            // Cycle k ends on the first frame at or after k x cycle.
            auto due = static_cast<uint64_t>(std::ceil(k * static_cast<double>(cycle) * 60.0 - 1e-3));
            ASSERT_EQ(ends[k - 1], due) << cycle << " s, cycle " << k;
        }
        // Stops the endless loop while the locals its callback refers to still exist; they go out
        // of scope at the end of this pass.
        node->removeFromParent();
    }
}

TEST_F(ActionsTest, RepeatForeverRestartsTheSameInnerObjectWithTheTimeLeftOver) {
    Node* node = addNode();
    RefPtr<Probe> probe = Probe::create(0.25f);
    node->runAction(RepeatForever::create(probe.get()));
    stepFrames(45);
    EXPECT_EQ(probe->completionFrames, (std::vector<uint64_t>{15, 30, 45}));
    // Three finished cycles and the fourth begun on frame 45, in the same step that completed the
    // third.
    EXPECT_EQ(probe->starts, 4) << "restarted at once after each cycle";
    EXPECT_EQ(probe->stops, 3);
}

TEST_F(ActionsTest, RepeatForeverRunsSeveralShortCyclesInOneFrame) {
    // A clock hand: tick, a 6 degree turn in 0.01 s (less than a frame), the rest of the second.
    Node* hand = addNode();
    int ticks = 0;
    hand->runAction(RepeatForever::create(Sequence::create(CallFunc::create([&] { ++ticks; }),
                                                           RotateBy::create(0.01f, 6), DelayTime::create(0.99f))));
    // 599 frames are just under 10 s, so ticks fell at 0 to 9 s: ten of them, each followed by a
    // full 6 degree turn, 60 in all. Each turn is shorter than a frame and must still be applied
    // whole.
    stepFrames(599);
    EXPECT_EQ(ticks, 10);
    EXPECT_NEAR(hand->getRotation(), 60, 1e-3f);
    stepFrames(1);
    EXPECT_EQ(ticks, 11) << "the 11th second starts on frame 600";

    // Cycles of 5 ms: more than three per frame, counted by the time, not by the steps.
    Node* fast = addNode();
    int calls = 0;
    // A frame of about 16.7 ms spans more than three cycles. In 1 s there are 1 / 0.005 = 200
    // cycles, plus the one that starts exactly at 1 s.
    fast->runAction(RepeatForever::create(Sequence::create(CallFunc::create([&] { ++calls; }), DelayTime::create(0.005f))));
    stepFrames(60);
    EXPECT_EQ(calls, 201) << "cycles starting at 0, 5 ms, ..., 1 s";

    // A zero-length cycle runs once per frame.
    Node* every = addNode();
    int frames = 0;
    // A cycle that takes no time never uses up the frame, so the loop has to be limited to one
    // pass per frame or it would not end.
    every->runAction(RepeatForever::create(CallFunc::create([&] { ++frames; })));
    stepFrames(10);
    EXPECT_EQ(frames, 10);
}

TEST_F(ActionsTest, ActionsStartedInOneFrameWithEqualDurationsEndTogether) {
    Node* a = addNode();
    Node* b = addNode();
    Node* starter = addNode();
    // Runs on frame 30 during the action step, and so starts the other node's action from inside
    // it.
    starter->runAction(Sequence::create(DelayTime::create(0.5f),
                                        CallFunc::create([a] { a->runAction(DelayTime::create(1)); })));
    stepFrames(30);
    // b's action is run after the frame's action step, a's during it: both first step on frame 31.
    b->runAction(DelayTime::create(1));
    // Already counted although it has not been stepped yet.
    EXPECT_EQ(a->getNumberOfRunningActions(), 1u);
    // Frame 89, where both actions have had 59 of their 60 steps; the next frame must end the two
    // together.
    stepFrames(59);
    EXPECT_EQ(a->getNumberOfRunningActions() + b->getNumberOfRunningActions(), 2u);
    stepFrames(1);
    EXPECT_EQ(a->getNumberOfRunningActions() + b->getNumberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace actionstest
