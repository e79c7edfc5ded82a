#pragma once
// A seed of the plant activity (node name "seed"), of kind 1 to 4 (picture "flower_seed" + kind
// + ".png"; the kind is also the fruit's). The player drags it; once it has been grabbed, a seed
// that comes within plantDistance points of an empty pot (on any frame, also after the finger has
// let go) is planted: its drag ends, its body goes off, and it jumps into the pot, where the first
// stage sprouts; 0.3 s later the watering can drops in if it is not in the scene yet. The planted
// seed sinks behind the vase and stays there, inert, until the activity removes it.
//
// Planting ends the seed's own drag (its joint, its finger anchor and, if the seed holds it, the
// drag lock); a drag lock held by another prop (the can being poured) is left alone.
//
// Body: one polygon, density 5, restitution 0.5, friction 5, velocity limit 2000 x dsf, rotation
// on, linear damping 0.7, made switched off; the activity gives it its masks. Node tag
// Monster::idleFollowTag.

#include "engine/physics/PhysicsMaterial.h"
#include "game/objects/DraggableObject.h"

class Pot;

class Seed : public DraggableObject {
public:
    static constexpr engine::PhysicsMaterial material{5.0f, 0.5f, 5.0f};
    static constexpr float velocityLimit = 2000.0f;  // x dsf
    static constexpr float linearDamping = 0.7f;
    // Canvas points between the seed and the pot's origin below which the seed is planted.
    static constexpr float plantDistance = 100.0f;
    // The jump into the pot: seconds, and its height in canvas heights.
    static constexpr float jumpDuration = 1.0f;
    static constexpr float jumpHeight = 0.5f;

    static Seed* create(int type);
    bool init(int type);

    // Ends the seed's part as a free prop (see the top of this file).
    void addToPot(Pot* pot);
    // The planting test.
    void update(float dt) override;

    int type = 1;
    bool isPlanted = false;
    // Set by the first grab, never cleared.
    bool wasGrabbed = false;

protected:
    Seed() = default;

private:
    bool onTouchBegan(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
};
