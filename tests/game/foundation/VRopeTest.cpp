// The verlet rope between two bodies: its layout, its hanging, its growth and pinning, and the
// degenerate cases where its ends meet; no value that is not a number may ever enter it.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/Ref.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "game/foundation/effects/VPoint.h"
#include "game/foundation/effects/VRope.h"
#include "game/foundation/effects/VStick.h"
#include "support/CapturedLog.h"
#include "support/Harness.h"

namespace {

using engine::Vec2;

constexpr float frameTime = 1.0f / 60.0f;

// The ropes are not tied to the scene's frames: a test places the two bodies, builds a rope on
// them and calls update itself, so it controls each step. After that it reads the rope's points,
// sticks and sprites directly. The y axis points up, so a sagging point has a smaller y.
class VRopeTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        a = engine::PhysicsBody::create();
        b = engine::PhysicsBody::create();
        // Width 8, height 4 and four bytes a pixel; filled with 255 this is an opaque white image,
        // enough for a texture without loading a file.
        uint8_t pixels[8 * 4 * 4];
        std::fill(std::begin(pixels), std::end(pixels), 255);
        batch = engine::SpriteBatchNode::createWithTexture(engine::Texture2D::createWithRGBA(pixels, 8, 4, true));
        runScene()->addChild(batch);
    }
    void place(Vec2 pa, Vec2 pb) {
        a->setPosition(pa);
        b->setPosition(pb);
    }
    std::unique_ptr<VRope> makeRope(Vec2 pa, Vec2 pb, int segment = 20, bool withBatch = true) {
        // The bodies must stand in place before the rope is built, because its constructor lays it
        // out from where they are at that moment.
        place(pa, pb);
        return std::make_unique<VRope>(a->getCPBody(), b->getCPBody(), withBatch ? batch : nullptr, "rope.png", segment);
    }
    static Vec2 pos(const VPoint* p) { return {p->x, p->y}; }
    // Every number in the rope is finite.
    static ::testing::AssertionResult allFinite(const VRope& rope) {
        for (size_t i = 0; i < rope.points.size(); ++i) {
            const VPoint* p = rope.points[i];
            // The old position matters as much as the current one: a verlet step takes its speed
            // from their difference, so a bad value there reaches x or y one step later.
            if (!std::isfinite(p->x) || !std::isfinite(p->y) || !std::isfinite(p->oldX) || !std::isfinite(p->oldY))
                return ::testing::AssertionFailure() << "point " << i << " is not finite";
        }
        for (size_t i = 0; i < rope.sticks.size(); ++i) {
            if (!std::isfinite(rope.sticks[i]->restLength))
                return ::testing::AssertionFailure() << "stick " << i << " has no finite rest length";
        }
        return ::testing::AssertionSuccess();
    }
    static void steps(VRope& rope, int count) {
        for (int i = 0; i < count; ++i) rope.update(frameTime);
    }

    // Held here for the whole test, since the ropes are given only the raw bodies inside them.
    engine::RefPtr<engine::PhysicsBody> a, b;
    engine::SpriteBatchNode* batch = nullptr;
};

TEST_F(VRopeTest, LaysOutEvenlyBetweenItsBodies) {
    auto rope = makeRope({100, 500}, {500, 500});
    ASSERT_EQ(rope->numPoints, 20);  // 400 / 20
    EXPECT_EQ(rope->points.size(), 20u);
    // A rope of n points has n - 1 sticks, and each stick has one sprite.
    EXPECT_EQ(rope->sticks.size(), 19u);
    EXPECT_EQ(rope->sprites.size(), 19u);
    EXPECT_EQ(batch->getChildrenCount(), 19u);
    // The segment length only decides the number of points. Twenty points leave 19 gaps, so the
    // real spacing is about 21.05 and not 20.
    const float spacing = 400.0f / 19.0f;
    for (int i = 0; i < 20; ++i) {
        EXPECT_NEAR(rope->points[i]->x, 100 + spacing * i, 1e-3f);
        EXPECT_FLOAT_EQ(rope->points[i]->y, 500);
    }
    for (const VStick* stick : rope->sticks) EXPECT_NEAR(stick->restLength, spacing, 1e-3f);
    // Each link sprite sits on its stick, turned along it (a level stick from A to B: 180 degrees).
    auto* first = rope->sprites[0].get();
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(first->getPositionX(), 100 + spacing / 2, 1e-3f);
    // 180 and -180 degrees are the same turn, so the sign is left out.
    EXPECT_NEAR(std::fabs(first->getRotation()), 180.0f, 1e-3f);
    EXPECT_EQ(first->getBatchNode(), batch);
    EXPECT_EQ(first->getScale(), 1.0f) << "links are never scaled";
}

