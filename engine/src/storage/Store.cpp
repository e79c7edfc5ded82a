/*
 * Keeps typed settings in a sorted map and stores them as a line-based text file. Construction
 * clears stale temporaries and then loads the file, keeping what parses and recording how the load
 * went. Setters change only memory; flush turns the map into text and swaps it in for the old
 * file. Three mutexes divide the work: mutex_ guards the entries, flushMutex_ puts whole flushes
 * in sequence, and observerMutex_ guards the callback, which is called with none of them held.
 */
#include "engine/storage/Store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

#include "engine/base/Log.h"
#include "storage/FileRead.h"
#include "storage/FolderLock.h"
#include "storage/NumberText.h"
#include "storage/SettingsTemporaries.h"

namespace engine {
namespace {

// Starts with '#', so parseSettings passes over it as a comment line.
constexpr std::string_view kHeader = "# gobbleton settings 1";
// Written last, so a file without this line is known to have lost its tail.
constexpr std::string_view kEnd = "end";

using StoreEntry = std::variant<bool, int, double, std::string>;

// Keeps an entry on one line and its key free of '='. The key "a=b" is written as "a\x3Db", while
// a value keeps its '=' because the reader splits at the first one. The backslash is escaped too,
// so a literal "\x" in the text is not taken for an escape on reading.
void appendEscaped(std::string& out, std::string_view text, bool isKey) {
    static constexpr char hex[] = "0123456789ABCDEF";
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == '\\' || (isKey && c == '=')) {
            out += "\\x";
            out.push_back(hex[u >> 4]);
            out.push_back(hex[u & 15]);
        } else {
            out.push_back(c);
        }
    }
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Undoes appendEscaped; false for a malformed escape or a raw byte that should have been escaped.
bool unescape(std::string_view text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char u = static_cast<unsigned char>(text[i]);
        if (u < 0x20 || u == 0x7F) return false;
        if (text[i] != '\\') {
            out.push_back(text[i]);
            continue;
        }
        // An escape takes four characters, so the last one, at i + 3, must still lie inside the
        // text.
        if (i + 3 >= text.size() || text[i + 1] != 'x') return false;
        int high = hexDigit(text[i + 2]);
        int low = hexDigit(text[i + 3]);
        if (high < 0 || low < 0) return false;
        out.push_back(static_cast<char>(high * 16 + low));
        // Skips the 'x' and both digits; the loop's own increment passes the backslash.
        i += 3;
    }
    return true;
}

// "b isMusicOn=true" -> ("isMusicOn", true); nullopt for anything malformed.
std::optional<std::pair<std::string, StoreEntry>> parseEntryLine(std::string_view line) {
    // The first '=' is the separator, since appendEscaped leaves none in a key. If it stands at
    // position 0, the subtraction below wraps around, but the switch then refuses the line because
    // '=' is no type letter.
    std::size_t equals = line.find('=');
    std::string key;
    std::string value;
    if (line.size() < 3 || line[1] != ' ' || equals == std::string_view::npos ||
        !unescape(line.substr(2, equals - 2), key) || !unescape(line.substr(equals + 1), value)) {
        return std::nullopt;
    }
    switch (line.front()) {
        case 'b':
            if (value == "true") return std::pair{std::move(key), StoreEntry(true)};
            if (value == "false") return std::pair{std::move(key), StoreEntry(false)};
            return std::nullopt;
        case 'i': {
            auto parsed = parseIntegerText(value);
            // Parsed as 64 bits and then narrowed: "i n=2147483648" is one above INT32_MAX, so it
            // counts as a bad line instead of wrapping to a negative number.
            if (!parsed || *parsed < INT32_MIN || *parsed > INT32_MAX) return std::nullopt;
            return std::pair{std::move(key), StoreEntry(static_cast<int>(*parsed))};
        }
        case 'd': {
            auto parsed = parseRealText(value);
            if (!parsed) return std::nullopt;
            return std::pair{std::move(key), StoreEntry(*parsed)};
        }
        case 's': return std::pair{std::move(key), StoreEntry(std::move(value))};
        default: return std::nullopt;
    }
}

