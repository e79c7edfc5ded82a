// The SDL2_mixer backend on SDL's dummy audio driver: the device opens without a sound card and
// generated MP3s decode, play in real time and end.

#include "engine/audio/sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "AudioFixture.h"
#include "engine/audio/AudioBackendFactory.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/Mp3Info.h"
#include "engine/audio/virtual/VirtualAudioBackend.h"

using engine::AudioEngine;
using engine::AudioState;
using engine::SdlAudioBackend;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class SdlAudio : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument 0 keeps a driver already set in the environment. This has to happen
        // before a test opens its backend, since SDL reads the variable when audio starts.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        sounds.add("blip.mp3", {44100, 2, 128, 0.2, true});
    }

    // The engine takes ownership of the backend, so the raw pointer is saved before the move. It
    // is valid only as long as the returned engine lives.
    std::unique_ptr<AudioEngine> makeEngine(const SdlAudioBackend::Options& options = {}) {
        auto device = std::make_unique<SdlAudioBackend>(options);
        backend = device.get();
        return std::make_unique<AudioEngine>(std::move(device), sounds.resolver());
    }

    // Steps frames in real time until `done` holds or `seconds` have passed; returns the seconds waited.
    template <typename Done>
    double runUntil(AudioEngine& audio, Done done, double seconds) {
        const Uint64 start = SDL_GetTicks64();
        // The condition is checked before the first wait, so one that already holds costs no time.
        // Ticks are milliseconds, hence the factor 1000. A predicate that returns false throughout
        // turns this into a plain timed wait with updates.
        while (!done() && SDL_GetTicks64() - start < seconds * 1000) {
            SDL_Delay(5);
            // Each pass sleeps about 5 ms but reports a 1/60 s step, so only the SDL ticks measure
            // the time waited here.
            audio.update(kFrame);
        }
        return static_cast<double>(SDL_GetTicks64() - start) / 1000.0;
    }

    audiotest::AudioLogCatcher log;
    audiotest::SoundFolder sounds;
    SdlAudioBackend* backend = nullptr;
};

TEST_F(SdlAudio, OpensTheDummyDeviceWithManyChannels) {
    SdlAudioBackend device;
    ASSERT_TRUE(device.isOpen());
    EXPECT_EQ(device.mixingChannels(), 32);
    EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");

    SdlAudioBackend second;  // the mixer is one per process
    EXPECT_FALSE(second.isOpen());
    // The file is good, as the load through the first device shows. This one fails only because
    // the second backend never got the mixer, and the failed attempt must leave the first usable.
    EXPECT_FALSE(second.load(sounds.path("blip.mp3")));
    EXPECT_TRUE(device.load(sounds.path("blip.mp3")));
}

TEST_F(SdlAudio, PlaysAGeneratedMp3UntilItEnds) {
    auto audio = makeEngine();
    ASSERT_TRUE(backend->isOpen());
    const int id = audio->play("blip.mp3");
    ASSERT_NE(id, AudioEngine::InvalidId);
    EXPECT_EQ(audio->getState(id), AudioState::Playing);
    auto info = engine::readMp3InfoFromFile(sounds.path("blip.mp3"));
    ASSERT_TRUE(info);
    // One frame of tolerance, about 26 ms, allows for the backend and readMp3Info treating the
    // encoder's delay and padding differently.
    EXPECT_NEAR(audio->getDuration(id), info->duration, 1152.0 / 44100);

    int finished = 0;
    audio->setFinishCallback(id, [&](int which, const std::string& file) {
        EXPECT_EQ(which, id);
        EXPECT_EQ(file, "blip.mp3");
        ++finished;
    });
    const double waited = runUntil(*audio, [&] { return finished > 0; }, 5.0);
    EXPECT_EQ(finished, 1);
    // A finished sound's id is no longer known, and getState answers Error for it just as it does
    // for InvalidId.
    EXPECT_EQ(audio->getState(id), AudioState::Error);
    // The tone lasts 0.2 s. Half of that leaves room for buffering but still catches a driver that
    // consumes the sound at once.
    EXPECT_GE(waited, 0.1) << "the dummy device plays in real time";
    // More updates after the end show that the callback does not fire a second time.
    runUntil(*audio, [] { return false; }, 0.05);
    EXPECT_EQ(finished, 1);
}

