/*
 * Loads sprite atlases from property lists and hands out their frames by name.
 * addSpriteFramesWithFile finds the list and its texture, and load turns the entries into frames.
 * Two tables work together: frames_ maps a name to its frame, and atlases_ records under the
 * plist's full path which frames came from it, so that an atlas can be reloaded or removed as a
 * unit. Problems are logged and passed over: a malformed entry is skipped, and a missing texture
 * or frame name gives a placeholder.
 */
#include "engine/render/SpriteFrameCache.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/PlistReader.h"
#include "engine/storage/PlistStrings.h"
#include "engine/storage/Value.h"
#include "render/SharedCache.h"

namespace engine {

namespace {

struct FrameData {
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
};

// NaN compares false with everything, so without this test it would slip through the sign checks
// in readFrame.
bool finite(const Rect& r) {
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
           std::isfinite(r.size.height);
}

// Reads one frame entry in any of the packer's formats; false when it is unusable.
bool readFrame(const Value& entry, int format, FrameData& out) {
    if (!entry.isDict()) return false;
    bool ok = true;
    // Format 0 gives separate numbers, format 3 has key names of its own, and formats 1 and 2
    // share theirs, with rotation read only for 2.
    if (format == 0) {
        out.rect = {entry["x"].asFloat(), entry["y"].asFloat(), entry["width"].asFloat(), entry["height"].asFloat()};
        out.offset = {entry["offsetX"].asFloat(), entry["offsetY"].asFloat()};
        out.originalSize = {std::fabs(entry["originalWidth"].asFloat()), std::fabs(entry["originalHeight"].asFloat())};
    } else if (format == 3) {
        ok = parseRectString(entry["textureRect"].asString(), out.rect);
        // The results of the offset and size parses are not checked, because only a bad rectangle
        // makes an entry unusable; unusable offsets and sizes are replaced below.
        parseVec2String(entry["spriteOffset"].asString(), out.offset);
        parseSizeString(entry["spriteSourceSize"].asString(), out.originalSize);
        out.rotated = entry["textureRotated"].asBool();
    } else {
        ok = parseRectString(entry["frame"].asString(), out.rect);
        parseVec2String(entry["offset"].asString(), out.offset);
        parseSizeString(entry["sourceSize"].asString(), out.originalSize);
        out.rotated = format == 2 && entry["rotated"].asBool();
    }
    if (!ok || !finite(out.rect) || out.rect.size.width <= 0 || out.rect.size.height <= 0 || out.rect.origin.x < 0 ||
        out.rect.origin.y < 0)
        return false;
    if (!std::isfinite(out.offset.x) || !std::isfinite(out.offset.y)) out.offset = {};
    // Written as "not greater than zero" so that NaN is caught too. The frame then counts as
    // untrimmed.
    if (!(out.originalSize.width > 0) || !(out.originalSize.height > 0) || !std::isfinite(out.originalSize.width) ||
        !std::isfinite(out.originalSize.height))
        out.originalSize = out.rect.size;
    out.originalSize = {std::round(out.originalSize.width), std::round(out.originalSize.height)};
    return true;
}

// Keeps the final slash: ui/menu.plist gives ui/, and menu.plist gives an empty string.
std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Only a dot after the last slash starts an extension: menu.v2.plist gives menu.v2.png, while
// a.b/menu gives a.b/menu.png.
std::string withPngExtension(const std::string& plist) {
    size_t slash = plist.find_last_of('/');
    size_t dot = plist.find_last_of('.');
    std::string stem = (dot != std::string::npos && (slash == std::string::npos || dot > slash)) ? plist.substr(0, dot)
                                                                                                 : plist;
    return stem + ".png";
}

// The name to load `name` by: beside the plist at plistPath first, then on the search paths; empty
// when neither has it. Names that would leave their folder are refused (with the files' log line).
std::string locateTexture(const std::string& plistPath, const std::string& name) {
    FileUtils& files = FileUtils::shared();
    if (name.empty()) return {};
    // An absolute name is not relative to the plist's folder, so it goes straight to the general
    // lookup.
    if (name.front() != '/') {
        std::string beside = FileUtils::resolveInDirectory(directoryOf(plistPath), name);
        if (!beside.empty() && !files.fullPathForFilename(beside).empty()) return beside;
    }
    return files.fullPathForFilename(name).empty() ? std::string() : name;
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::shared() { return SharedCache<SpriteFrameCache>::get(); }

// The next call to shared() makes a fresh cache, so a reference from an earlier call must not be
// used after this.
void SpriteFrameCache::resetShared() { SharedCache<SpriteFrameCache>::reset(); }

// The full path lets different spellings of one file share an entry, and it is the key
// addSpriteFramesWithFile stores. A file that cannot be found falls back to the name as given.
std::string SpriteFrameCache::atlasKey(const std::string& plist) const {
    std::string full = FileUtils::shared().fullPathForFilename(plist);
    return full.empty() ? plist : full;
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) { addSpriteFramesWithFile(plist, {}); }

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    std::string path = FileUtils::shared().fullPathForFilename(plist);
    if (path.empty()) {
        logTagged(LogLevel::Error, "render", "atlas not found: %s", plist.c_str());
        return;
    }
    // A second call adds no frames, and a textureFile given with it has no effect.
    if (auto loaded = atlases_.find(path); loaded != atlases_.end()) {
        // Its frames stay cached; a page that gave its pixels up starts loading them again.
        for (const auto& [name, frame] : loaded->second) TextureCache::shared().reload(frame->getTexture());
        return;
    }
    Value root = PlistReader::readFile(path);
    if (root.isNull()) return;  // the reader said why
    if (!root["frames"].isDict()) {
        logTagged(LogLevel::Error, "render", "atlas %s has no frames; nothing added", plist.c_str());
        return;
    }
    // The names an atlas may give its texture, in the order tried: the packer's textureFileName
    // (beside the plist), its realTextureFileName (often a path on the artist's machine), then the
    // plist's own name with ".png". Each is looked for beside the plist, then on the search paths.
    std::vector<std::string> candidates;
    if (!textureFile.empty()) {
        candidates.push_back(textureFile);
    } else {
        const Value& metadata = root["metadata"];
        for (const char* key : {"textureFileName", "realTextureFileName"}) {
            std::string name = metadata[key].asString();
            if (!name.empty() && std::find(candidates.begin(), candidates.end(), name) == candidates.end()) {
                candidates.push_back(std::move(name));
            }
        }
        // Without a slash, find_last_of gives npos and adding one wraps to 0, so the whole name is
        // kept.
        std::string own = withPngExtension(plist.substr(plist.find_last_of('/') + 1));
        if (std::find(candidates.begin(), candidates.end(), own) == candidates.end()) candidates.push_back(own);
    }
    Texture2D* texture = nullptr;
    for (const std::string& name : candidates) {
        std::string found = locateTexture(path, name);
        if (!found.empty()) {
            texture = TextureCache::shared().addImage(found);
            break;
        }
    }
    if (!texture) {
        std::string tried;
        for (const std::string& name : candidates) tried += (tried.empty() ? "" : ", ") + name;
        logTagged(LogLevel::Error, "render", "atlas %s: texture %s is missing; its frames show a placeholder",
                  plist.c_str(), tried.c_str());
        texture = TextureCache::shared().getPlaceholder();
    }
    load(path, root, texture);
}

void SpriteFrameCache::load(const std::string& key, const Value& root, Texture2D* texture) {
    int format = root["metadata"]["format"].asInt(2);
    if (format < 0 || format > 3) {
        logTagged(LogLevel::Warning, "render", "atlas %s: unknown format %d, reading it as format 2", key.c_str(),
                  format);
        format = 2;
    }
    // Made before the loop, so the atlas counts as loaded even if every frame in it is skipped.
    auto& owned = atlases_[key];
    float texW = static_cast<float>(texture->getPixelsWide()), texH = static_cast<float>(texture->getPixelsHigh());
    for (const auto& [name, entry] : root["frames"].asDict()) {
        FrameData data;
        if (!readFrame(entry, format, data)) {
            logTagged(LogLevel::Error, "render", "atlas %s: frame %s is malformed; skipped", key.c_str(), name.c_str());
            continue;
        }
        SpriteFrame* frame = nullptr;
        // The listed regions mean nothing on the placeholder, so each frame shows all of it but
        // keeps the entry's original size, which sprites take as their content size.
        if (texture->isPlaceholder()) {
            frame = SpriteFrame::create(texture, Rect{0, 0, texW, texH}, false, Vec2{}, data.originalSize);
            frame->setPlaceholder(true);
        } else {
            // A turned frame covers its height across and its width down: 30x40 at (10, 20)
            // reaches x 50 and y 50, so it just fits a 50x50 texture.
            float coverW = data.rotated ? data.rect.size.height : data.rect.size.width;
            float coverH = data.rotated ? data.rect.size.width : data.rect.size.height;
            if (data.rect.origin.x + coverW > texW || data.rect.origin.y + coverH > texH) {
                logTagged(LogLevel::Error, "render", "atlas %s: frame %s lies outside its %gx%g texture; skipped",
                          key.c_str(), name.c_str(), texW, texH);
                continue;
            }
            frame = SpriteFrame::create(texture, data.rect, data.rotated, data.offset, data.originalSize);
        }
        // The first frame under a name stays. The copy is not added to owned either, so removing
        // this atlas later leaves the earlier frame alone.
        if (auto loaded = frames_.find(name); loaded != frames_.end()) {
            // Sheets may carry copies of one picture so that each loads alone: a copy of the same size
            // is expected; a different picture under a loaded name is a clash.
            const SpriteFrame* first = loaded->second.get();
            const bool sameSize = first->getOriginalSize().width == frame->getOriginalSize().width &&
                                  first->getOriginalSize().height == frame->getOriginalSize().height;
            logTagged(sameSize ? LogLevel::Info : LogLevel::Warning, "render",
                      "frame %s is already loaded; %s's copy is ignored", name.c_str(), key.c_str());
            continue;
        }
        if (frame->getName().empty()) frame->setName(name);
        frames_[name] = frame;
        owned.emplace_back(name, frame);
    }
}

namespace {

// Visits each real texture once, however many frames or atlases share it; frames on the
// placeholder are passed over.
template <typename Atlases, typename Visit>
void forEachAtlasTexture(const Atlases& atlases, Visit visit) {
    std::vector<const Texture2D*> seen;
    for (const auto& [key, frames] : atlases) {
        for (const auto& [name, frame] : frames) {
            const Texture2D* texture = frame->getTexture();
            if (!texture || texture->isPlaceholder()) continue;
            if (std::find(seen.begin(), seen.end(), texture) == seen.end()) {
                seen.push_back(texture);
                visit(*texture);
            }
        }
    }
}

}  // namespace

size_t SpriteFrameCache::atlasTextureCount() const {
    size_t count = 0;
    forEachAtlasTexture(atlases_, [&](const Texture2D&) { ++count; });
    return count;
}

size_t SpriteFrameCache::atlasTextureBytes() const {
    size_t bytes = 0;
    forEachAtlasTexture(atlases_, [&](const Texture2D& t) {
        // A page without its pixels adds no bytes, though atlasTextureCount still counts it: two
        // pages with one loaded give a count of 2 and the bytes of one.
        if (!t.isLoaded()) return;
        bytes += t.getByteSize();
    });
    return bytes;
}

std::unordered_map<const Texture2D*, int> SpriteFrameCache::framesByTexture() const {
    std::unordered_set<const SpriteFrame*> seen;
    std::unordered_map<const Texture2D*, int> counts;
    for (const auto& [name, frame] : frames_) {
        // insert tells whether the frame is new, so a frame cached under two names counts once.
        // Placeholder textures are counted here, unlike in the atlas totals.
        if (frame && frame->getTexture() && seen.insert(frame.get()).second) ++counts[frame->getTexture()];
    }
    return counts;
}

// Lists each texture once, in the order its frames were added. The list is empty for an atlas that
// is not loaded or that shows only the placeholder.
std::vector<Texture2D*> SpriteFrameCache::atlasTextures(const std::string& plist) const {
    std::vector<Texture2D*> textures;
    auto it = atlases_.find(atlasKey(plist));
    if (it == atlases_.end()) return textures;
    for (const auto& [name, frame] : it->second) {
        Texture2D* texture = frame->getTexture();
        if (texture && !texture->isPlaceholder() && std::find(textures.begin(), textures.end(), texture) == textures.end())
            textures.push_back(texture);
    }
    return textures;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return atlases_.count(atlasKey(plist)) > 0;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = atlases_.find(atlasKey(plist));
    if (it == atlases_.end()) return;
    for (const auto& [name, frame] : it->second) {
        auto f = frames_.find(name);
        // addSpriteFrame may have put another frame under this name since the atlas was loaded;
        // comparing the frames leaves that one in place.
        if (f != frames_.end() && f->second.get() == frame) frames_.erase(f);
    }
    atlases_.erase(it);
}

// Replaces a frame already held under this name, where load would keep the first. The frame is not
// recorded under an atlas. A null frame or empty name is ignored without a log line.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || name.empty()) return;
    if (frame->getName().empty()) frame->setName(name);
    frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

// Logs a missing name and gives the placeholder, so a caller can use the result directly.
// findSpriteFrame is the quiet way to test for a name, with null when it is absent.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    if (SpriteFrame* frame = findSpriteFrame(name)) return frame;
    logTagged(LogLevel::Error, "render", "sprite frame not found: %s", name.c_str());
    return getPlaceholderFrame();
}

// Made on first need and kept, so missing names share one frame object.
SpriteFrame* SpriteFrameCache::getPlaceholderFrame() {
    if (!placeholder_) {
        Texture2D* texture = TextureCache::shared().getPlaceholder();
        placeholder_ = SpriteFrame::createWithTexture(texture, Rect{Vec2{}, texture->getContentSize()});
        placeholder_->setPlaceholder(true);
    }
    return placeholder_.get();
}

// The atlas stays listed as loaded, so adding its file again does not bring the name back unless
// the atlas is removed first.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    // Both tables must be emptied together: with atlases_ left full, addSpriteFramesWithFile would
    // take those atlases as loaded and add nothing.
    atlases_.clear();
}

}  // namespace engine
