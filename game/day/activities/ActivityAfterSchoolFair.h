#pragma once
// The fair's whack-a-mole stand (school afternoon). Six moles sit in holes, two in the back wall
// and four in the counter; while the stand is on, every frame keeps three of them jumping, picked
// at random among those in their holes. Hits score on the board (up to 999); every tenth point
// starts the win sequence: every mole sinks home, confetti, cheering, the monster laughs, and for
// 3 s taps do nothing; then three moles rise again.
//
//   load     background, back wall with two moles and its overlay, counter with four moles (below
//            the screen) and its overlay, score board, the two confetti systems (stopped)
//   prepare  score 0; every mole home, its pending pop-up stopped
//   turnOn   counter and overlay rise 0.8 H in 0.5 s, then the stand is on
//   turnOff  the slide; no new pop-ups
//   reset    everything back below the screen, score 0

#include <vector>

#include "game/day/Activity.h"

namespace engine {
class Label;
class ParticleSystem;
class Sprite;
}  // namespace engine
class Mole;

class ActivityAfterSchoolFair : public Activity {
public:
    static constexpr int molesUp = 3;
    // Seconds of the win sequence.
    static constexpr float winTime = 3.0f;
    static constexpr float slideTime = 0.5f;

    static ActivityAfterSchoolFair* create();

    void turnOn() override;
    void turnOff() override;
    void load() override;
    void prepare() override;
    void reset() override;
    void unload() override;
    // Keeps three moles jumping.
    void update(float dt) override;

    // Called by a mole at every tenth point.
    void startWinSequence();

    engine::Sprite* table = nullptr;
    engine::Sprite* tableOver = nullptr;
    engine::Sprite* background2 = nullptr;
    engine::Sprite* background2Over = nullptr;
    engine::ParticleSystem* confettiBig = nullptr;
    engine::ParticleSystem* confettiSmall = nullptr;
    // The back two, then the front four from left to right (children of the wall and the counter).
    std::vector<Mole*> moles;
    engine::Label* scoreLabel = nullptr;
    int score = 0;
    bool isWinning = false;

protected:
    ActivityAfterSchoolFair() = default;

private:
    bool init() override;
    Mole* addMole(engine::Node* parent, engine::Vec2 at, bool behind);
    void sendMolesHome();
    // Moles that are in their holes, in the order they were made (reused every frame).
    std::vector<Mole*> idleMoles_;
};
