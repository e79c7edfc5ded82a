// The apple pie: the recipe's steps in order (egg, flour, apple, bowl into the microwave), the
// bake, the pie fed to the monster and the next recipe 4 s later, and leaving during a bake.

#include "StageFixture.h"

#include "engine/physics/PhysicsBody.h"
#include "engine/render/SpriteFrame.h"
#include "game/day/activities/ActivityFarmApplePie.h"
#include "game/monster/MonsterMouth.h"
#include "game/objects/Apple.h"
#include "game/objects/ApplePie.h"
#include "game/objects/Bowl.h"
#include "game/objects/Egg.h"
#include "game/objects/Flour.h"
#include "game/objects/Microwave.h"

using namespace stagetest;
using engine::Vec2;

namespace {

class ApplePieTest : public StageTest {
protected:
    void SetUp() override { start(1.0f); }
    void start(float scale, bool withView = false) {
        startFarm(Activity::FarmApplePie, scale, withView);
        kitchen = static_cast<ActivityFarmApplePie*>(activity);
        stepSeconds(2.0);  // the slide, and the bowl and the egg fall onto the table
    }
    // A real finger lifts the prop, carries it over the point, lowers it there, holds it a moment
    // and lets go. The ingredients move at most 1000 x dsf points a second: the finger waits for
    // them.
    void carry(engine::Node* prop, Vec2 to, int holdFrames = 30) {
        const Vec2 from = worldOf(prop);
        const Vec2 lift{0, 0.3f * H};
        touchBegan(from);
        stepFrames(1);
        touchMoved(from + lift);
        stepFrames(15);
        touchMoved(to + lift);
        stepFrames(15 + static_cast<int>((to - from).length() / (15 * dsf)));
        touchMoved(to);
        stepFrames(holdFrames);
        touchEnded(to);
        stepFrames(1);
    }
    bool enabled(engine::Node* node) const { return node->getPhysicsBody()->isEnabled(); }
    std::string frameOf(const engine::Sprite* sprite) const { return sprite->getSpriteFrame()->getName(); }
    std::vector<engine::Node*> pies() const { return childrenNamed("food"); }

