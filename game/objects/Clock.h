#pragma once
// The bathroom's wall clock: a face (prefix + "_clock1.png") with still hands (prefix +
// "_clock2.png") and a second hand (prefix + "_clock3.png") that ticks round, 6 degrees over
// 0.05 s and then a 0.95 s wait, once a second for ever. It takes no touches.

#include <string>

#include "engine/render/Sprite.h"

class Clock : public engine::Sprite {
public:
    static constexpr float tickAngle = 6.0f;
    static constexpr float tickTurn = 0.05f;
    static constexpr float tickWait = 0.95f;

    static Clock* create(const std::string& prefix);

    engine::Sprite* secondHand = nullptr;
    engine::Sprite* hands = nullptr;

protected:
    Clock() = default;

private:
    bool initClock(const std::string& prefix);
};
