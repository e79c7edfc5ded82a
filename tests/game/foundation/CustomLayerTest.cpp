// The input layer base: inactive when made; only activate and deactivate move the flag.

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "game/foundation/CustomLayer.h"
#include "support/Harness.h"

namespace {

// A layer that overrides none of the hooks, as the stage and the in-game bar do.
class PlainInputLayer : public CustomLayer {
public:
    static PlainInputLayer* create() { return engine::createAndInit<PlainInputLayer>(); }
};

class CustomLayerTest : public testsupport::EngineTest {};

TEST_F(CustomLayerTest, ANewLayerIsInactiveUntilActivated) {
    auto* layer = PlainInputLayer::create();
    runScene()->addChild(layer);
    stepFrames(2);
    EXPECT_FALSE(layer->isActive());
    layer->activate();
    EXPECT_TRUE(layer->isActive());
    layer->deactivate();
    EXPECT_FALSE(layer->isActive());
}

TEST_F(CustomLayerTest, TurnOnAndTurnOffOfTheBaseLeaveTheFlagAlone) {
    auto* layer = PlainInputLayer::create();
    layer->turnOn();
    EXPECT_FALSE(layer->isActive());
    layer->activate();
    layer->turnOff();
    EXPECT_TRUE(layer->isActive());
    EXPECT_TRUE(layer->isVisible());
}

}  // namespace
