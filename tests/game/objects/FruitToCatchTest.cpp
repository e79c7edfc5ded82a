// The fruit catcher's thrown fruit, the karate brick's twin: apples and pears, the eleventh fruit
// and then every tenth a barrel; each tap scores one point for the thrower (a barrel too), and a
// fruit leaves 5 s after it entered the scene.

#include "../activities/StageFixture.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/objects/FruitToCatch.h"

using namespace stagetest;
using engine::Vec2;

namespace {

class FruitToCatchTest : public StageTest {
protected:
    void SetUp() override {
        FruitToCatch::fruitNumber = 0;
        startStage(DayType::Farm);
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile(CustomGlobals::getProfiledResourceName("fruit1", "plist"));
        // Any active activity can throw fruits; the karate's layer stands in for the fruit catcher.
        thrower = startActivity(Activity::AfterSchoolKarate, 0.0);
        thrower->unscheduleAllCallbacks();
    }
    FruitToCatch* throwFruit(Vec2 at) {
        FruitToCatch* fruit = FruitToCatch::create();
        fruit->onScore = [this](int points) { score += points; };
        fruit->getPhysicsBody()->setGravityEnable(false);
        fruit->setPosition(at);
        thrower->addChild(fruit);
        return fruit;
    }
    Activity* thrower = nullptr;
    int score = 0;
};

TEST_F(FruitToCatchTest, TheEleventhFruitAndThenEveryTenthIsABarrel) {
    std::vector<int> barrels;
    for (int k = 1; k <= 31; ++k) {
        FruitToCatch* fruit = FruitToCatch::create();
        if (fruit->isBarrel) barrels.push_back(k);
    }
    EXPECT_EQ(barrels, (std::vector<int>{11, 21, 31}));
}

TEST_F(FruitToCatchTest, ATapScoresForTheThrowerAndOneFingerHitsEveryFruitUnderIt) {
    throwFruit({0.5f * W, 0.5f * H});
    throwFruit({0.5f * W + 10, 0.5f * H});
    stepFrames(1);
    tap({0.5f * W, 0.5f * H});
    EXPECT_EQ(score, 2);
    EXPECT_EQ(playCount("Tap_on_fruit.mp3"), 2);
}

TEST_F(FruitToCatchTest, ABarrelScoresTooWithItsOwnSound) {
    for (int k = 0; k < 10; ++k) FruitToCatch::create();
    FruitToCatch* barrel = throwFruit({0.3f * W, 0.5f * H});
    ASSERT_TRUE(barrel->isBarrel);
    stepFrames(1);
    tap(worldOf(barrel));
    EXPECT_EQ(score, 1);
    EXPECT_TRUE(playedSound("rocktap.mp3"));
}

TEST_F(FruitToCatchTest, AFruitLeavesFiveSecondsAfterItEnteredTheScene) {
    const engine::WeakRef<FruitToCatch> fruit(throwFruit({0.5f * W, 0.5f * H}));
    stepSeconds(4.9);
    EXPECT_NE(fruit.get(), nullptr);
    stepSeconds(0.2);
    EXPECT_EQ(fruit.get(), nullptr);
}

}  // namespace
