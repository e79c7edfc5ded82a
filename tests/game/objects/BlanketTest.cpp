// The blanket outside the wake-up: in the going-to-sleep activity its first tap only marks that the
// first tap happened; the monster is not woken.

#include "ObjectsFixture.h"

#include "game/objects/Blanket.h"

using namespace objectstest;
using engine::Vec2;

namespace {

class BlanketTest : public ObjectsTest {
protected:
    void SetUp() override {
        startStage(Activity::GoToSleep);
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile("evening3.plist");
    }
};

TEST_F(BlanketTest, InTheGoingToSleepTheFirstTapOnlyMarksItself) {
    Blanket::isActivated = true;
    Blanket* blanket = Blanket::create();
    EXPECT_FALSE(Blanket::isActivated) << "a new blanket clears the mark";
    blanket->setPosition(0.5f * W, 0.3f * H);
    activity->addChild(blanket);
    monster->sleep(false);
    stepFrames(1);

    tap(Vec2{0.5f * W + 400, 0.3f * H});
    stepFrames(1);
    EXPECT_TRUE(Blanket::isActivated);
    EXPECT_EQ(monster->wakeUpTapCount, 0) << "not woken";
    EXPECT_EQ(monster->state, MonsterState::Asleep);
    EXPECT_TRUE(playedSound("blanket.mp3"));
    stepSeconds(0.6);
    EXPECT_TRUE(blanket->isLowered);

    // An inactive activity: not claimed.
    activity->deactivate();
    played.clear();
    tap(Vec2{0.5f * W + 400, 0.1f * H});
    stepSeconds(0.6);
    EXPECT_FALSE(playedSound("blanket.mp3"));
    EXPECT_TRUE(blanket->isLowered);
}

}  // namespace
