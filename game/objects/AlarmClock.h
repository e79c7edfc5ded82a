#pragma once
// The alarm clock beside the bed. Its hand ticks from creation, one 6-degree step a second, with
// "tictac.mp3" at tickVolume while the wake-up activity is active (the hand turns on silently
// otherwise). A tap rings it: "alarmclock.mp3", the clock shakes for ringDuration seconds inside a
// ring of 0.02 W, the hand spins round once a second for as long, then ticks on at a slower step
// (a tick every 1.05 s), and the monster is shaken. Taps during a ring are claimed and do nothing.
// No physics body.

#include "engine/render/Sprite.h"

namespace engine {
class Touch;
}

class AlarmClock : public engine::Sprite {
public:
    // Degrees of one tick, and the ring's shake radius (a fraction of the canvas width).
    static constexpr float tickAngle = 6.0f;
    static constexpr float shakeRadiusFraction = 0.02f;

    static AlarmClock* create();

    bool onTouchBegan(engine::Touch* touch);

    float tickVolume = 0.5f;
    // The ticking hand, a child at the clock's centre.
    engine::Sprite* hand = nullptr;
    // Seconds of a ring.
    float ringDuration = 3.0f;

protected:
    AlarmClock() = default;

private:
    bool initAlarmClock();
    // Forever: a tick, a 6-degree turn over `turn` seconds, a wait of `wait` seconds.
    void startTicking(float turn, float wait);
    void tick();
};
