#pragma once
// The hot-air pump (node name "tank"): a tank with a handle. A tap on it pumps once (the handle
// goes down and up, ending 0.3 of its height above its home); a finger that grabs it and moves
// more than 50 x dsf from where it touched down drives the handle: every push that takes the
// handle below -0.1 of its height pumps once, and the handle must come back above +0.1 before the
// next push counts. Each stroke inflates the sibling named "balloon".
//
// Only the finger that took hold of the tank drives it; any other finger is refused while it
// holds. The tank keeps that touch's id and the locations it reported, never the engine's Touch.
//
// Body: a box of the tank picture's size, density 5, restitution 0.5, friction 5, no rotation,
// disabled at creation.

#include "engine/base/Geometry.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "game/objects/ContactObject.h"

class HotAirTank : public engine::Node, public ContactObject {
public:
    static constexpr engine::PhysicsMaterial material{5.0f, 0.5f, 5.0f};
    // x dsf, canvas points.
    static constexpr float dragThreshold = 50.0f;
    // Fractions of the handle's height: its travel, and where a stroke counts and re-arms.
    static constexpr float handleTravel = 0.3f;
    static constexpr float strokePoint = 0.1f;
    static constexpr float handleGain = 0.9f;
    static constexpr float tapMoveDuration = 0.2f;

    static HotAirTank* create();
    bool init() override;

    // Idle, armed, the handle at home.
    void reset();
    // Drives the handle while a drag lasts.
    void update(float dt) override;

    // The unit direction of the finger's latest counted movement.
    engine::Vec2 moveDirection;
    // The finger that holds the tank (-1: none).
    int activeTouchId = -1;
    engine::Sprite* handle = nullptr;
    engine::Sprite* tank = nullptr;
    bool isDragging = false;
    bool strokeArmed = true;
    engine::Vec2 handleHomePosition;

protected:
    HotAirTank() = default;

private:
    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
    void pump();

    // World points of the holding finger: where it touched down, where it is, and where it was
    // at the previous frame.
    engine::Vec2 touchStart;
    engine::Vec2 touchLocation;
    engine::Vec2 lastFrameLocation;
};