TEST_F(VRopeTest, HangsBetweenPinnedEndsAndItsSpritesFollowTheSticks) {
    auto rope = makeRope({100, 500}, {500, 500});
    steps(*rope, 120);
    ASSERT_TRUE(allFinite(*rope));
    EXPECT_EQ(pos(rope->points.front()), (Vec2{100, 500}));
    EXPECT_EQ(pos(rope->points.back()), (Vec2{500, 500}));
    EXPECT_LT(rope->points[10]->y, 500.0f) << "the middle sags";
    for (size_t i = 0; i < rope->sticks.size(); ++i) {
        const VStick& stick = *rope->sticks[i];
        const engine::Sprite* sprite = rope->sprites[i].get();
        Vec2 mid{(stick.pointA->x + stick.pointB->x) / 2, (stick.pointA->y + stick.pointB->y) / 2};
        EXPECT_NEAR(sprite->getPositionX(), mid.x, 1e-3f);
        EXPECT_NEAR(sprite->getPositionY(), mid.y, 1e-3f);
        // The direction runs from point B to point A. The negative factor turns radians into
        // degrees and flips the sense of rotation: a level stick with A on the left gives atan2(0,
        // -21), which is pi, and so -180.
        float expected = std::atan2(stick.pointA->y - stick.pointB->y, stick.pointA->x - stick.pointB->x) * -57.29578f;
        EXPECT_NEAR(sprite->getRotation(), expected, 1e-3f);
    }
}

TEST_F(VRopeTest, EndsFollowTheirBodiesEveryStep) {
    auto rope = makeRope({100, 500}, {500, 500});
    for (int i = 0; i < 30; ++i) {
        place({100.0f + i, 500.0f - i}, {500.0f - i, 480.0f + i});
        rope->update(frameTime);
        // Compared exactly, because whatever the relaxation does to the points in between, a step
        // has to finish with both ends on their bodies.
        ASSERT_EQ(pos(rope->points.front()), (Vec2{100.0f + i, 500.0f - i}));
        ASSERT_EQ(pos(rope->points.back()), (Vec2{500.0f - i, 480.0f + i}));
    }
    EXPECT_TRUE(allFinite(*rope));
}

TEST_F(VRopeTest, GrowsInOneStepAndIsLaidOutStraightAndAtRest) {
    auto rope = makeRope({100, 500}, {500, 500});
    place({200, 500}, {400, 500});
    steps(*rope, 60);  // bowed and swinging
    // The distance becomes 800, and 800 / 20 asks for 40 points where the rope has 20.
    place({100, 500}, {900, 500});
    rope->update(frameTime);
    ASSERT_EQ(rope->numPoints, 40);
    EXPECT_EQ(rope->sticks.size(), 39u);
    EXPECT_EQ(rope->sprites.size(), 39u);
    EXPECT_EQ(batch->getChildrenCount(), 39u);
    ASSERT_TRUE(allFinite(*rope));
    // Straight again (one step of gravity and relaxation after the new layout moves it a little).
    const float spacing = 800.0f / 39.0f;
    for (int i = 0; i < 40; ++i) {
        EXPECT_NEAR(rope->points[i]->x, 100 + spacing * i, 1.0f) << i;
        EXPECT_NEAR(rope->points[i]->y, 500, 1.0f) << i;
        // The difference between y and oldY is the vertical speed per step. Near zero means that
        // the swing from before the growth was not carried over.
        EXPECT_NEAR(rope->points[i]->y - rope->points[i]->oldY, 0, 0.5f) << "at rest, point " << i;
    }
    // Old links keep their length; the new ones take the spacing the rope was laid out with.
    EXPECT_NEAR(rope->sticks[0]->restLength, 400.0f / 19.0f, 1e-3f);
    // The first 19 sticks are the old ones, of about 21.05; from index 19 on they are new, of 800
    // / 39, about 20.51.
    for (size_t i = 19; i < rope->sticks.size(); ++i) EXPECT_NEAR(rope->sticks[i]->restLength, spacing, 1e-2f) << i;
}

