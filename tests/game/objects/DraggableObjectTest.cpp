// Dragging props through the physics world: one drag at a time under the lock, the prop pulled
// along by its joint, the monster's gaze on it until 2 s after the drop, and drags that end
// because the prop or its activity went away.

#include "ObjectsFixture.h"

#include "engine/physics/PhysicsJoint.h"
#include "engine/scene/Node.h"
#include "game/monster/MonsterEye.h"
#include "game/objects/DraggingLock.h"
#include "game/objects/FollowableObject.h"

using namespace objectstest;
using engine::Vec2;

namespace {

// --- The lock on its own ----------------------------------------------------------------------

struct LockCase {
    // Readable label of the case; the suite's name generator turns it into the test's name, so two
    // labels must still differ once their punctuation and spaces have become underscores.
    const char* name;
    // What the second holder does after the first took the lock, and what the lock shows then.
    enum class Step { OtherReleases, OtherTakes, HolderReleases, HomeClears, HolderDestroyed } step;
    bool setAfter;
};

class DraggingLockTest : public ::testing::TestWithParam<LockCase> {};

TEST_P(DraggingLockTest, OnlyItsHolderOrTheHomeButtonClearsIt) {
    const LockCase& c = GetParam();
    DraggingLock lock;
    engine::RefPtr<engine::Node> first(engine::Node::create());
    engine::RefPtr<engine::Node> second(engine::Node::create());
    // Emptying the pool leaves the two RefPtrs as the only owners of the nodes. Without this the
    // pool would keep the first node alive past first.reset(), and the case of the destroyed
    // holder would test nothing.
    engine::AutoreleasePool::current().drain();

    ASSERT_TRUE(lock.take(first.get()));
    ASSERT_TRUE(lock.isSet());
    switch (c.step) {
        case LockCase::Step::OtherReleases: lock.release(second.get()); break;
        case LockCase::Step::OtherTakes: EXPECT_FALSE(lock.take(second.get())); break;
        case LockCase::Step::HolderReleases: lock.release(first.get()); break;
        case LockCase::Step::HomeClears: lock.clear(); break;
        // No release is called here: the lock has to notice by itself that its holder is gone.
        case LockCase::Step::HolderDestroyed: first.reset(); break;
    }
    EXPECT_EQ(static_cast<bool>(lock), c.setAfter);
    // The guard also keeps the destroyed-holder case away from isHeldBy, since first is null by
    // then.
    if (c.setAfter) {
        EXPECT_TRUE(lock.isHeldBy(first.get())) << "the first holder keeps it";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Holders, DraggingLockTest,
    ::testing::Values(LockCase{"another prop's release leaves it", LockCase::Step::OtherReleases, true},
                      LockCase{"another prop cannot take it", LockCase::Step::OtherTakes, true},
                      LockCase{"its holder's release clears it", LockCase::Step::HolderReleases, false},
                      LockCase{"the home button clears it", LockCase::Step::HomeClears, false},
                      LockCase{"a holder that is gone holds nothing", LockCase::Step::HolderDestroyed, false}),
    [](const auto& info) {
        std::string n = info.param.name;
        // GoogleTest accepts only letters, digits and underscores in a parameter's name, so
        // "another prop's release leaves it" becomes "another_prop_s_release_leaves_it". The cast
        // matters because isalnum is undefined for negative char values.
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// --- Drags on the stage -------------------------------------------------------------------

class DragTest : public ObjectsTest {
protected:
    // A fruit resting on the table at x.
    Food* restingFruit(float x) {
        // The food is added at 400 and then left to come to rest, so that a position read with
        // worldOf afterwards still holds when a touch is sent there.
        Food* food = addFruit({x, 400});
        settle();
        return food;
    }
    // Moves a finger in small steps, a frame between each, as a hand would.
    void slide(Vec2 from, Vec2 to, int id = 0, int steps = 30) {
        // Counting from 1 skips the start, where the finger already is, and makes the last move
        // land exactly on the goal. From x 1500 to 500 in 30 steps the finger goes about 33 points
        // a frame.
        for (int i = 1; i <= steps; ++i) {
            touchMoved(Vec2::lerp(from, to, static_cast<float>(i) / steps), id);
            stepFrames(1);
        }
    }
};

TEST_F(DragTest, ASecondFingerCannotDragWhileTheFirstHoldsAProp) {
    Food* left = restingFruit(500);
    Food* right = restingFruit(1400);
    const Vec2 leftAt = worldOf(left);
    const Vec2 rightAt = worldOf(right);

    touchBegan(leftAt, 0);
    ASSERT_TRUE(left->isDragging);
    EXPECT_TRUE(DraggableObject::draggingLock.isHeldBy(left));

    touchBegan(rightAt, 1);
    EXPECT_FALSE(right->isDragging) << "the second grab is refused while the first drag lasts";
    EXPECT_EQ(monster->followTarget.get(), left);

    touchEnded(rightAt, 1);
    EXPECT_TRUE(DraggableObject::draggingLock.isHeldBy(left)) << "the refused finger's end changes nothing";
    EXPECT_TRUE(left->isDragging);

    touchEnded(leftAt, 0);
    EXPECT_FALSE(DraggableObject::draggingLock);
    EXPECT_FALSE(left->isDragging);

    touchBegan(rightAt, 1);
    EXPECT_TRUE(right->isDragging) << "once the first is let go, the other prop can be taken";
    touchEnded(rightAt, 1);
}

TEST_F(DragTest, ALockHeldElsewhereRefusesEveryGrab) {
    Food* food = restingFruit(700);
    // The RefPtr has to keep this node alive for the whole test, since a lock whose holder is
    // destroyed counts as free and the grab would then succeed.
    engine::RefPtr<engine::Node> mainMenuFinger(engine::Node::create());
    ASSERT_TRUE(DraggableObject::draggingLock.take(mainMenuFinger.get()));

    touchBegan(worldOf(food));
    EXPECT_FALSE(food->isDragging);
    touchEnded(worldOf(food));
    EXPECT_TRUE(DraggableObject::draggingLock.isHeldBy(mainMenuFinger.get())) << "a prop's release is not its to clear";

    // Unlike release(), clear() asks for no holder, so it frees the lock that the prop's own
    // release just left alone.
    DraggableObject::draggingLock.clear();
    touchBegan(worldOf(food));
    EXPECT_TRUE(food->isDragging);
    touchEnded(worldOf(food));
}

TEST_F(DragTest, TheJointPullsThePropToTheFingerAndTheEyesFollowIt) {
    Food* food = restingFruit(1500);
    const Vec2 start = worldOf(food);
    const Vec2 finger{500, 700};

    touchBegan(start);
    ASSERT_TRUE(food->isDragging);
    EXPECT_EQ(monster->followTarget.get(), food);
    EXPECT_EQ(monster->state, MonsterState::MouthOpen) << "a food opens the mouth when grabbed";
    engine::Node* anchor = food->dragAnchor.get();
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(anchor->getParent(), activity) << "the finger's body sits in the prop's activity";
    ASSERT_TRUE(food->dragJoint);
    EXPECT_TRUE(food->dragJoint->isInWorld());
    // The limit grows with the mass, which gives light and heavy props the same greatest
    // acceleration from the joint: a mass of 2 allows a force of 200000, and 200000 / 2 is again
    // 100000.
    EXPECT_FLOAT_EQ(food->dragJoint->getMaxForce(), food->getPhysicsBody()->getMass() * 100000.0f);
    // A groove from (0.5, 0.5) to (0.5, 1) of the finger's body holds the prop's point (0.5, 0.5).
    const auto* groove = dynamic_cast<const engine::PhysicsJointGroove*>(food->dragJoint.get());
    ASSERT_NE(groove, nullptr) << "a groove joint";
    EXPECT_EQ(groove->getBodyA(), anchor->getPhysicsBody());
    EXPECT_EQ(groove->getBodyB(), food->getPhysicsBody());
    EXPECT_EQ(groove->getGrooveA(), (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(groove->getGrooveB(), (Vec2{0.5f, 1.0f}));
    EXPECT_EQ(groove->getAnchorB(), (Vec2{0.5f, 0.5f}));

    // 30 frames of movement are followed by 30 with the finger still, because the joint pulls the
    // prop behind the finger and the distance is only checked once it has had time to catch up.
    slide(start, finger);
    stepFrames(30);
    EXPECT_LT(worldOf(food).distance(finger), 20.0f) << "the prop hangs on the finger, at " << worldOf(food).x
                                                     << ", " << worldOf(food).y;
    // The monster looks left and up toward the prop: the left eye's iris has moved that way.
    EXPECT_LT(monster->leftEye->iris->getPositionX(), 0.0f);

    touchEnded(finger);
    EXPECT_FALSE(food->isDragging);
    EXPECT_EQ(food->dragAnchor.get(), nullptr);
    EXPECT_EQ(activity->getChildByName(DraggableObject::dragAnchorName), nullptr);
    EXPECT_FALSE(food->dragJoint);

    // The two waits lie on either side of the 2 s: at 1.9 s the target is still set, at 2.1 s it
    // is gone.
    stepSeconds(1.9);
    EXPECT_NE(monster->followTarget.get(), nullptr) << "the monster keeps looking at a dropped prop for 2 s";
    stepSeconds(0.2);
    EXPECT_EQ(monster->followTarget.get(), nullptr);
}

TEST_F(DragTest, TheAnchorStaysAtTheGrabPointUntilTheFingerHasMovedFiftyPoints) {
    Food* food = restingFruit(900);
    const Vec2 start = worldOf(food);
    touchBegan(start);
    engine::Node* anchor = food->dragAnchor.get();
    ASSERT_NE(anchor, nullptr);
    const Vec2 grabPoint = anchor->getPosition();

    touchMoved(start + Vec2{30, 35});  // 46 points away
    EXPECT_EQ(anchor->getPosition(), grabPoint);
    // The distance counts from the grab point, not from the last move: this step is only about 11
    // points long, yet it brings the finger to 56 points and frees the anchor.
    touchMoved(start + Vec2{40, 40});  // 56 points away
    EXPECT_EQ(anchor->getPosition(), activity->convertToNodeSpace(start + Vec2{40, 40}));
    touchEnded(start + Vec2{40, 40});
}

TEST_F(DragTest, GrabbingAgainWithinTwoSecondsKeepsTheGaze) {
    Food* food = restingFruit(900);
    touchBegan(worldOf(food));
    touchEnded(worldOf(food));
    stepSeconds(1.5);
    touchBegan(worldOf(food));
    // By now 2.5 s have passed since the first drop, so an end of following left over from it
    // would already have cleared the target.
    stepSeconds(1.0);
    EXPECT_EQ(monster->followTarget.get(), food) << "the new grab cancelled the pending end of following";
    EXPECT_EQ(monster->getNumberOfRunningActionsByTag(Monster::stopFollowActionTag), 0u);
    touchEnded(worldOf(food));
    EXPECT_EQ(monster->getNumberOfRunningActionsByTag(Monster::stopFollowActionTag), 1u)
        << "one pending end, never two";
}

TEST_F(DragTest, APropTheMonsterDoesNotFollowLeavesTheGazeAlone) {
    Food* watched = restingFruit(500);
    Food* ignored = restingFruit(1400);
    ignored->monsterFollows = false;

    touchBegan(worldOf(watched));
    touchEnded(worldOf(watched));
    stepSeconds(0.5);
    touchBegan(worldOf(ignored));
    EXPECT_TRUE(ignored->isDragging);
    EXPECT_EQ(monster->followTarget.get(), watched) << "the monster does not look at it";
    touchEnded(worldOf(ignored));
    // This makes 2.1 s since the watched prop was dropped but only 1.6 s since the ignored one
    // was. Had the second drop restarted the wait, the gaze would still be on the watched prop.
    stepSeconds(1.6);
    EXPECT_EQ(monster->followTarget.get(), nullptr) << "the first prop's end of following still came on time";
}

TEST_F(DragTest, NoGrabOnAnInactiveActivityOrBesideTheProp) {
    Food* food = restingFruit(900);
    activity->deactivate();
    touchBegan(worldOf(food));
    EXPECT_FALSE(food->isDragging);
    touchEnded(worldOf(food));

    activity->activate();
    touchBegan(worldOf(food) + Vec2{0, 300});
    EXPECT_FALSE(food->isDragging) << "no shape of the prop under the finger";
    touchEnded(worldOf(food) + Vec2{0, 300});
    EXPECT_FALSE(DraggableObject::draggingLock);
}

TEST_F(DragTest, APropRemovedMidDragGivesTheLockBack) {
    Food* food = restingFruit(900);
    // The point is saved now because the prop may no longer exist when the finger is lifted.
    const Vec2 at = worldOf(food);
    touchBegan(at);
    ASSERT_TRUE(DraggableObject::draggingLock);

    activity->removeAllChildren();  // what an activity's reset or unload does
    EXPECT_FALSE(DraggableObject::draggingLock) << "the lock is not left set by a prop that went away";
    touchEnded(at);
    stepFrames(2);

    Food* next = restingFruit(900);
    touchBegan(worldOf(next));
    EXPECT_TRUE(next->isDragging) << "the next prop can be dragged";
    touchEnded(worldOf(next));
}

TEST_F(DragTest, AnAnchorThatWentAwayLeavesOnlyTheLockToClear) {
    Food* food = restingFruit(900);
    const Vec2 at = worldOf(food);
    touchBegan(at);
    // The anchor is removed behind the prop's back while the finger is still down. The drop that
    // follows finds no anchor, so it ends the drag and frees the lock but does not start the
    // two-second end of following.
    food->dragAnchor.get()->removeFromParent();
    stepFrames(1);
    touchEnded(at);
    EXPECT_FALSE(DraggableObject::draggingLock);
    EXPECT_FALSE(food->isDragging);
    EXPECT_EQ(monster->getNumberOfRunningActionsByTag(Monster::stopFollowActionTag), 0u)
        << "nothing else is touched";
}

TEST_F(DragTest, ACancelledTouchIsLoggedAndDropsTheProp) {
    Food* food = restingFruit(900);
    touchBegan(worldOf(food));
    touchCancelled(worldOf(food));
    EXPECT_TRUE(log.contains("onTouchCancelled")) << log.text();
    EXPECT_FALSE(food->isDragging);
    EXPECT_FALSE(DraggableObject::draggingLock);
}

TEST_F(DragTest, AFollowedPropThatLeavesTheSceneIsNoTarget) {
    Food* food = restingFruit(900);
    // Following is started directly, without a drag, so the target has to be lost through the
    // prop's leaving the scene and not through a drop.
    FollowableObject::startFollow(food);
    ASSERT_EQ(monster->currentFollowTarget(), food);
    food->removeFromParent();
    stepFrames(2);
    EXPECT_EQ(monster->currentFollowTarget(), nullptr);
    EXPECT_EQ(monster->followTarget.get(), nullptr);
}

}  // namespace
