#pragma once
// The bath's soap. It follows the finger on its own (it has no physics body): each frame it closes
// 90 % of the way to the finger, or jumps there when it is within 80 points. Rubbed over the
// monster's body it leaves foam sprites (node name "soap", children of Monster::body) with a
// looping rubbing sound that ends 0.2 s after the last foaming move; let go, it springs back to
// `homePosition`.
//
// The soap takes the drag lock like every other prop: a grab while another prop holds it is
// refused, so two props are never dragged at once.

#include "engine/base/Geometry.h"
#include "game/objects/DraggableObject.h"

namespace engine {
class Touch;
}

class Soap : public DraggableObject {
public:
    // Node name of the foam sprites on the monster's body.
    static constexpr const char* foamName = "soap";
    // Points: the soap jumps onto the finger within this distance.
    static constexpr float snapDistance = 80.0f;
    static constexpr float chaseFactor = 0.9f;
    // Seconds: the rubbing sound lasts this long after the last foaming move; the pause between
    // two foam sprites; the spring home.
    static constexpr float rubSoundTail = 0.2f;
    static constexpr float foamPause = 0.005f;
    static constexpr float homeDuration = 0.3f;
    static constexpr float homeElasticPeriod = 0.7f;
    // Global z-orders at rest and held.
    static constexpr float restZOrder = -1;
    static constexpr float heldZOrder = 1;

    static Soap* create();
    bool initSoap();

    // One foam sprite on the monster's body for the point (in the soap's parent's space), as the
    // rubbing makes it; null when there is no monster body.
    engine::Sprite* addFoam(const engine::Vec2& atParentPoint);
    // The monster's rubbing area in the soap's parent's space (empty without a monster body).
    engine::Rect rubbingArea() const;

    void update(float dt) override;
    void cleanup() override;

    engine::Vec2 homePosition;
    bool canFoam = true;
    int soapAudioId = -1;

protected:
    Soap() = default;

private:
    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
    void rub();
};
