#pragma once
// The last morning activity: a rack offers a hat, a scarf and a pair of glasses in random designs,
// and the player dresses the monster by dragging them onto it. Every dress taken from the rack is
// replaced at once by another design of the same type, so the rack never empties. The dresses act
// only while this is the stage's current activity; stepping back out of it undresses the monster
// (the stage does that).
//
// The rack's dresses are drawn behind the stage (global Z -1) while the activities slide in and
// out, and in front once the activity is on. The hat, scarf and glass fields are refreshed from the
// children by the turn-off and the reset (a grab replaces the rack item with a new dress).

#include "game/day/Activity.h"

class Dress;

class ActivityDressUp : public Activity {
public:
    static ActivityDressUp* create();

    void load() override;
    void prepare() override;
    void turnOn() override;
    void turnOff() override;
    void reset() override;
    // The base unload; the rack fields are forgotten with the children.
    void unload() override;

    Dress* hat = nullptr;
    Dress* scarf = nullptr;
    Dress* glass = nullptr;

protected:
    ActivityDressUp() = default;

private:
    bool initDressUp();
    // For each child that is a dress, the field of its type takes it (a later child wins).
    void refreshRack();
    void setRackGlobalZOrder(float z);
};
