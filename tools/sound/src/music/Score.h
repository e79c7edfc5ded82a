#pragma once
// What the composer writes and the renderer plays: notes in beats, parts with an instrument and a
// place in the stereo field, and drum hits.

#include <vector>

namespace soundgen::music {

enum class Instrument {
    Flute, Whistle, Marimba, Ukulele, Banjo, Harp, Pizzicato, MusicBox, Celesta, ElectricPiano,
    Strings, Accordion, SquareLead, SineBass, PluckBass, SynthBass,
};

enum class Drum { Kick, Snare, Clap, HatClosed, HatOpen, Shaker, Woodblock, Triangle, Rim };

struct Note {
    double beat = 0.0;     // start, in beats from the loop's start
    double beats = 1.0;    // how long it is held
    int pitch = 60;        // MIDI note
    float velocity = 1.0f;
};

struct Part {
    Instrument instrument = Instrument::Flute;
    float gain = 1.0f;
    float pan = 0.0f;      // -1 left .. 1 right
    float reverb = 0.2f;   // send to the room
    std::vector<Note> notes;
};

struct DrumHit {
    double beat = 0.0;
    Drum drum = Drum::Kick;
    float velocity = 1.0f;
};

struct Score {
    double bpm = 100.0;
    int beatsPerBar = 4;
    int bars = 16;
    std::vector<Part> parts;
    std::vector<DrumHit> drums;
    float drumGain = 0.5f;
    float room = 0.3f;     // reverb level

    double secondsPerBeat() const { return 60.0 / bpm; }
    double beats() const { return static_cast<double>(bars) * beatsPerBar; }
    double seconds() const { return beats() * secondsPerBeat(); }
};

}  // namespace soundgen::music
