/*
 * Works out the length and format of an MP3 from its frame headers, without decoding audio.
 * readMp3Info skips leading ID3v2 tags, finds the first believable frame and looks in it for a
 * Xing, Info or VBRI tag. It then counts the audio frames that are really there, takes away the
 * encoder's delay and padding, and divides the remaining samples by the sample rate. All helpers
 * work on offsets into the same byte span and check them against its size, or against the end of
 * the first frame, before reading.
 */
#include "engine/audio/Mp3Info.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace engine {
namespace {

using Bytes = std::span<const std::uint8_t>;

// In kbit/s, indexed by the header's bitrate field. The zeros at both ends are not read, because
// parseHeader refuses indexes 0 and 15.
constexpr int kMpeg1Bitrates[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
constexpr int kMpeg2Bitrates[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
// The other versions use half (MPEG-2) or a quarter (MPEG-2.5) of these rates.
constexpr int kMpeg1SampleRates[3] = {44100, 48000, 32000};

// Version bits as they stand in the header: 0 = MPEG-2.5, 2 = MPEG-2, 3 = MPEG-1 (1 is reserved).
constexpr int kVersionMpeg1 = 3;
constexpr int kVersionMpeg2 = 2;

struct FrameHeader {
    int versionBits = 0;
    int sampleRateIndex = 0;
    int bitrate = 0;
    int sampleRate = 0;
    int channels = 0;
    int samplesPerFrame = 0;
    // In bytes, including the four header bytes, so offset + length is where the next frame should
    // start.
    std::size_t length = 0;
    bool hasCrc = false;
};

std::uint32_t readBigEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Parses the four header bytes at `offset`; only Layer III headers with a known bitrate are accepted.
std::optional<FrameHeader> parseHeader(Bytes data, std::size_t offset) {
    if (offset + 4 > data.size()) return std::nullopt;
    const std::uint8_t* p = data.data() + offset;
    // A frame starts with eleven set bits: the whole first byte and the top three bits of the
    // second.
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return std::nullopt;
    const int versionBits = (p[1] >> 3) & 3;
    const int layerBits = (p[1] >> 1) & 3;
    const int bitrateIndex = p[2] >> 4;
    const int sampleRateIndex = (p[2] >> 2) & 3;
    const int emphasis = p[3] & 3;
    // Layer bits 1 stand for Layer III.
    if (versionBits == 1 || layerBits != 1) return std::nullopt;
    // Bitrate index 0 is the free format, whose frame length cannot be computed from the header;
    // the other values are invalid or reserved. Refusing them also weeds out chance matches.
    if (bitrateIndex == 0 || bitrateIndex == 15 || sampleRateIndex == 3 || emphasis == 2) return std::nullopt;

    FrameHeader header;
    const bool mpeg1 = versionBits == kVersionMpeg1;
    header.versionBits = versionBits;
    header.sampleRateIndex = sampleRateIndex;
    header.hasCrc = (p[1] & 1) == 0;
    header.bitrate = mpeg1 ? kMpeg1Bitrates[bitrateIndex] : kMpeg2Bitrates[bitrateIndex];
    const int divisor = mpeg1 ? 1 : (versionBits == kVersionMpeg2 ? 2 : 4);
    header.sampleRate = kMpeg1SampleRates[sampleRateIndex] / divisor;
    header.channels = (p[3] >> 6) == 3 ? 1 : 2;
    header.samplesPerFrame = mpeg1 ? 1152 : 576;
    const int padding = (p[2] >> 1) & 1;
    // For MPEG-1 at 128 kbit/s and 44100 Hz: 1152 / 8 * 128 * 1000 / 44100 = 417 rounded down, or
    // 418 with the padding byte. Dividing last keeps the rounding to this one step.
    header.length = static_cast<std::size_t>(header.samplesPerFrame / 8 * header.bitrate * 1000 / header.sampleRate + padding);
    return header;
}

// Bitrate and channel mode are left out on purpose, since both may change from frame to frame
// within one stream.
bool sameStream(const FrameHeader& a, const FrameHeader& b) {
    return a.versionBits == b.versionBits && a.sampleRateIndex == b.sampleRateIndex;
}

bool startsWith(Bytes data, std::size_t offset, const char* text) {
    const std::size_t length = std::strlen(text);
    return offset + length <= data.size() && std::memcmp(data.data() + offset, text, length) == 0;
}

// A header is believed when the frame it announces is followed by another frame of the same stream,
// by a trailing tag, or by the end of the data.
bool confirmedFrame(Bytes data, std::size_t offset, const FrameHeader& header) {
    const std::size_t next = offset + header.length;
    // A frame that runs past the end of the data is not accepted.
    if (next > data.size()) return false;
    if (next == data.size() || startsWith(data, next, "TAG") || startsWith(data, next, "APETAGEX")) return true;
    auto following = parseHeader(data, next);
    return following && sameStream(header, *following);
}

// Finds the next believable frame at or after `offset`; `like` restricts the search to one stream.
std::optional<std::size_t> findFrame(Bytes data, std::size_t offset, const FrameHeader* like) {
    for (std::size_t at = offset; at + 4 <= data.size(); ++at) {
        // A cheap test that passes over most bytes before the full header check.
        if (data[at] != 0xFF) continue;
        auto header = parseHeader(data, at);
        if (!header || (like && !sameStream(*like, *header))) continue;
        if (confirmedFrame(data, at, *header)) return at;
    }
    return std::nullopt;
}

// Skips any ID3v2 tags; nothing when a tag claims more bytes than there are.
std::optional<std::size_t> skipId3v2(Bytes data) {
    std::size_t offset = 0;
    // Loops because several tags may follow one another.
    while (startsWith(data, offset, "ID3") && offset + 10 <= data.size()) {
        const std::uint8_t* p = data.data() + offset;
        if ((p[6] | p[7] | p[8] | p[9]) & 0x80) break;  // not a sync-safe size: not a tag
        // Each size byte carries seven bits: the bytes 0, 0, 2, 1 give 2 * 128 + 1 = 257. The ten
        // header bytes are not included and are added next.
        std::size_t size = (std::size_t{p[6]} << 21) | (std::size_t{p[7]} << 14) | (std::size_t{p[8]} << 7) | p[9];
        size += 10;
        if (p[5] & 0x10) size += 10;  // footer
        if (offset + size > data.size()) return std::nullopt;
        offset += size;
    }
    return offset;
}

// What a Xing/Info or VBRI header in the first frame says about the stream.
struct StreamTag {
    bool present = false;
    long frames = 0;  // audio frames, 0 when not given
    int encoderDelay = 0;
    int encoderPadding = 0;
};

void readLameExtension(Bytes data, std::size_t offset, StreamTag& tag) {
    if (!startsWith(data, offset, "LAME") && !startsWith(data, offset, "Lavc") && !startsWith(data, offset, "Lavf")) return;
    if (offset + 24 > data.size()) return;
    const std::uint8_t* p = data.data() + offset + 21;
    // Three bytes hold two 12-bit numbers: 0x24 0x04 0x50 gives a delay of 0x240 = 576 and a
    // padding of 0x450 = 1104 samples.
    tag.encoderDelay = (p[0] << 4) | (p[1] >> 4);
    tag.encoderPadding = ((p[1] & 0x0F) << 8) | p[2];
}

StreamTag readStreamTag(Bytes data, std::size_t frameOffset, const FrameHeader& header) {
    StreamTag tag;
    const bool mpeg1 = header.versionBits == kVersionMpeg1;
    const std::size_t sideInfo = mpeg1 ? (header.channels == 1 ? 17 : 32) : (header.channels == 1 ? 9 : 17);
    const std::size_t frameEnd = frameOffset + header.length;
    // The tag follows the header, the optional two CRC bytes and the side information, whose size
    // depends on version and channels. In an MPEG-1 stereo frame without CRC that is 4 + 32 = 36
    // bytes in.
    const std::size_t xing = frameOffset + 4 + (header.hasCrc ? 2 : 0) + sideInfo;
    if (startsWith(data, xing, "Xing") || startsWith(data, xing, "Info")) {
        tag.present = true;
        // The tag stays marked as present even if its fields are cut short, because the caller
        // must still skip this frame as not being audio.
        if (xing + 8 > frameEnd) return tag;
        const std::uint32_t flags = readBigEndian32(data.data() + xing + 4);
        std::size_t field = xing + 8;
        if (flags & 1) {
            if (field + 4 > frameEnd) return tag;
            tag.frames = static_cast<long>(readBigEndian32(data.data() + field));
            field += 4;
        }
        // The optional fields come in fixed order, so each one that is present shifts the next.
        // With all four flags the extension starts 8 + 4 + 4 + 100 + 4 = 120 bytes after the tag
        // name begins.
        if (flags & 2) field += 4;    // stream bytes
        if (flags & 4) field += 100;  // seek table
        if (flags & 8) field += 4;    // quality
        if (field + 24 <= frameEnd) readLameExtension(data, field, tag);
        return tag;
    }
    // VBRI stands 32 bytes after the header whatever the channel mode, unlike Xing.
    const std::size_t vbri = frameOffset + 4 + 32;
    if (startsWith(data, vbri, "VBRI") && vbri + 18 <= frameEnd) {
        tag.present = true;
        tag.frames = static_cast<long>(readBigEndian32(data.data() + vbri + 14));
    }
    return tag;
}

// Counts the complete frames of one stream from `offset`, stepping over damaged stretches.
long countFrames(Bytes data, std::size_t offset, const FrameHeader& like) {
    long count = 0;
    while (offset + 4 <= data.size()) {
        auto header = parseHeader(data, offset);
        if (!header || !sameStream(like, *header)) {
            // Searching from the following byte guarantees progress when the current position is
            // not a usable frame.
            auto next = findFrame(data, offset + 1, &like);
            if (!next) break;
            offset = *next;
            continue;
        }
        if (offset + header->length > data.size()) break;  // cut off
        ++count;
        offset += header->length;
    }
    return count;
}

}  // namespace

std::optional<Mp3Info> readMp3Info(Bytes data) {
    auto start = skipId3v2(data);
    if (!start) return std::nullopt;
    auto first = findFrame(data, *start, nullptr);
    if (!first) return std::nullopt;
    // findFrame has already parsed a header at this offset, so the optional holds a value.
    const FrameHeader header = *parseHeader(data, *first);

    const StreamTag tag = readStreamTag(data, *first, header);
    std::size_t audioStart = *first;
    if (tag.present) audioStart += header.length;
    auto firstAudio = parseHeader(data, audioStart);
    // Damaged bytes may follow the tag frame, so the search goes on for a frame of the same
    // stream.
    if (!firstAudio || !sameStream(header, *firstAudio)) {
        auto next = findFrame(data, audioStart, &header);
        if (!next) return std::nullopt;
        audioStart = *next;
        firstAudio = parseHeader(data, audioStart);
    }

    long frames = countFrames(data, audioStart, header);
    if (frames <= 0) return std::nullopt;
    const bool tagCountsFrames = tag.frames > 0;
    // With fewer frames than the tag promises the file is cut short. The padding at its end is
    // then missing too and must not be subtracted.
    const bool complete = !tagCountsFrames || frames >= tag.frames;
    // Frames beyond the promised number do not count towards the length.
    if (tagCountsFrames) frames = std::min(frames, tag.frames);

    long samples = frames * header.samplesPerFrame;
    const long trimmed = tag.encoderDelay + (complete ? tag.encoderPadding : 0);
    // 100 MPEG-1 frames hold 115200 samples; a delay of 576 and padding of 1104 leave 113520, or
    // about 2.57 s at 44100 Hz. Values that would leave nothing are ignored.
    if (trimmed < samples) samples -= trimmed;

    Mp3Info info;
    info.sampleRate = header.sampleRate;
    info.channels = header.channels;
    // This is the bitrate of the first audio frame, not an average, so it says little about a
    // variable-bitrate file.
    info.bitrate = firstAudio->bitrate;
    info.frames = frames;
    info.duration = static_cast<double>(samples) / header.sampleRate;
    return info;
}

std::optional<Mp3Info> readMp3InfoFromFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    // Reads the whole file into memory, since counting needs every frame header.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) return std::nullopt;
    return readMp3Info(bytes);
}

}  // namespace engine
