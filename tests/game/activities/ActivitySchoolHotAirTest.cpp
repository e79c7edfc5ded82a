// The hot-air activity through the real stage: the hose laid out between its anchors, the pump
// worked by taps and by a dragging finger (a second finger changes nothing), the balloon growing
// by steps to 1.8 and flying off, a new balloon 7.5 s later, and the hose starting afresh after a
// reset.

#include "StageFixture.h"

#include <algorithm>

#include "engine/render/SpriteBatchNode.h"
#include "game/day/activities/ActivitySchoolHotAir.h"
#include "game/foundation/effects/VRope.h"
#include "game/objects/FollowableObject.h"
#include "game/objects/HotAirBalloon.h"
#include "game/objects/HotAirTank.h"

namespace stagetest {
namespace {

// Drives the activity with simulated touches and stepped time, then reads the activity's,
// balloon's and tank's own members to check the outcome. The enter helper starts the stage and
// caches raw pointers to the three objects, so it has to run before a helper that uses them. Most
// tests also let the scene settle for 3 s first, while the hose and small-canvas tests do their
// own setup. The waits matter as much as the touches: a stroke needs about a second to reach the
// envelope, and a flight swallows input until the balloon is back.
class ActivitySchoolHotAirTest : public StageTest {
protected:
    // A failed ASSERT returns from this helper only and the calling test carries on, so balloon
    // and tank stay null if the activity could not be entered.
    void enter(bool withView = false) {
        startGame(1.0f, withView);
        hotAir = static_cast<ActivitySchoolHotAir*>(enterAfternoonAt(Activity::SchoolHotAir));
        ASSERT_NE(hotAir, nullptr);
        ASSERT_EQ(hotAir, stage->schoolHotAirActivity);
        balloon = hotAir->balloon;
        tank = hotAir->tank;
    }
    // Three seconds is well beyond the 1.2 s after which the hose test expects both anchors at
    // their heights.
    void enterAndSettle(bool withView = false) {
        enter(withView);
        stepSeconds(3);
    }

    Vec2 tankCentre() const { return worldOf(tank); }
    // The inner sprite's box is converted through the outer balloon node. Reading it on each call
    // keeps the tap in the middle while the envelope changes size.
    Vec2 envelopeCentre() const {
        const engine::Rect box = balloon->balloon->getBoundingBox();
        return balloon->convertToWorldSpace(Vec2{box.getMidX(), box.getMidY()});
    }
    // This is the scale of the inner sprite, which pumping changes in steps of 0.1. The outer node
    // has a scale of its own that the flight changes.
    float envelope() const { return balloon->balloon->getScale(); }

    // A tap on the tank and time for the stroke to end.
    void pumpByTap(double wait = 1.0) {
        tap(tankCentre());
        stepSeconds(wait);
    }

    // The finger moves in a straight line, `steps` moves, a frame each.
    void moveFinger(Vec2 from, Vec2 to, int steps, int id = 0) {
        // Counting from 1 skips the starting point, where the finger already is, and ends exactly
        // on the target: 16 steps over 160 points move 10 points a frame. Beginning and ending the
        // touch is left to the caller.
        for (int i = 1; i <= steps; ++i) {
            touchMoved(Vec2::lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)), id);
            stepFrames(1);
        }
    }

    ActivitySchoolHotAir* hotAir = nullptr;
    // The same node serves again after a flight, so this pointer stays good for the "new" balloon
    // within a test.
    HotAirBalloon* balloon = nullptr;
    HotAirTank* tank = nullptr;
};

