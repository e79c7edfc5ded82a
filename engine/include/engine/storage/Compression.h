#pragma once
// Base64 and zlib/gzip helpers for descriptions that embed binary data (a particle plist may carry
// its texture as base64 text of a gzip- or zlib-compressed image).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using ByteBuffer = std::vector<std::uint8_t>;

// Standard base64 (RFC 4648 alphabet, '=' padding optional). Whitespace anywhere is skipped.
// Any other character, or a length that cannot be base64, answers nullopt.
std::optional<ByteBuffer> base64Decode(std::string_view text);
std::string base64Encode(std::span<const std::uint8_t> bytes);

// True when the bytes start with a gzip or a zlib header.
bool isGzipData(std::span<const std::uint8_t> bytes);
bool isZlibData(std::span<const std::uint8_t> bytes);

// Inflates a gzip or zlib stream (the header tells which). A truncated or corrupt stream, or one that
// would inflate to more than maxOutput bytes, answers nullopt with one log line. Bytes after the end
// of the stream are ignored.
std::optional<ByteBuffer> inflateData(std::span<const std::uint8_t> compressed,
                                      std::size_t maxOutput = 64u * 1024u * 1024u);

}  // namespace engine
