// The lunch dish: built from outlines it leaves untouched (one row's outlines serve several
// pictures), grabbed by its picture, refused while the lunch is inactive or another drag holds the
// lock, and, once it is on its way into the mouth, refused without taking the monster's gaze off
// another prop.

#include <algorithm>

#include "../activities/StageFixture.h"
#include "engine/physics/PhysicsShape.h"
#include "game/day/activities/ActivityCafeteria.h"
#include "game/objects/CafeteriaFood.h"
#include "game/objects/WaterCup.h"

using namespace stagetest;
using engine::Vec2;

namespace {

class CafeteriaFoodTest : public StageTest {
protected:
    void SetUp() override {
        startStage();
        lunch = static_cast<ActivityCafeteria*>(startActivity(Activity::Cafeteria));
        ASSERT_NE(lunch, nullptr);
    }
    // A dish standing still in the middle of the screen.
    CafeteriaFood* standingDish() {
        CafeteriaFood* dish = lunch->addFood(nullptr, 0, 0);
        dish->stopAllActions();
        dish->setPosition(0.3f * W, 0.2f * H);
        stepFrames(1);
        return dish;
    }
    ActivityCafeteria* lunch = nullptr;
};

TEST_F(CafeteriaFoodTest, OneRowsOutlinesServeEveryPictureOfTheRow) {
    const std::vector<CafeteriaFood::Outline> outlines = ActivityCafeteria::dishOutlines(3);
    const std::vector<CafeteriaFood::Outline> copy = outlines;
    CafeteriaFood* first = CafeteriaFood::create("lunch_rice.png", outlines, 0, 0);
    CafeteriaFood* second = CafeteriaFood::create("lunch_rice.png", outlines, 0, 0);
    EXPECT_EQ(outlines, copy) << "the caller's outlines are not shifted";
    ASSERT_EQ(first->getPhysicsBody()->getShapes().size(), 2u);
    // Centred on the picture: the heap's points lie around the body's origin.
    float left = 1e9f, right = -1e9f;
    for (const Vec2& p : first->getPhysicsBody()->getShapes()[1]->getPoints()) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
    }
    EXPECT_LT(left, 0);
    EXPECT_GT(right, 0);
    ASSERT_EQ(second->getPhysicsBody()->getShapes().size(), 2u);
    for (size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(first->getPhysicsBody()->getShapes()[k]->getArea(), second->getPhysicsBody()->getShapes()[k]->getArea());
        EXPECT_EQ(first->getPhysicsBody()->getShapes()[k]->getPoints(), second->getPhysicsBody()->getShapes()[k]->getPoints())
            << "both dishes' shapes lie on their pictures alike";
    }
}

TEST_F(CafeteriaFoodTest, AGrabNeedsTheActiveLunchAFreeLockAndThePicture) {
    CafeteriaFood* dish = standingDish();
    const Vec2 middle = dish->centreInWorld();

    touchBegan(middle + Vec2{0, dish->getContentSize().height}, 1);
    EXPECT_FALSE(dish->isDragging) << "above the picture";
    touchEnded(middle + Vec2{0, dish->getContentSize().height}, 1);

    lunch->deactivate();
    touchBegan(middle, 2);
    EXPECT_FALSE(dish->isDragging) << "the lunch is inactive";
    touchEnded(middle, 2);
    lunch->activate();

    // The cup holds the lock while it is pressed.
    touchBegan(worldOf(lunch->waterCup), 3);
    ASSERT_TRUE(DraggableObject::draggingLock.isSet());
    touchBegan(middle, 4);
    EXPECT_FALSE(dish->isDragging) << "another press holds the lock";
    touchEnded(middle, 4);
    touchEnded(worldOf(lunch->waterCup), 3);
    stepSeconds(1.0);

    touchBegan(middle, 5);
    EXPECT_TRUE(dish->isDragging);
    EXPECT_TRUE(dish->getPhysicsBody()->isEnabled());
    EXPECT_EQ(monster->followTarget.get(), dish);
    EXPECT_EQ(monster->state, MonsterState::MouthOpen);
    touchEnded(middle, 5);
}

TEST_F(CafeteriaFoodTest, ATouchOnADishOnItsWayIntoTheMouthLeavesTheGazeAlone) {
    CafeteriaFood* dish = standingDish();
    dish->isEaten = true;
    FollowableObject::startFollow(lunch->waterCup);
    touchBegan(dish->centreInWorld());
    EXPECT_FALSE(dish->isDragging);
    EXPECT_EQ(monster->followTarget.get(), lunch->waterCup) << "the monster keeps looking at the cup";
    touchEnded(dish->centreInWorld());

    FollowableObject::startFollow(dish);
    touchBegan(dish->centreInWorld(), 1);
    EXPECT_EQ(monster->followTarget.get(), nullptr) << "its gaze leaves the dish itself";
    touchEnded(dish->centreInWorld(), 1);
}

TEST_F(CafeteriaFoodTest, ADropWhileTheMonsterStillEatsOnlyDropsTheDish) {
    CafeteriaFood* dish = standingDish();
    touchBegan(dish->centreInWorld());
    monster->state = MonsterState::Eating;
    touchEnded(dish->centreInWorld());
    stepSeconds(0.3);
    EXPECT_FALSE(dish->isEaten);
    EXPECT_EQ(monster->state, MonsterState::Eating);
    EXPECT_FALSE(playedSound("disappointment1.mp3") || playedSound("disappointment2.mp3"));
}

}  // namespace
