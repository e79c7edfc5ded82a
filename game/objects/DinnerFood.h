#pragma once
// A stack of pancakes for the dinner table: a food with a second, hidden picture
// ("dinner_pancakesB.png", opacity 0), a stopped steam effect above it and a 300 x 50 box body that
// starts disabled, without rotation. The dinner serves its twelve dishes as plain foods; nothing
// in the game makes one of these yet.

#include "game/objects/Food.h"

namespace engine {
class ParticleSystem;
class Sprite;
}  // namespace engine

class DinnerFood : public Food {
public:
    static constexpr engine::Size bodySize{300, 50};

    static DinnerFood* create();
    bool initDinnerFood();

    engine::Sprite* secondPicture = nullptr;
    engine::ParticleSystem* smoke = nullptr;

protected:
    DinnerFood() = default;
};
