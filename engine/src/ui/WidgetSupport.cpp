/*
 * Helpers that test visibility up the parent chain and turn a picture name into a sprite.
 */
#include "ui/WidgetSupport.h"

#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Node.h"

namespace engine {

bool isShownWithAncestors(const Node& node) {
    // The walk includes the node itself and ends at the first hidden one.
    for (const Node* n = &node; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

Sprite* spriteForName(const std::string& name) {
    if (SpriteFrame* frame = SpriteFrameCache::shared().findSpriteFrame(name)) {
        return Sprite::createWithSpriteFrame(frame);
    }
    return Sprite::create(name);
}

}  // namespace engine
