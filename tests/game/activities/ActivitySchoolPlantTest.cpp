// The plant activity through the real stage: a seed dragged to the pot is planted and sprouts,
// the watering can drops in and, held over the pot, grows the plant stage by stage until a fruit
// ripens and falls; the fruit fed to the monster brings a new waiting fruit and a new seed.

#include "StageFixture.h"

#include "engine/physics/PhysicsJoint.h"
#include "game/day/activities/ActivitySchoolPlant.h"
#include "game/monster/MonsterMouth.h"
#include "game/objects/Fruit.h"
#include "game/objects/Pot.h"
#include "game/objects/Seed.h"
#include "game/objects/WaterCan.h"

namespace stagetest {
namespace {

class ActivitySchoolPlantTest : public StageTest {
protected:
    void enter(float scale = 1.0f, bool withView = false) {
        startGame(scale, withView);
        plant = static_cast<ActivitySchoolPlant*>(enterAfternoonAt(Activity::SchoolPlant));
        ASSERT_NE(plant, nullptr);
        ASSERT_EQ(plant, stage->schoolPlantActivity);
        pot = plant->pot;
        can = plant->waterCan;
    }

    // The seed that was dropped into the scene (body on, not planted).
    Seed* freeSeed() const {
        for (engine::Node* node : childrenNamed(plant, "seed")) {
            auto* seed = static_cast<Seed*>(node);
            if (!seed->isPlanted && seed->getPhysicsBody()->isEnabled()) return seed;
        }
        return nullptr;
    }

    // Drags a prop from where it is to a canvas point, a frame per move, and holds it there.
    void dragTo(engine::Node* prop, Vec2 to, int id = 0, int moves = 30) {
        const Vec2 from = worldOf(prop);
        touchBegan(from, id);
        for (int i = 1; i <= moves; ++i) {
            touchMoved(Vec2::lerp(from, to, static_cast<float>(i) / static_cast<float>(moves)), id);
            stepFrames(1);
        }
    }

    // Plants the free seed by dragging it onto the pot; the finger is lifted afterwards.
    Seed* plantSeed() {
        Seed* seed = freeSeed();
        if (!seed) return nullptr;
        const Vec2 target = worldOf(pot) + Vec2{0, 30};
        dragTo(seed, target);
        stepFrames(10);
        touchEnded(target);
        stepSeconds(1.5);
        return seed;
    }

    // Holds the can over the pot, pouring, until the pot's stage reaches `wanted` (or time runs out).
    int pourUntil(int wanted, int maxFrames = 1200) {
        int frames = 0;
        while (pot->stage < wanted && frames < maxFrames) {
            stepFrames(1);
            ++frames;
        }
        return frames;
    }

    bool anchorLeft() const { return plant->getChildByName(DraggableObject::dragAnchorName) != nullptr; }

