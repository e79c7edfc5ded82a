/*
 * Checks how the desktop host answers the calls a game makes by method name and signature:
 * configured values, localized text, opening addresses, saving pictures and starting programs.
 * Most tests build a host over temporary asset and writable directories, with a launcher that
 * records argument lists and starts nothing. The spawn tests call the real process starter and
 * learn what the child saw from a file it writes. A call's return value tells whether the host
 * handles that method, while success or refusal shows in the log, the recorded launches or the
 * files.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/desktop/DesktopHost.h"
#include "engine/storage/FileUtils.h"
#include "support/CapturedLog.h"
#include "support/TempDir.h"

namespace {

using engine::DesktopHost;
using engine::DesktopHostConfig;

// The JNI signature for one string argument and a string result.
constexpr const char* kTextSignature = "(Ljava/lang/String;)Ljava/lang/String;";

class DesktopHostTest : public testing::Test {
protected:
    void SetUp() override {
        // The sample covers the parsing rules: a comment line, spaces around key and value, and a
        // backslash followed by n, which is two characters in the file and must come out as a line
        // break.
        assets.write("strings/en.txt",
                     "# English\nSettings=Settings\n  Music = Music \nCamera=Camera\nNoInternetTitle=No internet\n"
                     "NoInternet=Please connect to the internet.\\nThen try again.\nparentsGateTitle=Ask a grown-up\n");
        // This file starts with a UTF-8 byte order mark and has CRLF line ends, and neither may
        // leak into the first key or the values. The literal is split before "es" because a hex
        // escape would otherwise take the e as another digit.
        assets.write("strings/pt.txt", "\xEF\xBB\xBFSettings=Configura\xC3\xA7\xC3\xB5""es\r\nMusic=M\xC3\xBAsica\r\n");
        // Only Music is given for this locale, so other keys have to fall through to pt and then
        // to English.
        assets.write("strings/pt_BR.txt", "Music=M\xC3\xBAsica (BR)\n");
        files.setSearchPaths({assets.path()});
        files.setWritablePath(writable.path());
    }

    std::unique_ptr<DesktopHost> makeHost(DesktopHostConfig config) {
        auto host = std::make_unique<DesktopHost>(std::move(config), files);
        // Replaces the real launcher, so no browser opens during the tests. It reports success,
        // and the lambda writes to the fixture, which must outlive the host.
        host->setLauncher([this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return true;
        });
        return host;
    }

    testsupport::TempDir assets, writable;
    engine::FileUtils files;
    std::vector<std::vector<std::string>> launched;
};

TEST_F(DesktopHostTest, AnswersFromItsConfigurationAndNothingWhenUnset) {
    auto configured = makeHost({.scaleFactor = 1.0f, .platform = "amazon", .locale = "en", .internetAvailable = true});
    EXPECT_EQ(configured->callStaticFloat("profileDeviceJNI", "()F"), 1.0f);
    EXPECT_EQ(configured->callStaticString("getPlatformType", "()Ljava/lang/String;"), "amazon");
    EXPECT_EQ(configured->callStaticString("getLocaleJNI", "()Ljava/lang/String;"), "en");
    EXPECT_EQ(configured->callStaticBool("isInternetAvailableJNI", "()Z"), true);

    // With an empty configuration each string and number is absent, not a made-up default, so the
    // caller can tell that nothing was set.
    auto bare = makeHost({});
    EXPECT_FALSE(bare->callStaticFloat("profileDeviceJNI", "()F"));
    EXPECT_FALSE(bare->callStaticString("getPlatformType", "()Ljava/lang/String;"));
    EXPECT_FALSE(bare->callStaticString("getLocaleJNI", "()Ljava/lang/String;"));
    EXPECT_EQ(bare->callStaticBool("isInternetAvailableJNI", "()Z"), false) << "no network probing on the desktop";
    // A false result from a void call means that the host does not handle the method.
    EXPECT_FALSE(bare->callStaticVoid("navigateToSettingsJNI", "()V"));
    EXPECT_FALSE(bare->callStaticString("getRateURLJNI", "()Ljava/lang/String;"));
}

// One row: the configured locale, which may be absent, the key to look up and the text expected
// back.
struct TextCase {
    std::optional<std::string> locale;
    const char* key;
    const char* expected;
};

class DesktopHostText : public DesktopHostTest, public testing::WithParamInterface<TextCase> {};

// Each row passes through the same lookup. For example, Camera under pt_BR is missing from
// pt_BR.txt and from pt.txt and is found in en.txt, while UnknownKey is in none and comes back
// unchanged. An encoding suffix such as .UTF-8 does not hinder the match, and a locale that looks
// like a path ends up at the English text.
TEST_P(DesktopHostText, FallsBackFromLocaleToLanguageToEnglishToTheKey) {
    auto host = makeHost({.locale = GetParam().locale});
    EXPECT_EQ(host->callStaticString("getLocalizedTextJNI", kTextSignature, GetParam().key), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DesktopHostText,
    testing::Values(TextCase{"en", "Settings", "Settings"}, TextCase{"en", "Music", "Music"},
                    TextCase{std::nullopt, "NoInternetTitle", "No internet"},
                    TextCase{"en", "NoInternet", "Please connect to the internet.\nThen try again."},
                    TextCase{"en", "parentsGateTitle", "Ask a grown-up"},
                    TextCase{"pt", "Settings", "Configura\xC3\xA7\xC3\xB5""es"},
                    TextCase{"pt_BR.UTF-8", "Music", "M\xC3\xBAsica (BR)"},
                    TextCase{"pt-BR", "Settings", "Configura\xC3\xA7\xC3\xB5""es"},  // no pt-BR file: pt
                    TextCase{"pt_BR", "Settings", "Configura\xC3\xA7\xC3\xB5""es"},
                    TextCase{"pt_BR", "Camera", "Camera"}, TextCase{"de", "Camera", "Camera"},
                    TextCase{"en", "UnknownKey", "UnknownKey"}, TextCase{"../../etc/passwd", "Music", "Music"},
                    TextCase{"", "Music", "Music"}));

TEST_F(DesktopHostTest, WithNoStringsFilesEveryKeyAnswersItself) {
    // No search paths are set, so no strings file can be found.
    engine::FileUtils empty;
    DesktopHost host({.locale = "en"}, empty);
    EXPECT_EQ(host.callStaticString("getLocalizedTextJNI", kTextSignature, "Settings"), "Settings");
}

// One row: the address handed to the host and whether it should reach the launcher.
struct AddressCase {
    const char* address;
    bool opened;
};

class DesktopHostOpen : public DesktopHostTest, public testing::WithParamInterface<AddressCase> {};

TEST_P(DesktopHostOpen, OpensOnlyHttpAndHttpsAsOneArgument) {
    auto host = makeHost({});
    // Captured after the host is made, so the count below covers this one call alone.
    testsupport::CapturedLog log;
    // True even for a refused address, because the method was handled. The refusal shows only in
    // the log and in the empty list of launches.
    EXPECT_TRUE(host->callStaticVoid("navigateToURLJNI", "(Ljava/lang/String;)V", GetParam().address));
    if (GetParam().opened) {
        ASSERT_EQ(launched.size(), 1u);
        // The whole address is a single entry of the argument list. No shell reads it, so
        // characters such as ; and $( stay plain text.
        EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", GetParam().address}));
    } else {
        EXPECT_TRUE(launched.empty());
        EXPECT_TRUE(log.contains("refused")) << log.text();
    }
    EXPECT_EQ(log.count(), 1u) << log.text();
}

// The scheme is matched without regard to case. Refused rows include other schemes, a single
// slash, an empty host, white space or a line break inside the address, and text that starts with
// a dash, which a program could read as an option.
INSTANTIATE_TEST_SUITE_P(
    Table, DesktopHostOpen,
    testing::Values(AddressCase{"https://example.org/crosspromo/index.html?gameId=1", true},
                    AddressCase{"http://example.org", true}, AddressCase{"HTTPS://EXAMPLE.ORG/", true},
                    AddressCase{"https://example.org/a;b&c=$(rm)|`x`", true},
                    AddressCase{"file:///etc/passwd", false}, AddressCase{"javascript:alert(1)", false},
                    AddressCase{"ftp://example.org/", false}, AddressCase{"market://details?id=x", false},
                    AddressCase{"itms-apps://itunes.apple.com/", false}, AddressCase{"-h", false},
                    AddressCase{"--help https://example.org", false}, AddressCase{"http:/example.org", false},
                    AddressCase{"https://", false}, AddressCase{"https:///path", false},
                    AddressCase{"https://exa mple.org", false}, AddressCase{"https://example.org/\n-x", false},
                    AddressCase{"/usr/bin/xterm", false}, AddressCase{"", false}));

TEST_F(DesktopHostTest, GallerySaveCopiesIntoPicturesWithoutOverwriting) {
    auto host = makeHost({});
    std::string capture = writable.write("capturescreen.png", "PNG-1");
    EXPECT_TRUE(host->callStaticVoid("savePhotoToGalleryJNI", "(Ljava/lang/String;)V", capture));
    // The source is rewritten under the same name, so the differing contents show which copy came
    // from which save. The first copy keeps its name and the second gets the suffix -2.
    writable.write("capturescreen.png", "PNG-2");
    EXPECT_TRUE(host->callStaticVoid("savePhotoToGalleryJNI", "(Ljava/lang/String;)V", capture));
    EXPECT_EQ(testsupport::TempDir::read(writable.file("Pictures/capturescreen.png")), "PNG-1");
    EXPECT_EQ(testsupport::TempDir::read(writable.file("Pictures/capturescreen-2.png")), "PNG-2");
}

TEST_F(DesktopHostTest, GallerySaveOfNothingFailsQuietlyWithALogLine) {
    auto host = makeHost({});
    testsupport::TempDir outside;
    std::string stranger = outside.write("private.png", "x");
    // Four paths that must not be saved: empty, never written, outside the writable directory, and
    // that same outside file reached through "..". The last one begins with the writable path, so
    // comparing prefixes of the raw text would not be enough to refuse it.
    for (const std::string& path : {std::string(), writable.file("never-captured.png"), stranger,
                                    writable.path() + "/../" + std::filesystem::path(outside.path()).filename().string() +
                                        "/private.png"}) {
        testsupport::CapturedLog log;
        EXPECT_TRUE(host->callStaticVoid("savePhotoToGalleryJNI", "(Ljava/lang/String;)V", path)) << path;
        // An empty result means that no picture was saved.
        EXPECT_TRUE(host->saveToPictures(path).empty()) << path;
        EXPECT_GE(log.count(), 1u) << path;
    }
    EXPECT_FALSE(std::filesystem::exists(writable.file("Pictures/private.png")));
}

TEST_F(DesktopHostTest, TheGallerysEmptyPathProbeIsNoWarning) {
    // The game asks once at start with no file; a real file that cannot be saved is a warning.
    auto host = makeHost({});
    std::vector<std::pair<engine::LogLevel, std::string>> lines;
    // CapturedLog is not used here because the level of each line matters. The text arrives as a
    // view and is copied, since it is read after the call has ended.
    const int sink = engine::addLogSink([&lines](engine::LogLevel level, std::string_view, std::string_view text) {
        lines.emplace_back(level, std::string(text));
    });
    EXPECT_TRUE(host->saveToPictures("").empty());
    EXPECT_TRUE(host->saveToPictures(writable.file("never-captured.png")).empty());
    // The sink refers to a local vector, so it is removed before that vector goes out of scope.
    engine::removeLogSink(sink);
    ASSERT_GE(lines.size(), 2u);
    // The first line stems from the empty path and the last from the missing file, because the
    // calls ran in that order.
    EXPECT_LT(lines.front().first, engine::LogLevel::Warning) << lines.front().second;
    EXPECT_GE(lines.back().first, engine::LogLevel::Warning) << lines.back().second;
}

TEST_F(DesktopHostTest, DashboardLogs) {
    auto host = makeHost({});
    testsupport::CapturedLog log;
    EXPECT_TRUE(host->callStaticVoid("navigateToDashboardJNI", "()V"));
    EXPECT_TRUE(log.contains("parents' page")) << log.text();
    // The parents' page is only logged on the desktop, and no program is started for it.
    EXPECT_TRUE(launched.empty());
}

TEST(DesktopHostSpawn, PassesEachArgumentAsItIsAndDoesNotWait) {
    testsupport::TempDir dir;
    std::string out = dir.file("argument.txt");
    const std::string tricky = "https://example.org/?a=1;b=$(touch pwned)&c='q' `id`";
    // The script gets the address as $1 and the output path as $2, with the extra "sh" filling $0.
    // It writes under a temporary name and then renames, so once the output file exists its
    // contents are complete.
    ASSERT_TRUE(DesktopHost::spawnDetached({"/bin/sh", "-c", "printf '%s' \"$1\" > \"$2.tmp\" && mv \"$2.tmp\" \"$2\"",
                                            "sh", tricky, out}));
    // The child is not waited for, so its file is polled for at most 500 times 10 ms, about 5 s.
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(testsupport::TempDir::read(out), tricky);
    // If a shell had run the embedded touch, the file would appear in the child's working
    // directory, so both likely places are checked.
    EXPECT_FALSE(std::filesystem::exists(dir.file("pwned")));
    EXPECT_FALSE(std::filesystem::exists("pwned"));

    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(DesktopHost::spawnDetached({"sleep", "3"}));
    // The program sleeps for 3 s, so returning within 2 s proves that the call did not wait for
    // its end.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << "the launcher waited for the program";
    // An empty argument list names no program, so it counts as a failure.
    EXPECT_FALSE(DesktopHost::spawnDetached({}));
}

TEST(DesktopHostSpawn, TheProgramInheritsOnlyStandardInputOutputAndError) {
    // Descriptors the game holds open without close-on-exec: a trace file, and one high up.
    testsupport::TempDir dir;
    const int held = ::open(dir.write("trace.jsonl", "").c_str(), O_WRONLY);
    // Numbers 0 to 2 are the standard streams, which the child is meant to keep, so the test needs
    // a higher one.
    ASSERT_GE(held, 3);
    // dup2 leaves close-on-exec unset on the copy, so both descriptors would reach the child
    // unless the launcher closes them.
    ASSERT_EQ(::dup2(held, 57), 57);
    const std::string out = dir.file("fds.txt");
    // The shell looks at its own descriptor table (the redirection is set up after the test).
    ASSERT_TRUE(DesktopHost::spawnDetached(
        {"/bin/sh", "-c",
         "open=''; for fd in $1 57; do [ -e /proc/$$/fd/$fd ] && open=\"$open $fd\"; done; "
         "printf 'open:%s' \"$open\" > \"$2.tmp\" && mv \"$2.tmp\" \"$2\"",
         "sh", std::to_string(held), out}));
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Nothing after the colon means that neither descriptor was open. Had 5 and 57 leaked, the
    // file would read "open: 5 57".
    EXPECT_EQ(testsupport::TempDir::read(out), "open:");
    ::close(57);
    ::close(held);
}

// Starting does not wait for the program to end, yet a failure to execute it must still be
// reported to the caller.
TEST(DesktopHostSpawn, AProgramThatCannotRunIsNotReportedAsStarted) {
    testsupport::TempDir dir;
    std::string notExecutable = dir.write("script.sh", "#!/bin/sh\n");
    // The three cases are a bare name that no search finds, a path that does not exist, and a file
    // that exists but may not be executed.
    for (const std::string& program : {std::string("gobbleton-no-such-program"), dir.file("missing"), notExecutable}) {
        testsupport::CapturedLog log;
        EXPECT_FALSE(DesktopHost::spawnDetached({program, "https://example.org"})) << program;
        EXPECT_EQ(log.count(), 1u) << log.text();
    }
}

}  // namespace
