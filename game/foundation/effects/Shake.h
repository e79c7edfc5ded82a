#pragma once
// Jitters its target around the place where it stood, inside a ring whose inner and outer radii
// move linearly from their start to their end values over the duration. Every step puts the
// target on a fresh random point of the ring (drawn from the C library's rand, which start-up
// seeds); the last step puts it back where it started. The start is captured once per action
// object, so a shake repeated forever always jitters around the same place.
//
// Stopped early (its node's actions stopped, a reset), the shake also puts the target back, so
// that an interrupted shake never leaves its node displaced.

#include "engine/actions/Action.h"

class Shake : public engine::ActionInterval {
public:
    // A fixed ring: outerRadius and innerRadius for the whole duration.
    static Shake* create(float duration, float outerRadius, float innerRadius);
    // A ring whose radii move from their start to their end values.
    static Shake* create(float duration, float outerStart, float outerEnd, float innerStart, float innerEnd);

    void update(float t) override;
    void stop() override;

    float innerStart = 0;
    float outerStart = 0;
    float outerEnd = 0;
    float innerEnd = 0;
    float startX = 0;
    float startY = 0;
    bool needsStart = true;

protected:
    Shake() = default;
};
