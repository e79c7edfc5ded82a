#pragma once
// A fruit thrown into the air at the fruit catcher: Brick's twin. An apple or a pear, and the
// eleventh one made, then every tenth, a barrel. It spins, flies through everything and removes
// itself 5 s after it enters the scene; a tap bursts it, makes the monster react and scores one
// point (a barrel too). The tap is never claimed.
//
// The point goes to whoever threw the fruit, through onScore (the fruit catcher's addToScore);
// the cap and the confetti are the thrower's.

#include <functional>

#include "engine/base/Geometry.h"
#include "engine/physics/PhysicsMaterial.h"
#include "game/objects/DraggableObject.h"

namespace engine {
class Touch;
}

class FruitToCatch : public DraggableObject {
public:
    static constexpr engine::Size bodySize{100, 200};
    static constexpr engine::PhysicsMaterial material{0.0f, 1.0f, 0.1f};
    static constexpr float lifetime = 5.0f;

    // Fruits made since the start; at 10, the next fruit is a barrel. Never reset.
    static int fruitNumber;

    static FruitToCatch* create();

    bool onTouchBegan(engine::Touch* touch);

    bool isBarrel = false;
    // Given the points of a tap.
    std::function<void(int)> onScore;

    void onEnter() override;

protected:
    FruitToCatch() = default;

private:
    // The initialiser (Node::init is left to the engine: the sprite initialisers call it).
    void build();
    bool removalStarted_ = false;
};
