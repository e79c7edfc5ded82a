/*
 * Turns file names into full paths below a list of search directories and reads those files up to
 * a size limit. A lookup checks the text of the name, then that a regular file is there, and last
 * that its path with links resolved still lies below a search directory or the writable one. An
 * empty result stands for failure. The writable directory is picked on first use and guarded by a
 * mutex; the search list has no lock, so it must not change while other threads look files up.
 */
#include "engine/storage/FileUtils.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
#include "storage/FileRead.h"
#include "storage/PrintableText.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A printable, bounded copy of a name for log lines (names may come from files).
std::string printable(std::string_view name) { return printableText(name, 200); }

// Checks each '/'-separated segment: no "..", no NUL. Empty and "." segments are harmless.
bool segmentsAreSafe(std::string_view name) {
    // C calls such as stat() stop at a NUL, so they would see a shorter name than the one checked
    // here.
    if (name.find('\0') != std::string_view::npos) return false;
    std::size_t start = 0;
    // Start may equal the size, which gives one last empty segment after a trailing '/'. Whole
    // segments are compared, so "a/.." is refused while "a/..b" passes.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

// "a//b/./c" -> "a/b/c"; keeps a leading '/'. Only for names already checked by segmentsAreSafe.
std::string collapse(std::string_view name) {
    // Names made only of empty and "." segments, such as "./", come out empty, which
    // resolveInDirectory() relies on.
    std::string out;
    if (!name.empty() && name.front() == '/') out.push_back('/');
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view segment = name.substr(start, end - start);
        if (!segment.empty() && segment != ".") {
            if (!out.empty() && out.back() != '/') out.push_back('/');
            out.append(segment);
        }
        start = end + 1;
    }
    return out;
}

// A configured directory as an absolute, normalized path ending with '/'.
std::string directoryPath(const std::string& path) {
    std::error_code error;
    fs::path absolute = fs::absolute(fs::path(path.empty() ? "." : path), error);
    if (error) absolute = fs::path(path);
    // Works on the text alone, without touching the disk. The closing '/' added below matters to
    // the prefix tests: "/data/" does not match "/database/x", as "/data" would.
    std::string text = absolute.lexically_normal().string();
    if (text.empty() || text.back() != '/') text.push_back('/');
    return text;
}

// The real path (links resolved) of an existing file or directory; empty when it cannot be resolved.
std::string realPath(const std::string& path) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) return {};
    std::string text(resolved);
    // realpath() allocated the buffer with malloc(), so it goes back through free().
    std::free(resolved);
    return text;
}

