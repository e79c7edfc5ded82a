#pragma once
// The action that plays an Animation on a sprite.
//
// Duration = the animation's duration x its loops. Frame k (delays of 1 unit) shows from
// k x delay after the start: the first frame at the first step, the last one from the last
// frame's time until the end, and it stays when the action ends (unless the animation restores
// the original frame). The reverse plays the frames backwards from the old last frame, whatever
// frame is showing. A target that is not a sprite is left alone (one log line).

#include <vector>

#include "engine/actions/Action.h"
#include "engine/render/Animation.h"

namespace engine {

class Sprite;

class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    bool initWithAnimation(Animation* animation);

    Animation* getAnimation() const { return animation_.get(); }
    Animate* reverse() const;
    Animate* clone() const;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    Animate() = default;
    RefPtr<Animation> animation_;
    std::vector<float> startUnits_;  // where each frame starts, in delay units within a loop
    float totalUnits_ = 0;
    Sprite* sprite_ = nullptr;
    RefPtr<SpriteFrame> originalFrame_;
    int shownIndex_ = -1;
};

}  // namespace engine
