#pragma once
// The bath's shower head. It hangs from the bath's anchor on a limit joint and is dragged through
// the physics world like any prop (the monster looks at it while it is held, but the base drag
// leaves the gaze alone: monsterFollows is false). While it is held it sprays, sounds and washes:
// every foam sprite on the monster's body within dsf x 200 points of it horizontally shrinks by
// 0.7 / distance a frame and slides 5 points down, and goes when its scale reaches 0; foam right
// under the shower goes at once.
//
// The node itself is the picture drawn at opacity 0; what the player sees is a copy of it half a
// height lower (`head`), which the body (offset by half a height) covers.

#include "engine/physics/PhysicsMaterial.h"
#include "game/objects/DraggableObject.h"

namespace engine {
class ParticleSystem;
class Sprite;
class Touch;
}  // namespace engine

class Shower : public DraggableObject {
public:
    static constexpr engine::PhysicsMaterial material{0.1f, 0.0f, 0.1f};
    static constexpr float linearDamping = 0.5f;
    // x dsf, points either side of the shower in which foam is washed.
    static constexpr float washReach = 200.0f;
    static constexpr float washRate = 0.7f;
    // Points a washed foam sprite slides down each frame.
    static constexpr float washSlide = 5.0f;

    static Shower* create();
    bool initShower();

    // One washing step over the monster's foam (the per-frame update does it while held).
    void wash();
    void update(float dt) override;
    void cleanup() override;

    engine::ParticleSystem* sprayParticles = nullptr;
    int showerAudioId = -1;
    // The visible copy of the picture.
    engine::Sprite* head = nullptr;

protected:
    Shower() = default;

private:
    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
    void stopSpraying();
};
