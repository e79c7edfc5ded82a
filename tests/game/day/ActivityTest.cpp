// The activity base: the walls and borders of its loads, turning on (the bar 1 s later) and
// unloading that clears the physics world.

#include <gtest/gtest.h>

#include <cmath>

#include "DayFixture.h"
#include "engine/actions/Actions.h"
#include "engine/physics/PhysicsShape.h"

namespace daytest {
namespace {

class ActivityTest : public DayFixture {
protected:
    // The props' part sheets are not loaded here: their frames are missing, and say so.
    testsupport::CapturedLog quiet;

    // A loaded activity on screen, as the stage places the current one.
    RecordingActivity* onScreen(Kind kind) {
        // With the activity at (0, 0) its children's positions can be read as positions on the
        // screen, which the tests below rely on.
        RecordingActivity* activity = recording(kind);
        activity->load();
        activity->setPosition(0, 0);
        return activity;
    }

    static std::vector<engine::Sprite*> borders(Activity* activity) {
        std::vector<engine::Sprite*> found;
        for (engine::Node* child : activity->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            // Borders carry no name, so they are told apart by their picture: the sprite must show
            // the very frame object the cache holds for "border.png". They come back in child
            // order, left before right.
            if (sprite && sprite->getSpriteFrame() ==
                              engine::SpriteFrameCache::shared().findSpriteFrame("border.png")) {
                found.push_back(sprite);
            }
        }
        return found;
    }

