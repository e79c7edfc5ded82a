// The music composer: tunes keep to their major key, put chord tones on the strong beats, come home
// at the loop point, and the same style always gives the same score.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "Random.h"
#include "music/Composer.h"
#include "music/Style.h"

namespace {

using namespace soundgen;
using namespace soundgen::music;

// In C++ the remainder of a negative number is negative, so 12 is added before the second one: -1
// gives 11, and 60 gives 0.
int pitchClass(int midi) { return ((midi % 12) + 12) % 12; }

// Builds a triad by stacking thirds within the scale. The root is a scale step, not a MIDI note:
// root 0 takes steps 0, 2 and 4, and root 4 takes steps 4, 6 and 8.
std::set<int> chordClasses(const Style& style, int root) {
    std::set<int> out;
    for (int third = 0; third < 3; ++third) out.insert(pitchClass(scaleNote(style.tonic, root + 2 * third)));
    return out;
}

// The progression repeats when the tune has more bars than it, and the chords of a bar share its
// length equally. With 4 beats to the bar and two chords in bar 1, beat 6 is 2 beats in, and 2 / 4
// * 2 picks index 1. The min keeps the index inside the bar's list.
int rootAt(const Style& style, double beat) {
    const int bar = static_cast<int>(beat / style.beatsPerBar);
    const auto& chords = style.progression[static_cast<std::size_t>(bar) % style.progression.size()];
    const double inBar = beat - bar * style.beatsPerBar;
    return chords[std::min(chords.size() - 1, static_cast<std::size_t>(inBar / style.beatsPerBar * chords.size()))];
}

TEST(SoundComposer, MelodiesKeepToTheKeyAndTheHarmony) {
    for (const std::string& name : styleNames()) {
        const Style style = *styleNamed(name);
        Random random = Random::fromName(name);
        const Score score = compose(style, random);
        // The first of the three parts is the melody, and the other two accompany it.
        ASSERT_EQ(score.parts.size(), 3u) << name;
        const Part& melody = score.parts[0];
        // Besides asking for at least a note per bar on average, this makes the call of back()
        // below valid.
        ASSERT_GE(melody.notes.size(), static_cast<std::size_t>(style.bars)) << name;
        std::set<int> scale;
        for (int step = 0; step < 7; ++step) scale.insert(pitchClass(scaleNote(style.tonic, step)));
        for (const Note& note : melody.notes) {
            EXPECT_TRUE(scale.count(pitchClass(note.pitch))) << name << ": note " << note.pitch << " is outside the key";
            EXPECT_GE(note.beat, 0.0);
            EXPECT_LT(note.beat, score.beats()) << name;
            // Only notes that start on a downbeat must be chord tones; elsewhere in the bar any
            // note of the scale will do. The small tolerance absorbs rounding in the remainder.
            const double inBar = std::fmod(note.beat, style.beatsPerBar);
            if (std::fabs(inBar) < 1e-9) {
                EXPECT_TRUE(chordClasses(style, rootAt(style, note.beat)).count(pitchClass(note.pitch)))
                    << name << ": the downbeat at " << note.beat << " is no chord tone";
            }
        }
        // The loop starts at home, and a tune whose last chord is home ends on the tonic.
        EXPECT_EQ(rootAt(style, 0.0), 0) << name;
        // A tune whose last note falls on another chord is left free, since that chord leads back
        // to the start of the loop.
        if (rootAt(style, melody.notes.back().beat) == 0) {
            EXPECT_EQ(pitchClass(melody.notes.back().pitch), pitchClass(style.tonic)) << name << " does not come home";
        }
        for (const Part& part : score.parts) {
            for (const Note& note : part.notes) {
                EXPECT_TRUE(scale.count(pitchClass(note.pitch))) << name << ": accompaniment leaves the key";
            }
        }
    }
}

TEST(SoundComposer, MelodiesMoveMostlyByStep) {
    for (const std::string& name : styleNames()) {
        const Style style = *styleNamed(name);
        Random random = Random::fromName(name);
        const Part melody = compose(style, random).parts[0];
        int steps = 0;
        int leaps = 0;
        for (std::size_t i = 1; i < melody.notes.size(); ++i) {
            // Up to 4 semitones, a major third, counts as a step, and so does a repeated note; 5
            // or more is a leap.
            const int interval = std::abs(melody.notes[i].pitch - melody.notes[i - 1].pitch);
            (interval <= 4 ? steps : leaps) += 1;
            EXPECT_LE(interval, 12) << name << ": a leap of more than an octave";
        }
        // Steps must be more than twice the leaps: 7 leaps need at least 15 steps.
        EXPECT_GT(steps, 2 * leaps) << name;
    }
}

TEST(SoundComposer, TheSameStyleGivesTheSameScore) {
    const Style style = *styleNamed("farm");
    // A second generator from the same name gives the second run the same start, whatever the
    // first run has drawn.
    Random a = Random::fromName("farm.mp3");
    Random b = Random::fromName("farm.mp3");
    const Score first = compose(style, a);
    const Score second = compose(style, b);
    // The counts must agree first, because the loops index both scores by the sizes of the first.
    ASSERT_EQ(first.parts.size(), second.parts.size());
    for (std::size_t p = 0; p < first.parts.size(); ++p) {
        ASSERT_EQ(first.parts[p].notes.size(), second.parts[p].notes.size());
        for (std::size_t n = 0; n < first.parts[p].notes.size(); ++n) {
            EXPECT_EQ(first.parts[p].notes[n].pitch, second.parts[p].notes[n].pitch);
            // Exact comparison of doubles is meant here: the same calculation must give the same
            // value, not a near one.
            EXPECT_EQ(first.parts[p].notes[n].beat, second.parts[p].notes[n].beat);
        }
    }
}

}  // namespace
