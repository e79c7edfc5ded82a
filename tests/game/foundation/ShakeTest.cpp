// The shake: every step inside its ring, back exactly at its start at the end, and back at its
// start too when it is stopped early (also when it repeats forever).

#include <gtest/gtest.h>

#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/foundation/effects/Shake.h"
#include "support/Harness.h"

namespace {

// Away from the origin, so that a node put back at (0, 0) instead of its start would be noticed.
constexpr engine::Vec2 start{300, 200};

// The node hangs in the running scene, which is what lets stepFrames advance its actions. The
// tests judge the shake by the node's distance from start alone, since the direction of each
// jitter is not fixed.
class ShakeTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        node = engine::Node::create();
        node->setPosition(start);
        runScene()->addChild(node);
    }
    float distanceFromStart() const { return node->getPosition().distance(start); }

    engine::Node* node = nullptr;
};

// The two radii bound the jitter from outside and inside; each moves linearly from its start value
// to its end value over the duration.
struct RingCase {
    float duration, outerStart, outerEnd, innerStart, innerEnd;
};

class ShakeRingTest : public ShakeTest, public ::testing::WithParamInterface<RingCase> {};

TEST_P(ShakeRingTest, StaysInsideItsRingAndEndsExactlyAtItsStart) {
    const RingCase& c = GetParam();
    node->runAction(Shake::create(c.duration, c.outerStart, c.outerEnd, c.innerStart, c.innerEnd));
    // Sixty frames make a second, so 2.0 gives 120. Rounding keeps a product just under a whole
    // number from losing a frame.
    const int frames = static_cast<int>(std::lround(c.duration * 60));
    float farthest = 0;
    // Ends one frame early: the last step puts the node at distance 0, which would break an inner
    // radius of 5.
    for (int frame = 1; frame < frames; ++frame) {
        stepFrames(1);
        float t = static_cast<float>(frame) / static_cast<float>(frames);
        // For the growing ring at frame 30 of 60, t is 0.5, so the distance must lie between 10
        // and 20.
        float outer = c.outerStart + (c.outerEnd - c.outerStart) * t;
        float inner = c.innerStart + (c.innerEnd - c.innerStart) * t;
        float d = distanceFromStart();
        ASSERT_LE(d, outer + 1e-3f) << "frame " << frame;
        ASSERT_GE(d, inner - 1e-3f) << "frame " << frame;
        // With an inner radius of 0 a node that never moves would pass both bounds; the farthest
        // distance rules that out.
        farthest = std::max(farthest, d);
    }
    EXPECT_GT(farthest, 0.0f) << "it jitters";
    stepFrames(1);
    EXPECT_EQ(node->getPosition(), start);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Rings, ShakeRingTest,
                         ::testing::Values(RingCase{2.0f, 0.02f * 1920, 0.02f * 1920, 0, 0},  // the shaken monster
                                           RingCase{3.0f, 5, 5, 5, 5},                      // a circle of radius 5
                                           RingCase{1.0f, 10, 30, 0, 20}));                 // a growing ring

TEST_F(ShakeTest, AllRadiiFiveMovesOnACircle) {
    node->runAction(Shake::create(3.0f, 5, 5, 5, 5));
    // Covers 60 of the 180 frames, so the shake is still running at each check.
    for (int frame = 0; frame < 60; ++frame) {
        stepFrames(1);
        ASSERT_NEAR(distanceFromStart(), 5.0f, 1e-3f);
    }
}

TEST_F(ShakeTest, StoppedEarlyItPutsItsNodeBack) {
    node->runAction(Shake::create(2.0f, 38.4f, 0.0f));
    stepFrames(30);
    node->stopAllActions();
    EXPECT_EQ(node->getPosition(), start);
}

TEST_F(ShakeTest, RepeatedForeverItJittersAroundOneStartAndReturnsWhenStopped) {
    node->runAction(engine::RepeatForever::create(Shake::create(0.5f, 5, 5, 5, 5)));
    // One repetition takes 30 frames, so 100 frames hold three full ones and part of a fourth.
    // Only the outer bound is checked, because a repetition may end with the node at its start.
    for (int frame = 0; frame < 100; ++frame) {  // across several repetitions
        stepFrames(1);
        ASSERT_LE(distanceFromStart(), 5.0f + 1e-3f);
    }
    node->stopAllActions();
    EXPECT_EQ(node->getPosition(), start) << "no drift from one eruption to the next";
}

}  // namespace
