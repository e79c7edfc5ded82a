// The pancake stack kind of dinner food: its pictures, its steam and its body as made.

#include "ObjectsFixture.h"

#include "engine/render/ParticleSystem.h"
#include "game/objects/DinnerFood.h"

using namespace objectstest;

namespace {

// Creates one dinner food and checks its state a frame later, with the evening sprite frames
// loaded first because the test looks up its picture by name.
class DinnerFoodTest : public ObjectsTest {
protected:
    void SetUp() override {
        ObjectsTest::SetUp();
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile("evening1.plist");
    }
};

TEST_F(DinnerFoodTest, PancakesWithAHiddenSecondPictureAndASwitchedOffBody) {
    DinnerFood* food = DinnerFood::create();
    activity->addChild(food);
    stepFrames(1);
    EXPECT_EQ(food->getSpriteFrame(), engine::SpriteFrameCache::shared().getSpriteFrameByName("dinner_pancakes.png"));
    EXPECT_EQ(food->secondPicture->getOpacity(), 0);
    EXPECT_FALSE(food->smoke->isActive());
    // A fatal check, because the next line dereferences the body.
    ASSERT_NE(food->getPhysicsBody(), nullptr);
    EXPECT_FALSE(food->getPhysicsBody()->isEnabled());
    EXPECT_FALSE(food->rotationEnabled);
    // A failed lookup that logs "not found" would fail here even if the checks above pass.
    EXPECT_FALSE(log.contains("not found"));
}

}  // namespace