// Gives the unescaped text of a value, used both for the file and for the observer's event. Reals
// use the shortest form that parses back to the same double.
std::string entryText(const StoreEntry& entry) {
    struct Visitor {
        std::string operator()(bool v) const { return v ? "true" : "false"; }
        std::string operator()(int v) const { return std::to_string(v); }
        std::string operator()(double v) const { return formatRealText(v); }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(Visitor{}, entry);
}

// write may accept only part of the data, so the loop drops what was taken and goes on with the
// rest. On failure errno is left for the caller's log line.
bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Writes a temporary file beside path, syncs it, renames it over path and syncs the directory, so a
// crash at any moment leaves the old file or the new one. False (with a log line) when a step fails.
//
// The temporary file gets a fresh name, created exclusively (mkostemp: O_EXCL, mode 0600), so nothing
// planted beside the settings (a symbolic link, another process's file) is ever written through.
// The folder's lock is held shared from before the temporary exists until it is gone (renamed or
// removed), so that start-up's clean-up never takes a temporary that is being written.
bool replaceFile(const std::string& path, std::string_view contents) {
    // Declared first so that it is destroyed last: on each return path the temporary has already
    // been renamed or unlinked when the lock goes.
    FolderLock folder(settingsFolder(path), FolderLock::Kind::SharedWaiting);
    std::string temporary = temporaryTemplate(path);
    // mkostemp replaces the X in this buffer, so from here on temporary holds the real name that
    // rename and unlink need.
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        logTagged(LogLevel::Error, "store", "cannot write settings %s (%s)", temporary.c_str(), std::strerror(errno));
        return false;
    }
    // The contents must be on disk before the rename; otherwise a crash could leave the settings
    // name pointing at a file whose data never arrived.
    bool written = writeAll(fd, contents) && ::fsync(fd) == 0;
    // close may overwrite errno, so the reason for a failed write or fsync is saved before it.
    int savedErrno = errno;
    bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        logTagged(LogLevel::Error, "store", "cannot write settings %s (%s)", temporary.c_str(),
                  std::strerror(written ? errno : savedErrno));
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        logTagged(LogLevel::Error, "store", "cannot replace settings %s (%s)", path.c_str(), std::strerror(errno));
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename is durable only once the directory entry is on disk.
    if (folder.folder() >= 0) ::fsync(folder.folder());
    return true;
}

// What parseSettings noticed besides the entries; describeDamage turns it into words, and one
// finding is enough to mark the load as salvaged.
struct ParseReport {
    std::size_t badLines = 0;
    bool sawEnd = false;
    bool afterEnd = false;
    bool truncatedLine = false;
};

// Keeps every well-formed entry line that ends with '\n' and comes before the "end" line.
ParseReport parseSettings(std::string_view rest, std::map<std::string, StoreEntry, std::less<>>& entries) {
    ParseReport report;
    while (!rest.empty()) {
        std::size_t newline = rest.find('\n');
        if (newline == std::string_view::npos) {
            report.truncatedLine = true;  // no line end: the file was cut inside this line
            break;
        }
        std::string_view line = rest.substr(0, newline);
        rest.remove_prefix(newline + 1);
        // Lines after the end are noted but not parsed, so they cannot override entries read
        // before it.
        if (report.sawEnd) {
            report.afterEnd = true;
        } else if (line == kEnd) {
            report.sawEnd = true;
        } else if (!line.empty() && line.front() != '#') {
            auto parsed = parseEntryLine(line);
            if (parsed) {
                // When a key occurs twice, the later line wins.
                entries.insert_or_assign(std::move(parsed->first), std::move(parsed->second));
            } else {
                ++report.badLines;
            }
        }
    }
    return report;
}

