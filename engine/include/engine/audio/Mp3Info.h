#pragma once
// Reads the length and format of an MP3 stream (MPEG-1, 2 and 2.5, Layer III) from its frame headers,
// without decoding any audio. ID3v2 tags in front are skipped; a Xing/Info or VBRI header in the first
// frame is taken as a description, not as audio. LAME's encoder delay and padding, when present, are
// left out of the duration, so it is the length a gapless decoder plays.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine {

struct Mp3Info {
    double duration = 0.0;  // seconds of audio
    int sampleRate = 0;     // Hz
    int channels = 0;       // 1 or 2
    int bitrate = 0;        // kbit/s of the first audio frame
    long frames = 0;        // audio frames found in the data
};

// Returns nothing when the data holds no MP3 audio (not an MP3, corrupt, or cut before its first frame).
// A stream cut in the middle gives the length of its complete frames.
std::optional<Mp3Info> readMp3Info(std::span<const std::uint8_t> data);

// Reads a whole file and parses it; nothing when the file cannot be read or holds no MP3 audio.
std::optional<Mp3Info> readMp3InfoFromFile(const std::string& path);

}  // namespace engine
