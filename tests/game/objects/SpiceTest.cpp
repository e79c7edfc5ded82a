// The dinner's shakers on the props' stage: a shake with no food only sprinkles, a shake within
// 0.2 s of the previous one makes no new sound, and the shakers forget a dish that has gone.

#include "ObjectsFixture.h"

#include "engine/render/ParticleSystem.h"
#include "game/objects/Spice.h"

using namespace objectstest;
using engine::Vec2;

namespace {

class SpiceTest : public ObjectsTest {
protected:
    void SetUp() override {
        ObjectsTest::SetUp();
        for (const char* sheet : {"evening1.plist", "evening3.plist"})
            engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet);
        salt = Spice::create("dinner_salt.png", {255, 255, 255}, Spice::Salt, true);
        salt->homePosition = {400, 500};
        salt->setPosition(salt->homePosition);
        salt->getPhysicsBody()->setGravityEnable(false);
        activity->addChild(salt);
        stepFrames(1);
    }
    void TearDown() override {
        Spice::currentFood.reset();
        ObjectsTest::TearDown();
    }
    int bursts() const {
        int n = 0;
        for (const engine::Node* child : activity->getChildren())
            n += dynamic_cast<const engine::ParticleSystem*>(child) != nullptr;
        return n;
    }
    Spice* salt = nullptr;
};

TEST_F(SpiceTest, WithoutADishAShakeOnlySprinkles) {
    salt->spice();
    EXPECT_EQ(bursts(), 1);
    EXPECT_FALSE(playedSound("salt.mp3"));
}

TEST_F(SpiceTest, OverTheMiddleOfTheDishItSpecksAndTheSoundIsGuarded) {
    Food* food = addFruit({salt->getPositionX(), 200});
    Spice::currentFood = food;
    salt->spice();
    salt->spice();
    EXPECT_EQ(food->speckCount, 2);
    EXPECT_EQ(playCount("salt.mp3"), 1) << "no new sound within 0.2 s";
    stepSeconds(0.25);
    salt->spice();
    EXPECT_EQ(playCount("salt.mp3"), 2);
    EXPECT_EQ(bursts(), 3);

    // A dish that has gone is no dish to season.
    food->removeFromParent();
    stepFrames(1);
    EXPECT_EQ(Spice::currentFood.get(), nullptr);
    salt->spice();
    EXPECT_EQ(playCount("salt.mp3"), 2);
}

TEST_F(SpiceTest, HeldItTurnsOverAndLetGoItTurnsBackAndGoesHome) {
    const Vec2 at = worldOf(salt);
    touchBegan(at);
    ASSERT_TRUE(salt->isDragging);
    stepSeconds(0.3);
    EXPECT_NEAR(salt->getRotation(), 180, 0.5);
    touchMoved(at + Vec2{300, 100});
    stepSeconds(0.5);
    touchEnded(at + Vec2{300, 100});
    stepSeconds(0.2);
    EXPECT_NEAR(salt->getRotation(), 0, 0.5);
    EXPECT_NEAR(salt->getPositionX(), salt->homePosition.x, 15) << "it goes home when told to";
}

}  // namespace