TEST_F(ActivitySchoolHotAirTest, TheHoseIsLaidOutStraightBetweenItsAnchorsOnceThePhysicsHasPlacedThem) {
    startGame();
    // The stage is brought up by hand here because the hose must be seen before the first step,
    // while it still has no links.
    ContextManager::setCurrentActivityIndex(planIndexOf(Activity::SchoolHotAir));
    stage->loadAfternoonActivities();
    auto* activity = stage->schoolHotAirActivity;
    ASSERT_NE(activity->rope, nullptr);
    EXPECT_EQ(activity->rope->numPoints, 0) << "no links before the first step";
    EXPECT_EQ(activity->ropeBatch->getChildrenCount(), 0u);
    stage->sortActivities();
    stage->activate();
    activity->turnOn();
    stepFrames(3);
    VRope* rope = activity->rope;
    ASSERT_GT(rope->numPoints, 2);
    // Links join neighbouring points, so there is one fewer link than points.
    EXPECT_EQ(activity->ropeBatch->getChildrenCount(), static_cast<size_t>(rope->numPoints - 1));
    const Vec2 a = activity->ropeAnchor->getPosition();
    const Vec2 b = activity->tankAnchor->getPosition();
    // Points lie about 30 apart on the full canvas. Anchors 600 apart would give 20, and the
    // tolerance of 1.5 then accepts 19 to 21.
    EXPECT_NEAR(static_cast<float>(rope->numPoints), a.distance(b) / 30.0f, 1.5f);
    stepSeconds(1.2);
    EXPECT_NEAR(activity->ropeAnchor->getPositionY(), 0.4f * H, 0.5f);
    EXPECT_NEAR(activity->tankAnchor->getPositionY(), 0.2f * H, 0.5f);
    EXPECT_TRUE(activity->isActive());
}

