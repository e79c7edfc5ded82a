#pragma once
// The school day's plant activity. A table with a flower pot rises into view and a seed of a
// random kind drops onto it; dragged to the pot, the seed is planted and sprouts; the watering can
// then drops in, and pouring it over the pot grows the plant until a fruit of the seed's kind pops
// out. Fed to the monster, the fruit brings a new waiting fruit in the pot and a new seed.
//
// Props, reached by node name: "pot" (Pot), "seed" (Seed, one per cycle), "watercan" (WaterCan),
// "fruit" (the ripe Fruit, once it has left the pot). The table's front copy draws over the props
// (global z 5) while the activity is on, and behind everything (-1) while it is only prepared.

#include "game/day/Activity.h"

class Pot;
class Seed;
class WaterCan;
namespace engine {
class Sprite;
}

class ActivitySchoolPlant : public Activity {
public:
    static ActivitySchoolPlant* create();
    bool init() override;

    void load() override;
    void prepare() override;
    void turnOn() override;
    void turnOff() override;
    void reset() override;

    // A new plant cycle: the pot emptied for a new seed, and the seed, parked above the screen
    // with its body off. Returns the seed.
    Seed* addSeed();

    Pot* pot = nullptr;
    engine::Sprite* table = nullptr;
    engine::Sprite* tableFront = nullptr;
    WaterCan* waterCan = nullptr;

protected:
    ActivitySchoolPlant() = default;

private:
    void placeTable();
};
