#pragma once
// Turns manifest rows into MP3 files: synthesis by the row's recipe (seeded by its file name), exact
// length, loop or click-free edges, common loudness, encoding; and the whole pack in parallel,
// writing only files whose bytes changed.

#include <cstdint>
#include <string>
#include <vector>

#include "Audio.h"
#include "Manifest.h"

namespace soundgen {

// Active loudness of every effect and of the music (dBFS); a row's gain= moves it. The mixer adds
// whatever plays and clips at full scale, so every file keeps its peaks under a ceiling (-7 dBFS, a
// soft limiter rounds off what would pass it): two or three effects started together over a track at
// the music volume still stay under full scale (tests/game/sound mixes the loudest moments).
constexpr double kEffectLevelDb = -21.0;
constexpr double kMusicLevelDb = -23.0;
constexpr double kEffectCeiling = 0.45;
constexpr double kMusicCeiling = 0.45;
constexpr int kEffectBitrate = 96;  // mono
constexpr int kMusicBitrate = 160;  // joint stereo

struct SoundPlan {
    std::size_t frames = 0;  // samples per channel the file decodes to
    int channels = 1;
    bool loop = false;
    bool music = false;         // stereo, at the music's loudness
    bool composedLoop = false;  // the recipe rendered the loop itself
};

// What a row will produce; errors (an unknown recipe, a bad length) are appended to `errors`.
SoundPlan planSound(const ManifestRow& row, std::vector<std::string>& errors);

struct Synthesized {
    SoundPlan plan;
    Audio audio;                      // the final samples, before encoding
    std::vector<std::uint8_t> mp3;
};

// Renders and encodes one row; on failure `mp3` is empty and `errors` says why.
Synthesized synthesize(const ManifestRow& row, std::vector<std::string>& errors);

struct PackReport {
    int written = 0;
    int unchanged = 0;
    std::vector<std::string> errors;
    double seconds = 0.0;
};

// Generates every row (or only the files named in `only`) into `directory` with `jobs` threads.
PackReport generatePack(const Manifest& manifest, const std::string& directory, int jobs,
                        const std::vector<std::string>& only = {});

}  // namespace soundgen
