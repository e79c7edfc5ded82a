#pragma once
// Brushing teeth, played with the same instance third in the morning (after breakfast) and third
// in the evening (after dinner and the bath). The monster stands behind a sink; the player brushes
// its teeth with the toothbrush, which brightens what the meals darkened, and may play with the
// soap dispenser and its bubbles and with two rubber ducks under a ticking wall clock.
//
// The counter, the ducks and the toothbrush rise from below the screen at the turn-on (0.5 s);
// each prop's body is enabled when it is up, and the activity takes touches when the counter is.
// The reset puts them back below the screen, the ducks a little further left than the load did.
// Morning and evening differ only in what surrounds the activity: the part's sprite sheets, the
// teeth darkened by breakfast or dinner, and the ducks' bodies on the farm and museum evenings.

#include "game/day/Activity.h"

namespace engine {
class Sprite;
}
class Clock;
class RubberDuck;
class ToothBrush;

class ActivityBrushTeeth : public Activity {
public:
    static constexpr float slideTime = 0.5f;

    static ActivityBrushTeeth* create();

    void load() override;
    void turnOn() override;
    void reset() override;
    // The base unload; the prop fields are forgotten with the children.
    void unload() override;

    RubberDuck* leftDuck = nullptr;
    RubberDuck* rightDuck = nullptr;
    Clock* clock = nullptr;
    // The sink counter with its two edge triangles.
    engine::Sprite* table = nullptr;
    ToothBrush* toothBrush = nullptr;

protected:
    ActivityBrushTeeth() = default;

private:
    bool initBrushTeeth();
    RubberDuck* addDuck(float x);
};
