#pragma once
// Textures loaded from image files, once each, keyed by the file's full path.
//
// File names are resolved through FileUtils::shared() (or the resolver set here). A file that is
// missing or is not a readable PNG gives one log line and the shared placeholder texture (a
// magenta and white checkerboard, see Texture2D::isPlaceholder); a placeholder is not cached, so
// a file that appears later loads then. Never null.

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"

namespace engine {

class TextureCache {
public:
    // The engine's cache.
    static TextureCache& shared();
    // Drops every texture of the shared cache (tests start from an empty one).
    static void resetShared();

    // Loads the file once; later calls answer the cached texture (decoding it again in the
    // background if it gave its pixels up, see Texture2D::unloadPixels). Never null. A PNG whose header is
    // sound decodes on the decoding threads (Texture2D::createDecoding): the call returns once the file is
    // read, so sheets added one after another decode at the same time.
    Texture2D* addImage(const std::string& fileName);
    // Waits for the decodes started since the last call, in the order the images were added (the
    // director calls it at the end of every frame).
    void finishDecoding();
    // Decoding on other threads is on by default; off, addImage decodes before it returns.
    void setAsyncDecoding(bool on) { asyncDecoding_ = on; }
    bool isAsyncDecoding() const { return asyncDecoding_; }
    // Brings back the pixels of a texture that gave them up (Texture2D::unloadPixels) the way
    // addImage loads: on the decoding threads, complete by the end of the frame, or at once.
    // Nothing for a texture that holds its pixels (or null).
    void reload(Texture2D* texture);
    // Caches a texture made elsewhere under a key (replacing what was there).
    void addTexture(const std::string& key, Texture2D* texture);
    // The cached texture for a file name or full path, or null (nothing is loaded).
    Texture2D* getTextureForKey(const std::string& fileNameOrKey) const;

    // Drops every texture nothing but the cache holds (reference count 1).
    void removeUnusedTextures();
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& fileNameOrKey);
    void removeAllTextures();
    size_t size() const { return textures_.size(); }
    // Visits every cached texture with the number of keys it is cached under.
    template <typename Visit>
    void forEachTexture(Visit visit) const;
    // The RGBA bytes of every cached texture that holds its pixels (width x height x 4 each).
    size_t textureBytes() const;

    // The placeholder handed out for failed loads (one shared instance).
    Texture2D* getPlaceholder();

    // Overrides how a file name becomes a full path (empty = not found). Default: FileUtils::shared().
    void setPathResolver(std::function<std::string(const std::string&)> resolver) { resolver_ = std::move(resolver); }

private:
    std::string fullPath(const std::string& fileName) const;
    Texture2D* reloaded(Texture2D* texture);

    std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
    RefPtr<Texture2D> placeholder_;
    std::function<std::string(const std::string&)> resolver_;
    std::vector<std::string> decoding_;  // keys of textures added decoding, oldest first
    bool asyncDecoding_ = true;
};

template <typename Visit>
void TextureCache::forEachTexture(Visit visit) const {
    std::unordered_map<Texture2D*, int> keys;
    for (const auto& [key, texture] : textures_) ++keys[texture.get()];
    for (const auto& [texture, count] : keys) visit(texture, count);
}

}  // namespace engine
