#pragma once
// The school day's hot-air activity: on a table stand a balloon and a pump tank joined by a hose.
// The hose is a VRope hung between two static anchor circles, one on the node that carries the
// nozzle at the balloon (ropeAnchor) and one behind the tank (tankAnchor); it advances every frame
// while the activity is on and starts afresh, empty and straight, each time the activity is
// entered again.
//
// The activity owns the rope. The rope reads its anchors' Chipmunk bodies on every step, so it is
// deleted before those bodies can go: before the reset takes the anchors away and before the
// unload clears the world.

#include "game/day/Activity.h"

class HotAirBalloon;
class HotAirTank;
class VRope;
namespace engine {
class Sprite;
class SpriteBatchNode;
}

class ActivitySchoolHotAir : public Activity {
public:
    static constexpr int ropeCapacity = 50;
    static constexpr float anchorRadius = 10;

    static ActivitySchoolHotAir* create();
    bool init() override;
    ~ActivitySchoolHotAir() override;

    void load() override;
    void prepare() override;
    void turnOn() override;
    void turnOff() override;
    void reset() override;
    void unload() override;

    // The hose's step.
    void update(float dt) override;

    engine::Sprite* table = nullptr;
    HotAirTank* tank = nullptr;
    HotAirBalloon* balloon = nullptr;
    // The hose (owned), or null.
    VRope* rope = nullptr;
    // The hose's link sprites, from the balloon end to the tank end.
    engine::SpriteBatchNode* ropeBatch = nullptr;
    // Carries the nozzle and the hose's end at the balloon.
    engine::Node* ropeAnchor = nullptr;
    // Carries the hose's end behind the tank.
    engine::Node* tankAnchor = nullptr;
    engine::Sprite* ropeEnd = nullptr;

protected:
    ActivitySchoolHotAir() = default;

private:
    // The batch, the anchors with their bodies, the nozzle and a new rope, below the screen.
    void buildHose();
    // Deletes the rope and takes the batch and the anchors away.
    void removeHose();
};
