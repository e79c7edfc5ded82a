#pragma once
// Plays a score into a stereo loop exactly one loop long. Every note and drum hit is added around the
// loop, so what rings past the end (a release, a cymbal, the room) sounds at the start, as it will
// when the player loops the file. renderScoreOnce plays a piece that is heard once into `seconds`:
// what rings past the end is cut (the caller fades it out first).

#include "../Audio.h"
#include "../Random.h"
#include "Score.h"

namespace soundgen::music {

Audio renderScore(const Score& score, Random& random);
Audio renderScoreOnce(const Score& score, double seconds, Random& random);

}  // namespace soundgen::music
