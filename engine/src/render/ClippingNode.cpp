/*
 * Draws a node's content through the shape of a stencil node. The stencil is not added as a child,
 * so enter, exit and cleanup calls are passed on to it by hand. visit draws the stencil between
 * beginClip and beginClipContent, then the content up to endClip.
 */
#include "engine/render/ClippingNode.h"

#include "engine/render/Renderer.h"

namespace engine {

ClippingNode* ClippingNode::create() { return create(nullptr); }

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* node = new ClippingNode();
    if (!autoreleasedIfInit(node, node->init())) return nullptr;
    node->setStencil(stencil);
    return node;
}

bool ClippingNode::init() { return Node::init(); }

ClippingNode::~ClippingNode() = default;

void ClippingNode::setStencil(Node* stencil) {
    if (stencil_.get() == stencil) return;
    // A running old stencil must leave before the assignment drops the reference to it.
    if (stencil_ && stencil_->isRunning()) {
        stencil_->onExitTransitionDidStart();
        stencil_->onExit();
    }
    stencil_ = stencil;
    if (stencil_ && isRunning()) {
        stencil_->onEnter();
        stencil_->onEnterTransitionDidFinish();
    }
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_) stencil_->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (stencil_) stencil_->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    if (stencil_) stencil_->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (stencil_) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencil_) stencil_->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    if (!isVisible()) return;
    // Nothing to clip by: the inverted node shows everything, the normal one nothing.
    if (!stencil_ || !stencil_->isVisible()) {
        if (inverted_) Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    // Without a clip the content is drawn whole, and endClip is not called.
    if (!renderer.beginClip(getGlobalZOrder(), alphaThreshold_, inverted_)) {
        Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    // The stencil is placed in this node's own space, so it moves with the node.
    AffineTransform world = parentTransform * getNodeToParentTransform();
    stencil_->visit(renderer, world, parentFlags | FlagTransformDirty);
    renderer.beginClipContent();
    Node::visit(renderer, parentTransform, parentFlags);
    renderer.endClip();
}

}  // namespace engine
