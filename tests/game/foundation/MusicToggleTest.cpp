// The host's settings screen: its music toggle in each of its paths, reached the way the host
// reaches it (a call on another thread whose work runs on the next frame), and its other calls.

#include "FoundationFixture.h"

#include <thread>

#include "engine/audio/AudioState.h"
#include "engine/platform/SettingsScreen.h"
#include "engine/scene/Director.h"
#include "engine/storage/Store.h"
#include "game/foundation/AppDelegate.h"

using namespace foundationtest;
using engine::AudioState;

namespace {

// The music's state lives in three places: the stored "isMusicOn" value, the CustomGlobals flag
// and id, and the volume of the loop in the audio engine. A test first puts these into a known
// state, mostly through startMusic, then presses the host's toggle and checks that all of them
// agree again. The app is launched for each test, since the toggle's work needs a running app
// whose frames can be stepped.
class MusicToggleTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startApp(std::make_unique<engine::NullHost>());
        app->setDelegate(createApplicationDelegate());
        ASSERT_TRUE(app->launch());
    }
    engine::AudioEngine& audio() { return app->getAudio(); }
    engine::Store& store() { return app->getStore(); }
    // The stored value as the file on disk has it.
    std::optional<bool> storedMusic() {
        // A second Store opened on the same path sees only what has reached the file, so a toggle
        // that changed the app's own store without writing it out would fail here.
        engine::Store reread(store().path());
        // A missing key has to be told apart first, because the default of true below would make
        // it look like stored music. An empty optional equals neither true nor false, so the
        // callers' comparisons fail on it.
        if (!reread.has("isMusicOn")) return std::nullopt;
        return reread.getBool("isMusicOn", true);
    }
    // The loop is started even when music is off, then at volume 0: off means a silent loop, not
    // an absent one.
    void startMusic(bool on) {
        store().setBool("isMusicOn", on);
        // Puts the starting value into the file, so that a later storedMusic() shows a real
        // change.
        store().flush();
        CustomGlobals::isMusicOn = on;
        CustomGlobals::musicId = audio().play("bg.mp3", true, on ? CustomGlobals::musicVolume : 0.0f);
        ASSERT_NE(CustomGlobals::musicId, engine::AudioEngine::InvalidId);
    }
    // Presses the host's toggle as the host does, then lets a frame run its work.
    void pressHostToggle() {
        std::thread host([] { engine::settingsScreenToggleMusic(); });
        // The join guarantees that the call has been made before the frame is stepped; the work it
        // leaves behind runs only in stepFrame.
        host.join();
        app->stepFrame();
    }
    // Clicks and music loops both leave Play events, so they are told apart by file name. The
    // recorded order is kept, which makes back() the latest start.
    std::vector<engine::AudioEvent> plays(const std::string& file) const {
        std::vector<engine::AudioEvent> out;
        for (const auto& event : eventsOf(engine::AudioEventKind::Play))
            if (event.file == file) out.push_back(event);
        return out;
    }
};

TEST_F(MusicToggleTest, OnToOffSilencesTheLoopWithoutStoppingIt) {
    startMusic(true);
    // Kept because the toggle may write a new id to the global; the comparison below shows that
    // the same loop went on.
    const int loop = CustomGlobals::musicId;
    pressHostToggle();
    EXPECT_TRUE(log.contains("music is on, turning it off")) << log.text();
    EXPECT_EQ(storedMusic(), false);
    EXPECT_FALSE(CustomGlobals::isMusicOn);
    EXPECT_EQ(CustomGlobals::musicId, loop);
    EXPECT_EQ(audio().getState(loop), AudioState::Playing);
    EXPECT_FLOAT_EQ(audio().getVolume(loop), 0.0f);
    auto clicks = plays("button.mp3");
    // Stops the test before clicks[0] is read from an empty list.
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_FALSE(clicks[0].loop);
    EXPECT_FLOAT_EQ(clicks[0].volume, 1.0f);
    EXPECT_TRUE(plays("bg.mp3").size() == 1u) << "no second loop";
}

TEST_F(MusicToggleTest, OffToOnRestoresTheMusicVolume) {
    startMusic(false);
    const int loop = CustomGlobals::musicId;
    pressHostToggle();
    EXPECT_TRUE(log.contains("music is off, turning it on")) << log.text();
    EXPECT_EQ(storedMusic(), true);
    EXPECT_TRUE(CustomGlobals::isMusicOn);
    EXPECT_EQ(CustomGlobals::musicId, loop);
    EXPECT_FLOAT_EQ(audio().getVolume(loop), 0.7f);
}