// What was wrong with the file, for the one log line; empty when nothing was.
std::string describeDamage(const ParseReport& report, bool tooLarge) {
    std::string why;
    auto add = [&why](const std::string& part) { why += (why.empty() ? "" : ", ") + part; };
    if (tooLarge) add("larger than " + std::to_string(Store::maxFileBytes) + " bytes");
    if (report.badLines > 0) add(std::to_string(report.badLines) + " bad line" + (report.badLines == 1 ? "" : "s"));
    // A file over the size limit is expected to lack its end line, so that alone is not called
    // truncation there; a line cut off midway still is. Two bad lines and no end line give "2 bad
    // lines, truncated".
    if (report.truncatedLine || (!report.sawEnd && !tooLarge)) add("truncated");
    if (report.afterEnd) add("text after the end");
    return why;
}

}  // namespace

Store::Store(std::string path) : path_(std::move(path)) {
    removeStaleTemporaries(path_);
    load();
}

// Fills entries_ without taking mutex_, which holds during construction because no other thread
// can have the object yet.
void Store::load() {
    FileReadResult file = readFileLimited(path_, maxFileBytes);
    if (!file.ok) {
        loadStatus_ = file.missing ? StoreLoad::Missing : StoreLoad::Unreadable;
        // An unreadable file may still hold the user's settings, so the first flush tries to keep
        // it under a second name; a missing one leaves nothing to keep.
        keepDamagedFile_ = !file.missing;
        if (file.missing) {
            logTagged(LogLevel::Info, "store", "no settings file at %s yet: defaults", path_.c_str());
        } else {
            logTagged(LogLevel::Warning, "store", "cannot read settings %s (%s): defaults", path_.c_str(),
                      file.error.c_str());
        }
        return;
    }
    if (file.data.empty()) {
        loadStatus_ = StoreLoad::Empty;
        logTagged(LogLevel::Warning, "store", "settings file %s is empty: defaults", path_.c_str());
        return;
    }

    std::map<std::string, Entry, std::less<>> entries;
    ParseReport report = parseSettings(file.data, entries);
    entries_ = std::move(entries);
    std::string damage = describeDamage(report, file.tooLarge);
    if (damage.empty()) {
        loadStatus_ = StoreLoad::Clean;
        return;
    }
    loadStatus_ = StoreLoad::Salvaged;
    // The dropped lines exist only in the old file, so it is to be kept before a flush replaces
    // it.
    keepDamagedFile_ = true;
    logTagged(LogLevel::Warning, "store", "settings file %s is damaged (%s): kept %zu good entr%s, the rest default",
              path_.c_str(), damage.c_str(), entries_.size(), entries_.size() == 1 ? "y" : "ies");
}

// Returns a copy made under the lock. The stored type must be exactly T, with no conversion: after
// setInt("volume", 1), getDouble("volume", 0.5) returns 0.5.
template <typename T>
T Store::read(std::string_view key, T defaultValue) const {
    std::lock_guard lock(mutex_);
    auto found = entries_.find(key);
    if (found == entries_.end()) return defaultValue;
    const T* v = std::get_if<T>(&found->second);
    return v ? *v : defaultValue;
}

bool Store::getBool(std::string_view key, bool defaultValue) const { return read(key, defaultValue); }
int Store::getInt(std::string_view key, int defaultValue) const { return read(key, defaultValue); }
double Store::getDouble(std::string_view key, double defaultValue) const { return read(key, defaultValue); }

std::string Store::getString(std::string_view key, std::string_view defaultValue) const {
    // The view becomes a std::string because T has to be one of the entry's own types.
    return read(key, std::string(defaultValue));
}

bool Store::has(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return entries_.find(key) != entries_.end();
}

void Store::setBool(std::string_view key, bool value) { set(key, value); }
void Store::setInt(std::string_view key, int value) { set(key, value); }
void Store::setString(std::string_view key, std::string_view value) { set(key, std::string(value)); }

