#pragma once
// The chemistry volcano. It counts the drops it receives: at 3, 6 and 9 it rumbles louder (a
// looping sound, smoke, from 3 on a shake); at 12 it erupts, and 4 s later the count starts again
// at 0 (no drop falls for 5 s from the eruption). A tap on it turns the wheel by a click and lets
// one drop fall, as a tap on the wheel does. The monster watches its gaze marker while drops fall.

#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"

class FollowableObject;

class Volcano : public engine::Node {
public:
    static constexpr int eruptionCount = 12;
    // Seconds from the eruption to the count back at 0, and on to the end of the eruption.
    static constexpr float eruptionResetDelay = 4.0f;
    static constexpr float eruptionEndDelay = 1.0f;

    static Volcano* create();
    bool init() override;

    // One drop arrives (the rumble levels and the eruption).
    void addSugar();
    // Quiet: not erupting, actions (the shake, a pending eruption end) and particles stopped.
    void reset();
    // Stops the rumble or the eruption sound.
    void stopSound();

    int sugarCount = 0;
    // The rumble or eruption sound, or the audio engine's invalid id.
    int audioId = -1;
    bool isErupting = false;
    // The invisible marker the monster looks at (a child at the origin).
    FollowableObject* gazeTarget = nullptr;
    engine::ParticleSystem* rumble1 = nullptr;
    engine::ParticleSystem* rumble2 = nullptr;
    engine::ParticleSystem* rumble3 = nullptr;
    engine::ParticleSystem* eruption = nullptr;
    engine::Sprite* picture = nullptr;

protected:
    Volcano() = default;

private:
    bool onTouchBegan(engine::Touch* touch);
    void loop(const char* file);
    engine::ParticleSystem* makeSmoke(const char* file);
};
