// The gems' outlines follow their pictures: a touch on the middle of a gem of any kind takes hold
// of it, a touch on the picture's empty corner does not, and a gem dropped onto the table comes to
// rest on it instead of sinking in or floating above it.

#include "ObjectsFixture.h"

#include <algorithm>

#include "engine/physics/PhysicsShape.h"
#include "engine/render/ParticleSystem.h"
#include "game/objects/Gem.h"

using namespace objectstest;
using engine::Vec2;

namespace {

class GemTest : public ObjectsTest {
protected:
    void SetUp() override {
        ObjectsTest::SetUp();
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile("afternoon2.plist");
    }
    Gem* addGem(int kind, Vec2 at) {
        Gem* gem = Gem::create(kind);
        gem->setPosition(at);
        activity->addChild(gem, 3);
        return gem;
    }
};

TEST_F(GemTest, EveryKindIsHeldByItsMiddleAndNotByThePicturesEmptyCorner) {
    for (int kind = 1; kind <= Gem::numberOfKinds; ++kind) {
        Gem* gem = addGem(kind, {300.0f * static_cast<float>(kind), 700});
        gem->getPhysicsBody()->setGravityEnable(false);
        stepFrames(1);
        const engine::Size size = gem->getContentSize();
        EXPECT_TRUE(gem->hitTest(worldOf(gem))) << "kind " << kind;
        EXPECT_FALSE(gem->hitTest(worldOf(gem) + Vec2{-0.48f * size.width, -0.48f * size.height})) << "kind " << kind;
        EXPECT_FALSE(gem->hitTest(worldOf(gem) + Vec2{0.48f * size.width, 0.48f * size.height})) << "kind " << kind;
        EXPECT_EQ(gem->getName(), "gem");
        EXPECT_EQ(gem->getTag(), Monster::idleFollowTag);
    }
}

TEST_F(GemTest, AGemOfEveryKindComesToRestOnTheTable) {
    std::vector<Gem*> gems;
    for (int kind = 1; kind <= Gem::numberOfKinds; ++kind) gems.push_back(addGem(kind, {300.0f * static_cast<float>(kind), 600}));
    stepSeconds(4);
    for (Gem* gem : gems) {
        EXPECT_LT(gem->getPhysicsBody()->getVelocity().length(), 5.0f) << "kind " << gem->kind;
        // The lowest point of its outline, however the gem came to lie (the round one rolls).
        const engine::Size size = gem->getContentSize();
        float bottom = 1e9f;
        for (const engine::PhysicsShape* shape : gem->getPhysicsBody()->getShapes())
            for (const Vec2& p : shape->getPoints())
                bottom = std::min(bottom, gem->convertToWorldSpace(p + Vec2{size.width / 2, size.height / 2}).y);
        EXPECT_GT(bottom, activity->tableTop() - 40) << "kind " << gem->kind << " sank into the table";
        EXPECT_LT(bottom, activity->tableTop() + 60) << "kind " << gem->kind << " floats above it";
    }
}

TEST_F(GemTest, ItsSparkleTravelsWithItWhenItIsDragged) {
    Gem* gem = addGem(3, {900, 400});
    settle();
    const Vec2 from = worldOf(gem);
    touchBegan(from);
    for (int i = 1; i <= 20; ++i) {
        touchMoved(from + Vec2{20.0f * static_cast<float>(i), 200});
        stepFrames(1);
    }
    stepFrames(20);
    EXPECT_EQ(monster->followTarget.get(), gem) << "the monster looks at a held gem";
    auto* sparkle = dynamic_cast<engine::ParticleSystem*>(gem->getChildren().front());
    ASSERT_NE(sparkle, nullptr);
    EXPECT_EQ(sparkle->getPositionType(), engine::ParticleSystem::PositionType::Relative);
    EXPECT_GT(worldOf(gem).x, from.x + 200);
    touchEnded(worldOf(gem));
    stepFrames(1);
    EXPECT_FALSE(DraggableObject::draggingLock.isSet());
}

}  // namespace
