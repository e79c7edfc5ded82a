// Per-frame updates and timers: exact frames, order, next-frame scheduling, safe changes, pausing.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// Gives each test a running scene with one plain node to hang timers on. Tests compare against a
// frame number read beforehand, so they do not depend on how many frames have already run.
class SchedulerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        scene = runScene();
        node = Node::create();
        scene->addChild(node);
    }
    uint64_t frame() const { return director()->getFrameCount(); }

    Scene* scene = nullptr;
    Node* node = nullptr;
};

// The expected frames count from the moment of scheduling. A repeat of n means n runs after the
// first, so 2 gives three runs and 0 gives one.
struct TimerCase {
    const char* name;
    float interval;
    unsigned repeat;
    float delay;
    int frames;
    std::vector<uint64_t> expected;
};

// At 60 frames a second, 1.5 s is 90 frames. With a delay of 0.5 s and an interval of 1 s the runs
// fall on 30, 30 + 60 = 90 and 150. A timer whose rounding slips by a single frame fails.
TEST_F(SchedulerTest, TimersFireOnExactFrames) {
    const TimerCase cases[] = {
        {"every 1.5 s", 1.5f, Node::RepeatForever, 0, 300, {90, 180, 270}},
        {"every 0.5 s", 0.5f, Node::RepeatForever, 0, 100, {30, 60, 90}},
        {"every frame", 0, Node::RepeatForever, 0, 3, {1, 2, 3}},
        {"one frame interval", 1.0f / 60, Node::RepeatForever, 0, 3, {1, 2, 3}},
        {"delay then interval, two repeats", 1.0f, 2, 0.5f, 300, {30, 90, 150}},
        {"once after 2 s", 0, 0, 2.0f, 300, {120}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint64_t> fired;
        uint64_t start = frame();
        node->schedule([&](float) { fired.push_back(frame() - start); }, c.interval, c.repeat, c.delay, "t");
        stepFrames(c.frames);
        // The callback refers to this pass's fired and start, so a timer that repeats forever has
        // to go before they leave scope.
        node->unschedule("t");
        EXPECT_EQ(fired, c.expected);
    }
}

TEST_F(SchedulerTest, TimerReceivesTheTimeSinceItsLastRun) {
    std::vector<float> passed;
    // The callback receives the time since its own last run, about 0.5 s here, and not the frame's
    // 1/60 s.
    node->schedule([&](float dt) { passed.push_back(dt); }, 0.5f, "t");
    stepFrames(60);
    ASSERT_EQ(passed.size(), 2u);
    EXPECT_NEAR(passed[0], 0.5f, 1e-4f);
    EXPECT_NEAR(passed[1], 0.5f, 1e-4f);
}

TEST_F(SchedulerTest, OnceWithNoDelayRunsOnTheNextFrameEvenFromInsideATick) {
    std::vector<std::string> events;
    // The inner timer is added while the outer one is being run. It must wait for the following
    // frame, now + 2, and both keys must be free again once their single run is over.
    node->scheduleOnce([&](float) {
        events.push_back("outer@" + std::to_string(frame()));
        node->scheduleOnce([&](float) { events.push_back("inner@" + std::to_string(frame())); }, 0, "inner");
    }, 0, "outer");
    uint64_t now = frame();
    stepFrames(3);
    EXPECT_EQ(events, (std::vector<std::string>{"outer@" + std::to_string(now + 1), "inner@" + std::to_string(now + 2)}));
    EXPECT_FALSE(node->isScheduled("outer"));
    EXPECT_FALSE(node->isScheduled("inner"));
}

class Recorder : public Node {
public:
    static Recorder* create(std::vector<std::string>* out, const std::string& name) {
        auto* r = new Recorder();
        r->out_ = out;
        r->setName(name);
        r->autorelease();
        return r;
    }
    void update(float) override { out_->push_back(getName()); }

private:
    std::vector<std::string>* out_ = nullptr;
};

TEST_F(SchedulerTest, UpdatesRunByPriorityThenRegistrationAndBeforeTimers) {
    std::vector<std::string> order;
    struct Entry {
        const char* name;
        int priority;
    };
    // Lower priorities run first, and equal ones keep the order in which they were registered: b
    // and e (-5), a and c (0), then d (3).
    for (Entry e : {Entry{"a", 0}, Entry{"b", -5}, Entry{"c", 0}, Entry{"d", 3}, Entry{"e", -5}}) {
        Recorder* r = Recorder::create(&order, e.name);
        scene->addChild(r);
        r->scheduleUpdateWithPriority(e.priority);
    }
    node->schedule([&](float) { order.push_back("timer"); }, 0, "t");
    stepFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "e", "a", "c", "d", "timer"}));
}

