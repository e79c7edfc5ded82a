/*
 * Tests the settings store against real files. Values that are set live in memory, a flush writes
 * them to the file, and a second store opened on the same path shows what a restart would find.
 * Each load reports a status, and the log counts check that it speaks once when something is wrong
 * and stays silent when nothing is. Later tests put links, pipes and directories in the way, read
 * from a second thread, and stop or kill child processes while they flush. Those check that the
 * file is replaced as a whole and that leftover temporaries are cleared without touching anything
 * else.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <filesystem>
#include <random>
#include <thread>

#include "engine/storage/Store.h"
#include "support/CapturedLog.h"
#include "support/TempDir.h"

namespace {

using engine::Store;
using engine::StoreEvent;
using engine::StoreLoad;

class StoreFile : public testing::Test {
protected:
    // Several tests below spell out "settings.txt" and names derived from it, so they depend on
    // the default file name having that value.
    std::string path() const { return dir.file(Store::defaultFileName); }
    testsupport::TempDir dir;
};

TEST_F(StoreFile, BeforeAnythingIsWrittenReadsAnswerTheDefaults) {
    testsupport::CapturedLog log;
    Store store(path());
    EXPECT_EQ(store.loadStatus(), StoreLoad::Missing);
    // The line comes from opening the store; a missing file is reported even though it is normal
    // on a first start.
    EXPECT_EQ(log.count(), 1u);
    EXPECT_TRUE(store.getBool("isMusicOn", true));
    EXPECT_TRUE(store.getBool("isCameraOn", true));
    EXPECT_FALSE(store.getBool("firstDayComplete", false));
    EXPECT_EQ(store.getDouble("initTimeMixpanel", 0), 0);
    EXPECT_EQ(store.getString("currentLanguage", ""), "");
    // Reading with a default does not create the entry.
    EXPECT_FALSE(store.has("currentLanguage"));
    EXPECT_FALSE(std::filesystem::exists(path())) << "reading never writes";
}

TEST_F(StoreFile, FlushedValuesSurviveARestartExactly) {
    // Newline, equals sign, backslash, tab, a control byte and multi-byte UTF-8 would each be at
    // risk in a file of "type key=value" lines if written raw. The backslash followed by x41 is
    // four ordinary characters and must not come back as "A".
    const std::string awkward = std::string("line\nbreak = \\x41 \t tab \x01 \xC3\xA9 \xF0\x9F\x98\x80 end ", 36);
    {
        Store store(path());
        store.setBool("isMusicOn", false);
        store.setBool("isCameraOn", true);
        // The smallest 32-bit int, written as a subtraction because 2147483648 itself does not fit
        // an int.
        store.setInt("launches", -2147483647 - 1);
        store.setDouble("initTimeMixpanel", 1700000000.0);
        // Has no exact decimal form, so it comes back equal only if enough digits are written; 17
        // significant ones are needed for a double in general.
        store.setDouble("third", 1.0 / 3.0);
        store.setString("currentLanguage", "pt_BR");
        store.setString("empty", "");
        store.setString("awkward", awkward);
        // The key holds an equals sign and a newline of its own, so keys need escaping as much as
        // values do.
        store.setString("key = with\nodd\\chars", "v=1");
        ASSERT_TRUE(store.flush());
    }
    testsupport::CapturedLog log;
    Store again(path());
    EXPECT_EQ(again.loadStatus(), StoreLoad::Clean);
    EXPECT_EQ(log.count(), 0u) << log.text();
    EXPECT_FALSE(again.getBool("isMusicOn", true));
    EXPECT_TRUE(again.getBool("isCameraOn", false));
    EXPECT_EQ(again.getInt("launches", 0), -2147483647 - 1);
    EXPECT_EQ(again.getDouble("initTimeMixpanel", 0), 1700000000.0);
    EXPECT_EQ(again.getDouble("third", 0), 1.0 / 3.0);
    EXPECT_EQ(again.getString("currentLanguage"), "pt_BR");
    EXPECT_TRUE(again.has("empty"));
    // The default "x" tells an empty string that was stored from one that was lost.
    EXPECT_EQ(again.getString("empty", "x"), "");
    EXPECT_EQ(again.getString("awkward"), awkward);
    EXPECT_EQ(again.getString("key = with\nodd\\chars"), "v=1");
    EXPECT_FALSE(std::filesystem::exists(path() + ".tmp"));
}

TEST_F(StoreFile, AReadWithAnotherTypeAnswersTheDefault) {
    Store store(path());
    store.setBool("flag", true);
    // Looks like a number but is stored as a string, and the numeric getters do not convert it.
    store.setString("name", "7");
    EXPECT_EQ(store.getInt("flag", 5), 5);
    EXPECT_EQ(store.getString("flag", "d"), "d");
    EXPECT_EQ(store.getInt("name", 5), 5);
    EXPECT_EQ(store.getDouble("name", 0.5), 0.5);
    store.setInt("flag", 3);  // a new type replaces the old one
    EXPECT_EQ(store.getInt("flag", 5), 3);
    // The default is false, so true would mean the old boolean was still kept beside the new
    // integer.
    EXPECT_FALSE(store.getBool("flag", false));
}

TEST_F(StoreFile, NonFiniteDoublesAreRefused) {
    testsupport::CapturedLog log;
    Store store(path());
    // Drops the line about the missing file, so the count of 2 covers just the two refused values.
    log.clear();
    store.setDouble("x", 1.0);
    store.setDouble("x", std::numeric_limits<double>::quiet_NaN());
    store.setDouble("x", std::numeric_limits<double>::infinity());
    // A refused set leaves the earlier value in place.
    EXPECT_EQ(store.getDouble("x", 0), 1.0);
    EXPECT_EQ(log.count(), 2u);
}

TEST_F(StoreFile, ObserverSeesEverySetAndFlush) {
    Store store(path());
    std::vector<std::string> events;
    store.setObserver([&](const StoreEvent& e) {
        if (e.kind == StoreEvent::Kind::Set) {
            // Key and value are copied into a string, so the record does not depend on the event
            // after the callback returns. Values arrive as text, whatever their type: false, 3,
            // 1700000000.5.
            events.push_back("set " + std::string(e.key) + " " + std::string(e.value));
        } else {
            events.push_back(std::string("flush ") + (e.ok ? "ok" : "failed"));
        }
    });
    store.setBool("isMusicOn", false);
    store.setInt("n", 3);
    store.setDouble("initTimeMixpanel", 1700000000.5);
    store.setString("currentLanguage", "en");
    store.flush();
    EXPECT_EQ(events, (std::vector<std::string>{"set isMusicOn false", "set n 3", "set initTimeMixpanel 1700000000.5",
                                                "set currentLanguage en", "flush ok"}));
}

TEST_F(StoreFile, AFlushTheDiskRefusesReportsFalse) {
    // The parent folders do not exist and a flush does not create them, so writing has to fail.
    Store store(dir.file("no/such/folder/settings.txt"));
    // Starts as true, so the check below holds only if a failed flush really was announced.
    bool observedOk = true;
    store.setObserver([&](const StoreEvent& e) {
        if (e.kind == StoreEvent::Kind::Flush) observedOk = e.ok;
    });
    store.setBool("a", true);
    // Opened after the store, so the line about the missing file is not counted with the one from
    // the flush.
    testsupport::CapturedLog log;
    EXPECT_FALSE(store.flush());
    EXPECT_FALSE(observedOk);
    EXPECT_EQ(log.count(), 1u) << log.text();
    EXPECT_TRUE(store.getBool("a", false)) << "the values stay in memory";
}

// --- damaged files ---

const std::string kGood =
    "# gobbleton settings 1\n"
    "b isCameraOn=false\n"
    "s currentLanguage=fr\n"
    "d initTimeMixpanel=1700000000\n"
    "b isMusicOn=false\n"
    "end\n";

// The same seed gives the same bytes on every run and platform, so a failing case can be repeated.
std::string noise(std::size_t length, unsigned seed) {
    std::mt19937 random(seed);
    std::string out(length, '\0');
    for (char& c : out) c = static_cast<char>(random() & 0xFF);
    return out;
}

std::string hugeFile() {
    // The two settings that must survive come first, ahead of more than 5 MiB of padding, so a
    // reader that stops partway still gets them. The music setting is absent and reads as its
    // default.
    std::string out = "b isCameraOn=false\ns currentLanguage=fr\n";
    while (out.size() < 5u * 1024u * 1024u) out += "s padding=" + std::string(100, 'p') + "\n";
    return out + "end\n";
}

// One damaged file and what should be left of it. The expected defaults are the opposite of the
// values in the good file, so each field shows whether its line was used.
struct Damage {
    const char* name;
    std::optional<std::string> contents;  // nullopt: no file at all
    StoreLoad status;
    // What survives: isCameraOn / currentLanguage / isMusicOn as read with defaults true / "" / true.
    bool cameraOn;
    std::string language;
    bool musicOn;
};

class StoreDamage : public testing::TestWithParam<Damage> {};

TEST_P(StoreDamage, ReadsDefaultsWithOneLogLineKeepsWhatParsedAndTheNextFlushHeals) {
    const Damage& d = GetParam();
    testsupport::TempDir dir;
    std::string path = dir.file("settings.txt");
    // The row without contents writes no file at all, which must be told apart from an empty one.
    if (d.contents) dir.write("settings.txt", *d.contents);
    {
        testsupport::CapturedLog log;
        Store store(path);
        EXPECT_EQ(store.loadStatus(), d.status);
        // However many lines of the file are bad, the load reports them together in one log line.
        EXPECT_EQ(log.count(), d.status == StoreLoad::Clean ? 0u : 1u) << log.text();
        EXPECT_EQ(store.getBool("isCameraOn", true), d.cameraOn);
        EXPECT_EQ(store.getString("currentLanguage", ""), d.language);
        EXPECT_EQ(store.getBool("isMusicOn", true), d.musicOn);
        // A key that no row contains, so finding it after the restart proves the new file was
        // written.
        store.setBool("firstDayComplete", true);
        ASSERT_TRUE(store.flush());
    }
    testsupport::CapturedLog log;
    Store healed(path);
    EXPECT_EQ(healed.loadStatus(), StoreLoad::Clean) << testsupport::TempDir::read(path).substr(0, 300);
    EXPECT_EQ(log.count(), 0u) << log.text();
    // What was salvaged must also be written back, not just held by the store that loaded it.
    EXPECT_EQ(healed.getBool("isCameraOn", true), d.cameraOn);
    EXPECT_EQ(healed.getString("currentLanguage", ""), d.language);
    EXPECT_TRUE(healed.getBool("firstDayComplete", false));
}

// A line counts only when complete: the cut in "truncated_mid_value" leaves "=f" without a
// newline, and the language must be empty, not "f". Cut at a line end, each remaining line is
// whole, yet the absent "end" still makes the file Salvaged. In "wrong_types" the boolean "0" and
// the integer "fr" are refused, while the later string line supplies "de". A camera line after
// "end" is ignored. With Windows line ends the carriage return spoils the lines, so the defaults
// apply.
INSTANTIATE_TEST_SUITE_P(
    Garbage, StoreDamage,
    testing::Values(
        Damage{"good", kGood, StoreLoad::Clean, false, "fr", false},
        Damage{"missing", std::nullopt, StoreLoad::Missing, true, "", true},
        Damage{"empty", "", StoreLoad::Empty, true, "", true},
        Damage{"truncated_mid_line", kGood.substr(0, kGood.find("isMusicOn") + 5), StoreLoad::Salvaged, false, "fr",
               true},
        Damage{"truncated_mid_value", kGood.substr(0, kGood.find("=fr") + 2), StoreLoad::Salvaged, false, "", true},
        Damage{"truncated_at_line_end", kGood.substr(0, kGood.find("b isMusicOn")), StoreLoad::Salvaged, false, "fr",
               true},
        Damage{"binary_noise", noise(4096, 7), StoreLoad::Salvaged, true, "", true},
        Damage{"noise_then_good_lines", noise(300, 9) + "\n" + kGood, StoreLoad::Salvaged, false, "fr", false},
        Damage{"nul_bytes", std::string(64, '\0'), StoreLoad::Salvaged, true, "", true},
        Damage{"wrong_types",
               "b isCameraOn=maybe\ni currentLanguage=fr\nb isMusicOn=0\ni big=99999999999\nd nan=nan\n"
               "s currentLanguage=de\nx what=1\nb=true\nbisMusicOn=false\ns bad\\q=1\nend\n",
               StoreLoad::Salvaged, true, "de", true},
        Damage{"text_after_end", kGood + "b isCameraOn=true\n", StoreLoad::Salvaged, false, "fr", false},
        Damage{"windows_line_ends", "b isCameraOn=false\r\ns currentLanguage=fr\r\nend\r\n", StoreLoad::Salvaged, true,
               "", true},
        Damage{"huge", hugeFile(), StoreLoad::Salvaged, false, "fr", true}),
    [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST_F(StoreFile, TheDamagedFileTheFirstFlushReplacesIsKeptBesideIt) {
    // The closing "end" is replaced by a boolean that does not parse, so the file is both
    // unfinished and partly unreadable.
    const std::string damaged = kGood.substr(0, kGood.find("end")) + "b isCameraOn=perhaps\n";
    dir.write(Store::defaultFileName, damaged);
    const std::string kept = path() + Store::damagedSuffix;
    {
        testsupport::CapturedLog quiet;
        Store store(path());
        ASSERT_EQ(store.loadStatus(), StoreLoad::Salvaged);
        EXPECT_FALSE(std::filesystem::exists(kept)) << "reading never writes";
        store.setBool("firstDayComplete", true);
        ASSERT_TRUE(store.flush());
        // The kept copy is the file byte for byte, with the bad line, not a cleaned version of it.
        EXPECT_EQ(testsupport::TempDir::read(kept), damaged);
        // A second flush from the same store replaces a file that is now good; saving that too
        // would overwrite the only copy of the damaged one.
        store.setBool("firstDayComplete", false);
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(testsupport::TempDir::read(kept), damaged) << "only the damaged file is kept";
    }
    // Removed so that, if the next store made a copy, it could be seen.
    std::filesystem::remove(kept);
    testsupport::CapturedLog quiet;
    Store healed(path());
    healed.setBool("isMusicOn", true);
    ASSERT_TRUE(healed.flush());
    EXPECT_FALSE(std::filesystem::exists(kept)) << "a good file is simply replaced";
}

TEST_F(StoreFile, ALinkPlantedBesideTheSettingsIsNeverWrittenThrough) {
    // The names a save could use for its temporary file, each a link to a file of the player's.
    const std::string victim = dir.write("homework.txt", "the player's own file");
    // Opening one of these names for writing in the ordinary way would follow the link and
    // truncate the player's file.
    for (const char* suffix : {".tmp", ".new", "~"}) {
        ASSERT_EQ(::symlink(victim.c_str(), (path() + suffix).c_str()), 0);
    }
    {
        testsupport::CapturedLog quiet;
        Store store(path());
        store.setBool("isMusicOn", false);
        ASSERT_TRUE(store.flush());
        // Flushes a second time, because the first flush ran with no settings file and this one
        // has to replace an existing file.
        store.setInt("day", 2);
        ASSERT_TRUE(store.flush());
    }
    EXPECT_EQ(testsupport::TempDir::read(victim), "the player's own file");
    testsupport::CapturedLog quiet;
    Store reread(path());
    EXPECT_FALSE(reread.getBool("isMusicOn", true));
    EXPECT_EQ(reread.getInt("day", 0), 2);
    struct stat info {};
    // lstat looks at the entry itself, so settings that had become a link would fail the check for
    // a regular file.
    ASSERT_EQ(::lstat(path().c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    // The mask 077 picks out the bits for group and others; 0600 leaves 0, while 0644 would leave
    // 044.
    EXPECT_EQ(info.st_mode & 077, 0u) << "only the player reads the settings";
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, 5) << "the settings, the player's file and the three links: no temporary left";
}

TEST_F(StoreFile, ADirectoryInPlaceOfTheFileIsUnreadable) {
    std::filesystem::create_directories(path());
    testsupport::CapturedLog log;
    Store store(path());
    // Distinct from Missing: something is there, but it cannot be read as settings.
    EXPECT_EQ(store.loadStatus(), StoreLoad::Unreadable);
    EXPECT_EQ(log.count(), 1u);
    EXPECT_TRUE(store.getBool("isMusicOn", true));
}

TEST_F(StoreFile, AFlushTooBigToReadBackKeepsTheFileThatWasThere) {
    {
        Store store(path());
        store.setBool("isMusicOn", false);
        ASSERT_TRUE(store.flush());
        // The value alone is as long as the largest file allowed, so with its key and the other
        // lines the whole is certain to be over.
        store.setString("huge", std::string(Store::maxFileBytes, 'x'));
        testsupport::CapturedLog log;
        EXPECT_FALSE(store.flush());
        EXPECT_EQ(log.count(), 1u) << log.text();
        EXPECT_EQ(store.getString("huge").size(), Store::maxFileBytes) << "the value stays in memory";
    }
    testsupport::CapturedLog log;
    Store again(path());
    EXPECT_EQ(again.loadStatus(), StoreLoad::Clean) << log.text();
    // The value comes from the first flush, so the refused one did not replace or shorten the
    // file.
    EXPECT_FALSE(again.getBool("isMusicOn", true));
    EXPECT_FALSE(again.has("huge"));
}

TEST_F(StoreFile, AFifoInPlaceOfTheFileIsUnreadableWithoutWaitingForAWriter) {
    ASSERT_EQ(::mkfifo(path().c_str(), 0600), 0);
    testsupport::CapturedLog log;
    // Opening a pipe for reading normally blocks until someone opens it for writing, so the load
    // runs in a thread of its own. The explicit async policy matters: a deferred task would not
    // start during the timed wait and would never be reported ready.
    auto loading = std::async(std::launch::async, [&] { return Store(path()).loadStatus(); });
    if (loading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // Let the blocked reader go before failing.
        int writer = ::open(path().c_str(), O_WRONLY | O_NONBLOCK);
        // Opening the write end lets the blocked open return. Without that the future would wait
        // forever when it is destroyed, and the test would hang instead of failing.
        loading.wait();
        if (writer >= 0) ::close(writer);
        FAIL() << "reading the settings waited for a writer";
    }
    EXPECT_EQ(loading.get(), StoreLoad::Unreadable);
    EXPECT_EQ(log.count(), 1u) << log.text();
}

// --- concurrency and crashes ---

TEST_F(StoreFile, AnotherThreadReadsWhileTheMainThreadWritesAndFlushes) {
    Store store(path());
    std::atomic<bool> done{false};
    std::atomic<int> reads{0};
    // Does nothing but read, while the main thread sets and flushes on the same store.
    std::thread reader([&] {
        while (!done) {
            int n = store.getInt("n", 0);
            std::string s = store.getString("s", "");
            // Before the first set the string is empty, afterwards it is "v" and a number;
            // anything else would be a half-written value. The integer and the string are fetched
            // by separate calls and may belong to different rounds, so they are not compared.
            EXPECT_TRUE(s.empty() || (s.front() == 'v' && s.size() > 1)) << s;
            EXPECT_GE(n, 0);
            store.getBool("isMusicOn", true);
            ++reads;
        }
    });
    for (int i = 0; i < 200; ++i) {
        store.setInt("n", i);
        std::string value = "v";
        value += std::to_string(i);
        store.setString("s", value);
        // Flushes ten times in 200 rounds, so reads can also meet a write to disk.
        if (i % 20 == 0) store.flush();
    }
    done = true;
    reader.join();
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(store.getInt("n", -1), 199);
}

// The names in the folder that look like a flush's temporary ("settings.txt." and six more).
std::vector<std::string> temporariesIn(const std::string& folder) {
    std::vector<std::string> names;
    const std::string prefix = std::string(Store::defaultFileName) + ".";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // The prefix has 13 characters, so a match has exactly 19. "settings.txt.damaged" has 20
        // and is left out.
        if (name.rfind(prefix, 0) == 0 && name.size() == prefix.size() + 6) names.push_back(name);
    }
    return names;
}

// A child flushes a big file over and over and is stopped at random moments until one finds it
// inside a flush, its temporary written beside the settings. While it lives, a start leaves that
// temporary alone; once it is killed there, the next start removes it.
TEST_F(StoreFile, ATemporaryAKillHeldInsideTheWriteLeftIsRemovedAtTheNextStart) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child loops until it is killed, so it never returns into the test framework and never
    // runs the parent's checks.
    if (child == 0) {
        engine::setLogToStderr(false);
        Store store(path());
        // A large value lengthens each write, which makes it likelier that a stop falls inside
        // one.
        store.setString("padding", std::string(900000, 'x'));
        while (true) store.flush();
    }
    std::mt19937 random(2024);
    std::string held;
    for (int attempt = 0; attempt < 1000 && held.empty(); ++attempt) {
        ::usleep(static_cast<useconds_t>(random() % 3000));
        ::kill(child, SIGSTOP);
        int status = 0;
        ::waitpid(child, &status, WUNTRACED);
        // The wait with WUNTRACED returns once the child has really stopped, so the folder cannot
        // change while it is listed.
        const std::vector<std::string> names = temporariesIn(dir.path());
        // No temporary means the child was stopped between two flushes; it is then continued and
        // tried again. On a hit it stays stopped, with the flush unfinished.
        if (names.size() == 1) {
            held = dir.file(names.front());
        } else {
            ::kill(child, SIGCONT);
        }
    }
    // FAIL returns from the test, so the child has to be killed and collected first or it would go
    // on writing.
    if (held.empty()) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        FAIL() << "the child was never stopped inside a flush";
    }
    {
        // The child is stopped but still alive, so its temporary is in use although nothing is
        // being written at this moment.
        testsupport::CapturedLog log;
        Store meanwhile(path());
        EXPECT_TRUE(std::filesystem::exists(held)) << "a flush still writing keeps its temporary";
        EXPECT_TRUE(log.contains("left for the next start")) << log.text();
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Confirms that the child died from the signal, so the flush could not finish and tidy up
    // after itself.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_TRUE(std::filesystem::exists(held)) << "the killed flush left its temporary";

    testsupport::CapturedLog log;
    Store next(path());
    EXPECT_FALSE(std::filesystem::exists(held)) << log.text();
    EXPECT_TRUE(temporariesIn(dir.path()).empty());
    EXPECT_TRUE(log.contains("removed 1 stale settings temporary (settings.txt.XXXXXX) from " + dir.path()))
        << log.text();
    // The settings themselves are the last whole flush, or none yet.
    ASSERT_TRUE(next.loadStatus() == StoreLoad::Clean || next.loadStatus() == StoreLoad::Missing) << log.text();
    // The file is missing if the child was caught in its very first flush. If it is there, the
    // padding must have its full length.
    if (next.loadStatus() == StoreLoad::Clean) {
        EXPECT_EQ(next.getString("padding").size(), 900000u);
    }
}

// Only the store's own leftovers go: regular files of this user named exactly like a temporary, in
// the settings folder. Links (and what they point to), folders, pipes, another user's files, names
// that are nearly right and temporaries in other folders stay.
TEST_F(StoreFile, StartUpRemovesOnlyTheStoresOwnTemporaries) {
    const std::string victim = dir.write("homework.txt", "the player's own file");
    const std::string settings = dir.write(Store::defaultFileName, "# gobbleton settings 1\nb isMusicOn=false\nend\n");
    // One thing placed in the folder before the start, and whether the start should remove it.
    struct Entry {
        std::string name;
        enum { File, Link, Folder, Pipe, OtherUsersFile } kind;
        bool removed;
    };
    // A name matches only with the settings name, a dot and exactly six letters or digits. "abc12"
    // is too short, "abc1234" too long, "ab-123" has a wrong character, and "settings.txtXabc123"
    // lacks the dot. The link, folder and pipe have names that do match, so their type alone must
    // save them.
    std::vector<Entry> entries = {
        {"settings.txt.a1B2c3", Entry::File, true},
        {"settings.txt.ZZZZZZ", Entry::File, true},
        {"settings.txt.000000", Entry::File, true},
        {"settings.txt.lnk1Ab", Entry::Link, false},
        {"settings.txt.dir1Ab", Entry::Folder, false},
        {"settings.txt.fifo1A", Entry::Pipe, false},
        {"settings.txt.abc12", Entry::File, false},
        {"settings.txt.abc1234", Entry::File, false},
        {"settings.txt.ab-123", Entry::File, false},
        {"settings.txt.ab.123", Entry::File, false},
        {"settings.txt.ab 123", Entry::File, false},
        {"settings.txt.damaged", Entry::File, false},
        {"settings.txt.abc123.png", Entry::File, false},
        {"settings.txtXabc123", Entry::File, false},
        {"xsettings.txt.abc123", Entry::File, false},
        {"other.txt.abc123", Entry::File, false},
        {"sub/settings.txt.abc123", Entry::File, false},
    };
    // Only root can give a file to someone else.
    if (::geteuid() == 0) entries.push_back({"settings.txt.nobody", Entry::OtherUsersFile, false});
    for (const Entry& entry : entries) {
        const std::string at = dir.file(entry.name);
        switch (entry.kind) {
            case Entry::File: dir.write(entry.name, "# gobbleton settings 1\n"); break;
            case Entry::Link: ASSERT_EQ(::symlink(victim.c_str(), at.c_str()), 0); break;
            // The folder is given a child, so the test can also see that its contents were left
            // alone.
            case Entry::Folder: std::filesystem::create_directories(at + "/inside"); break;
            case Entry::Pipe: ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); break;
            case Entry::OtherUsersFile:
                // The name ends in six letters and the entry is a regular file, so the owner is
                // the only thing that spares it. It is written first and given away afterwards.
                dir.write(entry.name, "someone else's");
                ASSERT_EQ(::chown(at.c_str(), 65534, 65534), 0);
                break;
        }
    }

    testsupport::CapturedLog log;
    Store store(path());
    for (const Entry& entry : entries) {
        struct stat info {};
        // A failing lstat means the name is gone. Because lstat does not follow links, a link is
        // judged by its own presence and not by that of its target.
        EXPECT_EQ(::lstat(dir.file(entry.name).c_str(), &info) != 0, entry.removed) << entry.name;
    }
    EXPECT_EQ(testsupport::TempDir::read(victim), "the player's own file");
    EXPECT_TRUE(std::filesystem::exists(dir.file("settings.txt.dir1Ab/inside")));
    const std::string removed = "store: removed 3 stale settings temporaries (settings.txt.XXXXXX) from " + dir.path();
    // Compares the whole log, so the three removals must share one line and nothing may be said
    // about the entries left behind.
    EXPECT_EQ(log.lines(), std::vector<std::string>{removed});
    EXPECT_EQ(store.loadStatus(), StoreLoad::Clean);
    EXPECT_FALSE(store.getBool("isMusicOn", true));
    // Clearing the leftovers must not rewrite the settings file itself.
    EXPECT_EQ(testsupport::TempDir::read(settings), "# gobbleton settings 1\nb isMusicOn=false\nend\n");

    // A second start finds nothing more to do, and says nothing.
    log.clear();
    Store again(path());
    EXPECT_EQ(log.count(), 0u) << log.text();
}

// The child rewrites the settings over and over, each generation with every key changed, and is
// killed at a random moment. The file must then hold one complete generation, never a mix.
TEST_F(StoreFile, AKillAtAnyMomentLeavesTheOldOrTheNewFile) {
    constexpr int kKeys = 40;
    // Gives all the numbered keys the same value, so a file mixing two generations shows at once.
    // The padding goes from 0 to 4800 characters with the generation: 100 % 97 is 3, which gives
    // 150. Successive files therefore differ in length, and the tail of an old one could not hide
    // under a new one.
    auto writeGeneration = [](Store& store, int generation) {
        for (int k = 0; k < kKeys; ++k) store.setInt("key" + std::to_string(k), generation);
        store.setString("padding", std::string(static_cast<std::size_t>(generation % 97) * 50, 'x'));
        store.setInt("generation", generation);
    };
    {
        // Generation 0 is complete on disk before the first child starts, so each round has a
        // whole file to fall back on.
        testsupport::CapturedLog quiet;
        Store first(path());
        writeGeneration(first, 0);
        ASSERT_TRUE(first.flush());
    }
    std::mt19937 random(12345);
    int lastGeneration = 0;
    for (int round = 0; round < 40; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            engine::setLogToStderr(false);
            Store store(path());
            // Continues from the number in the file, so generations rise across rounds and a step
            // backwards can be noticed.
            int generation = store.getInt("generation", 0);
            while (true) {
                writeGeneration(store, ++generation);
                store.flush();
            }
        }
        ::usleep(static_cast<useconds_t>(random() % 20000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        testsupport::CapturedLog log;
        Store after(path());
        // Must be Clean and not merely Salvaged: a file cut short would lack its closing line.
        ASSERT_EQ(after.loadStatus(), StoreLoad::Clean) << "round " << round << ": " << log.text();
        int generation = after.getInt("generation", -1);
        // Equal is allowed, since a child may be killed before its first flush takes effect.
        ASSERT_GE(generation, lastGeneration) << "round " << round;
        for (int k = 0; k < kKeys; ++k) {
            ASSERT_EQ(after.getInt("key" + std::to_string(k), -1), generation) << "round " << round << " key " << k;
        }
        // The padding length is worked out again from the generation, which ties the string to the
        // same write as the numbers.
        EXPECT_EQ(after.getString("padding").size(), static_cast<std::size_t>(generation % 97) * 50);
        lastGeneration = generation;
    }
    // Without this check the test would pass even if each child died too early to write anything.
    EXPECT_GT(lastGeneration, 0) << "the child never managed a flush";
}

}  // namespace
