/*
 * Holds the built-in styles, each as a function that fills in a fresh Style, and finds them by
 * name. Fields a function leaves alone keep the defaults from Style.h, such as the 16 bars that
 * each progression here matches. The rhythm, cadence and drum tables depend on the metre: every
 * rhythm fills exactly one bar, and every drum string has beatsPerBar * stepsPerBeat characters.
 * Change the metre or step count and those tables must change too.
 */
#include "Style.h"

namespace soundgen::music {
namespace {

using Bars = std::vector<std::vector<int>>;

// Four four-bar phrases: A (ends on V), A' (ends home), B (contrast, ends on V), A' again.
Bars phrases(const Bars& a, const Bars& a2, const Bars& b) {
    // Four bars in each argument give 16 in all, with a2 at bars 5 to 8 and again at 13 to 16.
    Bars out = a;
    out.insert(out.end(), a2.begin(), a2.end());
    out.insert(out.end(), b.begin(), b.end());
    out.insert(out.end(), a2.begin(), a2.end());
    return out;
}

Style menus() {
    Style s;
    s.name = "bg";
    s.bpm = 108;
    s.tonic = 65;  // F major
    // Degrees count from 0, so in F major the first phrase is F, D minor, B flat, C. The entry {1,
    // 4} splits its bar between G minor and C.
    s.progression = phrases({{0}, {5}, {3}, {4}}, {{0}, {5}, {1, 4}, {0}}, {{3}, {0}, {3}, {4}});
    // Durations add up to 4 beats, as in 1.5 + 0.5 + 2. A rest counts with its absolute value, so
    // the cadence {2, -2} also fills the bar.
    s.rhythms = {{1, 1, 1, 1}, {1.5, 0.5, 2}, {0.5, 0.5, 1, 2}, {1, 0.5, 0.5, 1, 1}, {2, 1, 1}, {1, 1, 2}};
    s.cadences = {{2, -2}, {3, -1}, {1, 1, -2}};
    // These are scale steps, not semitones: from tonic 65, -2 reaches MIDI 62 and 9 reaches 81.
    s.melodyLow = -2;
    s.melodyHigh = 9;
    s.melody = Instrument::Flute;
    s.harmony = Instrument::ElectricPiano;
    s.harmonyPattern = HarmonyPattern::Arpeggio;
    s.bass = Instrument::SineBass;
    s.bassPattern = BassPattern::RootFifth;
    s.harmonyLow = 53;
    s.harmonyGain = 0.28f;
    // With the default two steps per beat, eight characters make a bar. The kick falls on beats 1
    // and 3, and its fill adds beat 4.
    s.drums = {{Drum::Kick, "6...5...", "6...5.5."},
               {Drum::Rim, "..4...4.", "..4...44"},
               {Drum::Shaker, "32323232", ""}};
    s.drumGain = 0.4f;
    s.room = 0.3f;
    return s;
}

Style school() {
    Style s;
    s.name = "school";
    s.bpm = 104;
    s.tonic = 72;  // C major
    s.progression = phrases({{0}, {3}, {4}, {0, 4}}, {{0}, {3}, {1, 4}, {0}}, {{5}, {3}, {1}, {4}});
    s.rhythms = {{0.5, 0.5, 0.5, 0.5, 1, 1}, {1, 0.5, 0.5, 1, 1}, {0.5, 0.5, 1, 0.5, 0.5, 1}, {1.5, 0.5, 1, 1}, {1, 1, 0.5, 0.5, 1}};
    s.cadences = {{1, 1, 2}, {0.5, 0.5, 1, 2}, {2, -2}};
    s.melodyLow = -3;
    s.melodyHigh = 8;
    s.melody = Instrument::Marimba;
    s.harmony = Instrument::Ukulele;
    s.harmonyPattern = HarmonyPattern::Offbeat;
    s.bass = Instrument::PluckBass;
    s.bassPattern = BassPattern::Bounce;
    s.harmonyLow = 57;
    s.melodyGain = 1.0f;
    s.harmonyGain = 0.4f;
    // In a phrase's last bar the kick gains a softer hit on beat 4 and the clap one on the last
    // half beat; the hi-hat has no fill and carries on.
    s.drums = {{Drum::Kick, "7...7...", "7...7.6."},
               {Drum::Clap, "..6...6.", "..6...66"},
               {Drum::HatClosed, "43434343", ""}};
    s.drumGain = 0.45f;
    s.room = 0.22f;
    return s;
}

Style farm() {
    Style s;
    s.name = "farm";
    s.bpm = 116;
    s.tonic = 67;  // G major
    s.progression = phrases({{0}, {0}, {3}, {4}}, {{0}, {3}, {4}, {0}}, {{3}, {3}, {0}, {4}});
    s.rhythms = {{1, 0.5, 0.5, 1, 1}, {0.5, 0.5, 0.5, 0.5, 2}, {1.5, 0.5, 1, 1}, {1, 1, 1, 1}, {0.5, 0.5, 1, 1, 1}};
    s.cadences = {{1, 1, 2}, {2, -2}, {1, 0.5, 0.5, 2}};
    s.melodyLow = -1;
    s.melodyHigh = 10;
    s.melody = Instrument::Whistle;
    s.harmony = Instrument::Banjo;
    s.harmonyPattern = HarmonyPattern::Roll;
    s.bass = Instrument::PluckBass;
    s.bassPattern = BassPattern::OomPah;
    s.harmonyLow = 55;
    s.melodyGain = 0.8f;
    s.harmonyGain = 0.35f;
    s.drums = {{Drum::Kick, "7...6...", ""},
               {Drum::Woodblock, "..5...5.", "..5...55"},
               {Drum::Shaker, "34343434", ""}};
    s.drumGain = 0.4f;
    s.room = 0.2f;
    return s;
}

Style museum() {
    Style s;
    s.name = "museum";
    s.bpm = 92;
    s.tonic = 74;  // D major
    // Written out in full because its four phrases all differ, which phrases() cannot express as
    // it repeats the second one.
    s.progression = {{0}, {4}, {5}, {2}, {3}, {0}, {1}, {4}, {5}, {3}, {0}, {4}, {3}, {0}, {1, 4}, {0}};
    s.rhythms = {{2, 1, 1}, {1, 1, 2}, {1.5, 0.5, 1, 1}, {3, 1}, {1, 1, 1, 1}};
    s.cadences = {{4}, {2, -2}, {3, -1}};
    s.melodyLow = -2;
    s.melodyHigh = 9;
    s.melody = Instrument::Celesta;
    s.harmony = Instrument::Strings;
    s.harmonyPattern = HarmonyPattern::Pad;
    s.bass = Instrument::Pizzicato;
    s.bassPattern = BassPattern::Walking;
    s.harmonyLow = 54;
    s.melodyGain = 0.9f;
    s.harmonyGain = 0.3f;
    s.bassGain = 0.8f;
    // The triangle marks beat 1 while the shaker plays only between the beats.
    s.drums = {{Drum::Triangle, "3.......", "3...2..."},
               {Drum::Shaker, ".2.2.2.2", ""}};
    s.drumGain = 0.35f;
    s.room = 0.45f;
    return s;
}

Style lullaby() {
    Style s;
    s.name = "lullaby";
    s.bpm = 66;
    // Three beats to the bar, so the rhythms and cadences below add up to 3 instead of 4. No drum
    // lines are set, which leaves the style without drums.
    s.beatsPerBar = 3;
    s.tonic = 77;  // F major, a music box's register
    s.progression = phrases({{0}, {3}, {0}, {4}}, {{0}, {3}, {4}, {0}}, {{3}, {0}, {1}, {4}});
    s.rhythms = {{2, 1}, {1, 1, 1}, {1.5, 0.5, 1}, {1, 2}};
    s.cadences = {{3}, {2, -1}};
    s.melodyLow = -3;
    s.melodyHigh = 7;
    s.melody = Instrument::MusicBox;
    s.harmony = Instrument::Harp;
    s.harmonyPattern = HarmonyPattern::Arpeggio;
    s.bass = Instrument::SineBass;
    s.bassPattern = BassPattern::Downbeat;
    s.harmonyLow = 57;
    // The tonic is an octave above that of menus(), so the bass drops an octave further: 77 - 36 =
    // 41, the same note as 65 - 24 there.
    s.bassOctave = -36;
    s.melodyGain = 0.8f;
    s.harmonyGain = 0.35f;
    s.bassGain = 0.5f;
    s.room = 0.5f;
    return s;
}

Style radioBeat() {
    Style s;
    s.name = "beat";
    s.bpm = 93;
    s.tonic = 72;  // C major
    // Here the second phrase equals the first and also ends on V, so the loop closes on a chord
    // that leads back to its opening I.
    s.progression = phrases({{0}, {5}, {3}, {4}}, {{0}, {5}, {3}, {4}}, {{3}, {4}, {5}, {4}});
    // The negative entries are rests that leave gaps in the tune: 0.5 + 0.5 + 1 + 0.5 + 0.5 + 1 is
    // still 4 beats.
    s.rhythms = {{0.5, 0.5, -1, 0.5, 0.5, -1}, {1, -0.5, 0.5, 1, -1}, {0.5, 0.5, 0.5, 0.5, -2}, {-1, 0.5, 0.5, 1, -1}};
    s.cadences = {{1, -3}, {0.5, 0.5, -3}};
    s.melodyLow = 0;
    s.melodyHigh = 7;
    s.melody = Instrument::SquareLead;
    s.harmony = Instrument::ElectricPiano;
    s.harmonyPattern = HarmonyPattern::Offbeat;
    s.bass = Instrument::SynthBass;
    s.bassPattern = BassPattern::Pulse;
    s.harmonyLow = 55;
    s.melodyGain = 0.55f;
    s.harmonyGain = 0.3f;
    s.bassGain = 0.6f;
    // Four steps per beat make each drum string 16 characters long. The kick lands on every beat,
    // and the snare, at steps 4 and 12 counted from 0, on beats 2 and 4.
    s.stepsPerBeat = 4;
    s.drums = {{Drum::Kick, "9...9...9...9...", ""},
               {Drum::Snare, "....6.......6...", "....6.......6.4."},
               {Drum::Clap, "....4.......4...", ""},
               {Drum::HatClosed, "3.2.3.2.3.2.3.2.", "3.2.3.2.3.2.3232"}};
    s.drumGain = 0.8f;
    s.room = 0.15f;
    return s;
}

}  // namespace

// Names must match exactly, including case. Each call builds a new Style, so a caller may change
// its copy freely.
std::optional<Style> styleNamed(const std::string& name) {
    if (name == "bg") return menus();
    if (name == "school") return school();
    if (name == "farm") return farm();
    if (name == "museum") return museum();
    if (name == "lullaby") return lullaby();
    if (name == "beat") return radioBeat();
    return std::nullopt;
}

// Kept by hand: a new style must be added both here and in styleNamed().
std::vector<std::string> styleNames() { return {"bg", "school", "farm", "museum", "lullaby", "beat"}; }

}  // namespace soundgen::music
