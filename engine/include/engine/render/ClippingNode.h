#pragma once
// A node whose children are drawn only where its stencil node draws (stencil buffer clipping).
//
// The stencil is any node (usually a sprite) that is not a child: it is drawn into the stencil
// only, in the clipping node's space, so it moves, turns and scales with the clipping node. With
// an alpha threshold below 1, stencil texels whose alpha is at or below it do not count (0.05
// clips to the visible part of a picture); at 1 every drawn pixel counts. Inverted draws the
// children outside the stencil instead. Clipping nodes nest up to 8 deep (one stencil bit each);
// the stencil state is restored after each.
//
// The stencil takes part in the life cycle: it enters, exits and is cleaned up with the clipping
// node, so its actions run. Without a stencil (or with a hidden one) nothing is drawn unless
// inverted.

#include "engine/scene/Node.h"

namespace engine {

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    bool init() override;

    Node* getStencil() const { return stencil_.get(); }
    void setStencil(Node* stencil);
    float getAlphaThreshold() const { return alphaThreshold_; }
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    bool isInverted() const { return inverted_; }
    void setInverted(bool inverted) { inverted_ = inverted; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;

    ~ClippingNode() override;

protected:
    ClippingNode() = default;
    RefPtr<Node> stencil_;
    float alphaThreshold_ = 1;
    bool inverted_ = false;
};

}  // namespace engine
