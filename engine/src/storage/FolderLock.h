#pragma once
// An advisory lock (flock) on the folder that holds the settings, shared between the processes
// that write into it.
//
// A flush holds it shared from before it creates its temporary file until that file has been
// renamed over the settings (or removed), so flushes never wait for one another. Start-up's
// clean-up takes it exclusively, without waiting: while any flush in any process is between
// creating and renaming its temporary, the clean-up is not granted the lock and leaves every
// temporary alone; once granted, every temporary it finds was left by a flush that was killed.
// The kernel drops the lock of a killed process.

#include <string>

namespace engine {

class FolderLock {
public:
    enum class Kind { SharedWaiting, ExclusiveNow };

    // Opens the folder (following a link in its own path, as the settings path does) and locks it.
    FolderLock(const std::string& folder, Kind kind);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // The folder could be opened and the lock was granted.
    bool held() const { return held_; }
    // The open folder (for openat-style calls and fsync), -1 when it could not be opened.
    int folder() const { return fd_; }
    // Why the folder could not be opened or locked (errno), 0 when held.
    int error() const { return error_; }

private:
    int fd_ = -1;
    bool held_ = false;
    int error_ = 0;
};

}  // namespace engine
