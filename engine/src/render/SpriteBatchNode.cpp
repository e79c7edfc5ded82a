/*
 * Gathers the visible sprites below one node into a list of world-space quads and submits them
 * together with one texture, blend mode and program state. Each visit empties the list, fills it
 * through collect and makes at most one submission, at the batch's own global z order. Sprites
 * supply their quads through makeWorldQuad; their draw is not called.
 */
#include "engine/render/SpriteBatchNode.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"

namespace engine {

SpriteBatchNode* SpriteBatchNode::create(const std::string& file, size_t capacity) {
    return createWithTexture(TextureCache::shared().addImage(file), capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, size_t capacity) {
    auto* batch = new SpriteBatchNode();
    return autoreleasedIfInit(batch, batch->initWithTexture(texture, capacity));
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, size_t capacity) {
    if (!Node::init()) return false;
    setTexture(texture);
    quads_.reserve(capacity);
    return true;
}

void SpriteBatchNode::setTexture(Texture2D* texture) {
    if (!texture) {
        logTagged(LogLevel::Error, "render", "batch node with a null texture; using the placeholder");
        texture = TextureCache::shared().getPlaceholder();
    }
    texture_ = texture;
    TextureCache::shared().reload(texture);
}

// Walks depth first, with world already including node's own transform. The index i carries over
// between the two loops: children with z -1, 0 and 2 give the order -1, the sprite, 0, 2. The
// batch itself adds no quad, so its children all run in the second loop.
void SpriteBatchNode::collect(Node* node, const AffineTransform& world) {
    const std::vector<Node*>& children = node->getSortedChildren();
    size_t i = 0;
    auto visitChild = [&](Node* child) {
        // A hidden child takes its whole subtree with it, as does a child that is not a sprite.
        if (!child->isVisible()) return;
        auto* sprite = dynamic_cast<Sprite*>(child);
        if (!sprite) {
            if (!warnedForeign_) {
                logTagged(LogLevel::Warning, "render", "a batch node draws only sprites; a %s child is not drawn",
                          child->getName().empty() ? "nameless" : child->getName().c_str());
                warnedForeign_ = true;
            }
            return;
        }
        AffineTransform childWorld = world * sprite->getNodeToParentTransform();
        collect(sprite, childWorld);
    };
    if (node != this) {
        // Children with negative z first, then the sprite itself, then the rest.
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) visitChild(children[i]);
        // This cast relies on visitChild passing only sprites on to collect.
        auto* sprite = static_cast<Sprite*>(node);
        // A fully transparent sprite adds no quad, yet its children are still walked.
        if (sprite->getTexture() && sprite->getDisplayedOpacity() > 0) {
            // One flag serves both warnings, so a batch logs only the first of either kind.
            if (sprite->getTexture() != texture_.get() && !warnedForeign_) {
                logTagged(LogLevel::Warning, "render", "a batch node's sprite has another texture; drawn with the batch's");
                warnedForeign_ = true;
            }
            quads_.push_back(sprite->makeWorldQuad(world));
        }
    }
    for (; i < children.size(); ++i) visitChild(children[i]);
}

void SpriteBatchNode::visit(Renderer& renderer, const AffineTransform& parentTransform, uint32_t) {
    if (!isVisible()) return;
    AffineTransform world = parentTransform * getNodeToParentTransform();
    quads_.clear();
    collect(this, world);
    if (!quads_.empty())
        renderer.submitQuads(texture_.get(), programState_.get(), blend_, quads_.data(), quads_.size(), getGlobalZOrder());
}

void SpriteBatchNode::forEachHeldTexture(const std::function<void(Texture2D*)>& visit) const {
    if (texture_) visit(texture_.get());
}

}  // namespace engine
