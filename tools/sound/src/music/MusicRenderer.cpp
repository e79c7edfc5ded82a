/*
 * Turns a score into stereo audio: every note and drum hit is rendered once as a mono sound, then
 * mixed at its start sample into left, right and a reverb send. The room runs last because it
 * needs the finished send, and it adds its answer onto the dry channels. Looped and one-time
 * playing share this path and differ in the buffer's length, the mixing of tails and the reverb
 * call.
 */
#include "MusicRenderer.h"

#include <cmath>

#include "../Mix.h"
#include "Instruments.h"
#include "Reverb.h"

namespace soundgen::music {
namespace {

// Equal-power panning: the squares of both gains add up to 1. Pan 0 gives about 0.707 on each
// side, -1 gives 1 left and 0 right.
float panLeft(float pan) { return static_cast<float>(std::cos((pan + 1.0) * kPi / 4.0)); }
float panRight(float pan) { return static_cast<float>(std::sin((pan + 1.0) * kPi / 4.0)); }

float drumPan(Drum drum) {
    switch (drum) {
        case Drum::HatClosed:
        case Drum::HatOpen: return 0.3f;
        case Drum::Shaker: return -0.3f;
        case Drum::Triangle: return 0.4f;
        case Drum::Woodblock: return -0.2f;
        default: return 0.0f;
    }
}

// Adds `sound` at `at`: around the loop, or cut at the end of a piece heard once.
void place(Samples& into, const Samples& sound, std::size_t at, float gain, bool loop) {
    if (loop) {
        addWrapped(into, sound, at, gain);
    } else {
        addAt(into, sound, static_cast<long>(at), gain);
    }
}

Audio render(const Score& score, std::size_t length, bool loop, Random& random) {
    const double spb = score.secondsPerBeat();
    Samples left(length, 0.0f);
    Samples right(length, 0.0f);
    Samples send(length, 0.0f);
    for (const Part& part : score.parts) {
        const float l = part.gain * panLeft(part.pan);
        const float r = part.gain * panRight(part.pan);
        for (const Note& note : part.notes) {
            const Samples sound = renderNote(part.instrument, midiToHz(note.pitch), note.beats * spb, note.velocity, random);
            const std::size_t at = samplesFor(note.beat * spb);
            place(left, sound, at, l, loop);
            place(right, sound, at, r, loop);
            // The send follows the part's gain but not its pan, so both sides of the room get the
            // same input.
            place(send, sound, at, part.gain * part.reverb, loop);
        }
    }
    for (const DrumHit& hit : score.drums) {
        const Samples sound = renderDrum(hit.drum, hit.velocity, random);
        const std::size_t at = samplesFor(hit.beat * spb);
        const float pan = drumPan(hit.drum);
        place(left, sound, at, score.drumGain * panLeft(pan), loop);
        place(right, sound, at, score.drumGain * panRight(pan), loop);
        place(send, sound, at, score.drumGain * 0.1f, loop);
    }
    if (loop) {
        addLoopReverb(send, left, right, score.room);
    } else {
        addReverb(send, left, right, score.room);
    }
    Audio audio;
    audio.channels.push_back(std::move(left));
    audio.channels.push_back(std::move(right));
    return audio;
}

}  // namespace

Audio renderScore(const Score& score, Random& random) {
    // With the score's defaults, 16 bars of 4 beats at 100 bpm give 64 * 0.6 = 38.4 seconds.
    return render(score, samplesFor(score.seconds()), true, random);
}

Audio renderScoreOnce(const Score& score, double seconds, Random& random) {
    return render(score, samplesFor(seconds), false, random);
}

}  // namespace soundgen::music
