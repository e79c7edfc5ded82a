#pragma once
// The band: one function renders one note of an instrument (including its ring or release after
// `held` seconds), one renders one drum hit.

#include "../Audio.h"
#include "../Random.h"
#include "Score.h"

namespace soundgen::music {

Samples renderNote(Instrument instrument, double hz, double held, float velocity, Random& random);
Samples renderDrum(Drum drum, float velocity, Random& random);

}  // namespace soundgen::music
