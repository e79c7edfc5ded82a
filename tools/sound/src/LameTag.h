#pragma once
// The LAME info tag in an MP3's first frame: where it is, the encoder delay and padding it names
// (12 bits each), and rewriting them with the tag's CRC-16 recomputed.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace soundgen {

struct LameTag {
    std::size_t extension = 0;  // offset of the "LAME" version string in the data
    int delay = 0;              // samples the encoder put in front
    int padding = 0;            // samples it added at the end
};

// Finds the tag in a stream that starts with its info frame (no ID3v2 tag in front).
std::optional<LameTag> findLameTag(std::span<const std::uint8_t> data);

// Stores a new delay and padding (each at most 4095) and updates the tag's CRC. False when the data
// has no LAME tag or a value does not fit.
bool setDelayAndPadding(std::vector<std::uint8_t>& data, int delay, int padding);

// CRC-16 as the tag uses it (polynomial 0x8005, reflected, initial value 0).
std::uint16_t tagCrc(std::span<const std::uint8_t> data);

}  // namespace soundgen
