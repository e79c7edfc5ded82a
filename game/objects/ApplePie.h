#pragma once
// The baked apple pie: a Food that the microwave makes and throws onto the table. It carries the
// apple-pie activity's node tag 1 (so it is no idle-glance target and goes with the ingredients),
// is named "food", has no spice specks, and keeps the world's default masks.
//
// Body: a box of 0.8 x the picture's size, its centre 50 x dsf below the picture's, density 5,
// restitution 0.5, friction 5, no rotation, linear damping 0.7, velocity limit 2000 x dsf; enabled
// from the start. Feeding is the Food's; whoever makes the pie hangs the new recipe on `onBite`,
// so that ingredients come again exactly when the pie is eaten.

#include "game/objects/Food.h"

class ApplePie : public Food {
public:
    static constexpr int ingredientTag = 1;
    static constexpr float bodySizeFactor = 0.8f;
    // x dsf: how far below the picture's centre the body's centre lies.
    static constexpr float bodyDrop = 50.0f;
    static constexpr float linearDamping = 0.7f;

    static ApplePie* create();
    bool init() override;

protected:
    ApplePie() = default;
};
