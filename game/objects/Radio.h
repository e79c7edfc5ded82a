#pragma once
// The basketball court's radio: a tap toggle. Playing, it mutes the day's music, loops
// "beat.mp3" and pulses to it (0.9 to 1.1 and back every 0.645 s, about 93 beats a minute) with a
// puff of notes on every beat; a second tap stops the beat and gives the day's music back its
// volume (only while music is on). Its body makes it land on the court's floor, where the stage
// plays its impact sound under its node's name.

#include "engine/audio/AudioEngine.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/render/Sprite.h"
#include "game/objects/ContactObject.h"

namespace engine {
class Touch;
}

class Radio : public engine::Sprite, public ContactObject {
public:
    static constexpr engine::PhysicsMaterial material{5.0f, 0.5f, 5.0f};
    // Seconds of each half of a pulse.
    static constexpr float halfBeat = 0.32258064f;
    static constexpr float scaleBackTime = 0.2f;

    static Radio* create();

    bool onTouchBegan(engine::Touch* touch);
    // Stops the beat and the pulse and gives the day's music back (the activity's turn-off too).
    void stopBeat();

    int beatAudioId = engine::AudioEngine::InvalidId;
    bool isPlaying = false;

protected:
    Radio() = default;

private:
    // The initialiser (Node::init is left to the engine: the sprite initialisers call it).
    void build();
    void startBeat();
    void burstNotes();
};
