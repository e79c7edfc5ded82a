#pragma once
// The museum day's last outing: under the planetarium dome a star drops from above the screen
// every 1.5 s (two on every seventh drop) and the player taps the falling stars to catch them.
// The board at the bottom left counts the catches (at most 999).

#include "game/day/Activity.h"

namespace engine {
class Label;
}

class ActivityMuseumPlanetarium : public Activity {
public:
    static constexpr float triggerInterval = 1.5f;
    // Every this many drops, two stars fall.
    static constexpr int doubleDropEvery = 7;
    static constexpr const char* triggerKey = "triggerStars";

    static ActivityMuseumPlanetarium* create();

    void load() override;
    void prepare() override;
    void turnOn() override;
    void turnOff() override;
    void reset() override;
    void unload() override;

    // The timed drop (see the top of this file).
    void triggerStars(float dt);
    // The board shows `score`.
    void showScore();

    engine::Label* scoreLabel = nullptr;
    int score = 0;
    int triggerCount = 0;

protected:
    ActivityMuseumPlanetarium() = default;
    bool init() override;

private:
    void dropStar();
};