TEST_F(ActivitySchoolHotAirTest, NineStrokesFromEmptyGrowTheBalloonToFullAndItFliesAwayAndANewOneArrives) {
    enterAndSettle();
    ASSERT_FLOAT_EQ(envelope(), 0.9f);
    const size_t links = hotAir->ropeBatch->getChildrenCount();
    ASSERT_GT(links, 0u);
    float expected = 0.9f;
    // Eight strokes take the envelope from 0.9 to 1.7, one step short of the 1.8 that starts the
    // flight.
    for (int stroke = 1; stroke <= 8; ++stroke) {
        clearSounds();
        tap(tankCentre());
        // A quarter second is early enough to catch the bulge in the hose. The remaining 0.75 s
        // below lets the envelope finish growing before the next tap, which would otherwise be
        // lost.
        stepSeconds(0.25);
        EXPECT_EQ(playCount("inflate.mp3"), 1) << "stroke " << stroke;
        // The bulge runs along the hose before the envelope grows.
        bool bulging = false;
        for (engine::Node* link : hotAir->ropeBatch->getChildren()) bulging = bulging || link->getScaleY() > 1.01f;
        EXPECT_TRUE(bulging);
        EXPECT_EQ(monster->followTarget.get(), balloon->gazeTarget);
        stepSeconds(0.75);
        // Adding in double and narrowing to float after each stroke carries the rounding along
        // step by step, which 0.9 + 0.1 * stroke would not do.
        expected = static_cast<float>(static_cast<double>(expected) + 0.1);
        EXPECT_FLOAT_EQ(envelope(), expected) << "stroke " << stroke;
        // No action on the outer node means no flight yet; the same count turns positive on the
        // ninth stroke.
        EXPECT_EQ(balloon->getNumberOfRunningActions(), 0u);
    }
    EXPECT_FLOAT_EQ(tank->handle->getPositionY(), 0.3f * tank->handle->getContentSize().height)
        << "after a tap the handle rests above its home";

    // The ninth stroke fills it: the flight.
    const float restingY = worldOf(balloon).y;
    tap(tankCentre());
    // The flight and the switched-off body are already visible 0.3 s after the tap, before the
    // envelope is checked at its full 1.8.
    stepSeconds(0.3);
    EXPECT_GT(balloon->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(balloon->getPhysicsBody()->isEnabled());
    stepSeconds(0.7);
    EXPECT_FLOAT_EQ(envelope(), 1.8f);
    EXPECT_GT(worldOf(balloon).y, restingY + 0.1f * H) << "rising along its curve";

    // Strokes and taps during the flight do nothing.
    clearSounds();
    // Sounds were cleared first because the ninth stroke has played its own. Since that stroke 1 s
    // has passed, and the two waits here bring it to 1.7 s, from which the times noted below are
    // counted.
    tap(tankCentre());
    stepSeconds(0.6);
    tap(envelopeCentre());
    stepSeconds(0.1);
    EXPECT_FALSE(playedSound("inflate.mp3"));
    EXPECT_FALSE(playedSound("deflate.mp3"));

    stepSeconds(1.5);  // 3.2 s: drifting small across the sky, behind the scenery
    EXPECT_FLOAT_EQ(balloon->getScale(), 0.5f);
    EXPECT_FLOAT_EQ(balloon->balloon->getGlobalZOrder(), -2);
    stepSeconds(4.5);  // 7.7 s
    EXPECT_EQ(balloon->getNumberOfRunningActions(), 0u);
    EXPECT_NEAR(balloon->getPositionX(), 0.2f * W, 1.0f);
    // Both scales have to return separately: the outer node from 0.5 to 1, the envelope to its
    // empty 0.9.
    EXPECT_FLOAT_EQ(balloon->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(envelope(), 0.9f);
    EXPECT_FLOAT_EQ(balloon->balloon->getGlobalZOrder(), 5);
    EXPECT_FLOAT_EQ(balloon->basket->getGlobalZOrder(), 5);
    EXPECT_TRUE(balloon->getPhysicsBody()->isEnabled());
    // The file names are built from the colour the balloon has now, so the check holds for
    // whichever colour it took and also proves that envelope and basket match.
    EXPECT_TRUE(shows(balloon->balloon, "hotair_balloon" + std::to_string(balloon->colour) + ".png"));
    EXPECT_TRUE(shows(balloon->basket, "hotair_basket" + std::to_string(balloon->colour) + ".png"));
    // The hose end trails the balloon, so it gets another second to reach its place.
    stepSeconds(1);
    EXPECT_NEAR(hotAir->ropeAnchor->getPositionX(), 0.3f * W, 0.5f) << "the hose end came back";
    clearSounds();
    pumpByTap();
    EXPECT_EQ(playCount("inflate.mp3"), 1) << "the new balloon takes air";
}

TEST_F(ActivitySchoolHotAirTest, AStrokeWhileTheEnvelopeStillGrowsIsLost) {
    enterAndSettle();
    // Calling the balloon directly puts the strokes 0.05 s apart, without the tank in between.
    // Only one counts: 0.9 + 0.1 gives 1.0, not 1.1.
    balloon->inflate();
    stepSeconds(0.05);
    balloon->inflate();
    stepSeconds(1);
    EXPECT_FLOAT_EQ(envelope(), 1.0f);
}

TEST_F(ActivitySchoolHotAirTest, ATapOnTheBalloonLetsOneStepOfAirOutButNotFromAnEmptyOne) {
    enterAndSettle();
    clearSounds();
    // At 0.9 the envelope is at its lowest step, so the tap must neither sound nor shrink it.
    tap(envelopeCentre());
    stepSeconds(0.5);
    EXPECT_FALSE(playedSound("deflate.mp3"));
    EXPECT_FLOAT_EQ(envelope(), 0.9f);
    pumpByTap();
    pumpByTap();
    ASSERT_FLOAT_EQ(envelope(), 1.1f);
    // Taken at envelope size 1.1. Letting air out narrows the envelope to 1.0, and the hose end
    // must move left with it.
    const float nozzle = hotAir->ropeAnchor->getPositionX();
    tap(envelopeCentre());
    stepSeconds(0.5);
    EXPECT_TRUE(playedSound("deflate.mp3"));
    EXPECT_FLOAT_EQ(envelope(), static_cast<float>(static_cast<double>(1.1f) - 0.1));
    EXPECT_LT(hotAir->ropeAnchor->getPositionX(), nozzle);
}

TEST_F(ActivitySchoolHotAirTest, ADraggingFingerPumpsOnEachPushPastTheStrokePointAndASecondFingerIsIgnored) {
    enterAndSettle();
    // Handle positions are multiples of the handle's height around a home of 0: travel ends at
    // ±0.3 h and the stroke points lie at ±0.1 h.
    const float h = tank->handle->getContentSize().height;
    const Vec2 start = tankCentre();
    touchBegan(start);
    stepFrames(1);
    clearSounds();
    // Down: past 50 points the handle follows; below -0.1 h the push pumps once.
    moveFinger(start, start + Vec2{0, -160}, 16);
    stepFrames(2);
    EXPECT_TRUE(tank->isDragging);
    EXPECT_EQ(playCount("inflate.mp3"), 1);
    // Disarmed, the stroke cannot repeat while the handle rests at the bottom.
    EXPECT_FALSE(tank->strokeArmed);
    EXPECT_FLOAT_EQ(tank->handle->getPositionY(), -0.3f * h) << "held at the bottom of its travel";

    // A second finger on the tank is refused, and one elsewhere steers nothing.
    const float handleY = tank->handle->getPositionY();
    touchBegan(start, 1);
    moveFinger(start, start + Vec2{0, 300}, 10, 1);
    touchEnded(start + Vec2{0, 300}, 1);
    touchBegan({0.5f * W, 0.9f * H}, 2);
    moveFinger({0.5f * W, 0.9f * H}, {0.5f * W, 0.2f * H}, 10, 2);
    touchEnded({0.5f * W, 0.2f * H}, 2);
    stepFrames(5);
    EXPECT_FLOAT_EQ(tank->handle->getPositionY(), handleY);
    // Zero is a real finger id, the first one. A tank without a finger holds -1, as checked after
    // the release.
    EXPECT_EQ(tank->activeTouchId, 0);

    // Up past +0.1 h re-arms; down again pumps again.
    stepSeconds(0.6);
    moveFinger(start + Vec2{0, -160}, start + Vec2{0, 160}, 32);
    EXPECT_TRUE(tank->strokeArmed);
    EXPECT_FLOAT_EQ(tank->handle->getPositionY(), 0.3f * h);
    moveFinger(start + Vec2{0, 160}, start + Vec2{0, -160}, 32);
    // Sounds were last cleared before the first push, so this counts both pushes and shows that
    // the upward move pumped nothing.
    EXPECT_EQ(playCount("inflate.mp3"), 2);
    touchEnded(start + Vec2{0, -160});
    stepSeconds(1);
    EXPECT_FALSE(tank->isDragging);
    EXPECT_EQ(tank->activeTouchId, -1);
    EXPECT_FLOAT_EQ(envelope(), 1.1f);
}

TEST_F(ActivitySchoolHotAirTest, AFingerBackTowardItsStartKeepsMovingTheHandleItsLastWay) {
    enterAndSettle();
    const float h = tank->handle->getContentSize().height;
    const Vec2 start = tankCentre();
    touchBegan(start);
    moveFinger(start, start + Vec2{0, -70}, 7);
    const float y = tank->handle->getPositionY();
    EXPECT_LT(y, 0);
    // Back up into the 50-point zone around the start: that movement renews no direction, so the
    // handle goes on down, by 0.9 of the finger's travel.
    touchMoved(start + Vec2{0, -20});
    stepFrames(1);
    // The finger travels 50 points, from -70 to -20, which moves the handle 45 further down unless
    // it meets the limit. With y = -20 and h = 200 the result is max(-65, -60) = -60.
    EXPECT_NEAR(tank->handle->getPositionY(), std::max(y - 0.9f * 50, -0.3f * h), 0.01f);
    touchEnded(start + Vec2{0, -20});
}

TEST_F(ActivitySchoolHotAirTest, LeavingInTheMiddleOfAFlightPutsAnEmptyBalloonBackAndANewStraightHose) {
    enterAndSettle();
    // Each call waits a second, so the loop ends about one second into the flight.
    for (int i = 0; i < 9; ++i) pumpByTap();
    ASSERT_GT(balloon->getNumberOfRunningActions(), 0u) << "flying";
    pressBack();
    stepSeconds(1.1);
    EXPECT_FALSE(hotAir->isActive());
    EXPECT_EQ(balloon->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(envelope(), 0.9f);
    EXPECT_FLOAT_EQ(balloon->getScale(), 1.0f);
    // The balloon is parked below the screen with its body off, so it cannot touch anything while
    // the activity is away.
    EXPECT_NEAR(balloon->getPositionY(), -0.7f * H, 0.5f);
    EXPECT_FALSE(balloon->getPhysicsBody()->isEnabled());
    EXPECT_FALSE(tank->getPhysicsBody()->isEnabled());
    ASSERT_NE(hotAir->rope, nullptr);
    EXPECT_EQ(hotAir->rope->numPoints, 0) << "a new hose, laid out on its first step";
    EXPECT_EQ(hotAir->ropeBatch->getChildrenCount(), 0u);
    EXPECT_FLOAT_EQ(hotAir->ropeBatch->getGlobalZOrder(), 1);
    EXPECT_FLOAT_EQ(hotAir->ropeEnd->getGlobalZOrder(), 3);
    EXPECT_FLOAT_EQ(balloon->balloon->getGlobalZOrder(), 5);
    EXPECT_FALSE(hotAir->isUpdateScheduled());
    // Only the two new anchor circles of the hose are left of it in the world.
    int anchors = 0;
    for (engine::PhysicsBody* body : world()->getBodies())
        anchors += body->getNode() == hotAir->ropeAnchor || body->getNode() == hotAir->tankAnchor;
    EXPECT_EQ(anchors, 2);
}

TEST_F(ActivitySchoolHotAirTest, OnTheSmallCanvasTheHoseIsLaidOutAndNineTapsSendTheBalloonOff) {
    // The enter helper always starts at full scale, so the pointers are filled in by hand here.
    startGame(0.5f);
    ASSERT_FLOAT_EQ(W, 960);
    hotAir = static_cast<ActivitySchoolHotAir*>(enterAfternoonAt(Activity::SchoolHotAir));
    ASSERT_NE(hotAir, nullptr);
    balloon = hotAir->balloon;
    tank = hotAir->tank;
    stepSeconds(3);
    ASSERT_NE(hotAir->rope, nullptr);
    EXPECT_GT(hotAir->rope->numPoints, 20) << "links of 15 points on the small canvas";
    for (int i = 0; i < 8; ++i) pumpByTap();
    EXPECT_NEAR(envelope(), 1.7f, 1e-5f);
    // This wait is short so that the check falls early in the flight. The 7.5 s that follow bring
    // the total to 8 s, past the return of the balloon.
    pumpByTap(0.5);
    EXPECT_FALSE(balloon->getPhysicsBody()->isEnabled()) << "flying";
    stepSeconds(7.5);
    EXPECT_TRUE(balloon->getPhysicsBody()->isEnabled());
    EXPECT_NEAR(balloon->getPositionX(), 0.2f * W, 1.0f);
}

TEST_F(ActivitySchoolHotAirTest, TheBalloonInflatedOnItsHoseAndFlyingAway) {
    // Pictures need the view, and so the renderer that is asserted next.
    enterAndSettle(true);
    ASSERT_NE(app->getRenderer(), nullptr);
    addSky(Activity::morningSky);
    EXPECT_TRUE(shoot("hotair", "empty"));
    for (int i = 0; i < 8; ++i) pumpByTap();
    EXPECT_TRUE(shoot("hotair", "inflated_on_its_hose"));
    tap(tankCentre());
    // The pictures are taken about 1.5, 4 and 8 s after the ninth stroke: rising, drifting, and
    // back at the hose.
    stepSeconds(1.5);
    EXPECT_TRUE(shoot("hotair", "flying_away"));
    stepSeconds(2.5);
    EXPECT_TRUE(shoot("hotair", "drifting_across_the_sky"));
    stepSeconds(4);
    EXPECT_TRUE(shoot("hotair", "a_new_balloon"));
}

}  // namespace
}  // namespace stagetest
