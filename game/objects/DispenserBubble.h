#pragma once
// A soap bubble puffed by the dispenser. It floats straight up by 1.3 vH over 4 to 13 s and goes;
// a tap pops it: a "bubble_0n.mp3", the bubble turns invisible and bursts into its pop particles
// (which stay where they were emitted), then shrinks away over 1 s. A shrinking bubble can be
// tapped again. No physics body.

#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"

namespace engine {
class Touch;
}
class Dispenser;

class DispenserBubble : public engine::Sprite {
public:
    static constexpr uint8_t restOpacity = 204;
    static constexpr uint8_t floatingOpacity = 229;
    // A fraction of the visible height.
    static constexpr float riseFraction = 1.3f;
    static constexpr float popShrinkTime = 1.0f;

    static DispenserBubble* create();

    // Sizes, places and launches the bubble from the dispenser's spout.
    void randomizeAspect(Dispenser* dispenser);

    bool onTouchBegan(engine::Touch* touch);

    // The pop burst, a child at the bubble's centre.
    engine::ParticleSystem* popEffect = nullptr;

protected:
    DispenserBubble() = default;

private:
    bool initBubble();
};
