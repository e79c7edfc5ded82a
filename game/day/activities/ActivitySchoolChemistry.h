#pragma once
// The school day's chemistry activity. A volcano stands on the left of a table and a wheel on the
// right; a drop counter on the left edge holds the drop and shows how many drops the volcano has
// received. Turning or tapping the wheel, or tapping the volcano, lets a drop fall into the
// volcano; twelve make it erupt (see Volcano and VolcanoWheel).
//
// Turning off (and unloading) silences the volcano and takes back a drop still falling, so that
// its arrival cannot start a rumble after the activity has gone.

#include "engine/base/Geometry.h"
#include "game/day/Activity.h"

class Volcano;
class VolcanoWheel;
namespace engine {
class Label;
class Sprite;
}

class ActivitySchoolChemistry : public Activity {
public:
    static ActivitySchoolChemistry* create();
    bool init() override;

    void load() override;
    void prepare() override;
    void turnOn() override;
    void turnOff() override;
    void reset() override;
    void unload() override;

    engine::Sprite* table = nullptr;
    VolcanoWheel* wheel = nullptr;
    Volcano* volcano = nullptr;
    engine::Sprite* dropCounter = nullptr;
    // The drop that falls; at scale 0 between drops.
    engine::Sprite* dropSprite = nullptr;
    // The count on the counter panel (a child of it).
    engine::Label* dropCounterLabel = nullptr;
    // False until the turn-on has finished and while a drop falls.
    bool isDropReady = false;

protected:
    ActivitySchoolChemistry() = default;

private:
    void placeProps();
    void silence();
    // Where the drop waits between drops.
    engine::Vec2 dropHome;
};
