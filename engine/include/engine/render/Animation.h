#pragma once
// Frame animations: an ordered list of sprite frames, each shown for delayUnits x delayPerUnit
// seconds, played `loops` times. An animation is a plain description: many Animate actions may
// play one animation at the same time.

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

struct AnimationFrame {
    RefPtr<SpriteFrame> frame;
    float delayUnits = 1;
};

class Animation : public Ref {
public:
    static Animation* create();
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops = 1);
    // Frames by name from SpriteFrameCache::shared() (an unknown name: one log line and the
    // placeholder frame in its place).
    static Animation* createWithFrameNames(const std::vector<std::string>& names, float delayPerUnit,
                                           unsigned loops = 1);

    void addSpriteFrame(SpriteFrame* frame, float delayUnits = 1);
    void addSpriteFrameWithName(const std::string& name, float delayUnits = 1);

    const std::vector<AnimationFrame>& getFrames() const { return frames_; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    // A negative or non-finite delay is taken as 0 (one log line).
    void setDelayPerUnit(float delay);
    unsigned getLoops() const { return loops_; }
    void setLoops(unsigned loops) { loops_ = loops < 1 ? 1 : loops; }
    // Whether an Animate puts the sprite's previous frame back when it stops (default false: the
    // last frame stays).
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }

    float getTotalDelayUnits() const;
    // One loop, in seconds.
    float getDuration() const { return getTotalDelayUnits() * delayPerUnit_; }

    // The same frames in reverse order, same delays, loops and restore flag.
    Animation* reversed() const;

private:
    Animation() = default;
    std::vector<AnimationFrame> frames_;
    float delayPerUnit_ = 0;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

}  // namespace engine
