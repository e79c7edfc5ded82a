/*
 * Opens a folder and holds an flock on that descriptor for the object's lifetime, reporting the
 * outcome through held_ and error_ instead of throwing.
 */
#include "storage/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

FolderLock::FolderLock(const std::string& folder, Kind kind) {
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        error_ = errno;
        return;
    }
    const int operation = kind == Kind::SharedWaiting ? LOCK_SH : LOCK_EX | LOCK_NB;
    int result;
    // A signal can interrupt the waiting shared lock, so EINTR alone is retried; EWOULDBLOCK ends
    // the loop at once.
    do {
        result = ::flock(fd_, operation);
    } while (result != 0 && errno == EINTR);
    held_ = result == 0;
    error_ = held_ ? 0 : errno;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing drops the lock
}

}  // namespace engine
