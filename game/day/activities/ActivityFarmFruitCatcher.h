#pragma once
// The farm day's first outing: every 1.5 s an apple or a pear (the eleventh and then every tenth a
// barrel) jumps out of the bushes, thrown like the karate's pillows (two on every seventh throw);
// the player taps them for points (at most 1000), and every tenth point showers confetti. Each
// fruit leaves by itself 5 s after it was thrown.

#include "game/day/Activity.h"

namespace engine {
class Label;
class ParticleSystem;
}  // namespace engine

class ActivityFarmFruitCatcher : public Activity {
public:
    static constexpr float throwInterval = 1.5f;
    static constexpr int doubleThrowEvery = 7;
    static constexpr int maxScore = 1000;
    static constexpr int confettiEvery = 10;
    static constexpr const char* triggerKey = "triggerFruit";

    static ActivityFarmFruitCatcher* create();

    void load() override;
    void prepare() override;
    void turnOn() override;
    void turnOff() override;
    void reset() override;
    void unload() override;

    // The timed throw.
    void triggerFruit(float dt);
    // A tapped fruit's point.
    void addToScore(int n);

    engine::Label* scoreLabel = nullptr;
    int score = 0;
    int triggerCount = 0;
    engine::ParticleSystem* confettiBig = nullptr;
    engine::ParticleSystem* confettiSmall = nullptr;

protected:
    ActivityFarmFruitCatcher() = default;
    bool init() override;

private:
    void showScore();
};