TEST_F(SchedulerTest, CallbacksMayUnscheduleAndRescheduleThemselvesAndOthers) {
    int a = 0, b = 0, c = 0;
    node->schedule([&](float) {
        ++a;
        // The callback unschedules itself and then goes on using what it captured, so the
        // scheduler has to keep it alive until it returns. The replacement under the same key
        // first runs on frame two, which gives c two runs in three frames.
        node->unschedule("a");
        node->unschedule("b");  // b comes later in this tick: it must not run
        node->schedule([&](float) { ++c; }, 0, "a");  // same key, new callback, from the next tick
    }, 0, "a");
    node->schedule([&](float) { ++b; }, 0, "b");
    stepFrames(3);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 2);
    EXPECT_TRUE(node->isScheduled("a"));

    // Scheduling a key again replaces the timer.
    int replaced = 0;
    node->schedule([&](float) { ++replaced; }, 0, "a");
    stepFrames(1);
    EXPECT_EQ(c, 2);
    EXPECT_EQ(replaced, 1);
}

TEST_F(SchedulerTest, APausedTargetsTimeDoesNotAdvance) {
    std::vector<uint64_t> fired;
    node->schedule([&](float) { fired.push_back(frame()); }, 1.0f, "t");
    uint64_t start = frame();
    stepFrames(30);
    // 30 frames before the pause and 30 after it make up the 60 that the 1 s timer needs. The 100
    // paused frames only move the firing to start + 160.
    node->pause();
    stepFrames(100);
    node->resume();
    stepFrames(30);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0], start + 160);
}

TEST_F(SchedulerTest, WorkScheduledOnAPausedTargetStartsPaused) {
    Scheduler& scheduler = director()->getScheduler();
    // The target is paused before it has any timer, so the scheduler must remember the pause for
    // work that arrives later. After resuming there are 5 runs and not 10: missed frames are not
    // made up.
    scheduler.pauseTarget(node);
    int runs = 0;
    scheduler.schedule([&](float) { ++runs; }, node, 0, Node::RepeatForever, 0, "t");
    stepFrames(5);
    EXPECT_EQ(runs, 0);
    scheduler.resumeTarget(node);
    stepFrames(5);
    EXPECT_EQ(runs, 5);
}

class Remover : public Node {
public:
    static Remover* create(Node* victim) {
        auto* r = new Remover();
        r->victim_ = victim;
        r->autorelease();
        return r;
    }
    void update(float) override {
        // The pointer is cleared before the removal, so later updates find null and never touch a
        // node that may be gone.
        if (victim_) std::exchange(victim_, nullptr)->removeFromParent();
    }

private:
    Node* victim_ = nullptr;
};

TEST_F(SchedulerTest, ATargetFreedInsideATickIsNotCalledAgain) {
    std::vector<std::string> order;
    Recorder* first = Recorder::create(&order, "first");
    Recorder* second = Recorder::create(&order, "second");
    scene->addChild(first);
    scene->addChild(second);
    first->scheduleUpdate();
    second->scheduleUpdate();
    // The second recorder has both an update and a timer due later in the tick in which it is
    // removed. Neither may run, so two frames leave only two entries from the first recorder.
    second->schedule([&](float) { order.push_back("timer"); }, 0, "t");
    WeakRef<Node> weakSecond = second;
    Remover* remover = Remover::create(second);
    scene->addChild(remover);
    remover->scheduleUpdateWithPriority(-1);  // runs first and frees the second recorder
    stepFrames(2);
    EXPECT_FALSE(weakSecond);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "first"}));
}

TEST_F(SchedulerTest, NothingRunsWhileTheAnimationIsStoppedAndTheStopIsNotOneHugeStep) {
    std::vector<float> steps;
    node->schedule([&](float dt) { steps.push_back(dt); }, 0, "t");
    director()->stopAnimation();
    director()->mainLoop(1.0f);
    director()->mainLoop(1.0f);
    EXPECT_TRUE(steps.empty());
    uint64_t frames = frame();
    director()->startAnimation();
    // The first loop after startAnimation() must ignore the measured 30 s and advance one frame of
    // at most 1/60 s. Only later long steps are limited by MaxFrameDelta instead.
    director()->mainLoop(30.0f);  // a window's measured time after a long pause
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_LE(steps[0], 1.0f / 60 + 1e-6f);
    EXPECT_EQ(frame(), frames + 1);
    director()->mainLoop(30.0f);  // a later stall is clamped
    EXPECT_LE(steps.back(), Director::MaxFrameDelta);
}

}  // namespace
