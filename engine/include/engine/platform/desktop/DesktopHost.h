#pragma once
// The desktop stand-in for the phone's host activity. It answers:
//
//   profileDeviceJNI ()F          the configured scale factor (no answer when unset)
//   getPlatformType  ()String     the configured platform kind (no answer when unset)
//   getLocaleJNI     ()String     the configured locale (no answer when unset)
//   getLocalizedTextJNI (String)String
//                                 the text from "<stringsFolder>/<locale>.txt" among the assets, trying
//                                 the full locale ("pt_BR"), its language ("pt"), then "en"; a key
//                                 found in none of them answers the key itself
//   isInternetAvailableJNI ()Z    the configured flag, false unless set (the desktop build does not probe
//                                 the network)
//   navigateToURLJNI (String)V    http:// and https:// addresses are opened with `xdg-open ADDRESS`
//                                 (fork + execvp, the address as one argument, no shell, not waited
//                                 for); anything else is refused with a log line
//   navigateToDashboardJNI ()V    logs that the parents' page would open
//   savePhotoToGalleryJNI (String)V
//                                 copies the file into "Pictures/" under the writable directory
//                                 ("name.png", then "name-2.png", ...); an empty, refused or missing
//                                 path logs and saves nothing
//
// Any other method has no answer. It is a TableHost, so a runner or a test may define or replace
// methods.
//
// Strings files: UTF-8, one "key=value" a line; "#" starts a comment line; spaces around the key and
// the value are dropped; in the value "\n" is a line break and "\\" a backslash.

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/TableHost.h"

namespace engine {

class FileUtils;

struct DesktopHostConfig {
    std::optional<float> scaleFactor;
    std::optional<std::string> platform;
    std::optional<std::string> locale;
    bool internetAvailable = false;
    std::string stringsFolder = "strings";
};

class DesktopHost : public TableHost {
public:
    // Starts a program from argv (argv[0] looked up in PATH); true when it was started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    // files must outlive the host.
    DesktopHost(DesktopHostConfig config, const FileUtils& files);

    // Replaces the program launcher (tests record the argv instead of starting xdg-open).
    void setLauncher(Launcher launcher);

    // The text for key as getLocalizedTextJNI answers it.
    std::string localizedText(std::string_view key);
    // Copies an image into Pictures/; the new file's path, or empty when nothing was saved.
    std::string saveToPictures(std::string_view path);

    // True for an http:// or https:// address with a host part and no spaces or control characters.
    static bool isOpenableAddress(std::string_view address);
    // The default launcher: fork, fork again and execvp in the grandchild, so nothing is left to reap
    // and the caller never waits for the program. False (with a log line) also when the program
    // could not be run (not found, not executable).
    static bool spawnDetached(const std::vector<std::string>& argv);

private:
    using Strings = std::map<std::string, std::string, std::less<>>;

    void openAddress(const std::string& address);
    const Strings& stringsFor(const std::string& locale);

    DesktopHostConfig config_;
    const FileUtils& files_;
    std::mutex mutex_;
    Launcher launcher_;
    std::map<std::string, Strings> stringsByLocale_;
};

}  // namespace engine
