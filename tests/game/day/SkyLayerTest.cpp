// The sky behind the stage: its colour layer, its place behind everything, the tint each activity
// gives it when prepared, and its showing and hiding with the stage.

#include <gtest/gtest.h>

#include "FlowFixture.h"

namespace daytest {
namespace {

class SkyLayerTest : public FlowFixture {
protected:
    testsupport::CapturedLog quiet;
};

TEST_F(SkyLayerTest, TheSkyIsABlueLayerTwoScreensHighBehindEverythingAndStartsHidden) {
    for (float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        startFlow(scale);
        const engine::Size canvas = CustomGlobals::canvasSize;
        engine::LayerColor* layer = sky->colorLayer;
        EXPECT_FALSE(sky->isVisible());
        EXPECT_EQ(layer->getColor(), (engine::Color3B{0, 0, 255}));
        EXPECT_EQ(layer->getOpacity(), 255);
        EXPECT_EQ(layer->getContentSize(), (engine::Size{canvas.width, 2 * canvas.height}));
        EXPECT_EQ(layer->getGlobalZOrder(), -3.0f);
        // Centred on the bottom edge of the screen.
        const engine::Rect box = layer->getBoundingBox();
        EXPECT_FLOAT_EQ(box.getMidX(), 0.5f * CustomGlobals::visibleSize.width);
        EXPECT_FLOAT_EQ(box.getMinY(), 0.0f);
        // Created between the monster menu and the stage.
        const std::vector<engine::Node*>& layers = root->getChildren();
        const auto at = [&layers](engine::Node* node) {
            return std::find(layers.begin(), layers.end(), node) - layers.begin();
        };
        EXPECT_LT(at(root->menuMonstersLayer), at(sky));
        EXPECT_EQ(at(sky) + 1, at(stage));
        EXPECT_EQ(at(stage) + 1, at(curtain));
    }
}

TEST_F(SkyLayerTest, EachPreparedActivityTintsTheSkyToItsColourOverOneSecond) {
    startFlow(1.0f);
    enterDay(DayType::School, 1);
    // Entering the day: from the engine's blue to the activity's colour.
    const engine::Color3B target = stage->getCurrentActivity()->skyColor;
    harness.stepSeconds(0.3);
    const engine::Color3B halfway = sky->colorLayer->getColor();
    EXPECT_GT(halfway.g, 0);
    EXPECT_LT(halfway.g, target.g);
    EXPECT_GT(halfway.b, target.b);
    harness.stepSeconds(0.5);
    EXPECT_EQ(sky->colorLayer->getColor(), target);

    // Another colour at once, then a change of mind before the first tint is over: the last wins.
    Activity* breakfast = stage->getCurrentActivity();
    breakfast->skyColor = Activity::dinnerSky;
    breakfast->prepare();
    harness.stepSeconds(0.5);
    breakfast->skyColor = Activity::bedtimeSky;
    breakfast->prepare();
    harness.stepSeconds(0.9);
    EXPECT_NE(sky->colorLayer->getColor(), Activity::bedtimeSky);
    harness.stepSeconds(0.15);
    EXPECT_EQ(sky->colorLayer->getColor(), Activity::bedtimeSky);
}

TEST_F(SkyLayerTest, TheSkyShowsWithTheStageAndHidesWithIt) {
    startFlow(0.5f);
    enterDay(DayType::Museum, 6);
    EXPECT_TRUE(sky->isVisible());
    EXPECT_TRUE(stage->isVisible());
    curtain->moveFromGameToMenu();
    harness.stepSeconds(0.7);
    EXPECT_FALSE(sky->isVisible());
    EXPECT_FALSE(stage->isVisible());
}

}  // namespace
}  // namespace daytest
