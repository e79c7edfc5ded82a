#pragma once
// Persistent key-value settings: booleans, integers, doubles and strings under string keys, kept in
// one text file (by convention "settings.txt" in the writable directory).
//
// File format (UTF-8 text, one entry a line, every line ends with '\n'):
//
//     # gobbleton settings 1
//     b isMusicOn=true
//     i launches=3
//     d initTimeMixpanel=1700000000
//     s currentLanguage=en
//     end
//
// The first character is the type (b, i, d, s), then one space, the key, '=' and the value. In keys
// and values a backslash, bytes below 0x20, 0x7F, and in keys '=', are written as \xHH (a backslash
// as \x5C). Booleans are "true"/"false", integers 32-bit decimal, doubles in shortest round-trip
// form. "#" lines are comments; the "end" line marks a complete file. A repeated key: the last wins.
//
// Reading: a missing, empty, truncated or garbled file reads as defaults with one log line; every
// complete, well-formed line before the "end" line is kept (a truncated last line is dropped). Files
// above maxFileBytes are read only up to that size. The next flush writes a whole good file; the
// damaged or unreadable one it replaces stays beside it as "settings.txt.damaged", so nothing the
// player set is lost for good.
//
// Writing: flush() writes a temporary file beside the settings file, syncs it, renames it over the
// old one and syncs the directory, so a crash at any moment leaves either the old or the new file.
// The temporary gets a fresh name and is created exclusively (mode 0600, so the settings are the
// player's alone): nothing planted beside the settings, such as a symbolic link, is written through.
// Values only reach the disk on flush(); the game flushes after every write. A flush never writes a
// file larger than maxFileBytes.
//
// Leftovers: a process killed inside a flush leaves its temporary ("settings.txt.XXXXXX") behind.
// Making a store removes those of earlier runs: in the settings folder, the regular files of this
// user with exactly that name pattern (a link, a folder, another user's file or any other name is
// left alone), and only while no flush in any process is writing its temporary (a lock on the folder,
// held shared by every flush); one log line says how many went.
//
// Threads: every call may come from any thread (a mutex guards the values; flushes are serialized).
// A read with another type than the one stored answers the default.

#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

enum class StoreLoad {
    Missing,     // no file yet: defaults
    Empty,       // a zero-length file: defaults
    Clean,       // read completely
    Salvaged,    // damaged; the good lines were kept
    Unreadable,  // could not be read at all: defaults
};

struct StoreEvent {
    enum class Kind { Set, Flush };
    Kind kind;
    std::string_view key;    // Set: the key
    std::string_view value;  // Set: the value as text ("true", "3", "0.5", the string itself)
    bool ok;                 // Flush: whether the file was written
};

using StoreObserver = std::function<void(const StoreEvent& event)>;

class Store {
public:
    static constexpr const char* defaultFileName = "settings.txt";
    static constexpr std::size_t maxFileBytes = 1024u * 1024u;
    // Appended to the path for the copy of a damaged file the first flush replaces.
    static constexpr const char* damagedSuffix = ".damaged";

    // Removes the temporaries killed flushes left beside the file, then reads the file at path now
    // (a missing file is the normal first run).
    explicit Store(std::string path);
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    bool getBool(std::string_view key, bool defaultValue) const;
    int getInt(std::string_view key, int defaultValue) const;
    double getDouble(std::string_view key, double defaultValue) const;
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
    bool has(std::string_view key) const;

    void setBool(std::string_view key, bool value);
    void setInt(std::string_view key, int value);
    // A non-finite double is refused with a log line (the file could not hold it back).
    void setDouble(std::string_view key, double value);
    void setString(std::string_view key, std::string_view value);

    // Writes every value to the file atomically. False (with a log line) when the disk refused, or
    // when the file would exceed maxFileBytes (the old file stays: a bigger one could not be read back).
    bool flush();

    // Called on the calling thread after every set and every flush, outside the lock.
    void setObserver(StoreObserver observer);

    const std::string& path() const { return path_; }
    StoreLoad loadStatus() const { return loadStatus_; }

private:
    using Entry = std::variant<bool, int, double, std::string>;

    void load();
    template <typename T>
    T read(std::string_view key, T defaultValue) const;
    void set(std::string_view key, Entry entry);
    std::string serialize() const;
    void keepDamagedFile();

    std::string path_;
    StoreLoad loadStatus_ = StoreLoad::Missing;
    mutable std::mutex mutex_;
    std::map<std::string, Entry, std::less<>> entries_;
    std::mutex flushMutex_;
    bool keepDamagedFile_ = false;  // guarded by flushMutex_ after load
    std::mutex observerMutex_;
    StoreObserver observer_;
};

}  // namespace engine