void Store::setDouble(std::string_view key, double value) {
    // Infinity or NaN would be written as text that parseRealText refuses, so the entry would come
    // back as a bad line and mark the whole file as damaged.
    if (!std::isfinite(value)) {
        logTagged(LogLevel::Warning, "store", "refused a non-finite value for \"%.*s\"", static_cast<int>(key.size()),
                  key.data());
        return;
    }
    set(key, value);
}

void Store::set(std::string_view key, Entry entry) {
    // Taken before the entry is moved into the map, as it would be empty or unspecified
    // afterwards.
    std::string text = entryText(entry);
    {
        std::lock_guard lock(mutex_);
        auto found = entries_.find(key);
        if (found == entries_.end()) {
            entries_.emplace(std::string(key), std::move(entry));
        } else {
            found->second = std::move(entry);
        }
    }
    // The observer is copied under its lock and called after release, so it can read the store or
    // call setObserver without deadlocking.
    StoreObserver observer;
    {
        std::lock_guard lock(observerMutex_);
        observer = observer_;
    }
    if (observer) observer(StoreEvent{StoreEvent::Kind::Set, key, text, true});
}

// Takes mutex_ for the whole walk, so the text is one consistent snapshot. The map's order makes
// equal settings give equal text.
std::string Store::serialize() const {
    std::string out(kHeader);
    out.push_back('\n');
    std::lock_guard lock(mutex_);
    for (const auto& [key, entry] : entries_) {
        // Indexed by the variant's alternative, so the order must follow bool, int, double,
        // string; a mismatch would write entries under the wrong type letter.
        static constexpr char letters[] = {'b', 'i', 'd', 's'};
        out.push_back(letters[entry.index()]);
        out.push_back(' ');
        appendEscaped(out, key, true);
        out.push_back('=');
        appendEscaped(out, entryText(entry), false);
        out.push_back('\n');
    }
    out += kEnd;
    out.push_back('\n');
    return out;
}

bool Store::flush() {
    bool ok = false;
    {
        // Held from the snapshot to the rename, so a slower flush with older contents cannot
        // replace the file of a newer one. Getters and setters wait only for serialize, not for
        // the disk.
        std::lock_guard flushLock(flushMutex_);
        std::string contents = serialize();
        if (contents.size() > maxFileBytes) {
            // The next start would read only the first maxFileBytes: keep the file that reads back whole.
            logTagged(LogLevel::Error, "store", "settings %s would be %zu bytes, more than %zu: not written",
                      path_.c_str(), contents.size(), maxFileBytes);
        } else {
            // Must come before replaceFile, whose rename takes the settings name away from the old
            // file.
            if (keepDamagedFile_) keepDamagedFile();
            ok = replaceFile(path_, contents);
        }
    }
    StoreObserver observer;
    {
        std::lock_guard lock(observerMutex_);
        observer = observer_;
    }
    if (observer) observer(StoreEvent{StoreEvent::Kind::Flush, {}, {}, ok});
    return ok;
}

void Store::keepDamagedFile() {
    // Cleared first so this happens once per load. A second flush would otherwise remove the kept
    // damaged file and link the newly written one in its place.
    keepDamagedFile_ = false;
    // A second name for the old file: the rename that follows replaces only the settings name.
    std::string kept = path_ + damagedSuffix;
    ::unlink(kept.c_str());
    // link refuses a name that already exists, which is why an earlier kept file is unlinked
    // first.
    if (::link(path_.c_str(), kept.c_str()) == 0) {
        logTagged(LogLevel::Info, "store", "the damaged settings file is kept as %s", kept.c_str());
    }
}

void Store::setObserver(StoreObserver observer) {
    // A set or flush that has already copied the previous observer may still call it after this
    // returns.
    std::lock_guard lock(observerMutex_);
    observer_ = std::move(observer);
}

}  // namespace engine