bool isRegularFile(const std::string& path) {
    struct stat info {};
    // stat() follows links, so a link to a regular file counts; where it leads is checked by
    // realPathIsInsideRoots().
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

FileUtils::FileUtils() = default;

FileUtils& FileUtils::shared() {
    static FileUtils instance;
    return instance;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_.clear();
    for (const auto& path : paths) searchPaths_.push_back(directoryPath(path));
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::string directory = directoryPath(path);
    if (front) {
        // Directories are tried from the front, so this one takes precedence over those already
        // listed.
        searchPaths_.insert(searchPaths_.begin(), directory);
    } else {
        searchPaths_.push_back(directory);
    }
}

// Joins by text only and does not look at the disk: "/data" with "img//./a.png" gives
// "/data/img/a.png". An empty directory returns the tidied relative name, which lets
// fullPathForFilename() use this as a plain check.
std::string FileUtils::resolveInDirectory(std::string_view directory, std::string_view name) {
    if (name.empty()) {
        logTagged(LogLevel::Warning, "files", "refused an empty file name");
        return {};
    }
    if (name.front() == '/') {
        logTagged(LogLevel::Warning, "files", "refused absolute name \"%s\" inside a directory", printable(name).c_str());
        return {};
    }
    if (!segmentsAreSafe(name)) {
        logTagged(LogLevel::Warning, "files", "refused name \"%s\": it could leave its directory", printable(name).c_str());
        return {};
    }
    std::string relative = collapse(name);
    if (relative.empty()) {
        logTagged(LogLevel::Warning, "files", "refused name \"%s\": it names the directory itself", printable(name).c_str());
        return {};
    }
    std::string result(directory);
    if (!result.empty() && result.back() != '/') result.push_back('/');
    return result + relative;
}

bool FileUtils::isInsideRoot(std::string_view normalizedAbsolute) const {
    auto inside = [&](const std::string& root) {
        // Roots end with '/', and the path must be strictly longer, so a root is not inside
        // itself.
        return normalizedAbsolute.size() > root.size() && normalizedAbsolute.substr(0, root.size()) == root;
    };
    for (const auto& root : searchPaths_) {
        if (inside(root)) return true;
    }
    return inside(getWritablePath());
}

std::string FileUtils::fullPathForFilename(std::string_view name) const {
    if (!name.empty() && name.front() == '/') {
        if (!segmentsAreSafe(name)) {
            logTagged(LogLevel::Warning, "files", "refused path \"%s\": it has a \"..\" segment", printable(name).c_str());
            return {};
        }
        std::string path = collapse(name);
        if (!isInsideRoot(path)) {
            logTagged(LogLevel::Warning, "files", "refused path \"%s\": outside the asset and writable directories",
                      printable(name).c_str());
            return {};
        }
        // The regular-file test comes first, so a missing file does not log the warning about
        // links.
        return isRegularFile(path) && realPathIsInsideRoots(path) ? path : std::string();
    }
    // Checked once before the loop, so a bad name is logged once and not again for each root, and
    // is logged even when the list is empty.
    if (resolveInDirectory("", name).empty()) return {};  // refused, with its log line
    for (const auto& root : searchPaths_) {
        std::string path = resolveInDirectory(root, name);
        // The first root that holds a regular file decides. If that file turns out to lead
        // outside, later roots are not tried.
        if (isRegularFile(path)) return realPathIsInsideRoots(path) ? path : std::string();
    }
    return {};
}

bool FileUtils::realPathIsInsideRoots(const std::string& path) const {
    std::string real = realPath(path);
    auto inside = [&real](const std::string& root) {
        // The root is resolved too, so one that is itself a link still works: with /a linked to
        // /b, the file /b/x counts as inside /a. A root that does not exist matches nothing.
        std::string realRoot = realPath(root);
        if (realRoot.empty()) return false;
        // realpath() leaves no closing '/', so it is put back for the prefix test.
        if (realRoot.back() != '/') realRoot.push_back('/');
        return real.size() > realRoot.size() && real.compare(0, realRoot.size(), realRoot) == 0;
    };
    if (!real.empty()) {
        for (const auto& root : searchPaths_) {
            if (inside(root)) return true;
        }
        // The writable directory as far as it is known: looking a file up must not create it.
        std::string writable;
        {
            // Copied under the lock in a small scope, so the slower path resolution runs without
            // holding it.
            std::lock_guard lock(writableMutex_);
            writable = writablePath_;
        }
        if (!writable.empty() && inside(writable)) return true;
    }
    logTagged(LogLevel::Warning, "files", "refused \"%s\": a link leads outside the asset and writable directories",
              printable(path).c_str());
    return false;
}

std::vector<std::uint8_t> FileUtils::getDataFromFile(std::string_view name) const {
    std::string text = getStringFromFile(name);
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// An empty file and a failed read both give an empty string; only the log tells them apart.
std::string FileUtils::getStringFromFile(std::string_view name) const {
    std::string path = fullPathForFilename(name);
    if (path.empty()) {
        logTagged(LogLevel::Warning, "files", "no file \"%s\"", printable(name).c_str());
        return {};
    }
    FileReadResult file = readFileLimited(path, maxReadBytes);
    if (!file.ok) {
        logTagged(LogLevel::Warning, "files", "cannot read \"%s\" (%s)", path.c_str(), file.error.c_str());
        return {};
    }
    // readFileLimited() reports ok for an oversized file too, with its data cut at the limit, so
    // this test is needed to refuse it whole.
    if (file.tooLarge) {
        logTagged(LogLevel::Warning, "files", "\"%s\" is larger than %zu bytes, refused", path.c_str(), maxReadBytes);
        return {};
    }
    // A member of a local is not moved on return by itself, so without the move the contents would
    // be copied.
    return std::move(file.data);
}

std::string FileUtils::getWritablePath() const {
    std::lock_guard lock(writableMutex_);
    if (writablePath_.empty()) writablePath_ = defaultWritablePath();
    // A failed creation leaves the flag false, so the next call tries again. The path is returned
    // either way.
    if (!writableReady_) {
        std::error_code error;
        fs::create_directories(writablePath_, error);
        if (error) {
            logTagged(LogLevel::Error, "files", "cannot create the writable directory %s (%s)", writablePath_.c_str(),
                      error.message().c_str());
        } else {
            writableReady_ = true;
        }
    }
    return writablePath_;
}

void FileUtils::setWritablePath(const std::string& path) {
    std::lock_guard lock(writableMutex_);
    writablePath_ = directoryPath(path);
    // Makes the next getWritablePath() create the new directory; nothing is created here.
    writableReady_ = false;
}

std::string FileUtils::defaultWritablePath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // Values that do not start with '/' are ignored, here and below, so the result does not depend
    // on the current directory. The order is XDG_DATA_HOME, HOME, the password entry, then /tmp.
    if (dataHome && dataHome[0] == '/') return directoryPath(std::string(dataHome) + "/gobbleton");
    const char* home = std::getenv("HOME");
    std::string homeDir = home && home[0] == '/' ? home : "";
    if (homeDir.empty()) {
        if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && entry->pw_dir[0] == '/') {
            homeDir = entry->pw_dir;
        }
    }
    if (homeDir.empty()) {
        std::string folder = privateDirectory("/tmp/gobbleton-" + std::to_string(::getuid()));
        return folder.empty() ? directoryPath("/tmp/gobbleton-" + std::to_string(::getuid())) : folder;
    }
    return directoryPath(homeDir + "/.local/share/gobbleton");
}

std::string FileUtils::privateDirectory(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) {
        struct stat info {};
        // lstat() does not follow a link, so a link at this path is not taken for a directory. The
        // owner must be this user and no group or other bits may be set: 0755 & 077 is 055 and
        // fails, 0700 passes.
        if (::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
            (info.st_mode & 077) == 0) {
            return path + "/";
        }
    }
    std::string fresh = path + "-XXXXXX";
    // mkdtemp() writes the chosen letters over the X's in place and creates the directory with
    // mode 0700. The name differs on each call, and getWritablePath() keeps the first one.
    if (!::mkdtemp(fresh.data())) {
        logTagged(LogLevel::Error, "files", "%s is not a private directory of this user, and none can be made (%s)",
                  path.c_str(), std::strerror(errno));
        return {};
    }
    logTagged(LogLevel::Warning, "files", "%s is not a private directory of this user; using %s", path.c_str(),
              fresh.c_str());
    return fresh + "/";
}

}  // namespace engine
