/*
 * Feeds float audio to LAME in chunks, collects the MP3 bytes and then fills in the info frame at
 * the front. The order is fixed: settings, lame_init_params, samples, flush, tag. For a loop,
 * extra context is encoded on both sides and afterwards declared as delay and padding through
 * setDelayAndPadding. Each failure sets error and returns an empty vector, dropping what was
 * already encoded.
 */
#include "Mp3Encoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <memory>

#include "LameTag.h"

namespace soundgen {
namespace {

void quiet(const char*, va_list) {}

struct LameCloser {
    void operator()(lame_global_flags* flags) const { lame_close(flags); }
};
using LamePointer = std::unique_ptr<lame_global_flags, LameCloser>;

// The samples the encoder sees: for a loop, its tail in front and its head behind.
Samples withContext(const Samples& loop, std::size_t context) {
    // The context must not exceed the loop's length, or the iterators would leave the buffer. A
    // loop of 44100 samples with context 1152 becomes 46404.
    Samples out;
    out.reserve(loop.size() + 2 * context);
    out.insert(out.end(), loop.end() - static_cast<long>(context), loop.end());
    out.insert(out.end(), loop.begin(), loop.end());
    out.insert(out.end(), loop.begin(), loop.begin() + static_cast<long>(context));
    return out;
}

}  // namespace

std::vector<std::uint8_t> encodeMp3(const Audio& audio, const EncodeSettings& settings, std::string& error) {
    const int channels = static_cast<int>(audio.channels.size());
    if (channels < 1 || channels > 2 || audio.frames() == 0) {
        error = "nothing to encode";
        return {};
    }
    LamePointer lame(lame_init());
    if (!lame) {
        error = "lame_init failed";
        return {};
    }
    lame_set_errorf(lame.get(), quiet);
    lame_set_debugf(lame.get(), quiet);
    lame_set_msgf(lame.get(), quiet);
    lame_set_num_channels(lame.get(), channels);
    lame_set_in_samplerate(lame.get(), kSampleRate);
    lame_set_out_samplerate(lame.get(), kSampleRate);
    lame_set_VBR(lame.get(), vbr_off);
    lame_set_brate(lame.get(), settings.bitrate);
    lame_set_mode(lame.get(), channels == 1 ? MONO : JOINT_STEREO);
    lame_set_quality(lame.get(), 3);
    // LAME reserves the first frame for the tag, which is filled in after the flush. With
    // automatic ID3 tags off, that frame is also the first thing in the stream, where findLameTag
    // expects it.
    lame_set_bWriteVbrTag(lame.get(), 1);
    lame_set_write_id3tag_automatic(lame.get(), 0);
    if (lame_init_params(lame.get()) < 0) {
        error = "lame_init_params refused the settings";
        return {};
    }

    // A loop shorter than 1152 samples uses its whole length as context, and the tag is widened by
    // this same number.
    const std::size_t context = settings.loop ? std::min<std::size_t>(kLoopContext, audio.frames()) : 0;
    std::vector<Samples> input;
    for (const Samples& channel : audio.channels) input.push_back(settings.loop ? withContext(channel, context) : channel);
    // The first channel sets the length for both, so stereo channels must be equally long.
    const std::size_t frames = input.front().size();

    std::vector<std::uint8_t> out;
    constexpr std::size_t kChunk = 8192;
    // LAME's documented worst case is 1.25 bytes per sample plus 7200, here 17440 bytes for a full
    // chunk.
    std::vector<unsigned char> buffer(kChunk * 5 / 4 + 7200);
    for (std::size_t start = 0; start < frames; start += kChunk) {
        const int count = static_cast<int>(std::min(kChunk, frames - start));
        const float* left = input[0].data() + start;
        const float* right = channels == 2 ? input[1].data() + start : left;
        const int written = lame_encode_buffer_ieee_float(lame.get(), left, right, count, buffer.data(), static_cast<int>(buffer.size()));
        if (written < 0) {
            error = "lame_encode_buffer_ieee_float failed (" + std::to_string(written) + ")";
            return {};
        }
        out.insert(out.end(), buffer.begin(), buffer.begin() + written);
    }
    // LAME holds samples back between calls; without the flush the end of the sound would be
    // missing.
    const int flushed = lame_encode_flush(lame.get(), buffer.data(), static_cast<int>(buffer.size()));
    if (flushed < 0) {
        error = "lame_encode_flush failed";
        return {};
    }
    out.insert(out.end(), buffer.begin(), buffer.begin() + flushed);

    // Asked for only after the flush, when the totals and the padding are known. A result larger
    // than the buffer means that the frame did not fit.
    const std::size_t tagSize = lame_get_lametag_frame(lame.get(), buffer.data(), buffer.size());
    if (tagSize == 0 || tagSize > buffer.size() || tagSize > out.size()) {
        error = "LAME wrote no info tag";
        return {};
    }
    // Overwrites the reserved frame in place, so the audio frames behind it do not move.
    std::memcpy(out.data(), buffer.data(), tagSize);

    if (settings.loop) {
        const std::optional<LameTag> tag = findLameTag(out);
        // A delay of 576 becomes 1728 with full context. Each sum has to stay within the tag's 12
        // bits, otherwise the encoding fails here.
        if (!tag || !setDelayAndPadding(out, tag->delay + static_cast<int>(context), tag->padding + static_cast<int>(context))) {
            error = "could not widen the info tag's delay and padding for the loop";
            return {};
        }
    }
    return out;
}

}  // namespace soundgen
