// The fruit catcher: a fruit thrown out of the bushes every 1.5 s (two on every seventh throw),
// each gone 5 s later, taps scoring up to 1000 with confetti at every tenth point, and the turn-off
// clearing the sky.

#include "StageFixture.h"

#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "game/day/activities/ActivityFarmFruitCatcher.h"
#include "game/objects/FruitToCatch.h"

using namespace stagetest;

namespace {

class FruitCatcherTest : public StageTest {
protected:
    void SetUp() override { start(1.0f); }
    void start(float scale, bool withView = false) {
        startFarm(Activity::FarmFruitCatcher, scale, withView);
        catcher = static_cast<ActivityFarmFruitCatcher*>(activity);
    }
    std::vector<FruitToCatch*> fruits() const {
        std::vector<FruitToCatch*> found;
        for (engine::Node* node : childrenNamed("fruit")) found.push_back(static_cast<FruitToCatch*>(node));
        return found;
    }
    // Taps the newest fruit where it flies now.
    void tapNewest() {
        const std::vector<FruitToCatch*> flying = fruits();
        ASSERT_FALSE(flying.empty());
        tap(worldOf(flying.back()));
        stepFrames(1);
    }
    ActivityFarmFruitCatcher* catcher = nullptr;
};

TEST_F(FruitCatcherTest, AFruitJumpsOutEveryOneAndAHalfSecondsAndTwoOnEverySeventh) {
    stepFrames(88);
    EXPECT_TRUE(fruits().empty());
    stepFrames(2);
    ASSERT_EQ(fruits().size(), 1u);
    EXPECT_EQ(playCount("Fruits_jump_out_from_bushes.mp3"), 1);
    EXPECT_EQ(monster->followTarget.get(), fruits()[0]);
    EXPECT_EQ(fruits()[0]->getGlobalZOrder(), 2);
    stepSeconds(6 * 1.5);
    EXPECT_EQ(catcher->triggerCount, 7);
    EXPECT_EQ(playCount("Fruits_jump_out_from_bushes.mp3"), 8);  // two on the seventh
    // Fruits live 5 s: those of 6, 7.5, 9 and 10.5 s (two) are still up.
    EXPECT_EQ(fruits().size(), 5u);
}

TEST_F(FruitCatcherTest, TapsScoreAndEveryTenthPointShowersConfetti) {
    // One tap catches every fruit under the finger, so a tap may score more than one point.
    for (int throws = 0; throws < 30 && catcher->score < 10; ++throws) {
        EXPECT_FALSE(catcher->confettiBig->isActive()) << "at " << catcher->score;
        stepSeconds(1.5);
        stepFrames(5);
        tapNewest();
    }
    ASSERT_GE(catcher->score, 10);
    EXPECT_EQ(catcher->scoreLabel->getString(), std::to_string(catcher->score));
    EXPECT_TRUE(catcher->confettiBig->isActive());
    EXPECT_TRUE(catcher->confettiSmall->isActive());
    EXPECT_GE(playCount("Tap_on_fruit.mp3") + playCount("rocktap.mp3"), 10);
}

TEST_F(FruitCatcherTest, TheScoreStopsAt1000) {
    catcher->score = 1000;
    stepSeconds(1.5);
    stepFrames(5);
    const size_t before = fruits().size();
    tapNewest();
    EXPECT_EQ(fruits().size(), before - 1);  // the fruit still bursts and goes
    EXPECT_EQ(catcher->score, 1000);
}

TEST_F(FruitCatcherTest, TurnOffBurstsTheFlyingFruitsAndStopsThrowing) {
    stepSeconds(3.0);
    ASSERT_EQ(fruits().size(), 2u);
    stage->direction = 1;
    catcher->turnOff();
    stepFrames(1);
    EXPECT_TRUE(fruits().empty());
    stepSeconds(3.0);  // the slide to the neighbour, then the reset
    EXPECT_TRUE(fruits().empty());
    EXPECT_EQ(catcher->triggerCount, 0);
    EXPECT_EQ(catcher->score, 0);
    EXPECT_EQ(catcher->scoreLabel->getString(), "0");
}

TEST_F(FruitCatcherTest, AFruitFallingInBothProfiles) {
    for (float scale : {1.0f, 0.5f}) {
        TearDown();
        start(scale, true);
        addSky();
        stepSeconds(2.0);
        EXPECT_TRUE(shoot(scale == 1.0f ? "fruitcatcher_flying" : "fruitcatcher_flying_sd")) << lastShot;
        EXPECT_FALSE(log.contains("placeholder"));
    }
}

}  // namespace
