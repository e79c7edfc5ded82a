#pragma once
// The farm day's shearing outing: a sheep breathes on a table and the player shaves it with a
// razor. After a full shave the sheep bleats and shines, sinks out of view 3 s later and comes back
// as a new woolly sheep, for as long as the player goes on. The razor, the table and the sheep
// slide in from below at every turn-on.

#include "game/day/Activity.h"

namespace engine {
class Sprite;
}
class Razor;
class Sheep;

class ActivityFarmSheep : public Activity {
public:
    static constexpr float slideTime = 0.5f;
    static constexpr float replaceWait = 3.0f;

    static ActivityFarmSheep* create();

    void load() override;
    void turnOn() override;
    void turnOff() override;
    void reset() override;
    void unload() override;

    // After a full shave: the sheep sinks, comes back woolly and rises again.
    void changeSheep();

    Razor* razor = nullptr;
    Sheep* sheep = nullptr;
    engine::Sprite* table = nullptr;

protected:
    ActivityFarmSheep() = default;
    bool init() override;

private:
    void placeProps();
};
