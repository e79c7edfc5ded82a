#pragma once
// The woolly sheep of the shearing outing. It breathes, wears a random wool ("hair"), shows a
// half-shaved and a bare look as the razor works, and shines once shaved. state: 0 woolly, 1 being
// shaved, 2 shaved (waiting to be replaced).

#include <string>

#include "engine/render/Sprite.h"

namespace engine {
class ParticleSystem;
}

class Sheep : public engine::Sprite {
public:
    static constexpr float breathTime = 2.0f;
    static constexpr int breathActionTag = 34;

    static Sheep* create();
    bool init() override;

    // "sheepshaving_hair<1..3>.png" at random.
    std::string getRandomHair() const;
    // The endless breathing loop.
    void breathAnimation();
    void startShineParticle();
    // Woolly again, with a new random wool.
    void reset();

    engine::Sprite* hair = nullptr;
    int state = 0;
    engine::ParticleSystem* shine = nullptr;

protected:
    Sheep() = default;
};
