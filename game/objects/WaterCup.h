#pragma once
// Stand-in for the paper cup of water on the lunch and dinner tables, until the cup lands: the cup
// and its water picture behind it; it does not take presses yet.

#include "game/objects/FollowableObject.h"

class WaterCup : public FollowableObject {
public:
    static WaterCup* create();
    bool initCup();

    engine::Sprite* water = nullptr;
    bool isFull = false;
    bool isReleased = false;

protected:
    WaterCup() = default;
};