TEST_F(SdlAudio, LoopsPlayOnPauseAndStop) {
    auto audio = makeEngine();
    const int music = audio->play("blip.mp3", true, 0.7f);
    const int other = audio->play("blip.mp3", true, 0.2f);  // two tracks at once, each at its own volume
    ASSERT_NE(other, AudioEngine::InvalidId);
    bool finished = false;
    audio->setFinishCallback(music, [&](int, const std::string&) { finished = true; });
    // Half a second covers more than two rounds of the 0.2 s sound, so without looping it would
    // have ended and called back.
    runUntil(*audio, [] { return false; }, 0.5);
    EXPECT_FALSE(finished);
    EXPECT_EQ(audio->getState(music), AudioState::Playing);
    EXPECT_LT(audio->getCurrentTime(music), audio->getDuration(music));

    audio->pauseAll();
    const float paused = audio->getCurrentTime(music);
    runUntil(*audio, [] { return false; }, 0.1);
    // Exact comparison is meant: a paused position must not move at all, even though updates go
    // on.
    EXPECT_EQ(audio->getCurrentTime(music), paused);
    EXPECT_EQ(audio->getState(music), AudioState::Paused);
    audio->resumeAll();
    runUntil(*audio, [] { return false; }, 0.05);
    // Only a difference can be asked for, because the loop may wrap in the meantime and leave the
    // position smaller than before.
    EXPECT_NE(audio->getCurrentTime(music), paused);

    audio->stop(music);
    EXPECT_EQ(audio->getState(music), AudioState::Error);
    runUntil(*audio, [] { return false; }, 0.05);
    EXPECT_FALSE(finished) << "a stopped sound does not report an end";
    EXPECT_EQ(audio->getState(other), AudioState::Playing);
    // The freed channel takes a new sound at once; the halt of the old one must not end it.
    const int next = audio->play("blip.mp3", true);
    runUntil(*audio, [] { return false; }, 0.05);
    EXPECT_EQ(audio->getState(next), AudioState::Playing);
}

TEST_F(SdlAudio, MissingAndBrokenFilesAreReported) {
    auto audio = makeEngine();
    for (const char* file : {"absent.mp3", "broken.mp3"}) {
        // The log keeps growing through the loop, so the count is taken anew for each file; each
        // failed play must add exactly one line.
        const std::size_t before = log.count();
        EXPECT_EQ(audio->play(file), AudioEngine::InvalidId) << file;
        EXPECT_EQ(log.count(), before + 1) << file;
        EXPECT_NE(log.lines().back().find(file), std::string::npos) << log.lines().back();
    }
}

TEST_F(SdlAudio, ASoundThatFindsNoFreeChannelIsReported) {
    SdlAudioBackend::Options options;
    options.mixingChannels = 2;
    auto audio = makeEngine(options);
    // Looping sounds never end by themselves, so these two hold both channels and the third play
    // fails whatever the timing.
    EXPECT_NE(audio->play("blip.mp3", true), AudioEngine::InvalidId);
    EXPECT_NE(audio->play("blip.mp3", true), AudioEngine::InvalidId);
    const std::size_t before = log.count();
    const int third = audio->play("blip.mp3");
    EXPECT_EQ(third, AudioEngine::InvalidId);
    EXPECT_EQ(audio->getState(third), AudioState::Error);
    ASSERT_EQ(log.count(), before + 1);
    EXPECT_NE(log.lines().back().find("no free channel"), std::string::npos) << log.lines().back();
}

}  // namespace

namespace {

TEST(AudioBackendFactory, FallsBackToTheVirtualBackendWithoutADevice) {
    audiotest::AudioLogCatcher log;
    EXPECT_TRUE(dynamic_cast<engine::VirtualAudioBackend*>(engine::makeAudioBackend(engine::AudioBackendKind::Virtual).get()));
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        auto device = engine::makeAudioBackend(engine::AudioBackendKind::Sdl);
        EXPECT_TRUE(dynamic_cast<SdlAudioBackend*>(device.get()));
    }
    // Copied into a string because the pointer from getenv may not survive the setenv below. It is
    // not null, since the block above set the variable.
    const std::string saved = std::getenv("SDL_AUDIODRIVER");
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto fallback = engine::makeAudioBackend(engine::AudioBackendKind::Sdl);
    // Restored before the checks, so that even a failed one leaves later tests with a working
    // driver.
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    EXPECT_TRUE(dynamic_cast<engine::VirtualAudioBackend*>(fallback.get()));
    ASSERT_GE(log.count(), 2u);
    EXPECT_NE(log.lines().back().find("no audio device"), std::string::npos) << log.lines().back();
}

}  // namespace
