#pragma once
// The soap dispenser by the sink. A tap squashes it ("dispenser.mp3"), puffs one soap bubble
// (DispenserBubble) into its parent and lets it spring back; taps during the squash are claimed
// and do nothing. No physics body.

#include "engine/render/Sprite.h"

namespace engine {
class Touch;
}

class Dispenser : public engine::Sprite {
public:
    // Seconds of the squash and of the spring back.
    static constexpr float squashTime = 0.2f;

    static Dispenser* create();

    bool onTouchBegan(engine::Touch* touch);

protected:
    Dispenser() = default;

private:
    bool initDispenser();
};
