/*
 * Keeps textures by key so that each image is loaded once and shared. Lookups try the name as
 * given, then the full path it resolves to. With asyncDecoding_ set, addImage and reload return
 * textures whose pixels are still being decoded and note their keys in decoding_, which
 * finishDecoding later works through. Unused textures are found by their reference count.
 */
#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "render/SharedCache.h"

namespace engine {

TextureCache& TextureCache::shared() { return SharedCache<TextureCache>::get(); }

void TextureCache::resetShared() { SharedCache<TextureCache>::reset(); }

std::string TextureCache::fullPath(const std::string& fileName) const {
    if (resolver_) return resolver_(fileName);
    return FileUtils::shared().fullPathForFilename(fileName);
}

Texture2D* TextureCache::getPlaceholder() {
    // One placeholder is made on first use and shared by every failed load. It is not entered in
    // textures_, so a later addImage of the same name tries the file again.
    if (!placeholder_) placeholder_ = Texture2D::createPlaceholder();
    return placeholder_.get();
}

Texture2D* TextureCache::addImage(const std::string& fileName) {
    // Finds keys given to addTexture as well, and avoids resolving the name.
    if (auto it = textures_.find(fileName); it != textures_.end()) return reloaded(it->second.get());
    std::string path = fullPath(fileName);
    if (path.empty()) {
        logTagged(LogLevel::Error, "render", "image not found: %s; showing a placeholder", fileName.c_str());
        return getPlaceholder();
    }
    // Two names that resolve to the same path share one texture.
    if (auto it = textures_.find(path); it != textures_.end()) return reloaded(it->second.get());

    std::vector<uint8_t> bytes = FileUtils::shared().getDataFromFile(path);
    if (bytes.empty()) return getPlaceholder();  // the files service said why
    std::string error;
    int width = 0, height = 0;
    // Only the header is read here. If that fails, the bytes have not been moved away, and the
    // full load below runs and reports the error.
    if (asyncDecoding_ && Image::readPngSize(bytes.data(), bytes.size(), width, height, &error)) {
        Texture2D* texture = Texture2D::createDecoding(std::move(bytes), width, height, path);
        textures_[path] = texture;
        decoding_.push_back(path);
        return texture;
    }
    Image image;
    if (!image.loadPng(bytes.data(), bytes.size(), path, &error)) {
        logTagged(LogLevel::Error, "render", "image %s is not a readable PNG (%s); showing a placeholder",
                  fileName.c_str(), error.c_str());
        return getPlaceholder();
    }
    Texture2D* texture = Texture2D::createWithImage(std::move(image), false, path);
    textures_[path] = texture;
    return texture;
}

// Keys are kept rather than pointers, so a texture removed in the meantime is skipped. A key
// listed twice does no harm, because a texture with no pending decode returns at once.
void TextureCache::finishDecoding() {
    for (const std::string& key : decoding_) {
        auto it = textures_.find(key);
        if (it != textures_.end()) it->second->finishDecoding();
    }
    decoding_.clear();
}

void TextureCache::addTexture(const std::string& key, Texture2D* texture) {
    if (!texture || key.empty()) return;
    textures_[key] = texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& fileNameOrKey) const {
    if (auto it = textures_.find(fileNameOrKey); it != textures_.end()) return it->second.get();
    std::string path = fullPath(fileNameOrKey);
    if (path.empty()) return nullptr;
    auto it = textures_.find(path);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeUnusedTextures() {
    // A texture dropped here may release nothing else, but loop in case a texture's death frees
    // the last hold on another (e.g. a future texture that keeps a source texture).
    bool removed = true;
    while (removed) {
        removed = false;
        for (auto it = textures_.begin(); it != textures_.end();) {
            // A count of 1 is the cache's own hold. A texture stored under two keys counts at
            // least 2 and stays.
            if (it->second->getReferenceCount() == 1) {
                it = textures_.erase(it);
                removed = true;
            } else {
                ++it;
            }
        }
    }
}

void TextureCache::removeTexture(Texture2D* texture) {
    // Goes through the whole map, since the same texture may be stored under several keys.
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.get() == texture) it = textures_.erase(it);
        else ++it;
    }
}

void TextureCache::removeTextureForKey(const std::string& fileNameOrKey) {
    // An exact key wins; the name is resolved only when nothing was erased.
    if (textures_.erase(fileNameOrKey) > 0) return;
    std::string path = fullPath(fileNameOrKey);
    if (!path.empty()) textures_.erase(path);
}

void TextureCache::removeAllTextures() { textures_.clear(); }

size_t TextureCache::textureBytes() const {
    size_t bytes = 0;
    // The shared placeholder is not in the map and so is not counted.
    for (const auto& [key, texture] : textures_) bytes += texture->isLoaded() ? texture->getByteSize() : 0;
    return bytes;
}

void TextureCache::reload(Texture2D* texture) {
    // The path is the key under which addImage stored the texture, so finishDecoding can find it.
    if (texture && texture->reloadPixels(asyncDecoding_)) decoding_.push_back(texture->getPath());
}

Texture2D* TextureCache::reloaded(Texture2D* texture) {
    reload(texture);
    return texture;
}

}  // namespace engine
