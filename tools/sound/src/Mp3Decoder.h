#pragma once
// MP3 decoding with LAME's decoder (hip), for checks: what a gapless player plays, or the raw
// decoded stream.

#include <cstdint>
#include <optional>
#include <span>

#include "Audio.h"

namespace soundgen {

constexpr int kDecoderDelay = 529;  // samples the MPEG synthesis filter bank adds in front

struct DecodedMp3 {
    int sampleRate = 0;
    Audio audio;        // -1..1
    int delay = -1;     // from the LAME tag; -1 without one
    int padding = -1;
};

// With `trim`, the tag's delay and padding (and the decoder's own delay) are cut away. Nothing when
// the data does not decode.
std::optional<DecodedMp3> decodeMp3(std::span<const std::uint8_t> data, bool trim);

}  // namespace soundgen
