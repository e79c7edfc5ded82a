/*
 * Builds nodes sized to the Director's visible area, either plain or filled with one color. Setup
 * runs from Node::init up through each derived init, and a false result from an earlier step ends
 * it.
 */
#include "engine/scene/Layer.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace engine {

Layer::Layer() = default;

Layer* Layer::create() {
    auto* layer = new Layer();
    return autoreleasedIfInit(layer, layer->init());
}

bool Layer::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

LayerColor::LayerColor() = default;

LayerColor* LayerColor::create(const Color4B& color) {
    Size size = Director::getInstance()->getVisibleSize();
    return create(color, size.width, size.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    return autoreleasedIfInit(layer, layer->initWithColor(color, width, height));
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setContentSize(Size{width, height});
    setColor(Color3B{color.r, color.g, color.b});
    // The color's alpha becomes the node opacity, so draw gets it back through
    // getDisplayedOpacity, already scaled by a cascading parent.
    setOpacity(color.a);
    return true;
}

void LayerColor::setAnchorPoint(const Vec2& anchor) {
    Layer::setAnchorPoint(anchor);
    // Layer::init turns this flag on; choosing an anchor turns it off, so that the position places
    // the anchor point.
    setIgnoreAnchorPointForPosition(false);
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& transform, uint32_t flags) {
    (void)flags;
    drawSolidRect(renderer, transform, Rect{Vec2{}, getContentSize()}, getDisplayedColor(), getDisplayedOpacity(),
                  getGlobalZOrder());
}

}  // namespace engine
