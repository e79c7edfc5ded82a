#pragma once
// The hot-air balloon (node name "balloon"): an envelope on a basket. Every pump stroke of the
// tank grows the envelope by one step (a bulge runs along the hose first); a tap on the envelope
// lets one step of air out. Nine strokes from empty fill it: it flies off along a curve, drifts
// small across the sky behind the scenery, and a balloon of a new random colour (possibly the
// same) slides in from the left, 7.5 s in all. Strokes and taps do nothing while the envelope
// grows or shrinks and during the flight. The monster watches the balloon's gaze marker.
//
// The balloon node shows nothing itself. Body: a box of the basket's size, density 5, restitution
// 0.5, friction 5, no rotation, disabled at creation. Its gaze marker (tag Monster::idleFollowTag)
// belongs to the hot-air activity, which adds it when it adds the balloon.

#include "engine/physics/PhysicsMaterial.h"
#include "engine/render/Sprite.h"
#include "game/objects/ContactObject.h"

namespace engine {
class Touch;
}  // namespace engine

class FollowableObject;

class HotAirBalloon : public engine::Sprite, public ContactObject {
public:
    static constexpr engine::PhysicsMaterial material{5.0f, 0.5f, 5.0f};
    // The envelope's growth per stroke, and the seconds a step takes.
    static constexpr double scaleStep = 0.1;
    static constexpr float stepDuration = 0.3f;
    // Seconds per hose link of the bulge's run (and of the envelope's wait for it).
    static constexpr float bulgeDelayPerLink = 0.01f;
    static constexpr float envelopeGlobalZOrder = 4;
    static constexpr float renewedGlobalZOrder = 5;
    static constexpr float skyGlobalZOrder = -2;

    static HotAirBalloon* create();
    bool init() override;

    // One pump stroke.
    void inflate();
    // One step of air out.
    void deflate();
    // A colour 1 to 4 from the platform's random source.
    static int randomColour();
    // The envelope and basket pictures of a colour.
    void setColour(int c);

    FollowableObject* gazeTarget = nullptr;
    engine::Sprite* balloon = nullptr;
    engine::Sprite* basket = nullptr;
    float minScale = 0.9f;
    float maxScale = 1.8f;
    int colour = 1;

protected:
    HotAirBalloon() = default;

private:
    bool onTouchBegan(engine::Touch* touch);
    bool isBusy() const;
    // The gaze marker's place above the envelope at an envelope scale.
    engine::Vec2 gazePoint(float scale) const;
    void watch(float scale, float endAfter);
    void flyAway();
};