TEST_F(VRopeTest, GrowingFromTheEndThatDidNotMoveKeepsEveryNumberFinite) {
    // End B stays where the rope's last point lies, so the growth starts on end B itself.
    auto rope = makeRope({500, 500}, {900, 500});
    rope->update(frameTime);
    place({100, 500}, {900, 500});
    rope->update(frameTime);
    EXPECT_EQ(rope->numPoints, 40);
    ASSERT_TRUE(allFinite(*rope));
    // New points all laid on end B would give sticks of length zero, which are finite numbers and
    // would pass the check above.
    for (const VStick* stick : rope->sticks) EXPECT_GT(stick->restLength, 1.0f);
    steps(*rope, 60);
    EXPECT_TRUE(allFinite(*rope));
}

TEST_F(VRopeTest, NeverShrinksAndBowsWhenItsEndsComeCloser) {
    auto rope = makeRope({100, 500}, {500, 500});
    place({200, 500}, {400, 500});
    steps(*rope, 120);
    EXPECT_EQ(rope->numPoints, 20);
    ASSERT_TRUE(allFinite(*rope));
    float lowest = 500;
    for (const VPoint* p : rope->points) lowest = std::min(lowest, p->y);
    // Links of 400 in all now span 200. Pulled into a plain V they would reach about 173 below the
    // ends, so 60 is a modest demand.
    EXPECT_LT(lowest, 440.0f) << "the surplus links hang down";
}

TEST_F(VRopeTest, BodiesAtTheSamePlaceGiveAnEmptyRope) {
    auto rope = makeRope({300, 300}, {300, 300});
    // A rope without points has no first or last point to pin, so stepping it must cope with empty
    // lists.
    steps(*rope, 10);
    EXPECT_EQ(rope->numPoints, 0);
    EXPECT_TRUE(rope->points.empty());
    EXPECT_TRUE(rope->sticks.empty());
    EXPECT_EQ(batch->getChildrenCount(), 0u);
}

TEST_F(VRopeTest, ANewRopeBetweenUnplacedBodiesLaysItselfOutOnItsFirstStep) {
    auto rope = makeRope({0, 0}, {0, 0});
    EXPECT_EQ(rope->numPoints, 0);
    place({100, 500}, {500, 500});
    rope->update(frameTime);
    EXPECT_EQ(rope->numPoints, 20);
    EXPECT_EQ(batch->getChildrenCount(), 19u);
    EXPECT_TRUE(allFinite(*rope));
}

// Ropes too short to swing: their ends pin, their sticks relax, nothing falls.
struct ShortCase {
    float length;
    int points;
};

class ShortRopeTest : public VRopeTest, public ::testing::WithParamInterface<ShortCase> {};

