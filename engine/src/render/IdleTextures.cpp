#include "engine/render/IdleTextures.h"

#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace engine {

IdleTextures unloadIdleTextures() {
    const auto frames = SpriteFrameCache::shared().framesByTexture();
    IdleTextures idle;
    TextureCache::shared().forEachTexture([&](Texture2D* texture, int keys) {
        if (!texture->isLoaded() || !texture->canUnloadPixels()) return;
        const auto shown = frames.find(texture);
        const int cached = keys + (shown == frames.end() ? 0 : shown->second);
        if (static_cast<int>(texture->getReferenceCount()) > cached) return;  // something else holds it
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

}  // namespace engine
