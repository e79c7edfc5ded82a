#pragma once
// Layers are full-canvas nodes positioned by their bottom-left corner.

#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

protected:
    Layer();
};

// A layer filled with one colour. Anchor (0, 0); an explicitly set anchor is honoured for its
// position (setting it turns "ignore anchor" off).
class LayerColor : public Layer {
public:
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);
    void setAnchorPoint(const Vec2& anchor) override;
    void draw(Renderer& renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    LayerColor();
};

}  // namespace engine
