#pragma once
// A basketball: an ordinary draggable prop with a bouncy circle body (restitution 1.5, which the
// floor's and the rim's 0.5 bring down to 0.75 a bounce, so a ball comes to rest). A ball that
// leaves the court at a side stops and, 1 s later, is put back above the middle of the screen,
// from where it falls in again.

#include "engine/physics/PhysicsMaterial.h"
#include "game/objects/DraggableObject.h"

class Ball : public DraggableObject {
public:
    static constexpr engine::PhysicsMaterial material{5.0f, 1.5f, 5.0f};
    // Points off half the picture's width for the circle's radius.
    static constexpr float radiusInset = 2.0f;
    static constexpr float velocityLimit = 2000.0f;
    static constexpr float linearDamping = 0.7f;
    // Seconds before a ball that left the court comes back.
    static constexpr float returnDelay = 1.0f;

    static Ball* create();

    // Brings a ball that left the court back.
    void update(float dt) override;

protected:
    Ball() = default;

private:
    // The initialiser (Node::init is left to the engine: the sprite initialisers call it).
    void build();
};