    // The recipe up to the baked pie on the table.
    void bake() {
        carry(kitchen->egg, worldOf(kitchen->bowl));
        stepSeconds(1.5);  // the flour falls onto the table
        const Vec2 overBowl = worldOf(kitchen->bowl) + Vec2{0.5f * kitchen->flour->getContentSize().width, 250};
        carry(kitchen->flour, overBowl, 150);
        stepSeconds(1.5);  // the apple falls
        carry(kitchen->apple, worldOf(kitchen->bowl));
        stepSeconds(0.5);
        carry(kitchen->bowl, worldOf(kitchen->microwave));
        stepSeconds(3.4);
    }
    ActivityFarmApplePie* kitchen = nullptr;
};

TEST_F(ApplePieTest, TheBowlAndTheEggDropOntoTheTableTheOthersWait) {
    EXPECT_NEAR(kitchen->microwave->getPositionY(), 0.2f * H, 0.5f);
    EXPECT_TRUE(enabled(kitchen->bowl));
    EXPECT_TRUE(enabled(kitchen->egg));
    EXPECT_FALSE(enabled(kitchen->flour));
    EXPECT_FALSE(enabled(kitchen->apple));
    EXPECT_LT(worldOf(kitchen->egg).y, 0.6f * H);
    EXPECT_GT(worldOf(kitchen->apple).y, H);  // still above the screen
    EXPECT_EQ(kitchen->microwave->state, Microwave::State::Off);
}

TEST_F(ApplePieTest, TheRecipeGoesStepByStepToABakedPie) {
    carry(kitchen->egg, worldOf(kitchen->bowl));
    EXPECT_FALSE(enabled(kitchen->egg));
    EXPECT_TRUE(enabled(kitchen->flour));
    EXPECT_EQ(playCount("Flour_into_the_bowl.mp3"), 1);
    stepSeconds(1.5);
    EXPECT_LT(worldOf(kitchen->flour).y, 0.6f * H);
    EXPECT_FALSE(enabled(kitchen->apple));  // the apple waits for the flour

    const Vec2 overBowl = worldOf(kitchen->bowl) + Vec2{0.5f * kitchen->flour->getContentSize().width, 250};
    carry(kitchen->flour, overBowl, 150);
    EXPECT_EQ(playCount("Flour_into_the_bowl.mp3"), 2);  // poured once
    stepSeconds(0.2);
    EXPECT_TRUE(enabled(kitchen->apple));
    stepSeconds(1.3);

    EXPECT_EQ(kitchen->microwave->state, Microwave::State::Off);
    carry(kitchen->bowl, worldOf(kitchen->microwave));  // too soon: the microwave is shut
    stepSeconds(0.3);
    EXPECT_TRUE(enabled(kitchen->bowl));

    carry(kitchen->apple, worldOf(kitchen->bowl));
    EXPECT_EQ(kitchen->microwave->state, Microwave::State::Open);
    EXPECT_EQ(frameOf(kitchen->microwave), "applepie_microwaveopen.png");
    EXPECT_EQ(playCount("microwave_open.mp3"), 1);
    stepSeconds(0.5);

    carry(kitchen->bowl, worldOf(kitchen->microwave));
    stepSeconds(0.25);
    EXPECT_EQ(kitchen->microwave->state, Microwave::State::On);
    EXPECT_EQ(playCount("microwave_on.mp3"), 1);
    stepSeconds(1.5);
    EXPECT_EQ(playCount("microwave_loop.mp3"), 1);
    EXPECT_TRUE(pies().empty());
    stepSeconds(1.5);
    ASSERT_EQ(pies().size(), 1u);
    EXPECT_EQ(playCount("microwave_stops.mp3"), 1);
    stepSeconds(0.6);
    EXPECT_EQ(kitchen->microwave->state, Microwave::State::Off);
}

TEST_F(ApplePieTest, ThePieFedToTheMonsterBringsTheNextRecipe) {
    bake();
    ASSERT_EQ(pies().size(), 1u);
    stepSeconds(1.0);  // the pie lands
    auto* pie = static_cast<ApplePie*>(pies().front());
    const Vec2 mouth = monster->mouth->getParent()->convertToWorldSpace(monster->mouth->getPosition());
    carry(pie, mouth, 40);
    stepSeconds(0.5);
    EXPECT_TRUE(pies().empty());
    EXPECT_EQ(monster->state, MonsterState::Eating);
    stepSeconds(4.0);
    // A fresh set: a new egg and bowl fall onto the table, the others wait.
    ASSERT_NE(kitchen->egg, nullptr);
    EXPECT_TRUE(enabled(kitchen->egg));
    EXPECT_TRUE(enabled(kitchen->bowl));
    EXPECT_FALSE(enabled(kitchen->flour));
    EXPECT_EQ(childrenNamed("egg").size(), 1u);
    EXPECT_EQ(kitchen->microwave->state, Microwave::State::Off);
}

TEST_F(ApplePieTest, APieDroppedElsewhereWaitsToBeFed) {
    bake();
    stepSeconds(1.0);
    carry(pies().front(), {0.5f * W, 0.3f * H});
    stepSeconds(5.0);
    EXPECT_EQ(pies().size(), 1u);
    EXPECT_EQ(childrenNamed("egg").size(), 1u);  // the old, used egg: nothing new was laid out
}

TEST_F(ApplePieTest, LeavingDuringTheBakeStopsItAndComingBackShowsAFreshSet) {
    carry(kitchen->egg, worldOf(kitchen->bowl));
    stepSeconds(1.5);
    carry(kitchen->flour, worldOf(kitchen->bowl) + Vec2{0.5f * kitchen->flour->getContentSize().width, 250}, 150);
    stepSeconds(1.5);
    carry(kitchen->apple, worldOf(kitchen->bowl));
    stepSeconds(0.5);
    carry(kitchen->bowl, worldOf(kitchen->microwave));
    stepSeconds(2.0);  // humming
    stage->direction = 1;
    kitchen->turnOff();
    stepSeconds(3.0);
    EXPECT_TRUE(pies().empty());
    kitchen->reset();
    EXPECT_EQ(kitchen->microwave->state, Microwave::State::Off);
    kitchen->turnOn();
    stepSeconds(2.0);
    EXPECT_EQ(childrenNamed("egg").size(), 1u);
    EXPECT_EQ(childrenNamed("bowl").size(), 1u);
    EXPECT_TRUE(enabled(kitchen->egg));
}

TEST_F(ApplePieTest, ThePieInTheMicrowaveInBothProfiles) {
    for (float scale : {1.0f, 0.5f}) {
        TearDown();
        start(scale, true);
        addSky();
        carry(kitchen->egg, worldOf(kitchen->bowl));
        stepSeconds(1.5);
        carry(kitchen->flour, worldOf(kitchen->bowl) + Vec2{0.5f * kitchen->flour->getContentSize().width, 250 * dsf},
              150);
        stepSeconds(1.5);
        carry(kitchen->apple, worldOf(kitchen->bowl));
        stepSeconds(0.5);
        carry(kitchen->bowl, worldOf(kitchen->microwave));
        stepSeconds(1.8);
        EXPECT_TRUE(shoot(scale == 1.0f ? "applepie_baking" : "applepie_baking_sd")) << lastShot;
        stepSeconds(1.6);
        EXPECT_TRUE(shoot(scale == 1.0f ? "applepie_baked" : "applepie_baked_sd")) << lastShot;
        EXPECT_FALSE(log.contains("placeholder"));
    }
}

}  // namespace
