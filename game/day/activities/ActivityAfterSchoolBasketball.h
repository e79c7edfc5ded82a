#pragma once
// The basketball court (school afternoon). Three balls drop onto the court one after another; the
// player drags and throws them at the hoop. A ball passing down through the hoop's sensor "line"
// scores (the stage's contact handler calls score()): "net.mp3", a point on the board (up to
// 999), the net shakes and the monster cheers. The radio plays a beat on demand.
//
// Bodies: balls (category 4, collision 8, contact 4) bounce on the floor, the rim and the
// backboard and pass through each other, the radio and the sensor; the sensor (4, 1, 4) reports
// the balls that touch it; the radio (all, 0x20, 0x20) stands on the floor.
//
//   load     floor, background, score board, the radio below the screen, three balls above it,
//            the net and the hoop with its rim, backboard and sensor
//   turnOn   the balls drop one by one, the radio rises; the court is on after 1 s
//   turnOff  the beat stops and the day's music comes back; the slide
//   reset    balls above the screen, radio below it, score 0

#include "game/day/Activity.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine
class Radio;

class ActivityAfterSchoolBasketball : public Activity {
public:
    static constexpr int balls = 3;
    static constexpr int maxScore = 999;
    // The rim's radius, x dsf.
    static constexpr float rimRadius = 30.0f;
    static constexpr const char* ballName = "ball";
    static constexpr const char* sensorName = "line";

    static ActivityAfterSchoolBasketball* create();

    void turnOn() override;
    void turnOff() override;
    void load() override;
    void prepare() override;
    void reset() override;
    void unload() override;

    // One basket.
    void score();

    engine::Label* scoreLabel = nullptr;
    engine::Sprite* net = nullptr;
    int scoreCount = 0;
    Radio* radio = nullptr;
    // The hoop stand, carrying the rim, the backboard and the sensor.
    engine::Sprite* hoop = nullptr;

protected:
    ActivityAfterSchoolBasketball() = default;

private:
    bool init() override;
    void silenceRadio();
};
