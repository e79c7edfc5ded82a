/*
 * Checks the functions through which a host's settings screen reaches the game, often from another
 * thread. A call to toggle, reset or close puts work on the registered main thread queue, and the
 * handler runs when that queue is drained; the music question skips the queue and reads the store
 * directly. The registration is shared by the whole process, so handlers have to be cleared before
 * the objects they refer to are gone. The tests cover missing, cleared and replaced handlers, the
 * order of calls and a director that is stopped.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/MainThreadQueue.h"
#include "engine/scene/Director.h"
#include "engine/platform/SettingsScreen.h"
#include "engine/storage/Store.h"
#include "support/CapturedLog.h"
#include "support/Harness.h"
#include "support/TempDir.h"

namespace {

class SettingsScreenTest : public testing::Test {
protected:
    // The handlers capture this fixture and point to its store, while the registration outlives
    // both. Without clearing, a call in a later test would reach destroyed objects.
    void TearDown() override { engine::clearSettingsScreenHandlers(); }

    // Registers handlers that record their name and the thread they ran on.
    void registerRecorders() {
        engine::SettingsScreenHandlers handlers;
        handlers.toggleMusic = [this] { record("toggle"); };
        handlers.resetGame = [this] { record("reset"); };
        handlers.closeSettings = [this] { record("close"); };
        // Only a pointer is handed over, so the store must stay alive for as long as the
        // registration does.
        handlers.store = &store;
        engine::setSettingsScreenHandlers(queue, std::move(handlers));
    }
    // Runs inside the handlers, so the stored id is that of the thread draining the queue, not of
    // the caller.
    void record(const char* what) {
        ran.push_back(what);
        threads.push_back(std::this_thread::get_id());
    }

    testsupport::TempDir dir;
    testsupport::CapturedLog quiet;
    // Declared after the directory because its initializer takes a path from it.
    engine::Store store{dir.file("settings.txt")};
    engine::MainThreadQueue queue;
    std::vector<std::string> ran;
    std::vector<std::thread::id> threads;
};

TEST_F(SettingsScreenTest, WithNothingRegisteredEachCallLogsAndDoesNothing) {
    testsupport::CapturedLog log;
    engine::settingsScreenToggleMusic();
    engine::settingsScreenResetGame();
    engine::settingsScreenClose();
    EXPECT_TRUE(engine::settingsScreenIsMusicOn()) << "the default";
    // One line for each of the three actions and one for the music question, which also logs when
    // it falls back to its default.
    EXPECT_EQ(log.count(), 4u) << log.text();
    EXPECT_TRUE(queue.empty());
}

TEST_F(SettingsScreenTest, WorkWaitsForTheMainThreadAndRunsInOrder) {
    registerRecorders();
    engine::settingsScreenToggleMusic();
    engine::settingsScreenResetGame();
    engine::settingsScreenClose();
    engine::settingsScreenToggleMusic();
    EXPECT_TRUE(ran.empty()) << "nothing runs on the caller's thread";
    // All four calls were queued, and draining runs them in the order they were made, with the
    // repeated toggle kept as a run of its own.
    queue.drain();
    EXPECT_EQ(ran, (std::vector<std::string>{"toggle", "reset", "close", "toggle"}));
}

TEST_F(SettingsScreenTest, IsMusicOnReadsTheStoreAtOnce) {
    registerRecorders();
    EXPECT_TRUE(engine::settingsScreenIsMusicOn()) << "true when never stored";
    store.setBool("isMusicOn", false);
    EXPECT_FALSE(engine::settingsScreenIsMusicOn());
    // The answer came straight from the store, so nothing was queued for it.
    EXPECT_TRUE(queue.empty());
}

TEST_F(SettingsScreenTest, AMissingHandlerOrAClearedRegistrationIgnoresTheCall) {
    engine::SettingsScreenHandlers handlers;
    handlers.toggleMusic = [this] { record("toggle"); };
    engine::setSettingsScreenHandlers(queue, std::move(handlers));
    testsupport::CapturedLog log;
    engine::settingsScreenResetGame();
    EXPECT_TRUE(engine::settingsScreenIsMusicOn()) << "no store registered: the default";
    engine::clearSettingsScreenHandlers();
    engine::settingsScreenToggleMusic();
    queue.drain();
    EXPECT_TRUE(ran.empty());
    // Three calls had nothing to serve them and each logs once: the reset without a handler, the
    // music question without a store, and the toggle after clearing.
    EXPECT_EQ(log.count(), 3u) << log.text();
}

TEST_F(SettingsScreenTest, ACallStillQueuedWhenTheHandlersAreClearedIsDropped) {
    registerRecorders();
    engine::settingsScreenToggleMusic();
    engine::settingsScreenClose();
    engine::clearSettingsScreenHandlers();  // the game goes away before the next frame
    // Capturing starts after the calls were made, so the two lines counted below come from
    // draining the dropped toggle and close.
    testsupport::CapturedLog log;
    queue.drain();
    EXPECT_TRUE(ran.empty()) << "nothing runs into what the game left";
    EXPECT_EQ(log.count(), 2u) << log.text();

    registerRecorders();
    engine::settingsScreenResetGame();
    engine::SettingsScreenHandlers replaced;
    replaced.resetGame = [this] { record("new reset"); };
    // Replaced between the call and the drain. A queued call looks up its handler when it runs, so
    // the new one is used and the old "reset" is not recorded.
    engine::setSettingsScreenHandlers(queue, std::move(replaced));
    queue.drain();
    EXPECT_EQ(ran, (std::vector<std::string>{"new reset"})) << "the handler registered when the call runs";
}

TEST(SettingsScreenInTheBackground, TheHostsCallsRunWhileTheGameIsStopped) {
    // The host's screen covers the game: the director is stopped, but its main loop still turns.
    testsupport::TempDir dir;
    testsupport::CapturedLog quiet;
    testsupport::Harness harness;
    engine::Store store(dir.file("settings.txt"));
    engine::Director* director = harness.director();
    std::vector<std::string> ran;
    engine::SettingsScreenHandlers handlers;
    handlers.toggleMusic = [&] {
        store.setBool("isMusicOn", !store.getBool("isMusicOn", true));
        // Writes the change to disk at once, which the second store opened on the same file below
        // depends on.
        store.flush();
        ran.push_back("toggle");
    };
    handlers.closeSettings = [&] { ran.push_back("close"); };
    handlers.store = &store;
    engine::setSettingsScreenHandlers(director->getMainThreadQueue(), std::move(handlers));
    harness.runScene();
    director->stopAnimation();
    const auto framesBefore = director->getFrameCount();

    std::thread host([] { engine::settingsScreenToggleMusic(); });
    // Joining first makes sure that the call is already queued when the main loop turns.
    host.join();
    // The director is stopped, so this turn runs the queued work but no frame, and the frame count
    // stays the same.
    director->mainLoop(1.0f / 60);
    EXPECT_EQ(ran, (std::vector<std::string>{"toggle"}));
    EXPECT_FALSE(engine::settingsScreenIsMusicOn()) << "the host reads the new value";
    EXPECT_FALSE(engine::Store(dir.file("settings.txt")).getBool("isMusicOn", true)) << "and it is on disk";
    engine::settingsScreenClose();
    director->mainLoop(1.0f / 60);
    EXPECT_EQ(ran, (std::vector<std::string>{"toggle", "close"}));
    EXPECT_EQ(director->getFrameCount(), framesBefore) << "no frame ran while stopped";
    // The handlers refer to locals of this test, and there is no fixture here to clear them.
    engine::clearSettingsScreenHandlers();
}

TEST_F(SettingsScreenTest, CallsFromTheHostsThreadRunOnTheMainLoopInOrder) {
    registerRecorders();
    // Stored before the host thread starts, so that thread only reads the value while it runs.
    store.setBool("isMusicOn", false);
    std::atomic<bool> hostDone{false};
    // Starts as true, so a final false shows that the thread really read the store. It needs no
    // atomic because it is read here only after the join.
    bool answeredMusicOn = true;
    std::thread host([&] {
        for (int i = 0; i < 50; ++i) {
            engine::settingsScreenToggleMusic();
            answeredMusicOn = engine::settingsScreenIsMusicOn();
            engine::settingsScreenResetGame();
            engine::settingsScreenClose();
        }
        // Set after the last call is queued, so a loop that sees it can trust an empty queue to
        // mean that all the work has run.
        hostDone = true;
    });
    // The "main loop": drain once per frame until the host is done and nothing is left.
    while (!hostDone || !queue.empty()) {
        queue.drain();
        std::this_thread::yield();
    }
    host.join();
    // Fifty rounds of three calls give 150 entries, and each group of three keeps the order in
    // which the host made its calls.
    ASSERT_EQ(ran.size(), 150u);
    for (std::size_t i = 0; i < ran.size(); i += 3) {
        EXPECT_EQ(ran[i], "toggle");
        EXPECT_EQ(ran[i + 1], "reset");
        EXPECT_EQ(ran[i + 2], "close");
    }
    for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_FALSE(answeredMusicOn);
}

}  // namespace
