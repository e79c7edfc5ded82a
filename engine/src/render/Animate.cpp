/*
 * Plays an Animation on a sprite by turning progress from 0 to 1 into a frame index.
 * Initialization works out where each frame starts, startWithTarget binds the sprite, update shows
 * the frame that is due, and stop puts the original frame back if the animation asks for it.
 */
#include "engine/render/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"

namespace engine {

Animate* Animate::create(Animation* animation) {
    auto* action = new Animate();
    return autoreleasedIfInit(action, action->initWithAnimation(animation));
}

bool Animate::initWithAnimation(Animation* animation) {
    if (!animation) {
        logTagged(LogLevel::Error, "render", "animate: null animation; playing an empty one");
        animation = Animation::create();
    }
    animation_ = animation;
    startUnits_.clear();
    totalUnits_ = 0;
    // Delays of 1, 2 and 1 units give starts 0, 1, 3 and a total of 4.
    for (const AnimationFrame& f : animation->getFrames()) {
        startUnits_.push_back(totalUnits_);
        totalUnits_ += f.delayUnits;
    }
    return initWithDuration(animation->getDuration() * static_cast<float>(animation->getLoops()));
}

Animate* Animate::reverse() const { return create(animation_->reversed()); }

Animate* Animate::clone() const { return create(animation_.get()); }

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    if (!sprite_ && target) logTagged(LogLevel::Error, "render", "animate: the target is not a sprite; nothing plays");
    originalFrame_ = (sprite_ && animation_->getRestoreOriginalFrame()) ? sprite_->getSpriteFrame() : nullptr;
    // No frame has index -1, so the first update sets one.
    shownIndex_ = -1;
}

void Animate::stop() {
    if (sprite_ && originalFrame_) sprite_->setSpriteFrame(originalFrame_.get());
    originalFrame_ = nullptr;
    sprite_ = nullptr;
    ActionInterval::stop();
}

void Animate::update(float t) {
    const auto& frames = animation_->getFrames();
    if (!sprite_ || frames.empty()) return;
    // The end is handled apart: at t = 1 the wrapped position would be 0 and show the first frame
    // again.
    int index = static_cast<int>(frames.size()) - 1;
    if (t < 1) {
        double loops = animation_->getLoops();
        double position = std::max(0.0, static_cast<double>(t)) * loops;
        // With starts 0, 1, 3, two loops and t = 0.75, the position is 1.5 and `within` is 0.5 x 4
        // = 2. The first start beyond that is 3, so index 1 shows.
        double within = (position - std::floor(position)) * totalUnits_;
        // The frame whose start has been reached (a hair early counts: frame k shows at k x delay).
        auto it = std::upper_bound(startUnits_.begin(), startUnits_.end(), within + 1e-4);
        index = std::max(0, static_cast<int>(it - startUnits_.begin()) - 1);
    }
    if (index == shownIndex_) return;
    shownIndex_ = index;
    sprite_->setSpriteFrame(frames[static_cast<size_t>(index)].frame.get());
}

}  // namespace engine
