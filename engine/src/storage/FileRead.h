#pragma once
// Reads a whole file with POSIX calls, up to a size limit. Used by the plist reader, the file
// utilities and the settings store.

#include <cstddef>
#include <string>

namespace engine {

struct FileReadResult {
    bool ok = false;        // the file was opened and read (possibly only its first maxBytes)
    bool tooLarge = false;  // the file holds more than maxBytes; data has the first maxBytes
    bool missing = false;   // no such file
    std::string data;
    std::string error;      // why it failed, for a log line
};

FileReadResult readFileLimited(const std::string& path, std::size_t maxBytes);

}  // namespace engine
