#pragma once
// The curtain: one full-screen white colour layer above every other layer, which hides the screen
// while the game swaps what lies beneath it. Every change of screen goes through it: the main menu
// to the monster menu and back, the monster menu into the day, the day back to the main menu, the
// crossings between the parts of a day (with the day's vehicle driving across) and the night
// (stars, moon, moonset and sunrise, then the next monster and a new plan).
//
// A change is one sequence of timed steps run on this layer: callbacks that fade the curtain or
// swap the layers beneath it, separated by delays that are multiples of a fade duration. Nothing is
// loaded or unloaded while the curtain is not fully opaque.
//
//   menu frame (d = 0.25 s):  A fade in | 1.1 d | B swap | 0.1 d | C fade out | 1.1 d | D start
//   part crossing (g = 0.5 s, f = 1 by day, 3 at night, T = 3 s):
//       close | 1.1 g f | drive | T | load | 0.1 g f | end (then the night's own animation)
//
// Busy: while any action runs on this layer (a change, or one of the 1 s music fades) or a night
// is being played, the curtain starts no crossing (proceedWithGame does nothing, and the stage asks
// isBusy() before it moves the plan). The menu changes are not guarded: their callers deactivate
// their own layer first. Nothing endless runs on this layer itself (the vehicles' pulse and wheels
// run on the vehicles), so that it is idle between changes.
//
// While the curtain is not fully transparent it takes every touch that begins, so that nothing
// beneath it can be touched.

#include <array>
#include <functional>

#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

namespace engine {
class EventListenerTouchOneByOne;
class LayerColor;
class ParticleSystem;
class Sprite;
}  // namespace engine

class TransitionLayer : public engine::Layer {
public:
    // Seconds.
    static constexpr float menuFadeDuration = 0.25f;
    static constexpr float gameFadeDuration = 0.5f;
    static constexpr float crossingTime = 3.0f;
    static constexpr float curtainGlobalZOrder = 100.0f;
    static constexpr engine::Color3B dayColor{255, 255, 255};
    static constexpr engine::Color3B nightColor{32, 66, 100};
    static constexpr engine::Color3B dawnColor{94, 172, 221};
    static constexpr int numberOfStars = 5;

    static TransitionLayer* create();
    bool init() override;

    // --- Between the menus and the day ------------------------------------------------------
    void moveToMonsterMenu();
    void moveToMenu();
    void moveToGame();
    void moveFromGameToMenu();

    // --- Inside the day ----------------------------------------------------------------------
    // Crosses to the part of the day the plan's position falls in, or plays the night.
    void proceedWithGame();
    void runLoadingAnimation();
    void endLoadingAnimation();

    // A change, a music fade or a night is running.
    bool isBusy() const;
    // The clock's frame for a plan position (empty below 0: the frame stays).
    static const char* clockFrameFor(int index, int afternoonActivities);
    // The day kind's track (empty for another value).
    static const char* dayTrack(int dayType);

    engine::LayerColor* curtain = nullptr;
    engine::Sprite* clock = nullptr;
    engine::ParticleSystem* busSmoke = nullptr;
    engine::ParticleSystem* tractorSmoke = nullptr;
    engine::Sprite* bus = nullptr;
    engine::Sprite* subway = nullptr;
    engine::Sprite* tractor = nullptr;
    engine::Sprite* vehicle = nullptr;
    std::array<engine::Sprite*, numberOfStars> stars{};
    engine::Sprite* moon = nullptr;
    engine::Sprite* sun = nullptr;
    float fadeFactor = 0;

    ~TransitionLayer() override;

protected:
    TransitionLayer();

private:
    void makeVehicles();
    engine::ParticleSystem* makeSmoke(engine::Sprite* owner);
    void listenToTouches();
    void setClockFrame();
    void fadeCurtain(bool in, float seconds);
    // The menu frame: A, B, C and (when given) D.
    void runMenuSequence(std::function<void()> a, std::function<void()> b, std::function<void()> c,
                         std::function<void()> d);
    // Only with music on: the new track loops at the music volume at once, the old one fades out.
    void crossFadeMusic(const char* track);
    // The steps of a crossing.
    void closingStep();
    void driveStep(int dayType);
    void loadStep();
    void endStep();
    void nightEndStep();
    void makeNightSprites();
    void removeNightSprites();
    // The part of the day the position falls in is loaded, with its dresses (nothing below 0).
    void loadPartForGame();

    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener_;
    bool nightRunning_ = false;
};
