/*
 * Answers, on a desktop, the calls a game makes to its mobile host, matched by method name and JNI
 * signature. The constructor registers them all: some return fixed values from the config, others
 * do work here. Texts come from per-locale strings files, web addresses go to a detached xdg-open
 * process, and photos are copied into a folder under the writable path. mutex_ guards the launcher
 * and the loaded strings.
 */
#include "engine/platform/desktop/DesktopHost.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "storage/NumberText.h"
#include "storage/PrintableText.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The JNI descriptor of a string. Joined with the rest it gives, for example,
// "(Ljava/lang/String;)V": one string in, nothing back.
constexpr const char* kString = "Ljava/lang/String;";

std::string printable(std::string_view text) { return printableText(text, 300); }

bool isLocaleChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// "pt_BR.UTF-8@euro" -> {"pt_BR", "pt"}; then "en". Names with other characters are skipped.
std::vector<std::string> localeCandidates(const std::string& locale) {
    std::vector<std::string> out;
    std::string base = locale.substr(0, locale.find_first_of(".@"));
    // The name becomes part of a file path in stringsFor(), so separators must not get through:
    // "fr/../x" is cut to "fr/" at the first dot and then refused for its slash.
    bool safe = !base.empty() && base.size() <= 32;
    for (char c : base) safe = safe && isLocaleChar(c);
    if (safe) {
        out.push_back(base);
        std::string language = base.substr(0, base.find_first_of("_-"));
        if (!language.empty() && language != base) out.push_back(language);
    } else if (!locale.empty()) {
        logTagged(LogLevel::Warning, "host", "ignoring locale \"%s\" for the strings files", printable(locale).c_str());
    }
    // English is the last resort and is listed once: "en_GB" gives en_GB, en, while "de" gives de,
    // en.
    if (std::find(out.begin(), out.end(), "en") == out.end()) out.push_back("en");
    return out;
}

// Reads key=value lines, skipping blank lines, # lines and lines without an equals sign. The split
// is at the first one, so "a=b=c" maps a to "b=c", and a repeated key keeps its last value.
std::map<std::string, std::string, std::less<>> parseStrings(std::string_view text) {
    std::map<std::string, std::string, std::less<>> strings;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (trimText(line).empty() || trimText(line).front() == '#') continue;
        std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        std::string_view key = trimText(line.substr(0, equals));
        std::string_view raw = trimText(line.substr(equals + 1));
        std::string value;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            // Only \n and a doubled backslash are escapes; any other backslash, including one at
            // the end, is kept as it is. Consuming both characters of a pair keeps the second from
            // starting another escape.
            if (raw[i] == '\\' && i + 1 < raw.size() && (raw[i + 1] == 'n' || raw[i + 1] == '\\')) {
                value.push_back(raw[i + 1] == 'n' ? '\n' : '\\');
                ++i;
            } else {
                value.push_back(raw[i]);
            }
        }
        if (!key.empty()) strings.insert_or_assign(std::string(key), std::move(value));
    }
    return strings;
}

}  // namespace

DesktopHost::DesktopHost(DesktopHostConfig config, const FileUtils& files)
    : config_(std::move(config)), files_(files), launcher_(&DesktopHost::spawnDetached) {
    // An unset optional registers no fixed answer for its call here.
    if (config_.scaleFactor) defineAnswer("profileDeviceJNI", "()F", *config_.scaleFactor);
    if (config_.platform) defineAnswer("getPlatformType", "()Ljava/lang/String;", *config_.platform);
    if (config_.locale) defineAnswer("getLocaleJNI", "()Ljava/lang/String;", *config_.locale);
    defineAnswer("isInternetAvailableJNI", "()Z", config_.internetAvailable);
    define("getLocalizedTextJNI", std::string("(") + kString + ")" + kString,
           [this](const HostArgs& args) { return std::optional<HostValue>(localizedText(args[0].asString())); });
    define("navigateToURLJNI", std::string("(") + kString + ")V", [this](const HostArgs& args) {
        openAddress(args[0].asString());
        return voidAnswer();
    });
    define("navigateToDashboardJNI", "()V", [](const HostArgs&) {
        logTagged(LogLevel::Info, "host", "the parents' page would open here (desktop build)");
        return voidAnswer();
    });
    define("savePhotoToGalleryJNI", std::string("(") + kString + ")V", [this](const HostArgs& args) {
        saveToPictures(args[0].asString());
        return voidAnswer();
    });
}

