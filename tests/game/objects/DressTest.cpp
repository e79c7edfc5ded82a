// Dresses: taken from the rack (a different design takes the place), chasing the finger, worn in
// their slot when dropped on the monster, thrown away elsewhere, taken off again, one per slot.

#include "ObjectsFixture.h"

#include "game/objects/Dress.h"

using namespace objectstest;
using engine::Vec2;

namespace {

class DressTest : public ObjectsTest {
protected:
    void SetUp() override { startStage(Activity::DressUp); }

    // A dress hanging on the rack at a point of the activity, as the dress-up activity hangs them.
    Dress* hang(DressType type, int index, Vec2 at) {
        Dress* dress = Dress::create(type, index);
        dress->setPosition(at);
        // Anything but a scarf is placed by the middle of its lower edge, so getPosition() is not
        // the middle of the picture; touches therefore aim at centreOf().
        if (type != DressType::Scarf) dress->setAnchorPoint({0.5f, 0.0f});
        activity->addChild(dress, 2);
        return dress;
    }
    // The middle of a dress's picture on screen.
    Vec2 centreOf(const Dress* dress) const {
        const engine::Rect box = dress->getBoundingBox();
        // The bounding box is in the parent's space, and the parent changes when a dress is worn;
        // asking for it each time keeps the result right on the rack and on the monster alike.
        return dress->getParent()->convertToWorldSpace(Vec2{box.getMidX(), box.getMidY()});
    }
    // The middle of the monster's body on screen, and a point just above its top.
    Vec2 bodyCentre() const {
        const engine::Rect box = monster->body->getBoundingBox();
        return monster->body->getParent()->convertToWorldSpace(Vec2{box.getMidX(), box.getMidY()});
    }
    Vec2 justAboveTheBody() const {
        const engine::Rect box = monster->body->getBoundingBox();
        // 0.15 of the body's height stays inside the extra fifth that still counts as the monster:
        // above a body 400 points high the drop is at 60, the limit at 80.
        return monster->body->getParent()->convertToWorldSpace(
            Vec2{box.getMidX(), box.getMaxY() + 0.15f * box.size.height});
    }
    // Grab, a few finger moves with frames between them, and the drop.
    void carry(Dress* dress, Vec2 to, int id = 0) {
        const Vec2 from = centreOf(dress);
        touchBegan(from, id);
        // The dress only chases the finger, so each move gets two frames and the end ten more;
        // without them the dress might be dropped short of the goal.
        for (int i = 1; i <= 10; ++i) {
            touchMoved(Vec2::lerp(from, to, i / 10.0f), id);
            stepFrames(2);
        }
        stepFrames(10);
        touchEnded(to, id);
    }
    std::vector<Dress*> rackDresses() const {
        std::vector<Dress*> out;
        // Only direct children of the activity are looked at, so a worn dress, which is a child of
        // the monster, is not counted.
        for (engine::Node* child : activity->getChildren())
            if (auto* dress = dynamic_cast<Dress*>(child)) out.push_back(dress);
        return out;
    }
};

TEST_F(DressTest, TakingADressLeavesAnotherDesignOfItsTypeOnTheRack) {
    const Vec2 rackPlace{0.14f * W, 0.38f * H};
    Dress* hat = hang(DressType::Hat, 3, rackPlace);
    touchBegan(centreOf(hat));
    EXPECT_TRUE(DraggableObject::draggingLock.isHeldBy(hat));
    EXPECT_FLOAT_EQ(hat->getScale(), 1.2f);
    EXPECT_EQ(monster->followTarget.get(), hat) << "the monster watches the dress";

    const std::vector<Dress*> dresses = rackDresses();
    ASSERT_EQ(dresses.size(), 2u);
    // This relies on the order of the children: the hat was hung first, so the new dress comes
    // second.
    Dress* replacement = dresses[1];
    EXPECT_EQ(replacement->type, DressType::Hat);
    EXPECT_NE(replacement->index, 3);
    EXPECT_GE(replacement->index, 1);
    EXPECT_LE(replacement->index, 7);
    EXPECT_EQ(replacement->getPosition(), rackPlace);
    EXPECT_EQ(replacement->getAnchorPoint(), hat->getAnchorPoint());
    EXPECT_EQ(replacement->getName(), "dress");
    touchEnded(centreOf(hat));
}

struct WearCase {
    const char* name;
    bool aboveTheBody;  // dropped within the extra fifth above the body, else on its middle
};

class WearTest : public DressTest, public ::testing::WithParamInterface<WearCase> {};

TEST_P(WearTest, ADressDroppedOnTheMonsterIsWornInItsSlot) {
    Dress* scarf = hang(DressType::Scarf, 2, {0.95f * W, 0.2f * H});
    carry(scarf, GetParam().aboveTheBody ? justAboveTheBody() : bodyCentre());
    EXPECT_FALSE(DraggableObject::draggingLock);
    EXPECT_TRUE(scarf->isWorn);
    EXPECT_EQ(scarf->getParent(), monster);
    ASSERT_EQ(monster->dresses.size(), 1u);
    EXPECT_EQ(monster->dresses[0], scarf);
    EXPECT_FLOAT_EQ(scarf->getScale(), 1.0f);
    EXPECT_TRUE(playedSound("woosh.mp3"));
    EXPECT_NE(monster->state, MonsterState::Idle) << "the monster reacts to its new dress";

    stepFrames(2);
    EXPECT_LT(scarf->getPosition().distance(monster->scarfAnchor), 40.0f) << "it sits at the scarf's anchor";
    // The gaze ends with the wearing itself, without the two seconds for which a dropped prop is
    // otherwise watched.
    EXPECT_EQ(monster->followTarget.get(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Drops, WearTest,
                         ::testing::Values(WearCase{"OnTheBody", false}, WearCase{"JustAboveTheBody", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DressTest, ADressDroppedAwayFromTheMonsterIsThrownOut) {
    Dress* glasses = hang(DressType::Glass, 1, {0.95f * W, 0.55f * H});
    // A weak reference is needed because the dress is destroyed in the course of the test; glasses
    // itself is read only before time moves on after the drop.
    engine::WeakRef<Dress> thrown(glasses);
    carry(glasses, {300, 300});
    EXPECT_FALSE(glasses->isWorn);
    EXPECT_FALSE(glasses->isTouchable);
    EXPECT_TRUE(playedSound("woosh.mp3"));
    EXPECT_TRUE(monster->dresses.empty());
    stepSeconds(0.25);
    EXPECT_EQ(thrown.get(), nullptr) << "it shrank away and left";
    EXPECT_EQ(rackDresses().size(), 1u) << "the rack keeps the replacement";
}

TEST_F(DressTest, AWornDressCanBeTakenOffAndThrownAway) {
    Dress* hat = hang(DressType::Hat, 1, {0.14f * W, 0.38f * H});
    carry(hat, bodyCentre());
    ASSERT_TRUE(hat->isWorn);
    stepSeconds(2.5);
    // Putting the hat on played the same woosh, so the list is emptied for the later check to hear
    // only the throwing away.
    played.clear();

    const Vec2 onScreen = centreOf(hat);
    touchBegan(onScreen);
    EXPECT_EQ(hat->getParent(), activity) << "held, it belongs to the activity again";
    // Growing to 1.2 around an anchor on the lower edge moves the centre: a picture 200 points
    // high has it 20 points higher. The tolerance leaves room for that.
    EXPECT_LT(centreOf(hat).distance(onScreen), 25.0f) << "at the same place on screen (grown to 1.2)";
    EXPECT_TRUE(monster->dresses.empty());
    EXPECT_EQ(rackDresses().size(), 2u) << "the replacement and the hat: no new rack dress for a worn one";
    for (int i = 1; i <= 10; ++i) {
        touchMoved(Vec2::lerp(onScreen, {300, 300}, i / 10.0f));
        stepFrames(2);
    }
    touchEnded({300, 300});
    EXPECT_TRUE(playedSound("woosh.mp3"));
    EXPECT_FALSE(hat->isTouchable);
}

TEST_F(DressTest, ASecondHatReplacesTheFirst) {
    Dress* first = hang(DressType::Hat, 1, {0.14f * W, 0.38f * H});
    carry(first, bodyCentre());
    stepSeconds(2.5);
    engine::WeakRef<Dress> old(first);
    // The worn hat now belongs to the monster, so the last dress among the activity's children is
    // the replacement hung when the first hat was taken.
    Dress* second = rackDresses().back();
    ASSERT_NE(second, first);
    carry(second, bodyCentre());
    ASSERT_EQ(monster->dresses.size(), 1u);
    EXPECT_EQ(monster->dresses[0], second);
    stepFrames(1);
    EXPECT_EQ(old.get(), nullptr) << "the first hat is thrown away at once";
}

TEST_F(DressTest, AHeldDressWaitsForTheFingerThenChasesIt) {
    Dress* hat = hang(DressType::Hat, 1, {0.14f * W, 0.38f * H});
    const Vec2 start = hat->getPosition();
    touchBegan(centreOf(hat));
    stepFrames(10);
    EXPECT_EQ(hat->getPosition(), start) << "no move, no chase";

    touchMoved(centreOf(hat) + Vec2{500, 0});
    const Vec2 target = hat->chaseTarget;
    const float away = hat->getPosition().distance(target);
    // Below 80 the dress would jump in the first frame and the next check would mean nothing. From
    // 500 points away, one frame leaves 50, which is under 80, so the second frame lands on the
    // target.
    ASSERT_GT(away, 80.0f);
    stepFrames(1);
    EXPECT_NEAR(hat->getPosition().distance(target), 0.1f * away, 0.5f) << "0.9 of the way in one frame";
    stepFrames(1);
    EXPECT_EQ(hat->getPosition(), target) << "within 80 points it jumps onto the finger";
    touchEnded(activity->convertToWorldSpace(target));
}

TEST_F(DressTest, DressesAreForTheDressUpActivityOnly) {
    Dress* hat = hang(DressType::Hat, 1, {0.14f * W, 0.38f * H});
    activity->deactivate();
    touchBegan(centreOf(hat));
    EXPECT_FALSE(DraggableObject::draggingLock);
    touchEnded(centreOf(hat));

    activity->activate();
    activity->type = Activity::Breakfast;
    touchBegan(centreOf(hat));
    EXPECT_FALSE(DraggableObject::draggingLock);
    touchEnded(centreOf(hat));
    // One dress means that the refused touches hung no replacement either.
    EXPECT_EQ(rackDresses().size(), 1u);
}

TEST_F(DressTest, OnlyTheGrabbingFingerMovesAndDropsTheDress) {
    Dress* hat = hang(DressType::Hat, 1, {0.14f * W, 0.38f * H});
    const Vec2 start = hat->getPosition();
    touchBegan(centreOf(hat), 0);
    touchBegan({1700, 900}, 1);
    touchMoved({1700, 800}, 1);
    stepFrames(3);
    EXPECT_EQ(hat->getPosition(), start);
    touchEnded({1700, 800}, 1);
    EXPECT_TRUE(DraggableObject::draggingLock.isHeldBy(hat));
    touchEnded(centreOf(hat), 0);
    EXPECT_FALSE(DraggableObject::draggingLock);
}

TEST_F(DressTest, AHeldDressRemovedWithItsActivitysChildrenGivesTheLockBack) {
    Dress* hat = hang(DressType::Hat, 1, {0.14f * W, 0.38f * H});
    touchBegan(centreOf(hat));
    touchMoved(centreOf(hat) + Vec2{200, 0});
    ASSERT_TRUE(DraggableObject::draggingLock.isHeldBy(hat));
    // The extra reference keeps the dress alive after its removal, so its fields can be read, and
    // it shows that leaving the activity frees the lock, not the destruction of the dress.
    const engine::RefPtr<Dress> kept(hat);
    hat->removeFromParent();
    EXPECT_FALSE(DraggableObject::draggingLock) << "another prop can be taken";
    EXPECT_FALSE(hat->isChasing);
    EXPECT_EQ(hat->dragTouchId, -1);
    touchEnded({300, 300});
    // Throwing a dress away makes it untouchable, so a dress still touchable proves that the late
    // end of the touch was not handled as a drop.
    EXPECT_TRUE(hat->isTouchable) << "the lost finger's end is not a drop";
}

TEST(DressNames, FramesFollowTheTypeTheDesignAndTheDay) {
    // The last argument picks the ending: none for 0, _farm for 1, _museum for 2. These functions
    // need no stage, so this is a plain test.
    EXPECT_EQ(Dress::frameName(DressType::Hat, 3, 0), "dress_hat3.png");
    EXPECT_EQ(Dress::frameName(DressType::Scarf, 6, 1), "dress_scarf6_farm.png");
    EXPECT_EQ(Dress::frameName(DressType::Glass, 2, 2), "dress_glass2_museum.png");
    EXPECT_EQ(Dress::designCount(0), 7);
    EXPECT_EQ(Dress::designCount(1), 6);
    EXPECT_EQ(Dress::designCount(2), 6);
}

}  // namespace
