#pragma once
// Stand-in for the bedroom's blanket, until the bedroom props land: its picture and the members
// the bedroom activities use; it does not take taps yet.

#include "engine/render/Sprite.h"

class Blanket : public engine::Sprite {
public:
    // Whether the first tap on a blanket has happened; every new blanket clears it.
    static bool isActivated;

    static Blanket* create();
    bool initBlanket();

    bool isLowered = false;

protected:
    Blanket() = default;
};
