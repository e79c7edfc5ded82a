#include "storage/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {

FileReadResult readFileLimited(const std::string& path, std::size_t maxBytes) {
    FileReadResult result;
    // O_NONBLOCK: opening a FIFO (or a device) in place of a file must not wait for a writer. It does
    // not change reads from a regular file, the only kind read below.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        result.missing = errno == ENOENT || errno == ENOTDIR;
        result.error = std::strerror(errno);
        return result;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        result.error = S_ISDIR(info.st_mode) ? "is a directory" : "not a regular file";
        ::close(fd);
        return result;
    }
    std::size_t expected = static_cast<std::size_t>(info.st_size);
    if (expected > maxBytes) expected = maxBytes;
    result.data.resize(expected);
    std::size_t filled = 0;
    // Read until the limit or end of file; the size from fstat is only a hint (the file may change).
    while (true) {
        if (filled == result.data.size()) {
            if (filled >= maxBytes) {
                char probe;
                ssize_t extra = ::read(fd, &probe, 1);
                if (extra > 0) result.tooLarge = true;
                break;
            }
            result.data.resize(std::min(maxBytes, filled + 65536));
        }
        ssize_t got = ::read(fd, result.data.data() + filled, result.data.size() - filled);
        if (got < 0) {
            if (errno == EINTR) continue;
            result.error = std::strerror(errno);
            ::close(fd);
            result.data.clear();
            return result;
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    result.data.resize(filled);
    ::close(fd);
    result.ok = true;
    return result;
}

}  // namespace engine
