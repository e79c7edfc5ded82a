#pragma once
// The flour bag of the apple-pie recipe: it drops onto the table once the egg is in the bowl.
// Grabbed, it tilts and pours; held over the bowl it pours for 2 s, fades away, and 0.5 s later the
// apple drops in.

#include "game/objects/DraggableObject.h"

namespace engine {
class ParticleSystem;
class Touch;
}  // namespace engine

class Flour : public DraggableObject {
public:
    static constexpr int ingredientTag = 1;
    static constexpr float velocityLimit = 1000.0f;  // x dsf
    static constexpr float bodyOffsetY = -50.0f;     // x dsf
    static constexpr float linearDamping = 0.7f;
    static constexpr float tiltAngle = -30.0f;
    // Points each side of the bowl's x within which the bag pours (not scaled).
    static constexpr float pourReach = 200.0f;
    static constexpr float pourTime = 2.0f;

    static Flour* create();
    bool init() override;
    void update(float dt) override;

    float tiltDuration = 0.4f;
    int tiltActionTag = 1234;
    engine::ParticleSystem* pourParticles = nullptr;

protected:
    Flour() = default;

private:
    bool onTouchBegan(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
    void tiltTo(float degrees);
};