TEST_P(ShortRopeTest, PinnedAndRelaxedButNothingFalls) {
    const ShortCase& c = GetParam();
    auto rope = makeRope({300, 300}, {300 + c.length, 300});
    ASSERT_EQ(rope->numPoints, c.points);
    // One point has no stick. The lower limit of 0 keeps the count from going negative before it
    // is made unsigned.
    EXPECT_EQ(rope->sticks.size(), static_cast<size_t>(std::max(c.points - 1, 0)));
    steps(*rope, 60);
    ASSERT_TRUE(allFinite(*rope));
    // For the rope of one point both ends claim the same point, and end B has to win.
    EXPECT_EQ(pos(rope->points.back()), (Vec2{300 + c.length, 300})) << "the last point ends each step on end B";
    for (const VPoint* p : rope->points) EXPECT_NEAR(p->y, 300.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Lengths, ShortRopeTest,
                         ::testing::Values(ShortCase{30, 1}, ShortCase{45, 2}, ShortCase{70, 3}));

TEST_F(VRopeTest, EndsMeetingOnAShortRopeLeaveItFinite) {
    auto rope = makeRope({300, 300}, {345, 300});  // two points, one stick
    rope->update(frameTime);
    // Dividing the stick's zero difference by its zero length would give a value that is not a
    // number, and the following steps would spread it.
    place({300, 300}, {300, 300});  // both ends on one spot: the stick has no direction
    steps(*rope, 10);
    EXPECT_TRUE(allFinite(*rope));
    EXPECT_EQ(pos(rope->points[0]), (Vec2{300, 300}));
}

TEST_F(VRopeTest, EndsMeetingOnALongRopeLeaveItFinite) {
    auto rope = makeRope({100, 500}, {900, 500});
    steps(*rope, 10);
    // All 40 points stay while the ends meet, so the whole length hangs from one spot; 200 steps
    // give a bad value time to show.
    place({500, 500}, {500, 500});
    steps(*rope, 200);
    EXPECT_TRUE(allFinite(*rope));
}

TEST_F(VRopeTest, WithoutABatchNodeItSimulatesAndMakesNoSprites) {
    auto rope = makeRope({100, 500}, {500, 500}, 20, false);
    steps(*rope, 30);
    EXPECT_EQ(rope->numPoints, 20);
    EXPECT_TRUE(rope->sprites.empty());
    // The fixture's batch node is still in the scene but was not handed to this rope, so it must
    // stay empty.
    EXPECT_EQ(batch->getChildrenCount(), 0u);
    EXPECT_LT(rope->points[10]->y, 500.0f);
}

TEST_F(VRopeTest, DeletingTheRopeLeavesItsLinksInTheBatchNode) {
    auto rope = makeRope({100, 500}, {500, 500});
    rope.reset();
    // The batch node keeps the sprites as its children after the rope is gone, so whoever deletes
    // a rope and wants its links gone must remove them there.
    EXPECT_EQ(batch->getChildrenCount(), 19u);
}

TEST_F(VRopeTest, BadSegmentLengthsAndStepsAreRefused) {
    testsupport::CapturedLog log;
    auto rope = makeRope({100, 500}, {110, 500}, 0);
    // A length of 0 cannot divide the distance, so it is raised to 1, and the distance of 10 then
    // gives 10 points.
    EXPECT_EQ(rope->segmentLength, 1);
    EXPECT_EQ(rope->numPoints, 10);
    // Neither a step that is not a number nor a negative one may leave a trace in the points.
    rope->update(std::nanf(""));
    rope->update(-1.0f);
    EXPECT_TRUE(allFinite(*rope));
}

TEST(VPointTest, GravityIsSharedAndTheStepDampsOnlyVerticalMotion) {
    EXPECT_EQ(VPoint::getGravity(), (std::pair<float, float>{0.0f, 9.8f}));
    VPoint p;
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.oldY, 0.0f);
    // Sets the old position along with the current one, so the point is at rest until x and y are
    // changed alone.
    p.setPos(10, 10);
    p.x = 12;  // moving 2 right and 2 up per step
    p.y = 12;
    p.update();
    // Sideways the whole speed is kept, 12 + 2 = 14. Vertically only 0.8 of it is, 12 + 2 * 0.8 =
    // 13.6.
    EXPECT_FLOAT_EQ(p.x, 14.0f);
    EXPECT_FLOAT_EQ(p.y, 13.6f);
    EXPECT_FLOAT_EQ(p.oldX, 12.0f);
    EXPECT_FLOAT_EQ(p.oldY, 12.0f);
    p.applyGravity(0.5f);
    // Gravity moves the point itself down by 9.8 * 0.5 = 4.9.
    EXPECT_FLOAT_EQ(p.y, 13.6f - 4.9f);
}

}  // namespace
