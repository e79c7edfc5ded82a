/*
 * Encodes a two-tone signal in memory with LAME, builds ID3v2 tags byte by byte and writes files
 * into temporary directories that delete themselves. The encoder has to be taken through its steps
 * in order: settings, parameter check, encoding, flush, and only then the Info frame. A LAME error
 * closes the encoder and yields an empty vector, which callers can test for. The encoder and the
 * tests share one sample count, so expected durations match what was encoded.
 */
#include "Mp3Maker.h"

#include <lame/lame.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <numbers>

namespace audiotest {

// Rounds to the nearest sample, because the product can land just below a whole number and
// truncation would then lose one.
long toneSamples(const Mp3Spec& spec) { return std::lround(spec.seconds * spec.sampleRate); }

std::vector<std::uint8_t> makeMp3(const Mp3Spec& spec) {
    lame_t lame = lame_init();
    if (!lame) return {};
    lame_set_in_samplerate(lame, spec.sampleRate);
    // Without a fixed output rate LAME may choose a lower one to suit the bitrate, and the stream
    // would no longer have the requested format.
    lame_set_out_samplerate(lame, spec.sampleRate);
    lame_set_num_channels(lame, spec.channels);
    lame_set_mode(lame, spec.channels == 1 ? MONO : JOINT_STEREO);
    lame_set_VBR(lame, vbr_off);
    lame_set_brate(lame, spec.bitrate);
    lame_set_bWriteVbrTag(lame, spec.infoTag ? 1 : 0);
    lame_set_quality(lame, 7);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return {};
    }

    const long samples = toneSamples(spec);
    std::vector<short> left(static_cast<std::size_t>(samples));
    std::vector<short> right(static_cast<std::size_t>(samples));
    for (long i = 0; i < samples; ++i) {
        const double phase = 2.0 * std::numbers::pi * 440.0 * static_cast<double>(i) / spec.sampleRate;
        left[static_cast<std::size_t>(i)] = static_cast<short>(8000.0 * std::sin(phase));
        right[static_cast<std::size_t>(i)] = static_cast<short>(6000.0 * std::sin(phase * 1.5));
    }

    // LAME's worst case for one call is 1.25 bytes per sample plus 7200; the second 7200 is room
    // for the flush. 11025 samples give 13781 + 14400 = 28181 bytes.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(samples) * 5 / 4 + 7200 * 2);
    int written = lame_encode_buffer(lame, left.data(), right.data(), static_cast<int>(samples), out.data(),
                                     static_cast<int>(out.size()));
    if (written < 0) {
        lame_close(lame);
        return {};
    }
    int flushed = lame_encode_flush(lame, out.data() + written, static_cast<int>(out.size()) - written);
    if (flushed < 0) {
        lame_close(lame);
        return {};
    }
    out.resize(static_cast<std::size_t>(written + flushed));
    if (spec.infoTag) {
        // The stream starts with a blank frame that LAME fills in once it knows the totals.
        std::vector<std::uint8_t> tag(8192);
        // The totals are known only after the flush, so this cannot move up. A size of 0 means
        // LAME wrote no tag, and the stream then stays as it is.
        const std::size_t size = lame_get_lametag_frame(lame, tag.data(), tag.size());
        if (size > 0 && size <= out.size()) std::copy(tag.begin(), tag.begin() + static_cast<long>(size), out.begin());
    }
    lame_close(lame);
    return out;
}

std::vector<std::uint8_t> makeId3v2Tag(std::size_t padding) {
    const std::string title = "tone";
    // The frame's size counts the encoding byte as well as the title, so "tone" gives 5. Two flag
    // bytes and the encoding byte follow it.
    std::vector<std::uint8_t> frame = {'T', 'I', 'T', '2', 0, 0, 0, static_cast<std::uint8_t>(title.size() + 1), 0, 0, 0};
    frame.insert(frame.end(), title.begin(), title.end());
    const std::size_t size = frame.size() + padding;
    std::vector<std::uint8_t> tag;
    tag.reserve(10 + size);
    for (std::uint8_t byte : {std::uint8_t{'I'}, std::uint8_t{'D'}, std::uint8_t{'3'}, std::uint8_t{3},
                              std::uint8_t{0}, std::uint8_t{0}}) {
        tag.push_back(byte);
    }
    // ID3v2 sizes carry 7 bits per byte, highest first, and leave out the ten-byte header: 5015
    // becomes 0, 0, 39, 23.
    for (int shift : {21, 14, 7, 0}) tag.push_back(static_cast<std::uint8_t>((size >> shift) & 0x7F));
    tag.resize(10 + frame.size() + padding, 0);
    std::copy(frame.begin(), frame.end(), tag.begin() + 10);
    return tag;
}

TempDir::TempDir() {
    // The process id keeps test processes running side by side apart, and the counter does the
    // same for directories within one process.
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("gobbleton-audio-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code error;
    // The overload with an error code reports failure without a filesystem exception, which must
    // not leave a destructor.
    std::filesystem::remove_all(path_, error);
}

std::string TempDir::write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    const std::filesystem::path file = path_ / name;
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The path is built before the stream is destroyed, but the stream closes before the caller
    // gets it, so the file can be read at once.
    return file.string();
}

std::string TempDir::write(const std::string& name, const std::string& text) const {
    return write(name, std::vector<std::uint8_t>(text.begin(), text.end()));
}

}  // namespace audiotest
