#pragma once
// The museum day's dig site: two rock rifts on the rock faces and a table. Tapping a rift open
// uncovers a fossil that drops out and can be dragged about. At most maxFossils lie about: when
// another is uncovered, the oldest shrinks away.

#include "game/day/Activity.h"

class Fossil;
class Rift;

class ActivityMuseumFossil : public Activity {
public:
    // Tag of the shrinking that takes the oldest fossil away.
    static constexpr int fossilLeavingActionTag = 32;
    static constexpr float leavingTime = 1.0f;
    static constexpr float leavingPeriod = 0.7f;

    static ActivityMuseumFossil* create();

    void load() override;
    void reset() override;
    void unload() override;

    // Called by a rift just before it adds a new fossil: makes room for it.
    void checkNumberOfFossil();

    Rift* leftRift = nullptr;
    Rift* rightRift = nullptr;
    int maxFossils = 4;

protected:
    ActivityMuseumFossil() = default;
    bool init() override;

private:
    void removeFossils();
};
