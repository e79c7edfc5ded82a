/*
 * Holds a list of sprite frames, each with a length in delay units, plus the seconds per unit and
 * the loop count. The factories add their frames through addSpriteFrame, which drops null ones, so
 * code that plays the list need not test for them.
 */
#include "engine/render/Animation.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"

namespace engine {

Animation* Animation::create() {
    auto* animation = new Animation();
    // The caller does not own the result and must retain it to keep it.
    animation->autorelease();
    return animation;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
    Animation* animation = create();
    animation->setDelayPerUnit(delayPerUnit);
    animation->setLoops(loops);
    for (SpriteFrame* frame : frames) animation->addSpriteFrame(frame);
    return animation;
}

Animation* Animation::createWithFrameNames(const std::vector<std::string>& names, float delayPerUnit,
                                           unsigned loops) {
    Animation* animation = create();
    animation->setDelayPerUnit(delayPerUnit);
    animation->setLoops(loops);
    for (const std::string& name : names) animation->addSpriteFrameWithName(name);
    return animation;
}

void Animation::addSpriteFrame(SpriteFrame* frame, float delayUnits) {
    if (!frame) {
        logTagged(LogLevel::Error, "render", "animation: a null frame is skipped");
        return;
    }
    // The negated comparison also catches NaN, which fails every ordering test. Invalid lengths
    // become one unit, while 0 is allowed.
    if (!(delayUnits >= 0) || !std::isfinite(delayUnits)) delayUnits = 1;
    frames_.push_back(AnimationFrame{frame, delayUnits});
}

void Animation::addSpriteFrameWithName(const std::string& name, float delayUnits) {
    // A name for which the cache returns null is skipped like any null frame.
    addSpriteFrame(SpriteFrameCache::shared().getSpriteFrameByName(name), delayUnits);
}

void Animation::setDelayPerUnit(float delay) {
    if (!(delay >= 0) || !std::isfinite(delay)) {
        logTagged(LogLevel::Error, "render", "animation: delay %g is not valid; using 0", delay);
        delay = 0;
    }
    delayPerUnit_ = delay;
}

float Animation::getTotalDelayUnits() const {
    float total = 0;
    for (const AnimationFrame& f : frames_) total += f.delayUnits;
    return total;
}

// Each frame keeps its own length when the order is turned: A for 1 unit and B for 3 become B for
// 3 and A for 1.
Animation* Animation::reversed() const {
    Animation* animation = create();
    animation->delayPerUnit_ = delayPerUnit_;
    animation->loops_ = loops_;
    animation->restoreOriginalFrame_ = restoreOriginalFrame_;
    animation->frames_.assign(frames_.rbegin(), frames_.rend());
    return animation;
}

}  // namespace engine
