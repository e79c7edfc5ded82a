#pragma once
// A small stereo room (parallel damped combs into all-passes, as in the classic Schroeder/Moorer
// design), run over a loop so that its tail wraps into the loop's start, or once over a piece.

#include "../Audio.h"

namespace soundgen::music {

// Adds the room's answer to `send` into `left` and `right` (all one loop long), as it sounds when the
// loop repeats: the loop is fed through twice and only the second pass is kept.
void addLoopReverb(const Samples& send, Samples& left, Samples& right, float level);

// The same room over a piece played once: the tail that rings past the end is cut.
void addReverb(const Samples& send, Samples& left, Samples& right, float level);

}  // namespace soundgen::music