void DesktopHost::setLauncher(Launcher launcher) {
    std::lock_guard lock(mutex_);
    launcher_ = std::move(launcher);
}

bool DesktopHost::isOpenableAddress(std::string_view address) {
    if (address.size() > 8192) return false;
    std::string scheme;
    for (char c : address.substr(0, 8)) scheme.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    std::size_t prefix = 0;
    if (scheme.rfind("http://", 0) == 0) {
        prefix = 7;
    } else if (scheme.rfind("https://", 0) == 0) {
        prefix = 8;
    } else {
        return false;
    }
    if (address.size() == prefix || address[prefix] == '/') return false;  // no host part
    for (char c : address) {
        // Without the cast, bytes above 0x7F could be negative where char is signed and be taken
        // for control characters.
        unsigned char u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) return false;
    }
    return true;
}

void DesktopHost::openAddress(const std::string& address) {
    if (!isOpenableAddress(address)) {
        logTagged(LogLevel::Warning, "host", "refused to open \"%s\": only http and https addresses are opened",
                  printable(address).c_str());
        return;
    }
    // Copied under the lock and called outside it, so a slow launch does not hold up
    // localizedText(), which needs the same mutex.
    Launcher launcher;
    {
        std::lock_guard lock(mutex_);
        launcher = launcher_;
    }
    bool started = launcher && launcher({"xdg-open", address});
    logTagged(started ? LogLevel::Info : LogLevel::Warning, "host", "%s %s", started ? "opening" : "could not open",
              printable(address).c_str());
}

