/*
 * Builds the one colour layer and fades its colour on request; the tag on each tint is what lets
 * the next request find and stop it.
 */
#include "game/day/SkyLayer.h"

#include "engine/actions/Actions.h"
#include "game/foundation/CustomGlobals.h"

namespace {
constexpr int tintActionTag = 1;
}

SkyLayer* SkyLayer::create() {
    auto* layer = new SkyLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool SkyLayer::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size& canvas = CustomGlobals::canvasSize;
    colorLayer = engine::LayerColor::create(startColor, canvas.width, 2 * canvas.height);
    colorLayer->setAnchorPoint({0.5f, 0.0f});
    colorLayer->setPosition(0.5f * CustomGlobals::visibleSize.width, 0);
    colorLayer->setGlobalZOrder(skyGlobalZOrder);
    addChild(colorLayer);
    setVisible(false);
    return true;
}

void SkyLayer::tintToColorInTime(const engine::Color3B& colour, float seconds) {
    // Stopping by tag leaves other actions on the colour layer running; two tints at once would
    // both write its colour.
    colorLayer->stopActionByTag(tintActionTag);
    engine::Action* tint = engine::TintTo::create(seconds, colour);
    tint->setTag(tintActionTag);
    colorLayer->runAction(tint);
}
