// The "lullaby" recipe: a good-night phrase heard once, in the lullaby style's key and band (a music
// box over a harp and a soft bass). Two bars of three beats fall from the fifth to the tonic,
// C A Bb | G F in F major, over the tonic chord, the dominant and home; the last chord rings
// and fades to silence by the end of the file (fade=S seconds, 1 by default), so the tune is over
// within len= seconds whatever plays next. bpm= sets the tempo (90 by default).

#include <algorithm>
#include <vector>

#include "../Mix.h"
#include "../RecipeList.h"
#include "Composer.h"
#include "MusicRenderer.h"
#include "Style.h"

namespace soundgen::recipes {
namespace {

using music::Instrument;
using music::Note;
using music::Part;
using music::Score;
using music::Style;

struct Step {
    double beat;
    double beats;
    int step;  // major-scale steps from the style's tonic
    float velocity;
};

constexpr double kLastChordBeat = 4.0;  // the second bar's second beat

Part partOf(Instrument instrument, float gain, float pan, float reverb, int tonic, const std::vector<Step>& steps) {
    Part part;
    part.instrument = instrument;
    part.gain = gain;
    part.pan = pan;
    part.reverb = reverb;
    for (const Step& s : steps) part.notes.push_back({s.beat, s.beats, music::scaleNote(tonic, s.step), s.velocity});
    return part;
}

Score goodNightPhrase(const Style& style, double bpm) {
    Score score;
    score.bpm = bpm;
    score.beatsPerBar = 3;
    score.bars = 2;
    score.room = style.room;
    score.parts.push_back(partOf(style.melody, style.melodyGain, -0.15f, 0.25f, style.tonic,
                                 {{0.0, 1.38, 4, 0.95f}, {1.5, 0.46, 2, 0.78f}, {2.0, 0.92, 3, 0.8f},
                                  {3.0, 0.92, 1, 0.9f}, {kLastChordBeat, 2.0, 0, 0.95f}}));
    // The harp: the tonic chord broken in eighths, the dominant, then home rolled from the bottom.
    score.parts.push_back(partOf(style.harmony, style.harmonyGain, 0.25f, 0.35f, style.tonic,
                                 {{0.0, 0.9, -12, 0.6f}, {0.5, 0.9, -10, 0.45f}, {1.0, 0.9, -7, 0.6f},
                                  {1.5, 0.9, -5, 0.45f}, {2.0, 0.9, -7, 0.6f}, {2.5, 0.9, -10, 0.45f},
                                  {3.0, 0.9, -8, 0.6f}, {3.5, 0.9, -6, 0.45f}, {kLastChordBeat, 2.0, -14, 0.6f},
                                  {kLastChordBeat + 0.06, 2.0, -12, 0.5f}, {kLastChordBeat + 0.12, 2.0, -10, 0.5f},
                                  {kLastChordBeat + 0.18, 2.0, -7, 0.5f}}));
    score.parts.push_back(partOf(style.bass, style.bassGain, 0.0f, 0.08f, style.tonic,
                                 {{0.0, 2.85, -21, 0.85f}, {3.0, 0.95, -24, 0.75f}, {kLastChordBeat, 2.0, -21, 0.85f}}));
    return score;
}

}  // namespace

Audio lullaby(const RecipeInput& in) {
    const Style style = *music::styleNamed("lullaby");
    const double bpm = in.params.number("bpm", 90.0);
    const double fade = in.params.number("fade", 1.0);
    if (bpm < 30.0 || bpm > 240.0) in.params.report("bpm must lie between 30 and 240");
    const double lastChord = kLastChordBeat * 60.0 / bpm;
    if (in.length < lastChord + 0.5) in.params.report("len leaves no time for the last chord");
    if (fade < 0.0 || fade > in.length - lastChord) in.params.report("fade must begin after the last chord");
    Audio audio = music::renderScoreOnce(goodNightPhrase(style, std::clamp(bpm, 30.0, 240.0)), in.length, in.random);
    for (Samples& channel : audio.channels) fadeEdges(channel, 0.0, std::clamp(fade, 0.0, in.length));
    return audio;
}

}  // namespace soundgen::recipes
