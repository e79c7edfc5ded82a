#pragma once
// The school day's minerals activity. A table rises into view and rocks drop onto it one at a
// time; three taps break a rock and free a gem (see Rock). A collection of five slots, one per gem
// kind, shows the kinds found since the activity was last entered. Gems pile up on the table:
// whenever a new rock is made while maxGems gems lie in the scene, the oldest shrinks away.

#include <vector>

#include "game/day/Activity.h"

class Gem;
class Rock;
namespace engine {
class Sprite;
}

class ActivitySchoolMinerals : public Activity {
public:
    static ActivitySchoolMinerals* create();
    bool init() override;

    void load() override;
    void prepare() override;
    void turnOn() override;
    void turnOff() override;
    void reset() override;
    void unload() override;

    // The next rock, above the screen with its body off (the oldest of maxGems gems shrinks away
    // first).
    Rock* generateRock();

    int maxGems = 4;
    // The gems lying in the scene, newest first (children of the activity; not owned).
    std::vector<Gem*> gems;
    engine::Sprite* table = nullptr;
    // The collection slots, entry i for gem kind i + 1 (children; scale 0 until found).
    std::vector<engine::Sprite*> gemFrames;

protected:
    ActivitySchoolMinerals() = default;
};
