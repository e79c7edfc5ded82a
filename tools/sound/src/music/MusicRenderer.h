#pragma once
// Plays a score into a stereo loop exactly one loop long. Every note and drum hit is added around the
// loop, so what rings past the end (a release, a cymbal, the room) sounds at the start, as it will
// when the player loops the file.

#include "../Audio.h"
#include "../Random.h"
#include "Score.h"

namespace soundgen::music {

Audio renderScore(const Score& score, Random& random);

}  // namespace soundgen::music
