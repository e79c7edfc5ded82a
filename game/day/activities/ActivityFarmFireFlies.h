#pragma once
// The farm day's last outing: ten fireflies in the evening sky and a lantern. The player catches
// fireflies by tapping them or dragging them onto the lantern; each catch adds one to the score on
// the plate at the bottom right, and every tenth catch fires confetti and sends all ten back into
// the sky. No physics props, no walls.

#include <vector>

#include "game/day/Activity.h"

namespace engine {
class Label;
class ParticleSystem;
class Sprite;
}  // namespace engine
class Fireflie;

class ActivityFarmFireFlies : public Activity {
public:
    static constexpr int fireflyCount = 10;
    static constexpr int maxScore = 1000;
    // Every this many catches, confetti and a new round; the score stops at maxScore.
    static constexpr int roundSize = 10;
    static constexpr float fadeTime = 0.2f;

    static ActivityFarmFireFlies* create();

    void load() override;
    void turnOff() override;
    void reset() override;
    void unload() override;

    // A caught firefly counts (see the top of this file).
    void addToScore(int n);
    // Every firefly back into the sky at once (the reset) or fading (a new round).
    void resetFireflies();
    void respawnFireflies();
    // One firefly at a random spot with a fresh listener.
    void randomizeFirefliePosition(Fireflie* firefly);

    engine::Sprite* lantern = nullptr;
    std::vector<Fireflie*> fireflies;
    engine::ParticleSystem* confettiBig = nullptr;
    engine::ParticleSystem* confettiSmall = nullptr;
    engine::Label* scoreLabel = nullptr;
    int score = 0;

protected:
    ActivityFarmFireFlies() = default;
    bool init() override;

private:
    void showScore();
};
