/*
 * Finds the LAME extension by walking the layout of the first MP3 frame, and patches two 12-bit
 * values inside it in place. setDelayAndPadding relies on findLameTag for the offset and on tagCrc
 * for the checksum, which must be computed after the new values are written. Offsets count from
 * the first byte of the data, so the frame has to start there.
 */
#include "LameTag.h"

#include <cstring>

namespace soundgen {
namespace {

constexpr std::size_t kDelayOffset = 21;  // in the extension: 12 bits delay, 12 bits padding
constexpr std::size_t kCrcOffset = 34;    // in the extension: CRC-16 of everything before it in the frame
constexpr std::size_t kExtensionSize = 36;

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

std::uint16_t tagCrc(std::span<const std::uint8_t> data) {
    std::uint16_t crc = 0;
    for (std::uint8_t byte : data) {
        crc ^= byte;
        // The lowest bit goes first, so the shift is to the right and 0xA001 is the polynomial
        // 0x8005 with its bits reversed.
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : static_cast<std::uint16_t>(crc >> 1);
    }
    return crc;
}

std::optional<LameTag> findLameTag(std::span<const std::uint8_t> data) {
    if (data.size() < 4 || data[0] != 0xFF || (data[1] & 0xE0) != 0xE0) return std::nullopt;
    const bool mpeg1 = ((data[1] >> 3) & 3) == 3;
    const bool mono = (data[3] >> 6) == 3;
    const bool crc = (data[1] & 1) == 0;
    // The tag sits behind the side information, whose size depends on MPEG version and channel
    // mode. MPEG-1 stereo without a frame CRC puts it at 4 + 32 = 36.
    const std::size_t sideInfo = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    const std::size_t xing = 4 + (crc ? 2 : 0) + sideInfo;
    if (data.size() < xing + 8) return std::nullopt;
    if (std::memcmp(data.data() + xing, "Info", 4) != 0 && std::memcmp(data.data() + xing, "Xing", 4) != 0) return std::nullopt;
    const std::uint32_t flags = bigEndian32(data.data() + xing + 4);
    std::size_t field = xing + 8;
    // Each flag announces an optional field (frame count, byte count, 100-byte seek table,
    // quality) that pushes the extension back. With all four present and the tag at 36, it starts
    // at 36 + 8 + 112 = 156.
    if (flags & 1) field += 4;
    if (flags & 2) field += 4;
    if (flags & 4) field += 100;
    if (flags & 8) field += 4;
    if (data.size() < field + kExtensionSize || std::memcmp(data.data() + field, "LAME", 4) != 0) return std::nullopt;
    const std::uint8_t* p = data.data() + field + kDelayOffset;
    LameTag tag;
    tag.extension = field;
    // Two 12-bit values share three bytes: 24 03 E8 in hex gives delay 0x240 = 576 and padding
    // 0x3E8 = 1000.
    tag.delay = (p[0] << 4) | (p[1] >> 4);
    tag.padding = ((p[1] & 0x0F) << 8) | p[2];
    return tag;
}

bool setDelayAndPadding(std::vector<std::uint8_t>& data, int delay, int padding) {
    const std::optional<LameTag> tag = findLameTag(data);
    // Everything is checked before the first write, so a refused call leaves the data unchanged.
    if (!tag || delay < 0 || padding < 0 || delay > 4095 || padding > 4095) return false;
    std::uint8_t* p = data.data() + tag->extension + kDelayOffset;
    p[0] = static_cast<std::uint8_t>(delay >> 4);
    p[1] = static_cast<std::uint8_t>(((delay & 0x0F) << 4) | (padding >> 8));
    p[2] = static_cast<std::uint8_t>(padding & 0xFF);
    const std::size_t crcAt = tag->extension + kCrcOffset;
    const std::uint16_t crc = tagCrc(std::span<const std::uint8_t>(data.data(), crcAt));
    data[crcAt] = static_cast<std::uint8_t>(crc >> 8);
    data[crcAt + 1] = static_cast<std::uint8_t>(crc & 0xFF);
    return true;
}

}  // namespace soundgen
