// The bath's water toy on the props' stage: it floats up from below the water line and rights
// itself, keeps its angle until it is first let go, and quacks at most every 0.2 s.

#include "ObjectsFixture.h"

#include "engine/physics/PhysicsBody.h"
#include "game/objects/WaterToy.h"

using namespace objectstest;
using engine::Vec2;

namespace {

// Each test adds its own toy to a stage without the table and lets the physics run before it
// measures.
class WaterToyTest : public ObjectsTest {
protected:
    void SetUp() override {
        ObjectsTest::SetUp();
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile("evening2.plist");
        // Open water: no table in the way.
        activity->table->removeFromParent();
        // Cleared along with the removal, so that the activity keeps no pointer to a node that may
        // be gone.
        activity->table = nullptr;
        stepFrames(1);
    }
    WaterToy* addToy(int index, Vec2 at) {
        WaterToy* toy = WaterToy::create(index);
        toy->setPosition(at);
        activity->addChild(toy);
        return toy;
    }
};

TEST_F(WaterToyTest, AToyUnderTheWaterFloatsUpToTheLine) {
    WaterToy* toy = addToy(2, {0.25f * W, 110});
    stepSeconds(4);
    EXPECT_NEAR(toy->getPositionY(), 0.245f * H, 45);
    // Being near the line is not enough, as a toy could be shooting past it; the low speed shows
    // that it has settled to a gentle bob.
    EXPECT_LT(std::abs(toy->getPhysicsBody()->getVelocity().y), 60.0f);
    EXPECT_EQ(toy->splashAudioId, 0) << "without an active bath nothing splashes";
}

TEST_F(WaterToyTest, ItKeepsItsAngleUntilFirstLetGoAndThenRightsItself) {
    WaterToy* toy = addToy(1, {0.5f * W, 0.24f * H});
    stepSeconds(1);
    for (int k = 0; k < 10; ++k) {
        // The torque grows with the mass, so a heavier toy is pushed as hard in proportion, and it
        // is applied anew before each of the ten frames.
        toy->getPhysicsBody()->applyTorque(toy->getPhysicsBody()->getMass() * 1e6f);
        stepFrames(1);
    }
    EXPECT_EQ(toy->getRotation(), 0) << "its body keeps its angle before the first release";
    const Vec2 at = worldOf(toy);
    // This drag is the first release, which frees the angle; the 1.5 s after it give the toy time
    // to fall back to the water.
    touchBegan(at);
    ASSERT_TRUE(toy->isDragging);
    touchMoved(at + Vec2{0, 300});
    stepSeconds(0.5);
    touchEnded(at + Vec2{0, 300});
    stepSeconds(1.5);
    toy->setRotation(40);
    // Without spin left over from the fall, any turn measured from here comes from the righting
    // torque.
    toy->getPhysicsBody()->setAngularVelocity(0);
    stepFrames(2);
    const float leaning = toy->getRotation();
    stepSeconds(3);
    EXPECT_LT(toy->getRotation(), leaning - 3) << "it turns freely and the torque rights it";
    // Bounds the swing past upright: from a lean of 40, say, the toy must end below 37 but above
    // -10.
    EXPECT_GT(toy->getRotation(), -10.0f);
}

TEST_F(WaterToyTest, PickingItUpMakesTheMonsterReactAndTheToyQuack) {
    WaterToy* toy = addToy(3, {0.5f * W, 0.24f * H});
    stepSeconds(1);
    touchBegan(worldOf(toy));
    ASSERT_TRUE(toy->isDragging);
    EXPECT_NE(monster->state, MonsterState::Idle);
    int quacks = 0;
    // rfind with position 0 tests for a prefix, so any rubberduck sound counts. The list keeps
    // growing, so each count starts again from zero and gives the total so far.
    for (const std::string& file : played) quacks += file.rfind("rubberduck", 0) == 0;
    EXPECT_EQ(quacks, 1);
    // No time has been stepped since the pick-up's own quack, so this call falls inside the 0.2 s
    // guard; the one after 0.25 s falls outside it.
    toy->quack();
    quacks = 0;
    for (const std::string& file : played) quacks += file.rfind("rubberduck", 0) == 0;
    EXPECT_EQ(quacks, 1) << "no second quack within 0.2 s";
    stepSeconds(0.25);
    toy->quack();
    quacks = 0;
    for (const std::string& file : played) quacks += file.rfind("rubberduck", 0) == 0;
    EXPECT_EQ(quacks, 2);
    touchEnded(worldOf(toy));
}

}  // namespace
