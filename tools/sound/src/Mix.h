#pragma once
// Buffer operations: mixing at an offset, wrapping a tail into the start of a loop, click-free edges,
// DC removal and loudness normalisation.

#include <cstddef>

#include "Audio.h"

namespace soundgen {

// Adds `src` × gain into `dst` starting at `offset` samples (may be negative); what falls outside
// `dst` is dropped.
void addAt(Samples& dst, const Samples& src, long offset, float gain = 1.0f);

// Adds `src` × gain into the loop `dst` starting at `offset`, wrapping past the end to the start, so a
// note that rings across the loop point continues at the beginning.
void addWrapped(Samples& dst, const Samples& src, std::size_t offset, float gain = 1.0f);

// Raised-cosine fade in over the first `fadeIn` seconds and out over the last `fadeOut` seconds.
void fadeEdges(Samples& samples, double fadeIn, double fadeOut);

// Turns a buffer rendered `overlap` samples longer than `length` into a seamless loop of `length`:
// the overlap is cross-faded (equal power) into the start.
void crossfadeLoop(Samples& samples, std::size_t length);

// Removes the DC offset with a 20 Hz high-pass; for a loop the filter runs around the loop, so the
// loop point stays seamless.
void removeDc(Samples& samples, bool loop);

// Loudness of the audible part, in dBFS: the mean power of the 10 ms blocks that lie within 20 dB of
// the loudest block (so silence before and after a short effect does not count).
double activeLevelDb(const Audio& audio);

// Brings the active level to `targetDb`; peaks above the ceiling are rounded off by a soft limiter,
// and the gain never pushes more than 6 dB into it.
void normaliseLoudness(Audio& audio, double targetDb, double ceiling = 0.93);

double peakOf(const Audio& audio);

}  // namespace soundgen