    ActivitySchoolPlant* plant = nullptr;
    Pot* pot = nullptr;
    WaterCan* can = nullptr;
};

TEST_F(ActivitySchoolPlantTest, TheFirstTurnOnDropsOneSeedAndParksTheOtherAboveTheScreen) {
    enter();
    stepSeconds(0.5);
    EXPECT_FALSE(plant->isActive()) << "the table is still rising";
    stepSeconds(3);
    EXPECT_TRUE(plant->isActive());
    std::vector<engine::Node*> seeds = childrenNamed(plant, "seed");
    ASSERT_EQ(seeds.size(), 2u);
    int dropped = 0;
    for (engine::Node* seed : seeds) {
        if (seed->getPhysicsBody()->isEnabled()) {
            ++dropped;
            EXPECT_LT(worldOf(seed).y, 0.6f * H) << "the seed fell onto the table";
        } else {
            EXPECT_GT(worldOf(seed).y, H) << "the other one waits above the screen";
        }
    }
    EXPECT_EQ(dropped, 1);
    EXPECT_TRUE(pot->getPhysicsBody()->isEnabled());
    EXPECT_FALSE(can->getPhysicsBody()->isEnabled()) << "the can comes only after the first planting";
    EXPECT_EQ(plant->tableFront->getGlobalZOrder(), 5);
}

TEST_F(ActivitySchoolPlantTest, ASeedDraggedToThePotIsPlantedSproutsAndLeavesNoDragBehind) {
    enter();
    stepSeconds(4);
    Seed* seed = freeSeed();
    ASSERT_NE(seed, nullptr);
    const Vec2 target = worldOf(pot) + Vec2{0, 30};
    dragTo(seed, target);
    for (int i = 0; i < 60 && !seed->isPlanted; ++i) stepFrames(1);
    // Planted while the finger still holds it: its drag is over at once.
    ASSERT_TRUE(seed->isPlanted) << "the seed is " << worldOf(seed).distance(worldOf(pot)) << " points from the pot";
    EXPECT_FALSE(DraggableObject::draggingLock.isSet());
    EXPECT_FALSE(anchorLeft());
    EXPECT_TRUE(world()->getJoints().empty());
    EXPECT_FALSE(seed->getPhysicsBody()->isEnabled());
    touchEnded(target);
    EXPECT_FALSE(seed->isDragging);

    clearSounds();
    stepSeconds(1.05);
    EXPECT_EQ(pot->plantType, seed->type);
    EXPECT_EQ(pot->stage, 1);
    EXPECT_TRUE(playedSound("plant.mp3"));
    EXPECT_EQ(monster->state, MonsterState::Reacting) << "the sprout surprises the monster";
    stepSeconds(0.5);
    EXPECT_TRUE(can->getPhysicsBody()->isEnabled()) << "the can drops in after the planting";
    EXPECT_EQ(can->getTag(), Monster::idleFollowTag);
    EXPECT_EQ(seed->getLocalZOrder(), 0) << "sunk behind the vase";
    EXPECT_FLOAT_EQ(pot->stages[0]->getScale(), 1.0f);
}

TEST_F(ActivitySchoolPlantTest, ASeedNeverGrabbedIsNotPlantedWhereverItLies) {
    enter();
    stepSeconds(4);
    Seed* seed = freeSeed();
    ASSERT_NE(seed, nullptr);
    seed->setPosition(pot->getPosition() + Vec2{10, 0});
    stepFrames(3);
    EXPECT_FALSE(seed->isPlanted);
    EXPECT_EQ(pot->plantType, 0);
}

TEST_F(ActivitySchoolPlantTest, PlantingWhileTheCanIsPouredLeavesTheCansDragAlone) {
    enter();
    stepSeconds(4);
    Seed* seed = freeSeed();
    ASSERT_NE(seed, nullptr);
    // Grabbed once and let go away from the pot.
    const Vec2 at = worldOf(seed);
    touchBegan(at);
    stepFrames(1);
    touchEnded(at);
    stepFrames(1);
    ASSERT_TRUE(seed->wasGrabbed);
    ASSERT_FALSE(seed->isPlanted);

    // The can is in the scene (as after an earlier planting) and a finger holds it.
    can->getPhysicsBody()->setEnabled(true);
    stepSeconds(2);
    dragTo(can, {0.6f * W, 0.7f * H}, 1);
    ASSERT_TRUE(DraggableObject::draggingLock.isHeldBy(can));

    // The seed rolls into the pot.
    seed->setPosition(pot->getPosition() + Vec2{0, 40});
    stepFrames(2);
    EXPECT_TRUE(seed->isPlanted);
    EXPECT_TRUE(DraggableObject::draggingLock.isHeldBy(can)) << "the can's drag goes on";
    const Vec2 before = worldOf(can);
    for (int i = 1; i <= 20; ++i) {
        touchMoved(Vec2{0.6f * W - 10.0f * static_cast<float>(i), 0.7f * H}, 1);
        stepFrames(1);
    }
    stepFrames(20);
    EXPECT_LT(worldOf(can).x, before.x - 100) << "the can still follows its finger";
    touchEnded(Vec2{0.4f * W, 0.7f * H}, 1);
    stepFrames(1);
    EXPECT_FALSE(DraggableObject::draggingLock.isSet());
}

TEST_F(ActivitySchoolPlantTest, WateringCountsSixCallsForTheFirstStageAndTwentySixForEachLaterOne) {
    enter();
    stepSeconds(4);
    ASSERT_NE(plantSeed(), nullptr);
    ASSERT_EQ(pot->stage, 1);
    stepSeconds(0.6);

    struct Case {
        int calls;
        bool thenWaitForTheGrowth;
        int stageAfter;
    };
    // Counter 20 after the seed: the 6th call grows stage 2; the calls made while it grows are
    // lost; then the 26th counted call grows stage 3.
    const Case cases[] = {{5, false, 1}, {1, false, 2}, {30, true, 2}, {25, false, 2}, {1, true, 3}};
    for (const Case& c : cases) {
        for (int i = 0; i < c.calls; ++i) pot->addWater();
        if (c.thenWaitForTheGrowth) stepSeconds(0.6);
        EXPECT_EQ(pot->stage, c.stageAfter) << "after " << c.calls << " more calls";
        EXPECT_EQ(monster->followTarget.get(), pot) << "the monster looks at the watered pot";
    }
}

TEST_F(ActivitySchoolPlantTest, PouringOverThePotGrowsThePlantToARipeFruitThatIsEatenAndANewSeedFollows) {
    enter();
    stepSeconds(4);
    Seed* seed = plantSeed();
    ASSERT_NE(seed, nullptr);
    ASSERT_EQ(pot->stage, 1);
    stepSeconds(3);  // the can has dropped in and come to rest

    // Held high over the pot, the can pours.
    dragTo(can, worldOf(pot) + Vec2{0.5f * can->getContentSize().width - 40, 0.45f * H});
    stepSeconds(0.5);
    EXPECT_TRUE(can->isPouring);
    EXPECT_TRUE(isPlaying("wateringcan.mp3"));
    EXPECT_FLOAT_EQ(can->getRotation(), -30.0f);
    EXPECT_TRUE(can->particles->isActive());

    for (int wanted = 2; wanted <= 4; ++wanted) {
        pourUntil(wanted);
        EXPECT_EQ(pot->stage, wanted);
    }
    const Fruit* waiting = pot->fruit.get();
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(waiting->getParent(), pot);
    clearSounds();
    pourUntil(5);
    ASSERT_EQ(pot->stage, 5);
    EXPECT_TRUE(playedSound("fruitfall.mp3"));
    EXPECT_FALSE(pot->getPhysicsBody()->isEnabled());

    Fruit* fruit = pot->fruit.get();
    ASSERT_NE(fruit, nullptr);
    EXPECT_EQ(fruit->getParent(), plant) << "the ripe fruit left the pot";
    EXPECT_EQ(fruit->type, seed->type);
    EXPECT_TRUE(shows(fruit->picture, "flower_fruit" + std::to_string(seed->type) + ".png"));
    ASSERT_NE(fruit->getPhysicsBody(), nullptr);

    // More watering grows nothing.
    stepSeconds(1);
    EXPECT_EQ(pot->stage, 5);

    // The can let go: it falls silent and tilts back.
    const Vec2 canAt = worldOf(can);
    touchEnded(canAt);
    stepSeconds(0.5);
    EXPECT_FALSE(can->isPouring);
    EXPECT_FALSE(isPlaying("wateringcan.mp3"));
    EXPECT_FLOAT_EQ(can->getRotation(), 0.0f);
    EXPECT_FALSE(can->particles->isActive());

    // The fruit fell; fed to the monster it is eaten.
    stepSeconds(2);
    const Vec2 fruitAt = worldOf(fruit);
    EXPECT_LT(fruitAt.y, 0.5f * H) << "it fell onto the table";
    const Vec2 mouth = worldOf(monster->mouth);
    touchBegan(fruitAt);
    for (int i = 1; i <= 30; ++i) {
        touchMoved(Vec2::lerp(fruitAt, mouth, static_cast<float>(i) / 30.0f));
        stepFrames(1);
    }
    stepFrames(40);
    EXPECT_EQ(monster->state, MonsterState::MouthOpen);
    touchEnded(worldOf(fruit));
    stepSeconds(2);
    EXPECT_TRUE(childrenNamed(plant, "fruit").empty()) << "eaten";

    // A new waiting fruit in the pot and a new seed falling in.
    Fruit* next = pot->fruit.get();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getParent(), pot);
    EXPECT_FLOAT_EQ(next->picture->getScale(), 0.0f);
    EXPECT_EQ(pot->plantType, 0);
    EXPECT_EQ(pot->stage, 0);
    EXPECT_EQ(pot->waterCount, 20);
    Seed* fresh = freeSeed();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, seed);
    EXPECT_LT(worldOf(fresh).y, H) << "the new seed falls into the scene";
}

