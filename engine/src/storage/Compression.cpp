/*
 * Turns base64 text into bytes and back, and unpacks gzip or zlib data in memory. The decoder and
 * inflateData return nullopt on bad input, never a partial result. Both base64 directions share
 * one alphabet, from which the decoding table is built at compile time. The two header tests act
 * as the gate in front of zlib.
 */
#include "engine/storage/Compression.h"

#include <zlib.h>

#include <array>
#include <climits>

#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverts the alphabet: a character's entry is its 6-bit value, or -1 if it is not in the
// alphabet. The unsigned char index keeps characters above 127 from becoming negative offsets.
constexpr std::array<std::int8_t, 256> makeDecodeTable() {
    std::array<std::int8_t, 256> table{};
    for (auto& entry : table) entry = -1;
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return table;
}

constexpr auto kDecodeTable = makeDecodeTable();

bool isBase64Space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

// Collects 6 bits per symbol and emits a byte as soon as 8 are waiting. For "TWE=", T (19) and W
// (22) make 12 bits, of which the top 8 are 77; the 4 left over and E (4) give 97. The last 2 bits
// are dropped. White space is skipped anywhere, and "TWE" without padding decodes to the same two
// bytes.
std::optional<ByteBuffer> base64Decode(std::string_view text) {
    ByteBuffer out;
    out.reserve(text.size() / 4 * 3 + 3);
    std::uint32_t accumulator = 0;
    int bits = 0;
    int symbols = 0;
    int padding = 0;
    for (char c : text) {
        if (isBase64Space(c)) continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        if (padding > 0) return std::nullopt;  // data after padding
        std::int8_t sextet = kDecodeTable[static_cast<unsigned char>(c)];
        if (sextet < 0) return std::nullopt;
        // Bits already emitted stay in the accumulator; they drop off the top of the unsigned
        // value or are masked out with 0xFF below.
        accumulator = (accumulator << 6) | static_cast<std::uint32_t>(sextet);
        bits += 6;
        ++symbols;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((accumulator >> bits) & 0xFFu));
        }
    }
    // A final group of one symbol cannot encode a byte; padding, when present, must complete the group.
    if (symbols % 4 == 1) return std::nullopt;
    if (padding > 0 && (symbols + padding) % 4 != 0) return std::nullopt;
    // Four '=' after a full group, or after nothing, pass the test above, so the count needs its
    // own limit.
    if (padding > 2) return std::nullopt;
    return out;
}

std::string base64Encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two
    // bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        std::uint32_t group = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        out.push_back(kAlphabet[(group >> 18) & 63]);
        out.push_back(kAlphabet[(group >> 12) & 63]);
        out.push_back(kAlphabet[(group >> 6) & 63]);
        out.push_back(kAlphabet[group & 63]);
    }
    std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // The missing low bytes count as zero. A single byte 77 gives the symbols 19 and 16, so
        // the text is "TQ==".
        std::uint32_t group = std::uint32_t{bytes[i]} << 16;
        if (rest == 2) group |= std::uint32_t{bytes[i + 1]} << 8;
        out.push_back(kAlphabet[(group >> 18) & 63]);
        out.push_back(kAlphabet[(group >> 12) & 63]);
        out.push_back(rest == 2 ? kAlphabet[(group >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

bool isGzipData(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B;
}

// The low four bits name the deflate method, the high four the window size, and the two bytes as
// one number must divide by 31: 0x789C is 30876, or 31 * 996.
bool isZlibData(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 2) return false;
    unsigned header = (unsigned{bytes[0]} << 8) | bytes[1];
    return (bytes[0] & 0x0F) == 8 && (bytes[0] >> 4) <= 7 && header % 31 == 0;
}

std::optional<ByteBuffer> inflateData(std::span<const std::uint8_t> compressed, std::size_t maxOutput) {
    if (!isGzipData(compressed) && !isZlibData(compressed)) {
        logTagged(LogLevel::Warning, "storage", "inflate: data is neither gzip nor zlib");
        return std::nullopt;
    }
    // avail_in is an unsigned int, so the cast further down would cut off a larger size.
    if (compressed.size() > UINT_MAX) {
        logTagged(LogLevel::Warning, "storage", "inflate: %zu bytes of input is too much", compressed.size());
        return std::nullopt;
    }
    z_stream stream{};
    // 15 window bits + 32: zlib detects a gzip or a zlib header by itself.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) {
        logTagged(LogLevel::Error, "storage", "inflate: zlib could not start");
        return std::nullopt;
    }
    // zlib never writes through next_in.
    stream.next_in = const_cast<Bytef*>(compressed.data());
    stream.avail_in = static_cast<uInt>(compressed.size());
    ByteBuffer out;
    std::array<std::uint8_t, 16384> chunk;
    int status = Z_OK;
    do {
        stream.next_out = chunk.data();
        stream.avail_out = static_cast<uInt>(chunk.size());
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) break;
        std::size_t produced = chunk.size() - stream.avail_out;
        // Tested before the append, so the result never grows past maxOutput; exactly maxOutput
        // bytes are still accepted. This early return has to release the zlib state itself.
        if (out.size() + produced > maxOutput) {
            inflateEnd(&stream);
            logTagged(LogLevel::Warning, "storage", "inflate: output exceeds %zu bytes, refused", maxOutput);
            return std::nullopt;
        }
        out.insert(out.end(), chunk.data(), chunk.data() + produced);
        // No progress is possible: the input ended before the stream did.
        if (status == Z_BUF_ERROR) break;
    } while (status != Z_STREAM_END);
    inflateEnd(&stream);
    if (status != Z_STREAM_END) {
        logTagged(LogLevel::Warning, "storage", "inflate: truncated or corrupt stream (zlib status %d)", status);
        return std::nullopt;
    }
    return out;
}

}  // namespace engine
