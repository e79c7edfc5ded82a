// A rock's outlines follow its cracked pictures: at every stage a tap on its middle takes hold of
// it and one on the picture's empty corner does not; it rests on the table; broken, it leaves
// three pieces and a gem where it lay, even outside the minerals activity.

#include "ObjectsFixture.h"

#include "game/objects/Gem.h"
#include "game/objects/Rock.h"

using namespace objectstest;
using engine::Vec2;

namespace {

class RockTest : public ObjectsTest {
protected:
    void SetUp() override {
        ObjectsTest::SetUp();
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile("afternoon2.plist");
        rock = Rock::create();
        rock->setPosition(0.4f * W, 0.6f * H);
        activity->addChild(rock, 3);
        rock->getPhysicsBody()->setEnabled(true);
        settle(240);
    }
    Rock* rock = nullptr;
};

TEST_F(RockTest, EveryCrackStageIsHeldByItsMiddleRestsOnTheTableAndBreaksOnTheThirdTap) {
    const engine::Size size = rock->getContentSize();
    for (int stage = 1; stage <= 3; ++stage) {
        SCOPED_TRACE(stage);
        EXPECT_EQ(rock->stage, stage);
        EXPECT_TRUE(rock->hitTest(worldOf(rock)));
        EXPECT_FALSE(rock->hitTest(worldOf(rock) + Vec2{-0.49f * size.width, 0.49f * size.height}));
        const float bottom = rock->getBoundingBox().getMinY();
        EXPECT_GT(bottom, activity->tableTop() - 40);
        EXPECT_LT(bottom, activity->tableTop() + 60);
        tap(worldOf(rock));
        settle(60);
    }
    EXPECT_EQ(rock->stage, 4);
    EXPECT_FALSE(rock->isVisible());
    size_t gems = 0;
    for (engine::Node* child : activity->getChildren()) gems += child->getName() == "gem";
    EXPECT_EQ(gems, 1u);
    EXPECT_TRUE(playedSound("gemappears.mp3"));
    EXPECT_EQ(playCount("rocktap.mp3"), 3);
    EXPECT_FALSE(DraggableObject::draggingLock.isSet());
}

}  // namespace
