#pragma once
// Named sprite frames, loaded from texture-atlas property lists.
//
// Atlas format (the texture packer's plist, "format" 2 in its metadata; 0, 1 and 3 are read too):
//
//   frames:   { "name.png": { frame: "{{x,y},{w,h}}", offset: "{x,y}", rotated: <bool>,
//                             sourceColorRect: "{{x,y},{w,h}}", sourceSize: "{w,h}" }, ... }
//   metadata: { format: 2, textureFileName: "atlas.png", realTextureFileName: "atlas.png",
//               size: "{w,h}" }
//
// The texture: the metadata's textureFileName, then its realTextureFileName (often a path on the
// artist's machine), then the plist's name with ".png", the first that exists; each is looked up
// beside the plist first, then through FileUtils. Frame names are literal. A name that two loaded
// atlases both hold keeps the frame loaded first (one log line). Removing an atlas removes the
// frames it brought; its texture then goes at the next TextureCache::removeUnusedTextures.
//
// Failures: a missing or malformed plist adds nothing (one log line); a frame outside its texture
// is skipped (one log line); a missing texture gives its frames the placeholder texture. Asking for
// an unknown frame gives one log line and a 64x64 placeholder frame, never null.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/SpriteFrame.h"

namespace engine {

class Value;

class SpriteFrameCache {
public:
    static SpriteFrameCache& shared();
    static void resetShared();

    // Adds the atlas's frames. Loading an atlas that is already loaded adds nothing; should its
    // texture have given its pixels up (see IdleTextures.h), they start loading again.
    void addSpriteFramesWithFile(const std::string& plist);
    // The same with the texture given by file name (ignores the plist's metadata).
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    // The textures a loaded atlas's frames show (each once, placeholders left out); none for an
    // atlas that is not loaded.
    std::vector<Texture2D*> atlasTextures(const std::string& plist) const;
    // Removes the frames the atlas brought; an atlas that is not loaded: nothing happens.
    void removeSpriteFramesFromFile(const std::string& plist);

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // The frame, or one log line and the placeholder frame.
    SpriteFrame* getSpriteFrameByName(const std::string& name);
    // The frame, or null without a log line (for code that asks whether a frame exists).
    SpriteFrame* findSpriteFrame(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    size_t size() const { return frames_.size(); }
    // The loaded atlases' textures (each counted once, placeholders left out) and what the RGBA
    // pixels of those holding theirs take: the sheets' texture memory.
    size_t atlasTextureCount() const;
    size_t atlasTextureBytes() const;

    SpriteFrame* getPlaceholderFrame();
    // How many of the cached frames (each counted once, whatever its names) show each texture.
    std::unordered_map<const Texture2D*, int> framesByTexture() const;

private:
    std::string atlasKey(const std::string& plist) const;
    void load(const std::string& key, const Value& root, Texture2D* texture);

    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    // Atlas key (full path) -> the frames it brought, by name and object.
    std::unordered_map<std::string, std::vector<std::pair<std::string, SpriteFrame*>>> atlases_;
    RefPtr<SpriteFrame> placeholder_;
};

}  // namespace engine
