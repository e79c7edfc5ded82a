#pragma once
// The food that grows in the school day's flower pot. The pot holds one waiting fruit: an empty,
// body-less child with a hidden picture, which ignores touches. When the plant has grown, the pot
// ripens it (setType): the fruit shows the picture of the planted seed's kind, leaves the pot for
// the activity at the same place on screen, gets a circular body and falls; from then on it is an
// ordinary Food that the monster can eat.
//
// The fruit itself shows nothing; `picture` (frame "flower_fruit" + n + ".png") is its child at its
// origin, at scale 0 until the pot makes it grow. Body: a circle of half the picture's width,
// density 5, restitution 0.5, friction 5, masks PhysicsCategories::potFruit, velocity limit
// 2000 x dsf, rotation on, linear damping 0.7.

#include "game/objects/Food.h"

class Fruit : public Food {
public:
    static constexpr float linearDamping = 0.7f;
    static constexpr int ripeLocalZOrder = 2;

    static Fruit* create();
    bool init() override;
    // Ripens the fruit as kind n (1 to 4).
    void setType(int n);

    engine::Sprite* picture = nullptr;
    int type = 1;

protected:
    Fruit() = default;
};
