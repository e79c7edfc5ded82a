#pragma once
// The blanket over the sleeping monster in the bedroom (the wake-up and the going-to-sleep
// activities). A tap slides it down by 0.2 H over 0.5 s, the next tap back up, with "blanket.mp3".
// The first tap since `isActivated` was cleared sets it and, in the wake-up activity, wakes the
// monster. Taps while it slides are claimed and do nothing. No physics body.

#include "engine/render/Sprite.h"

namespace engine {
class Touch;
}

class Blanket : public engine::Sprite {
public:
    // Seconds of a slide and its distance (a fraction of the canvas height).
    static constexpr float slideDuration = 0.5f;
    static constexpr float slideFraction = 0.2f;

    // Whether the first tap on a blanket has happened; every new blanket clears it, and so does
    // the wake-up's reset.
    static bool isActivated;

    static Blanket* create();

    bool onTouchBegan(engine::Touch* touch);

    // The blanket has been slid down.
    bool isLowered = false;

protected:
    Blanket() = default;

private:
    bool initBlanket();
};
