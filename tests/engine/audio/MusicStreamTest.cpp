// Music tracks on the SDL2_mixer backend stream through the mixer's music stream instead of
// decoding whole at load; through the audio engine they keep every id, volume, pause, stop and
// finish behaviour of decoded sounds, and a second track started while one streams plays too.
// SDL's dummy audio driver plays in real time, so the tracks here are short (a threshold of 0.1 s
// makes a 0.4 s file a "track").

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "AudioFixture.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/sdl/SdlAudioBackend.h"

using engine::AudioEngine;
using engine::AudioState;
using engine::SdlAudioBackend;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class MusicStream : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        sounds.add("track.mp3", {44100, 2, 128, 0.4, true});
        sounds.add("other.mp3", {44100, 2, 128, 0.4, true});
        sounds.add("blip.mp3", {44100, 2, 128, 0.05, true});
        SdlAudioBackend::Options options;
        options.streamLongerThan = 0.1;
        auto device = std::make_unique<SdlAudioBackend>(options);
        backend = device.get();
        audio = std::make_unique<AudioEngine>(std::move(device), sounds.resolver());
        ASSERT_TRUE(backend->isOpen());
    }

    template <typename Done>
    void runUntil(Done done, double seconds) {
        const Uint64 start = SDL_GetTicks64();
        while (!done() && SDL_GetTicks64() - start < seconds * 1000) {
            SDL_Delay(5);
            audio->update(kFrame);
        }
    }

    audiotest::AudioLogCatcher log;
    audiotest::SoundFolder sounds;
    SdlAudioBackend* backend = nullptr;
    std::unique_ptr<AudioEngine> audio;
};

TEST_F(MusicStream, ATrackStreamsAndEndsWithItsIdAndFile) {
    const std::size_t logged = log.count();  // the device's greeting
    audio->preload("track.mp3");
    audio->preload("blip.mp3");
    EXPECT_TRUE(backend->isStreamed(sounds.path("track.mp3")));
    EXPECT_FALSE(backend->isDecoded(sounds.path("track.mp3"))) << "a track is not decoded at load";
    EXPECT_TRUE(backend->isDecoded(sounds.path("blip.mp3"))) << "a short sound is";

    const int id = audio->play("track.mp3", false, 0.6f);
    ASSERT_NE(id, AudioEngine::InvalidId);
    EXPECT_EQ(backend->streamingVoice(), id);
    EXPECT_EQ(audio->getState(id), AudioState::Playing);
    EXPECT_NEAR(audio->getDuration(id), 0.4, 0.05);
    int finished = 0;
    audio->setFinishCallback(id, [&](int which, const std::string& file) {
        EXPECT_EQ(which, id);
        EXPECT_EQ(file, "track.mp3");
        ++finished;
    });
    runUntil([&] { return finished > 0; }, 5.0);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(audio->getState(id), AudioState::Error);
    EXPECT_EQ(backend->streamingVoice(), -1);
    EXPECT_EQ(log.count(), logged);
}

TEST_F(MusicStream, ALoopingTrackPausesResumesTakesItsVolumeAndStopsWithoutAnEnd) {
    const int music = audio->play("track.mp3", true, 0.7f);
    ASSERT_EQ(backend->streamingVoice(), music);
    bool finished = false;
    audio->setFinishCallback(music, [&](int, const std::string&) { finished = true; });
    runUntil([] { return false; }, 0.6);  // past the track's length: it loops
    EXPECT_FALSE(finished);
    EXPECT_EQ(audio->getState(music), AudioState::Playing);
    EXPECT_LT(audio->getCurrentTime(music), audio->getDuration(music));

    audio->setVolume(music, 0.2f);
    audio->pauseAll();
    const float paused = audio->getCurrentTime(music);
    runUntil([] { return false; }, 0.1);
    EXPECT_EQ(audio->getCurrentTime(music), paused);
    EXPECT_EQ(audio->getState(music), AudioState::Paused);
    audio->resumeAll();
    runUntil([] { return false; }, 0.05);
    EXPECT_NE(audio->getCurrentTime(music), paused);

    audio->stop(music);
    EXPECT_EQ(backend->streamingVoice(), -1);
    runUntil([] { return false; }, 0.05);
    EXPECT_FALSE(finished) << "a stopped track does not report an end";
    // The stream takes the next track at once.
    const int next = audio->play("other.mp3", true);
    EXPECT_EQ(backend->streamingVoice(), next);
}

TEST_F(MusicStream, ASecondTrackWhileOneStreamsPlaysFromMemoryAlongside) {
    const int first = audio->play("track.mp3", true);
    const int second = audio->play("other.mp3", true);
    ASSERT_NE(second, AudioEngine::InvalidId);
    EXPECT_EQ(backend->streamingVoice(), first);
    EXPECT_TRUE(backend->isDecoded(sounds.path("other.mp3")));
    runUntil([] { return false; }, 0.1);
    EXPECT_EQ(audio->getState(first), AudioState::Playing);
    EXPECT_EQ(audio->getState(second), AudioState::Playing);
    audio->stop(second);
    EXPECT_EQ(audio->getState(first), AudioState::Playing);
    audio->uncache("track.mp3");  // stops its voice and drops the stream
    EXPECT_EQ(audio->getState(first), AudioState::Error);
    EXPECT_EQ(backend->streamingVoice(), -1);
}

}  // namespace
