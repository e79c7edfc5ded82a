#pragma once
// The karate lesson (school afternoon). While it is on, every 1.5 s a pillow (the eleventh and
// then every tenth a piano: Brick) is thrown into the air from one of four places, two on every
// seventh throw; the monster watches the newest one. Chopped pillows score on the board (up to
// 999); each brick leaves by itself 5 s after it was thrown.
//
//   load     background, three blossom systems, score board
//   prepare  score and throws 0
//   turnOn   on at once; the first throw 1.5 s later
//   turnOff  every brick still flying bursts and goes; the throwing stops; the slide
//   reset    score, throws and the piano counter 0

#include "engine/base/Geometry.h"
#include "game/day/Activity.h"

namespace engine {
class Label;
}

class ActivityAfterSchoolKarate : public Activity {
public:
    // Seconds between throws.
    static constexpr float throwInterval = 1.5f;
    // Every so many throws sends two bricks.
    static constexpr int doubleThrowEvery = 7;
    static constexpr const char* triggerKey = "triggerBrick";

    // A throwing place: where the brick starts (in canvas fractions of vW and H) and its impulse
    // (x dsf).
    struct ThrowPlace {
        engine::Vec2 start;
        engine::Vec2 impulse;
    };
    static ThrowPlace throwPlace(unsigned index);

    static ActivityAfterSchoolKarate* create();

    void turnOn() override;
    void turnOff() override;
    void load() override;
    void prepare() override;
    void reset() override;
    void unload() override;

    // The timed spawner.
    void triggerBrick(float dt);

    engine::Label* scoreLabel = nullptr;
    int score = 0;
    int triggerCount = 0;

protected:
    ActivityAfterSchoolKarate() = default;

private:
    bool init() override;
};
