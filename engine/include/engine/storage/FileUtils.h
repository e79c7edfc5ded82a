#pragma once
// Finding and reading files: the asset search paths and the writable directory.
//
// Names are resolved inside directories and never leave them: a name with a ".." segment, a NUL
// byte, or an empty name is refused with a log line. A relative name is looked up in each search
// path in order (the asset directory first). An absolute path is accepted only when it lies inside
// a search path or the writable directory (the game builds such paths from getWritablePath()), and
// is refused otherwise. A file found is also checked by its real path (symbolic links resolved): a
// link that leads outside every search path and the writable directory is refused.
//
// Configure the search paths and the writable path at start-up on the main thread; after that the
// const lookups may be called from any thread.

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FileUtils {
public:
    FileUtils();

    // The instance the engine's loaders use when they are given none. The application configures it.
    static FileUtils& shared();

    // Directories, absolute or relative to the current directory (stored absolute, with a trailing '/').
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }

    // Full path of an existing regular file, or empty when it is missing or refused (a refusal logs).
    std::string fullPathForFilename(std::string_view name) const;
    bool isFileExist(std::string_view name) const { return !fullPathForFilename(name).empty(); }

    // The whole file, found as fullPathForFilename does. Missing, refused, unreadable, or larger than
    // maxReadBytes: one log line and an empty result.
    std::vector<std::uint8_t> getDataFromFile(std::string_view name) const;
    std::string getStringFromFile(std::string_view name) const;

    // The directory for settings, captures and other files the game writes, ending with '/'. By
    // default $XDG_DATA_HOME/gobbleton/ or ~/.local/share/gobbleton/; created on first use. With no
    // home at all, /tmp/gobbleton-UID/ (see privateDirectory).
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);

    // dir + name when name is a plain relative name that stays inside dir ("a/b.png", "./c.txt");
    // empty (and a log line) for an absolute name, a ".." segment, a NUL byte or an empty name.
    // Purely textual: nothing is looked up on disk.
    static std::string resolveInDirectory(std::string_view directory, std::string_view name);

    // Makes `path` (no trailing '/') a directory only this user can enter, and answers it with a
    // trailing '/'. When it exists as something else (a symbolic link, a directory of another user
    // or open to others) a fresh private directory "path-XXXXXX" is made instead (one log line);
    // empty when neither can be made.
    static std::string privateDirectory(const std::string& path);

    static constexpr std::size_t maxReadBytes = 256u * 1024u * 1024u;

private:
    bool isInsideRoot(std::string_view normalizedAbsolute) const;
    // False (with a log line) when the real path of an existing file lies outside every root.
    bool realPathIsInsideRoots(const std::string& path) const;
    static std::string defaultWritablePath();

    std::vector<std::string> searchPaths_;
    mutable std::mutex writableMutex_;
    mutable std::string writablePath_;
    mutable bool writableReady_ = false;
};

}  // namespace engine