TEST_F(MusicToggleTest, NeverStoredCountsAsOnAndTogglingTwiceComesBack) {
    // Played directly, because startMusic would store the key that has to be missing here.
    CustomGlobals::musicId = audio().play("bg.mp3", true, 0.7f);
    pressHostToggle();
    EXPECT_EQ(storedMusic(), false);
    pressHostToggle();
    EXPECT_EQ(storedMusic(), true);
    EXPECT_FLOAT_EQ(audio().getVolume(CustomGlobals::musicId), 0.7f);
}

struct RestartCase {
    bool storedOn;
    // Expected after the toggle, so it belongs to the opposite of storedOn: stored on becomes off
    // and gives 0.
    float loopVolume;  // of the restarted loop
};

class MusicToggleRestartTest : public MusicToggleTest, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(MusicToggleRestartTest, AStoppedLoopIsStartedAgainAtTheNewVolume) {
    startMusic(GetParam().storedOn);
    // Leaves the old id in CustomGlobals, so the toggle meets an id whose sound is gone.
    audio().stop(CustomGlobals::musicId);
    pressHostToggle();
    auto loops = plays("bg.mp3");
    // One start comes from startMusic and the second from the toggle.
    ASSERT_EQ(loops.size(), 2u);
    EXPECT_TRUE(loops.back().loop);
    EXPECT_FLOAT_EQ(loops.back().volume, GetParam().loopVolume);
    EXPECT_EQ(CustomGlobals::musicId, loops.back().id);
    EXPECT_EQ(audio().getState(CustomGlobals::musicId), AudioState::Playing);
}

INSTANTIATE_TEST_SUITE_P(Paths, MusicToggleRestartTest,
                         ::testing::Values(RestartCase{true, 0.0f}, RestartCase{false, 0.7f}));

TEST_F(MusicToggleTest, WithNoMusicIdTheLoopStarts) {
    CustomGlobals::musicId = engine::AudioEngine::InvalidId;
    // Stored as off, so the press turns music on and the new loop is expected at 0.7 rather than
    // silent.
    store().setBool("isMusicOn", false);
    pressHostToggle();
    EXPECT_NE(CustomGlobals::musicId, engine::AudioEngine::InvalidId);
    EXPECT_FLOAT_EQ(audio().getVolume(CustomGlobals::musicId), 0.7f);
}

TEST_F(MusicToggleTest, TurningMusicOnAfterTheInGameSwitchSilencedEverythingMakesItHeard) {
    startMusic(false);
    audio().setEnabled(false);  // what the in-game music switch does when it turns music off
    pressHostToggle();
    EXPECT_TRUE(audio().isEnabled());
    EXPECT_EQ(audio().getState(CustomGlobals::musicId), AudioState::Playing);
    EXPECT_FLOAT_EQ(audio().getVolume(CustomGlobals::musicId), 0.7f);
    EXPECT_EQ(storedMusic(), true);
}

TEST_F(MusicToggleTest, TheWorkWaitsForTheMainThreadAndRunsInTheHostsOrder) {
    startMusic(true);
    bool answered = true;
    std::thread host([&] {
        engine::settingsScreenToggleMusic();
        engine::settingsScreenToggleMusic();
        engine::settingsScreenToggleMusic();
        // Asked while three toggles are still waiting, so the answer is the true that startMusic
        // stored. The variable is read only after the join, which keeps the two threads apart.
        answered = engine::settingsScreenIsMusicOn();
    });
    host.join();
    EXPECT_TRUE(answered) << "answered at once from the store, before any toggle ran";
    EXPECT_TRUE(plays("button.mp3").empty()) << "nothing ran on the host's thread";
    app->stepFrame();
    // Three clicks show that waiting toggles are run one by one and not merged into one.
    EXPECT_EQ(plays("button.mp3").size(), 3u);
    EXPECT_EQ(storedMusic(), false) << "on, off, on, off";
    EXPECT_FALSE(engine::settingsScreenIsMusicOn());
}

TEST_F(MusicToggleTest, ResetAndCloseFromTheHostRunOnTheNextFrame) {
    std::thread host([] {
        engine::settingsScreenResetGame();
        engine::settingsScreenClose();
    });
    host.join();
    app->stepFrame();
    EXPECT_FALSE(log.contains("no handler registered")) << log.text();
}

}  // namespace
