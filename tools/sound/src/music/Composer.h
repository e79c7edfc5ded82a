#pragma once
// A small deterministic composer. It writes a melody in four-bar phrases (A, A', B, A'): rhythms
// drawn from the style's palette, pitches chosen by simple melodic rules over the chord progression
// (chord tones on strong beats, steps preferred to leaps, a leap recovered by a step the other way,
// an arch toward a peak and back, phrases ending on the dominant or home), then the chords, the bass
// line and the drum grooves the style asks for.

#include "../Random.h"
#include "Score.h"
#include "Style.h"

namespace soundgen::music {

Score compose(const Style& style, Random& random);

// MIDI note of a major-scale step counted from the tonic (step 7 is the octave).
int scaleNote(int tonic, int step);

}  // namespace soundgen::music
