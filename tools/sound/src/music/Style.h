#pragma once
// A track's character: tempo, metre, key, chord progression, melodic rhythms and range, how the
// harmony and bass accompany, which instruments play, and the drum grooves.

#include <optional>
#include <string>
#include <vector>

#include "Score.h"

namespace soundgen::music {

enum class HarmonyPattern { Pad, Offbeat, Strum, Arpeggio, Roll };
enum class BassPattern { RootFifth, Bounce, OomPah, Walking, Pulse, Downbeat };

struct DrumLine {
    Drum drum;
    std::string steps;  // one bar: a velocity digit 1..9 per step, '.' for none
    std::string fill;   // the same for the last bar of each phrase; empty: as `steps`
};

struct Style {
    std::string name;
    double bpm = 100.0;
    int beatsPerBar = 4;
    int bars = 16;
    int tonic = 72;                           // MIDI note of the key's tonic, in the melody's register
    std::vector<std::vector<int>> progression; // per bar, chord roots as scale degrees (0 = I); a bar
                                               // with two roots changes chord halfway
    std::vector<std::vector<double>> rhythms;  // one-bar melody rhythms in beats; negative = rest
    std::vector<std::vector<double>> cadences; // rhythms for a phrase's last bar
    int melodyLow = -3;                       // scale steps from the tonic
    int melodyHigh = 9;
    Instrument melody = Instrument::Flute;
    Instrument harmony = Instrument::ElectricPiano;
    Instrument bass = Instrument::SineBass;
    HarmonyPattern harmonyPattern = HarmonyPattern::Pad;
    BassPattern bassPattern = BassPattern::RootFifth;
    int harmonyLow = 55;                      // lowest MIDI note of the chord voicings
    int bassOctave = -24;                     // bass root relative to the tonic's octave
    float melodyGain = 0.9f, harmonyGain = 0.35f, bassGain = 0.7f, drumGain = 0.5f;
    int stepsPerBeat = 2;
    std::vector<DrumLine> drums;
    float room = 0.3f;
};

// The built-in styles: "bg", "school", "farm", "museum", "lullaby", "beat".
std::optional<Style> styleNamed(const std::string& name);
std::vector<std::string> styleNames();

}  // namespace soundgen::music
