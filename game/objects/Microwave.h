#pragma once
// The microwave of the apple-pie recipe. It opens when the apple is in the bowl; the bowl let go
// over the open microwave turns it on, and it bakes: 1.5 s later its hum, 1.5 s after that the pie
// jumps out onto the table and the door stands open, and 0.5 s later it closes.

#include "engine/render/Sprite.h"

class Microwave : public engine::Sprite {
public:
    enum class State { Off = 0, Open = 1, On = 2 };
    static constexpr float humDelay = 1.5f;
    static constexpr float bakeTime = 1.5f;
    static constexpr float closeDelay = 0.5f;

    static Microwave* create();
    bool init() override;
    // Nothing to reset.
    void reset() {}

    void changeStatus(State newState);
    // The baking sequence (see the top of this file).
    void bakeCake();
    // A bake in progress stops, with its hum.
    void stopBaking();

    State state = State::Off;
    int loopAudioId = -1;

protected:
    Microwave() = default;

private:
    void popPie();
};
