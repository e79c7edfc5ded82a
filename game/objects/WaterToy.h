#pragma once
// One of the bath's three floating toys ("bathtub_toy" + 1..3 + ".png"). Left alone it floats:
// under the water line it is pushed up in proportion to its depth (up to 60 points), its speed in
// the water is limited, and a torque rights it whenever it leans more than 10 degrees. Picking it
// up makes the monster react and the toy quack. Thrown off the screen sideways, it is replaced 1 s
// later by the next toy (3 is followed by 1), which rises from the bottom.
//
// Splashes: entering the water splashes once while the bath is active; the toy may splash again
// once it has been 1 % of the canvas height above the line. A new toy starts unarmed, so a toy
// made under the water does not splash until it has once risen above it.

#include "engine/physics/PhysicsMaterial.h"
#include "game/objects/DraggableObject.h"

namespace engine {
class Touch;
}

class WaterToy : public DraggableObject {
public:
    static constexpr engine::PhysicsMaterial material{5.0f, 0.5f, 5.0f};
    static constexpr float damping = 0.7f;
    // x dsf, points per second.
    static constexpr float velocityLimit = 2000.0f;
    static constexpr float maxSinkSpeed = 200.0f;
    static constexpr float maxDriftSpeed = 100.0f;
    // Fractions of the canvas height.
    static constexpr float firstWaterLevel = 0.27f;
    static constexpr float shallowWaterLevel = 0.24f;
    static constexpr float deepWaterLevel = 0.25f;
    static constexpr float rearmHeight = 0.01f;
    // x dsf, points below the line.
    static constexpr float shallowDepth = 50.0f;
    static constexpr float maxBuoyancyDepth = 60.0f;
    // Degrees of lean before the torque (mass x 500) rights the toy.
    static constexpr float uprightTolerance = 10.0f;
    static constexpr float rightingTorquePerMass = 500.0f;
    static constexpr float replaceDelay = 1.0f;
    static constexpr float quackGuard = 0.2f;

    static WaterToy* create(int index);
    bool initWithIndex(int index);

    // The squeak: a quack at most every 0.2 s, and a squash every time.
    void quack();
    void update(float dt) override;

    float waterLevel = firstWaterLevel;
    int toyIndex = 1;
    int splashAudioId = 0;
    int quackAudioId = -1;
    int splashStopTag = 200;

protected:
    WaterToy() = default;

private:
    bool onTouchBegan(engine::Touch* touch);
    bool bathIsActive() const;
    void replaceWithNextToy();
};