TEST_F(ActivitySchoolPlantTest, LeavingWithARipeFruitOnTheTableComesBackToAFreshPotAndNoSeed) {
    enter();
    stepSeconds(4);
    ASSERT_NE(plantSeed(), nullptr);
    stepSeconds(0.6);
    pot->stage = 4;
    pot->growPlant();
    ASSERT_EQ(childrenNamed(plant, "fruit").size(), 1u);

    plant->deactivate();
    plant->reset();
    EXPECT_TRUE(childrenNamed(plant, "seed").empty());
    EXPECT_TRUE(childrenNamed(plant, "fruit").empty());
    ASSERT_NE(pot->fruit.get(), nullptr);
    EXPECT_EQ(pot->fruit->getParent(), pot);
    EXPECT_EQ(pot->stage, 0);
    EXPECT_EQ(pot->waterCount, 20);
    EXPECT_FALSE(pot->getPhysicsBody()->isEnabled());
    EXPECT_FALSE(can->getPhysicsBody()->isEnabled());
    EXPECT_GT(worldOf(can).y, H);
    for (engine::Sprite* s : pot->stages) EXPECT_FLOAT_EQ(s->getScale(), 0.0f);

    plant->prepare();
    EXPECT_EQ(plant->tableFront->getGlobalZOrder(), -1);
    plant->turnOn();
    stepSeconds(1.5);
    EXPECT_EQ(childrenNamed(plant, "seed").size(), 1u) << "one new seed, dropped";
    EXPECT_NE(freeSeed(), nullptr);
}

