#pragma once
// The chemistry wheel on its stand (node name "wheel"). Turned with a finger, every 360 degrees
// of wheel rotation in one sense lets one drop fall from the counter into the volcano (a click
// sounds from 300 degrees on); a change of sense starts the count again. A tap turns it by 60
// degrees and lets one drop fall. While a drop falls, while the volcano erupts and before the
// activity has finished turning on, no drop falls, but the wheel turns and clicks and the monster
// looks at the volcano all the same.
//
// Body: a box of the stand's size, density 5, restitution 0.5, friction 5, no rotation; the
// activity gives it masks PhysicsCategories::volcanoWheel and switches it on and off.

#include "engine/physics/PhysicsMaterial.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "game/objects/ContactObject.h"

class VolcanoWheel : public engine::Node, public ContactObject {
public:
    static constexpr engine::PhysicsMaterial material{5.0f, 0.5f, 5.0f};
    // The wheel turns this many times the angle the finger sweeps about the picture's corner.
    static constexpr float turnFactor = 2.75f;
    static constexpr float degreesPerRadian = 57.29578f;
    static constexpr float degreesPerDrop = 360.0f;
    static constexpr float clickDegrees = 300.0f;
    // How far (x dsf) the finger must move from where it began before it turns the wheel.
    static constexpr float tapRadius = 50.0f;
    static constexpr float tapTurn = 60.0f;
    static constexpr float tapTurnDuration = 0.15f;
    static constexpr float clickVolume = 0.3f;

    static VolcanoWheel* create();
    bool init() override;

    // Lets one drop fall into the volcano (see the top of this file).
    void dropOneDrop();

    // The turning part, a child half the stand's height above the origin.
    engine::Sprite* wheel = nullptr;
    // The stand, at the origin.
    engine::Sprite* base = nullptr;
    // The sense of the current drag: -1 counter-clockwise, 1 clockwise, 0 none.
    int turnDirection = 0;
    float turnedDegrees = 0;
    bool isTap = false;
    // The last click, or the audio engine's invalid id.
    int wheelAudioId = -1;

protected:
    VolcanoWheel() = default;

private:
    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
};
