/*
 * Frees the pixels of loaded textures that no visible node of the running scene holds, and loads
 * them again when a hidden part of the scene is shown. A texture is idle when its reference count
 * is fully explained by cache keys, sprite frames and hidden nodes; any further reference keeps it
 * loaded.
 */
#include "engine/render/IdleTextures.h"

#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

// What the running scene's nodes hold of one texture.
struct SceneHolds {
    bool shown = false;  // a visible node holds it
    int hidden = 0;      // the holds of hidden nodes
};

using HoldsByTexture = std::unordered_map<const Texture2D*, SceneHolds>;

// A node counts as visible only if all its ancestors are. Hidden holds are counted one by one, not
// per node, so that they can be set against the reference count.
void collectHolds(const Node& node, bool ancestorsVisible, HoldsByTexture& holds) {
    const bool visible = ancestorsVisible && node.isVisible();
    node.forEachHeldTexture([&](Texture2D* texture) {
        SceneHolds& held = holds[texture];
        if (visible) held.shown = true;
        else held.hidden += 1;
    });
    for (const Node* child : node.getChildren()) collectHolds(*child, visible, holds);
}

HoldsByTexture runningSceneHolds() {
    HoldsByTexture holds;
    if (const Scene* scene = Director::getInstance()->getRunningScene()) collectHolds(*scene, true, holds);
    return holds;
}

void reloadVisibleSubtree(const Node& node, TextureCache& cache) {
    node.forEachHeldTexture([&](Texture2D* texture) {
        if (!texture->isLoaded()) cache.reload(texture);
    });
    for (const Node* child : node.getChildren()) {
        if (child->isVisible()) reloadVisibleSubtree(*child, cache);
    }
}

}  // namespace

IdleTextures unloadIdleTextures() {
    const auto frames = SpriteFrameCache::shared().framesByTexture();
    const HoldsByTexture scene = runningSceneHolds();
    IdleTextures idle;
    TextureCache::shared().forEachTexture([&](Texture2D* texture, int keys) {
        if (!texture->isLoaded() || !texture->canUnloadPixels()) return;
        const auto shown = frames.find(texture);
        int holders = keys + (shown == frames.end() ? 0 : shown->second);
        if (const auto held = scene.find(texture); held != scene.end()) {
            if (held->second.shown) return;
            holders += held->second.hidden;
        }
        // One key, two frames and one hidden hold explain 4 references. A count of 4 lets the
        // pixels go; a count of 5 keeps them.
        if (static_cast<int>(texture->getReferenceCount()) > holders) return;  // something else holds it
        idle.count += 1;
        idle.bytes += texture->getByteSize();
        texture->unloadPixels();
    });
    if (idle.count > 0) {
        logTagged(LogLevel::Info, "render", "%zu idle textures gave up their pixels (%.1f MiB)", idle.count,
                  static_cast<double>(idle.bytes) / (1024.0 * 1024.0));
    }
    return idle;
}

// Checks the ancestors but not the node's own flag, so call it once the node itself is visible.
// Hidden children are skipped together with everything below them.
void reloadTexturesShownBy(const Node& node) {
    for (const Node* parent = node.getParent(); parent; parent = parent->getParent()) {
        if (!parent->isVisible()) return;  // still hidden: it comes back when that parent shows
    }
    reloadVisibleSubtree(node, TextureCache::shared());
}

}  // namespace engine
