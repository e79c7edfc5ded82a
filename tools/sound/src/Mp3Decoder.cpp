/*
 * Decodes a whole MP3 held in memory to float channels and can cut off the samples that encoder
 * and decoder added. The tag is read straight from the bytes, apart from the decoding, and
 * supplies the numbers for the cut. Both channels are collected until the end, and the header
 * filled in along the way then decides how many are returned.
 */
#include "Mp3Decoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstdarg>
#include <memory>
#include <vector>

#include "LameTag.h"

namespace soundgen {
namespace {

void quiet(const char*, va_list) {}

// Lets unique_ptr release the decoder on each early return.
struct HipCloser {
    void operator()(hip_global_flags* hip) const { hip_decode_exit(hip); }
};

}  // namespace

std::optional<DecodedMp3> decodeMp3(std::span<const std::uint8_t> data, bool trim) {
    std::unique_ptr<hip_global_flags, HipCloser> hip(hip_decode_init());
    if (!hip) return std::nullopt;
    hip_set_errorf(hip.get(), quiet);
    hip_set_debugf(hip.get(), quiet);
    hip_set_msgf(hip.get(), quiet);

    DecodedMp3 decoded;
    // Without a tag both values stay at -1, which also turns trimming off further down.
    if (const std::optional<LameTag> tag = findLameTag(data)) {
        decoded.delay = tag->delay;
        decoded.padding = tag->padding;
    }
    // hip_decode decodes every complete frame of what it was given so far; small chunks keep its
    // output within the buffers.
    constexpr std::size_t kChunk = 512;
    std::vector<short> left(1152 * 16);
    std::vector<short> right(1152 * 16);
    std::vector<unsigned char> chunk(kChunk);
    std::vector<std::vector<float>> pcm(2);
    mp3data_struct header{};
    // After the data, empty calls flush the frame the decoder still holds.
    for (std::size_t position = 0, flushes = 0; position < data.size() || flushes < 2;) {
        const std::size_t size = std::min(kChunk, data.size() - position);
        if (size == 0) ++flushes;
        std::copy(data.begin() + static_cast<long>(position), data.begin() + static_cast<long>(position + size), chunk.begin());
        position += size;
        const int count = hip_decode_headers(hip.get(), chunk.data(), size, left.data(), right.data(), &header);
        if (count < 0) return std::nullopt;
        for (int i = 0; i < count; ++i) {
            pcm[0].push_back(left[static_cast<std::size_t>(i)] / 32768.0f);
            pcm[1].push_back(right[static_cast<std::size_t>(i)] / 32768.0f);
        }
    }
    const int channels = header.stereo;
    if (pcm[0].empty() || channels < 1 || channels > 2) return std::nullopt;
    decoded.sampleRate = header.samplerate;

    std::size_t begin = 0;
    std::size_t end = pcm[0].size();
    if (trim && decoded.delay >= 0) {
        // The decoder's delay comes on top of the encoder's: a tag delay of 576 removes 1105
        // samples.
        begin = std::min(end, static_cast<std::size_t>(decoded.delay + kDecoderDelay));
        // The decoder's delay shifts the sound towards the end, so that much less padding is left
        // to cut: 1000 leaves 471, and anything below 529 leaves none.
        const std::size_t tail = static_cast<std::size_t>(std::max(0, decoded.padding - kDecoderDelay));
        // The cut is limited to what remains after begin, so end never falls before it and an
        // oversized tag gives empty channels.
        end = end - std::min(end - begin, tail);
    }
    for (int c = 0; c < channels; ++c) {
        decoded.audio.channels.emplace_back(pcm[static_cast<std::size_t>(c)].begin() + static_cast<long>(begin),
                                            pcm[static_cast<std::size_t>(c)].begin() + static_cast<long>(end));
    }
    return decoded;
}

}  // namespace soundgen
