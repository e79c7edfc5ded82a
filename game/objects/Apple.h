#pragma once
// The apple of the apple-pie recipe: it waits above the screen until the flour is poured, then
// falls onto the table; once it lies in the bowl it shrinks away and the microwave opens. It
// shares the egg's outlines and behaviour.

#include "game/objects/Egg.h"

class Apple : public Egg {
public:
    static Apple* create();
    bool init() override;

protected:
    Apple() = default;
    // The apple in the bowl opens the microwave.
    void nextStep(ActivityFarmApplePie& activity) override;
};
