#pragma once
// The electric razor of the shearing outing: a draggable prop. Moves of the dragging finger over the
// sheep's wool shave it (hair particles, the shaving sound, the wool's looks on the 10th and 31st
// move); letting go after a full shave makes the sheep bleat and shine and asks the activity for a
// new one.
//
// The shaving sound is the razor's own: it starts one only when the last has ended, and stops
// only the one it started (shaveAudioId is the audio engine's invalid id while there is none).

#include "game/objects/DraggableObject.h"

namespace engine {
class ParticleSystem;
class Touch;
}  // namespace engine
class Sheep;

class Razor : public DraggableObject {
public:
    static constexpr float velocityLimit = 2000.0f;  // x dsf
    static constexpr float linearDamping = 0.7f;
    // The wool's half-shaved look from this many earlier moves on, the bare look past shavedAfter.
    static constexpr int halfShavedFrom = 9;
    static constexpr int halfShavedTo = 19;
    static constexpr int shavedAfter = 30;

    static Razor* create();
    bool init() override;

    // Stops the shaving sound the razor started, if any.
    void stopSound();

    bool isShaved = false;
    int strokeCount = 0;
    engine::ParticleSystem* hairParticles = nullptr;
    int shaveAudioId = -1;

protected:
    Razor() = default;

private:
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
    Sheep* sheep() const;
    bool shaveSoundPlaying() const;
};
