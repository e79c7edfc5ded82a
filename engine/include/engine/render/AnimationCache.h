#pragma once
// Animations kept by name for the whole run.

#include <string>
#include <unordered_map>

#include "engine/render/Animation.h"

namespace engine {

class AnimationCache {
public:
    static AnimationCache& shared();
    static void resetShared();

    void addAnimation(Animation* animation, const std::string& name);
    // The animation, or null with one log line.
    Animation* getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);
    size_t size() const { return animations_.size(); }

private:
    std::unordered_map<std::string, RefPtr<Animation>> animations_;
};

}  // namespace engine
