#pragma once
// The watering can of the plant activity (node name "watercan"). It waits above the screen with
// its body off until the first seed is planted, then drops in. Grabbed, it tilts (0.4 s) and
// pours: water drops (left where they were emitted) and a looping sound; on every frame while it
// pours, held with its left edge within waterReach points of the pot's x and above the pot, it
// waters the pot. Let go, it stops pouring and tilts back.
//
// Body: three polygons, density 5, restitution 0.5, friction 5, no rotation, velocity limit
// 2000 x dsf, masks PhysicsCategories::waterCan.

#include "engine/physics/PhysicsMaterial.h"
#include "engine/render/ParticleSystem.h"
#include "game/objects/DraggableObject.h"

class WaterCan : public DraggableObject {
public:
    static constexpr engine::PhysicsMaterial material{5.0f, 0.5f, 5.0f};
    static constexpr float velocityLimit = 2000.0f;  // x dsf
    // Canvas points on either side of the pot's x within which the can's left edge waters it.
    static constexpr float waterReach = 200.0f;
    static constexpr float tiltAngle = -30.0f;

    static WaterCan* create();
    bool init() override;

    // Pours over the pot (see the top of this file).
    void update(float dt) override;
    // A can taken out of the scene while it pours falls silent.
    void cleanup() override;

    // The water drops, a child of the can.
    engine::ParticleSystem* particles = nullptr;
    float tiltDuration = 0.4f;
    bool isPouring = false;
    // The looping pouring sound, or the audio engine's invalid id.
    int pourAudioId = -1;

protected:
    WaterCan() = default;

private:
    bool onTouchBegan(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
    void stopPouring();
};
