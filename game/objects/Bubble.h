#pragma once
// A soap bubble of the bath that rises from the bottom of the screen for ever: each rise starts at
// a random place along the bottom with a random size and lasts 4 to 13 s, then starts again. A tap
// pops it with a sound and a small burst; it shrinks away in 1 s and rises again from the bottom.
// A tap is claimed but not swallowed.

#include "engine/render/Sprite.h"

namespace engine {
class ParticleSystem;
class Touch;
}  // namespace engine

class Bubble : public engine::Sprite {
public:
    static constexpr uint8_t restingOpacity = 204;
    static constexpr uint8_t risingOpacity = 229;
    static constexpr float popDuration = 1.0f;
    // Fraction of the visible height a rise covers.
    static constexpr float riseHeight = 1.3f;

    static Bubble* create();
    bool initBubble();

    // Starts the bubble again from the bottom, at a new place and size.
    void randomizeAspect();
    // The tap: the pop sound, the burst, the shrink; then a new rise.
    void pop();

    engine::ParticleSystem* popParticles = nullptr;

protected:
    Bubble() = default;

private:
    bool onTouchBegan(engine::Touch* touch);
};