TEST_F(ActivitySchoolPlantTest, AFruitEatenWhileTheActivityIsOffStillLeavesThePotAFruitToRipen) {
    enter();
    stepSeconds(4);
    ASSERT_NE(plantSeed(), nullptr);
    stepSeconds(0.6);
    pot->stage = 4;
    pot->growPlant();
    Fruit* fruit = pot->fruit.get();
    ASSERT_NE(fruit, nullptr);
    // Eaten as the player leaves: no hand-over runs, the fruit just goes.
    plant->deactivate();
    fruit->removeEaten();
    EXPECT_EQ(pot->fruit.get(), nullptr);
    plant->reset();
    plant->turnOn();
    stepSeconds(4);
    plant->addSeed();
    pot->plantType = 2;
    pot->stage = 4;
    pot->growPlant();
    Fruit* ripe = pot->fruit.get();
    ASSERT_NE(ripe, nullptr);
    EXPECT_EQ(ripe->getParent(), plant);
    EXPECT_EQ(ripe->type, 2);
}

TEST_F(ActivitySchoolPlantTest, OnTheSmallCanvasASeedIsPlantedAndTheCanWatersThePotToo) {
    enter(0.5f);
    ASSERT_FLOAT_EQ(W, 960);
    stepSeconds(4);
    Seed* seed = plantSeed();
    ASSERT_NE(seed, nullptr);
    EXPECT_TRUE(seed->isPlanted);
    EXPECT_EQ(pot->stage, 1);
    stepSeconds(3);
    dragTo(can, worldOf(pot) + Vec2{0.5f * can->getContentSize().width - 20, 0.45f * H});
    EXPECT_LT(pourUntil(3), 1200);
    EXPECT_EQ(pot->stage, 3);
    touchEnded(worldOf(can));
    stepFrames(1);
    EXPECT_FALSE(isPlaying("wateringcan.mp3"));
}

TEST_F(ActivitySchoolPlantTest, ACanStillPouringWhenTheAfternoonIsUnloadedFallsSilent) {
    enter();
    stepSeconds(4);
    can->getPhysicsBody()->setEnabled(true);
    stepSeconds(3);
    dragTo(can, {0.5f * W, 0.7f * H});
    stepSeconds(0.5);
    ASSERT_TRUE(isPlaying("wateringcan.mp3"));
    // The home button gives the lock back whoever holds it and the part is unloaded.
    DraggableObject::draggingLock.clear();
    stage->unloadActivities();
    stepFrames(1);
    EXPECT_FALSE(isPlaying("wateringcan.mp3"));
    touchEnded({0.5f * W, 0.7f * H});
    stepFrames(1);
}

TEST_F(ActivitySchoolPlantTest, ThePlantAtEachStageAndTheRipeFruit) {
    enter(1.0f, true);
    ASSERT_NE(app->getRenderer(), nullptr);
    addSky(Activity::morningSky);
    stepSeconds(4);
    EXPECT_TRUE(shoot("plant", "seed_on_the_table"));
    ASSERT_NE(plantSeed(), nullptr);
    stepSeconds(0.6);
    EXPECT_TRUE(shoot("plant", "sprout"));
    for (int stageNumber = 2; stageNumber <= 4; ++stageNumber) {
        pot->growPlant();
        stepSeconds(0.6);
        EXPECT_TRUE(shoot("plant", "stage" + std::to_string(stageNumber)));
    }
    pot->growPlant();
    stepSeconds(0.3);
    EXPECT_TRUE(shoot("plant", "fruit_popping"));
    stepSeconds(1.5);
    EXPECT_TRUE(shoot("plant", "ripe_fruit_fallen"));
}

}  // namespace
}  // namespace stagetest
