#pragma once
// Reads Apple XML property lists (the format of sprite sheets, particle descriptions and shape files)
// into a Value tree.
//
// Elements: dict, array, string, integer, real, true, false, data (base64, decoded to bytes) and
// date (kept as its text). The root must be <plist> holding one value. Truncated, malformed or
// unexpected input (not XML, another root, a dict key without a value, an integer that is not one,
// a non-finite real, nesting deeper than 256 levels, a file over 64 MiB) writes one log line naming
// the source and answers the null Value; nothing throws.

#include <string>
#include <string_view>

#include "engine/storage/Value.h"

namespace engine {

class PlistReader {
public:
    // A file by full path (see FileUtils::fullPathForFilename for asset names).
    static Value readFile(const std::string& path);
    // Bytes already in memory; sourceName only labels the log line.
    static Value readMemory(std::string_view bytes, std::string_view sourceName = "memory");

    static constexpr std::size_t maxFileBytes = 64u * 1024u * 1024u;
    static constexpr int maxDepth = 256;
};

}  // namespace engine
