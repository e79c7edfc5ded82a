// The bath's bubbles: they rise from a new random place and size each time and pop when tapped.

#include "ObjectsFixture.h"

#include <set>

#include "engine/render/ParticleSystem.h"
#include "game/objects/Bubble.h"

using namespace objectstest;
using engine::Vec2;

namespace {

// Runs one bubble inside an activity and reads its position, scale and opacity after fresh rises,
// refused taps and accepted taps. The set-up randomizes the bubble once and steps a frame, so each
// test starts with it already in the scene.
class BubbleTest : public ObjectsTest {
protected:
    void SetUp() override {
        ObjectsTest::SetUp();
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile("evening2.plist");
        bubble = Bubble::create();
        activity->addChild(bubble);
        bubble->randomizeAspect();
        stepFrames(1);
    }
    Bubble* bubble = nullptr;
};

TEST_F(BubbleTest, EachRiseStartsAtTheBottomWithANewPlaceAndSize) {
    std::set<int> places;
    std::set<int> sizes;
    for (int k = 0; k < 12; ++k) {
        bubble->randomizeAspect();
        EXPECT_EQ(bubble->getPositionY(), 0);
        EXPECT_GE(bubble->getPositionX(), 0.1f * W);
        EXPECT_LT(bubble->getPositionX(), 0.9f * W);
        EXPECT_GE(bubble->getScale(), 0.8f - 1e-4f);
        EXPECT_LE(bubble->getScale(), 1.3f + 1e-4f);
        EXPECT_EQ(bubble->getOpacity(), Bubble::risingOpacity);
        places.insert(static_cast<int>(bubble->getPositionX()));
        // Scales are rounded to tenths so that near-equal sizes count once: 1.04 gives 10.9,
        // stored as 10. The range 0.8 to 1.3 leaves at most six values.
        sizes.insert(static_cast<int>(bubble->getScale() * 10 + 0.5f));
    }
    EXPECT_GT(places.size(), 5u);
    EXPECT_GT(sizes.size(), 2u);
    // It rises 1.3 screen heights in 4 to 13 s, then starts again.
    stepSeconds(14);
    // 14 s outlasts even the slowest rise, so staying below the top shows that the bubble
    // restarted.
    EXPECT_LT(bubble->getPositionY(), 1.3f * H);
}

TEST_F(BubbleTest, ATapPopsItOnlyWhileTheActivityIsActive) {
    stepSeconds(1);
    activity->deactivate();
    tap(worldOf(bubble));
    EXPECT_EQ(bubble->getOpacity(), Bubble::risingOpacity);
    activity->activate();
    // The same kind of tap now pops it, so the earlier one failed because of the inactive
    // activity, not a missed position.
    tap(worldOf(bubble));
    EXPECT_EQ(bubble->getOpacity(), 0);
    EXPECT_TRUE(bubble->popParticles->isActive());
    EXPECT_EQ(played.size(), 1u);
    // Searching back from position 0 can match only at the start, making this a prefix test.
    EXPECT_EQ(played.front().rfind("bubble_0", 0), 0u);
    stepSeconds(0.5);
    // 0.8 is the smallest rising scale, so anything below it proves shrinking.
    EXPECT_LT(bubble->getScale(), 0.8f);
    stepSeconds(0.6);
    EXPECT_LT(bubble->getPositionY(), 0.1f * H) << "popped, it rises again from the bottom";
    EXPECT_EQ(bubble->getOpacity(), Bubble::risingOpacity);
}

}  // namespace
