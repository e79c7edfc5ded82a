/*
 * Keeps animations by name in one shared map, which addAnimation fills and getAnimation reads,
 * logging an error and returning null for an unknown name.
 */
#include "engine/render/AnimationCache.h"

#include "engine/base/Log.h"
#include "render/SharedCache.h"

namespace engine {

AnimationCache& AnimationCache::shared() { return SharedCache<AnimationCache>::get(); }

void AnimationCache::resetShared() { SharedCache<AnimationCache>::reset(); }

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (!animation || name.empty()) return;
    // A name already in use gets the new animation in place of the old one.
    animations_[name] = animation;
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
    auto it = animations_.find(name);
    if (it != animations_.end()) return it->second.get();
    logTagged(LogLevel::Error, "render", "animation not found: %s", name.c_str());
    return nullptr;
}

void AnimationCache::removeAnimation(const std::string& name) { animations_.erase(name); }

}  // namespace engine
