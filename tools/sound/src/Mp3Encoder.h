#pragma once
// MP3 encoding with LAME: constant bitrate, 44.1 kHz, no ID3 tag, and a LAME info tag in the first
// frame naming the encoder delay and padding, so decoders that honour it (mpg123, which SDL_mixer
// uses, and most players) trim the stream to exactly the samples given.
//
// A loop is encoded with context: the encoder is fed the loop's last 1152 samples before its start
// and its first 1152 samples after its end, and the tag's delay and padding are widened by as much.
// A trimming decoder then plays exactly the loop, and both sides of the seam were encoded as they
// sound when the loop repeats, so the loop point has no pre-echo, gap or click.

#include <cstdint>
#include <string>
#include <vector>

#include "Audio.h"

namespace soundgen {

struct EncodeSettings {
    int bitrate = 96;   // kbit/s
    bool loop = false;
};

constexpr int kLoopContext = 1152;

// Empty, with `error` set, when LAME refuses.
std::vector<std::uint8_t> encodeMp3(const Audio& audio, const EncodeSettings& settings, std::string& error);

}  // namespace soundgen