// Forks twice: the child exits at once and is reaped here, and the orphaned grandchild runs the
// program, so the game never has to wait for it or collect it later. The call blocks until exec
// has succeeded or failed.
bool DesktopHost::spawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    // Everything the children need is prepared before fork: after it only async-signal-safe calls.
    std::vector<char*> args;
    // These point into argv's own strings, which outlive the call; fork gives the children their
    // own copy of that memory.
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    // The highest descriptor the fallback below marks (only kernels without close_range need it).
    rlimit limit{};
    // Capped at 1 << 20, or 1,048,576, so a huge limit does not make the loop endless; an
    // unlimited or unreadable limit falls back to 65,536.
    int highestDescriptor = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                                ? static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 1 << 20))
                                : 1 << 16;
    // The grandchild writes its errno here when exec fails; a successful exec closes the pipe empty.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        logTagged(LogLevel::Error, "host", "cannot start %s (%s)", argv[0].c_str(), std::strerror(errno));
        return false;
    }
    pid_t child = ::fork();
    if (child < 0) {
        logTagged(LogLevel::Error, "host", "cannot start %s (%s)", argv[0].c_str(), std::strerror(errno));
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (child == 0) {
        ::close(report[0]);
        pid_t grandchild = ::fork();
        if (grandchild == 0) {
            int devnull = ::open("/dev/null", O_RDONLY);
            // The program reads end of file at once instead of sharing the game's standard input.
            if (devnull >= 0) ::dup2(devnull, STDIN_FILENO);
            // The program gets standard input, output and error only: every other descriptor the
            // game holds (the trace, fonts, sockets) closes at exec. Marked rather than closed, so
            // the report pipe stays open until exec succeeds.
            if (::close_range(3, ~0u, CLOSE_RANGE_CLOEXEC) != 0) {
                for (int fd = 3; fd < highestDescriptor; ++fd) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
            }
            ::execvp(args[0], args.data());
            // Saved first, because write() may change errno.
            int error = errno;
            [[maybe_unused]] ssize_t ignored = ::write(report[1], &error, sizeof error);
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    ::close(report[1]);
    // The parent's write end had to be closed above: the read below sees end of file only when no
    // writer is left.
    int status = 0;
    pid_t waited;
    do {
        waited = ::waitpid(child, &status, 0);
    } while (waited < 0 && errno == EINTR);
    // ECHILD: the application ignores SIGCHLD, so the child was reaped already.
    bool forked = waited < 0 ? errno == ECHILD : WIFEXITED(status) && WEXITSTATUS(status) == 0;
    int execError = 0;
    ssize_t got;
    do {
        got = ::read(report[0], &execError, sizeof execError);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    // A full int means exec failed. No bytes means that exec went through or that the second fork
    // failed, and forked tells these apart by the child's exit status.
    if (got == static_cast<ssize_t>(sizeof execError)) {
        logTagged(LogLevel::Warning, "host", "cannot run %s (%s)", argv[0].c_str(), std::strerror(execError));
        return false;
    }
    return forked;
}

// The caller holds mutex_. A missing file is cached as an empty table, so it is looked for once
// only.
const DesktopHost::Strings& DesktopHost::stringsFor(const std::string& file) {
    auto found = stringsByLocale_.find(file);
    if (found != stringsByLocale_.end()) return found->second;
    Strings strings;
    std::string name = config_.stringsFolder + "/" + file + ".txt";
    if (files_.isFileExist(name)) strings = parseStrings(files_.getStringFromFile(name));
    return stringsByLocale_.emplace(file, std::move(strings)).first->second;
}

// Falls back key by key: with pt_BR, a key absent from that file is sought in pt, then in en, and
// finally returned itself as the text.
std::string DesktopHost::localizedText(std::string_view key) {
    std::lock_guard lock(mutex_);
    for (const auto& candidate : localeCandidates(config_.locale.value_or("en"))) {
        const Strings& strings = stringsFor(candidate);
        auto found = strings.find(key);
        if (found != strings.end()) return found->second;
    }
    return std::string(key);
}

// Returns the path of the copy, or an empty string when nothing was saved.
std::string DesktopHost::saveToPictures(std::string_view path) {
    if (path.empty()) {
        // The game asks once at start with no file (a permission probe on devices): nothing to save.
        logTagged(LogLevel::Info, "host", "save to gallery: empty path, nothing saved");
        return {};
    }
    std::string source = files_.fullPathForFilename(path);
    if (source.empty()) {
        logTagged(LogLevel::Warning, "host", "save to gallery: no file \"%s\", nothing saved", printable(path).c_str());
        return {};
    }
    std::string folder = files_.getWritablePath() + "Pictures/";
    std::error_code error;
    // The error is not checked here; a folder that could not be made shows up as a failed copy
    // below.
    fs::create_directories(folder, error);
    fs::path sourcePath(source);
    std::string stem = sourcePath.stem().string();
    std::string extension = sourcePath.extension().string();
    if (stem.empty()) stem = "photo";
    std::string target = folder + stem + extension;
    // Finds a free name: photo.png, then photo-2.png, photo-3.png and so on up to 9999. If all are
    // taken, copy_options::none makes the copy fail instead of overwriting an earlier picture.
    for (int n = 2; fs::exists(target, error) && n < 10000; ++n) {
        target = folder + stem + "-" + std::to_string(n) + extension;
    }
    if (!fs::copy_file(source, target, fs::copy_options::none, error)) {
        logTagged(LogLevel::Warning, "host", "save to gallery: cannot copy %s to %s (%s)", source.c_str(),
                  target.c_str(), error.message().c_str());
        return {};
    }
    logTagged(LogLevel::Info, "host", "saved %s to %s", source.c_str(), target.c_str());
    return target;
}

}  // namespace engine
