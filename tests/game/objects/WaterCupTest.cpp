// The lunch's cup: a press fills it and the monster drinks; once the finger has lifted and the cup
// is full it drains and the monster stops. A finger lifted during the fill lets the fill finish.

#include "../activities/StageFixture.h"
#include "engine/render/SpriteFrame.h"
#include "game/day/activities/ActivityCafeteria.h"
#include "game/objects/WaterCup.h"

using namespace stagetest;
using engine::Vec2;

namespace {

// Holds the cafeteria activity and its cup for tests that press at world points, step the game's
// time, then read the cup, the drag lock and the monster.
class WaterCupTest : public StageTest {
protected:
    void SetUp() override {
        startStage();
        lunch = static_cast<ActivityCafeteria*>(startActivity(Activity::Cafeteria));
        // A fatal failure here or on the cup makes GoogleTest skip the test body, which uses both
        // pointers unchecked.
        ASSERT_NE(lunch, nullptr);
        cup = lunch->waterCup;
        ASSERT_NE(cup, nullptr);
    }
    // Compares with the cache's entry for the built name, so waterShows(1) looks for
    // lunch_water1.png.
    bool waterShows(int n) const {
        return cup->water->getSpriteFrame() ==
               engine::SpriteFrameCache::shared().getSpriteFrameByName("lunch_water" + std::to_string(n) + ".png");
    }
    ActivityCafeteria* lunch = nullptr;
    WaterCup* cup = nullptr;
};

struct PressCase {
    const char* name;
    double heldFor;  // seconds before the finger lifts
};

class PressTest : public WaterCupTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PressTest, TheCupFillsWhileTheMonsterDrinksThenDrains) {
    const PressCase& c = GetParam();
    touchBegan(worldOf(cup));
    EXPECT_TRUE(DraggableObject::draggingLock.isHeldBy(cup));
    EXPECT_EQ(monster->followTarget.get(), cup);
    EXPECT_NE(monster->drinkAudioId, engine::AudioEngine::InvalidId) << "drinking";
    stepSeconds(c.heldFor);
    touchEnded(worldOf(cup));
    EXPECT_FALSE(DraggableObject::draggingLock.isSet());

    // The fill always runs to its end (0.45 s from the press).
    if (c.heldFor < 0.45) {
        EXPECT_FALSE(cup->isFull);
        // Steps to 0.02 s short of the fill's end: a finger lifted at 0.2 s leaves 0.23 s to step,
        // which makes 0.43 s since the press.
        stepSeconds(0.45 - c.heldFor - 0.02);
        EXPECT_FALSE(cup->isFull) << "still filling after the finger lifted";
        EXPECT_NE(monster->drinkAudioId, engine::AudioEngine::InvalidId) << "still drinking";
    }
    stepSeconds(0.05);
    // Now 0.48 s or more after the press, the cup may still be full or may have begun to drain,
    // depending on the frame, so either passes; two frames later only the drain will do.
    EXPECT_TRUE(cup->isFull || cup->water->getNumberOfRunningActionsByTag(WaterCup::drainActionTag) == 1);
    stepFrames(2);
    EXPECT_EQ(cup->water->getNumberOfRunningActionsByTag(WaterCup::drainActionTag), 1u) << "the drain started";
    EXPECT_EQ(monster->followTarget.get(), nullptr) << "the monster stopped following the cup";
    EXPECT_EQ(monster->drinkAudioId, engine::AudioEngine::InvalidId) << "and drinking";
    stepSeconds(0.5);
    EXPECT_FALSE(cup->isFull);
    EXPECT_TRUE(waterShows(1)) << "empty again";
    EXPECT_EQ(cup->water->getNumberOfRunningActions(), 0u);
}

// The three times put the release before, during and after the 0.45 s fill; the last skips the
// branch for an unfinished fill. Each name becomes part of a test's name, so it must be unique and
// hold no spaces.
INSTANTIATE_TEST_SUITE_P(Presses, PressTest,
                         ::testing::Values(PressCase{"QuickTap", 0.0}, PressCase{"LiftedDuringTheFill", 0.2},
                                           PressCase{"HeldWhileFull", 1.5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WaterCupTest, APressOnTheWaterBesideTheCupCounts) {
    const Vec2 water = cup->convertToWorldSpace(cup->water->getPosition() + Vec2{-60, 0});
    // Guards the premise: the point must lie outside the cup's own box, or the press would prove
    // nothing about the water. The box is in the parent's coordinates, hence the conversion
    // through the lunch.
    ASSERT_FALSE(cup->getBoundingBox().containsPoint(lunch->convertToNodeSpace(water)));
    touchBegan(water);
    EXPECT_TRUE(DraggableObject::draggingLock.isHeldBy(cup));
    touchEnded(water);
}

TEST_F(WaterCupTest, APressWhileDrainingOrWhileTheMonsterIsBusyIsNotTaken) {
    touchBegan(worldOf(cup));
    touchEnded(worldOf(cup));
    stepSeconds(0.5);
    ASSERT_EQ(cup->water->getNumberOfRunningActions(), 1u) << "draining";
    touchBegan(worldOf(cup), 1);
    EXPECT_FALSE(DraggableObject::draggingLock.isSet()) << "refused while draining";
    touchEnded(worldOf(cup), 1);
    // Lets the drain run out, so that the next refusal can only come from the monster's state.
    stepSeconds(1.0);

    monster->state = MonsterState::Eating;
    touchBegan(worldOf(cup), 2);
    EXPECT_FALSE(DraggableObject::draggingLock.isSet()) << "refused while the monster eats";
    EXPECT_EQ(cup->water->getNumberOfRunningActions(), 0u);
    touchEnded(worldOf(cup), 2);
}

}  // namespace
