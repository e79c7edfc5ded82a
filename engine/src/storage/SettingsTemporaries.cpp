/*
 * Derives the folder and the temporary name pattern from a settings path, and deletes temporaries
 * left beside the settings. The clean-up tries for the exclusive folder lock, lists matching names
 * through the locked descriptor, and unlinks them only if the lock was granted. Listing, checking
 * and unlinking all go through that one descriptor, so they act on the same folder even if its
 * path is renamed meanwhile.
 */
#include "storage/SettingsTemporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "storage/FolderLock.h"

namespace engine {
namespace {

// Must equal the number of X in temporaryTemplate, or the clean-up would no longer recognise the
// names that mkostemp makes.
constexpr std::size_t uniqueLetters = 6;

bool isLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

std::string nameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The names in the open folder that have the temporaries' pattern (the folder is read through a
// second descriptor, so the caller's stays open and locked).
std::vector<std::string> temporaryNames(int folder, std::string_view settingsName) {
    std::vector<std::string> names;
    // closedir closes the descriptor given to fdopendir, hence the duplicate. Both refer to one
    // open file description, and an flock lasts until its last descriptor is closed, so the
    // caller's lock survives.
    const int reading = ::dup(folder);
    if (reading < 0) return names;
    DIR* entries = ::fdopendir(reading);
    if (!entries) {
        ::close(reading);
        return names;
    }
    while (const dirent* entry = ::readdir(entries)) {
        if (isTemporaryName(settingsName, entry->d_name)) names.emplace_back(entry->d_name);
    }
    ::closedir(entries);
    return names;
}

// A regular file of this user, looked at without following a link.
bool isOwnRegularFile(int folder, const std::string& name) {
    struct stat info {};
    if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return false;
    return S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
}

}  // namespace

std::string settingsFolder(const std::string& settingsPath) {
    const std::size_t slash = settingsPath.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return settingsPath.substr(0, slash);
}

std::string temporaryTemplate(const std::string& settingsPath) { return settingsPath + ".XXXXXX"; }

bool isTemporaryName(std::string_view settingsName, std::string_view entryName) {
    // The exact length is tested first, which keeps the indexing below in range. For
    // "settings.txt" (12 characters) an entry must have 12 + 1 + 6 = 19, so "settings.txt.aB3xY9"
    // passes and "settings.txt.bak" does not.
    if (settingsName.empty() || entryName.size() != settingsName.size() + 1 + uniqueLetters) return false;
    if (entryName.substr(0, settingsName.size()) != settingsName || entryName[settingsName.size()] != '.') {
        return false;
    }
    for (char c : entryName.substr(settingsName.size() + 1))
        if (!isLetterOrDigit(c)) return false;
    return true;
}

void removeStaleTemporaries(const std::string& settingsPath) {
    const std::string folderPath = settingsFolder(settingsPath);
    const std::string settingsName = nameOf(settingsPath);
    FolderLock lock(folderPath, FolderLock::Kind::ExclusiveNow);
    if (lock.folder() < 0) return;  // no folder yet: nothing was ever written there
    const std::vector<std::string> names = temporaryNames(lock.folder(), settingsName);
    // Tested before the lock's outcome, so a start that finds no temporaries logs nothing even
    // when a flush elsewhere holds the lock.
    if (names.empty()) return;
    if (!lock.held()) {
        logTagged(LogLevel::Info, "store", "settings temporaries in %s are left for the next start: %s",
                  folderPath.c_str(),
                  lock.error() == EWOULDBLOCK ? "a flush is writing" : std::strerror(lock.error()));
        return;
    }
    std::size_t removed = 0;
    for (const std::string& name : names) {
        // A matching name alone is not enough: a folder, a link or another user's file is passed
        // over without a log line.
        if (!isOwnRegularFile(lock.folder(), name)) continue;
        // unlinkat never follows a link: at worst a name swapped in since the look removes that name.
        if (::unlinkat(lock.folder(), name.c_str(), 0) == 0) {
            ++removed;
        } else {
            logTagged(LogLevel::Warning, "store", "cannot remove the stale settings temporary %s/%s (%s)",
                      folderPath.c_str(), name.c_str(), std::strerror(errno));
        }
    }
    if (removed > 0) {
        logTagged(LogLevel::Info, "store", "removed %zu stale settings temporar%s (%s.XXXXXX) from %s", removed,
                  removed == 1 ? "y" : "ies", settingsName.c_str(), folderPath.c_str());
    }
}

}  // namespace engine
