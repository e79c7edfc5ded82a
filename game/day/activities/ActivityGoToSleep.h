#pragma once
// Going to sleep, the last activity of every evening: the monster's bedroom at night with a window
// curtain, the bed and blanket, and a good-night sign. The monster yawns while it waits. Taps on the
// curtain open or close it and brighten or dim the room; a tap on the sign puts the monster to
// sleep: the sign bounces, a second picture fades in, the room darkens, stars sparkle and a lullaby
// plays while the day's music is silenced. Leaving forward from here ends the day (the night
// follows); stepping back wakes the monster and stops the lullaby.
//
// The lullaby plays on into the night; it ends with the evening when the evening is left any other
// way (going home), so that it never plays over the menus.

#include <vector>

#include "game/day/Activity.h"

namespace engine {
class LayerColor;
class ParticleSystem;
class Sprite;
class Touch;
}  // namespace engine

class Blanket;
class Curtain;

class ActivityGoToSleep : public Activity {
public:
    static constexpr int goodNightFrameCount = 4;
    // Opacities of the dark layer: room lit, room dim.
    static constexpr uint8_t lightDarkness = 50;
    static constexpr uint8_t dimDarkness = 125;

    static ActivityGoToSleep* create();
    bool init() override;

    void load() override;
    void prepare() override;
    void turnOn() override;
    void turnOff() override;
    void reset() override;
    void unload() override;

    bool onTouchBegan(engine::Touch* touch);

    Blanket* blanket = nullptr;
    Curtain* curtain = nullptr;
    std::vector<engine::Sprite*> goodNightFrames;
    bool goodNightShown = false;
    engine::ParticleSystem* starParticles = nullptr;
    engine::ParticleSystem* smallStarParticles = nullptr;
    engine::LayerColor* darkLayer = nullptr;
    int lullabyAudioId = -1;

protected:
    ActivityGoToSleep() = default;

private:
    void showGoodNight();
    float curtainDuration() const;
    void stopLullaby();
    void restoreMusicVolume();
};