    // A ball of the activity, placed and flung.
    engine::Node* fling(Activity* activity, engine::Vec2 at, engine::Vec2 velocity) {
        // The ball is a child of the activity, which keeps it alive, so the pointer returned is
        // good only until the activity unloads.
        engine::Node* ball = engine::Node::create();
        ball->setPosition(at);
        engine::PhysicsBody* body = engine::PhysicsBody::createCircle(30, {1, 0.5f, 0.1f});
        ball->setPhysicsBody(body);
        activity->addChild(ball);
        body->setVelocity(velocity);
        return ball;
    }
};

// One expected edge of the box. The points are relative to the box's centre, not to the screen's
// corner.
struct Segment {
    engine::Vec2 from, to;
    engine::PhysicsMaterial material;
};

TEST_F(ActivityTest, TheWalledBoxHasAFloorAndTwoTallWallsInEachProfile) {
    // Each round starts a whole game at its own scale: 1920x1080 at 1.0 and 960x540 at 0.5.
    // Expected values are built from the current sizes, so one table fits both.
    for (float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        startGame(scale);
        const float w = CustomGlobals::canvasSize.width, h = CustomGlobals::visibleSize.height;
        RecordingActivity* activity = onScreen(Kind::Breakfast);
        EXPECT_FALSE(activity->isOn);
        ASSERT_NE(activity->box, nullptr);
        EXPECT_EQ(activity->box, activity->getChildByName("box"));
        EXPECT_EQ(activity->box->getPosition(), (engine::Vec2{0.5f * w, 0.5f * h}));

        engine::PhysicsBody* body = activity->box->getPhysicsBody();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->getType(), engine::PhysicsBodyType::Static);
        // The box is centred on the screen, so -0.5h is the bottom edge. Both walls start there
        // and end at 10.5h, eleven screens up: at full scale that is 11880 above the floor, so a
        // prop thrown past the top still meets them. There is no ceiling.
        const Segment expected[] = {
            {{-0.5f * w, -0.5f * h}, {0.5f * w, -0.5f * h}, {0.1f, 0.5f, 0.1f}},
            {{-0.5f * w, -0.5f * h}, {-0.5f * w, 10.5f * h}, {0, 0, 0}},
            {{0.5f * w, -0.5f * h}, {0.5f * w, 10.5f * h}, {0, 0, 0}},
        };
        // The loop below indexes three shapes, so a different count has to stop the test here. The
        // order matters too: floor, left wall, right wall.
        ASSERT_EQ(body->getShapes().size(), 3u);
        for (size_t k = 0; k < 3; ++k) {
            const engine::PhysicsShape* shape = body->getShapes()[k];
            EXPECT_EQ(shape->getType(), engine::PhysicsShapeType::EdgeSegment);
            ASSERT_EQ(shape->getPoints().size(), 2u);
            EXPECT_EQ(shape->getPoints()[0], expected[k].from);
            EXPECT_EQ(shape->getPoints()[1], expected[k].to);
            EXPECT_EQ(shape->getMaterial(), expected[k].material);
            EXPECT_FLOAT_EQ(shape->getRadius(), 1);
            // All three edges share one set of masks: category and collision use the lowest seven
            // bits, and a contact mask of 0 means that touching them raises no contact event.
            EXPECT_EQ(shape->getCategoryBitmask(), 0x7fu);
            EXPECT_EQ(shape->getCollisionBitmask(), 0x7fu);
            EXPECT_EQ(shape->getContactTestBitmask(), 0u);
        }

        const auto sides = borders(activity);
        ASSERT_EQ(sides.size(), 2u);
        EXPECT_EQ(sides[0]->getPosition(), (engine::Vec2{0, 0.5f * h}));
        EXPECT_EQ(sides[1]->getPosition(), (engine::Vec2{w, 0.5f * h}));
        for (engine::Sprite* side : sides) EXPECT_EQ(side->getLocalZOrder(), 50);

        // The game is closed inside the loop so that the next scale starts from nothing. Every
        // pointer taken in this round is dead from here on.
        harness.shutDown();
        app.reset();
    }
}

TEST_F(ActivityTest, TheFloorOnlyBoxTestsContactsWithFourAndKeepsTheDefaultMasks) {
    startGame(0.5f);
    RecordingActivity* activity = onScreen(Kind::AfterSchoolBasketball);
    ASSERT_NE(activity->box, nullptr);
    engine::PhysicsBody* body = activity->box->getPhysicsBody();
    ASSERT_EQ(body->getShapes().size(), 1u);
    const engine::PhysicsShape* floor = body->getShapes()[0];
    // At half scale the screen is 960x540 and the box sits at its centre, so the bottom edge runs
    // from -480 to 480 at -270.
    EXPECT_EQ(floor->getPoints()[0], (engine::Vec2{-480, -270}));
    EXPECT_EQ(floor->getPoints()[1], (engine::Vec2{480, -270}));
    // Only the contact mask is set on this floor. Category and collision keep all bits, unlike the
    // walled box with its seven.
    EXPECT_EQ(floor->getContactTestBitmask(), 4u);
    EXPECT_EQ(floor->getCategoryBitmask(), engine::PhysicsBitmaskAll);
    EXPECT_EQ(floor->getCollisionBitmask(), engine::PhysicsBitmaskAll);
    EXPECT_EQ(borders(activity).size(), 2u);

    // The third kind has no box at all, and both the field and the child lookup must say so. The
    // borders are there regardless: they are pictures and do not depend on the walls.
    RecordingActivity* plain = onScreen(Kind::Cafeteria);
    EXPECT_EQ(plain->box, nullptr);
    EXPECT_EQ(plain->getChildByName("box"), nullptr);
    EXPECT_EQ(borders(plain).size(), 2u);
}

TEST_F(ActivityTest, PropsStayBetweenTheWallsAndFallBackFromAbove) {
    startGame(1.0f);
    RecordingActivity* activity = onScreen(Kind::Breakfast);
    // One ball goes up fast with some drift, the other two go hard at a wall each. At 6000 a
    // second a ball covers 100 in one frame, more than its own width of 60, so the walls have to
    // stop bodies that move further than their size between frames.
    engine::Node* thrown = fling(activity, {960, 300}, {300, 6000});
    engine::Node* pushedRight = fling(activity, {1500, 100}, {6000, 0});
    engine::Node* pushedLeft = fling(activity, {400, 100}, {-6000, 0});

    // Up past the top of the screen...
    float highest = 0;
    // Sixty frames are one second. The peak is recorded on every frame, because the ball may
    // already be falling when the loop ends.
    for (int frame = 0; frame < 60; ++frame) {
        harness.stepFrames(1);
        highest = std::max(highest, thrown->getPositionY());
    }
    EXPECT_GT(highest, 1080);
    // ...and back down on the floor, every ball inside the screen's width.
    harness.stepSeconds(8);
    // With a radius of 30 a ball at rest has its centre a little above 30. The limit of 100 leaves
    // room for a last small bounce or for one ball leaning on another.
    for (engine::Node* ball : {thrown, pushedRight, pushedLeft}) {
        EXPECT_GT(ball->getPositionX(), 0);
        EXPECT_LT(ball->getPositionX(), 1920);
        EXPECT_GT(ball->getPositionY(), 0);
        EXPECT_LT(ball->getPositionY(), 100);
    }
}

TEST_F(ActivityTest, TurningOnActivatesAtOnceAndTheBarOneSecondLater) {
    startGame(0.5f);
    RecordingActivity* activity = onScreen(Kind::Dinner);
    activity->turnOn();
    EXPECT_TRUE(activity->isActive());
    EXPECT_TRUE(activity->isOn);
    EXPECT_FALSE(bar->isActive());
    // At 60 frames a second, frame 59 is the last one before the second is up and frame 60
    // completes it. Testing both sides pins the delay to the frame.
    harness.stepFrames(59);
    EXPECT_FALSE(bar->isActive());
    harness.stepFrames(1);
    EXPECT_TRUE(bar->isActive());
}

TEST_F(ActivityTest, UnloadingLeavesNoChildrenBodiesOrJointsInTheWorld) {
    startGame(1.0f);
    prepareDay(DayType::School);
    stage->loadMorningActivities();
    // The frames let the physics world take in the new bodies and joints before they are counted.
    harness.stepFrames(2);
    // These counts make sure there is something to clear; in an empty world the checks after
    // unload would pass without proving anything.
    ASSERT_GT(world()->getBodies().size(), 4u);
    ASSERT_EQ(world()->getJoints().size(), 4u);
    Activity* breakfast = stage->activityOfType(Kind::Breakfast);
    // Five seconds is far longer than this test runs, so the action is certainly still going when
    // unload has to stop it.
    breakfast->runAction(engine::DelayTime::create(5));

    breakfast->unload();
    EXPECT_EQ(breakfast->getChildrenCount(), 0u);
    EXPECT_EQ(breakfast->box, nullptr);
    EXPECT_EQ(breakfast->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(breakfast->getComponents().empty());
    // Every body and joint of the world, not only this activity's.
    EXPECT_TRUE(world()->getBodies().empty());
    EXPECT_TRUE(world()->getJoints().empty());
    // Two more frames would bring back any joint that was still waiting to be added when the world
    // was cleared.
    harness.stepFrames(2);
    EXPECT_TRUE(world()->getJoints().empty());
}

}  // namespace
}  // namespace daytest
