// The audio engine's ids, states, clock and failures, driven frame by frame on the virtual backend.

#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

#include "AudioFixture.h"
#include "engine/audio/virtual/VirtualAudioBackend.h"

using engine::AudioEngine;
using engine::AudioEvent;
using engine::AudioEventKind;
using engine::AudioState;
using engine::VirtualAudioBackend;

namespace {

// One update stands for one frame at 60 Hz, so 30 updates make 0.5 s, the length of short.mp3.
constexpr float kFrame = 1.0f / 60.0f;

// Members are destroyed in reverse order, so the engine goes first, while the sound folder and the
// log catcher it may still use are alive. The backend pointer owns nothing: the engine owns the
// device.
class VirtualAudio : public ::testing::Test {
protected:
    void SetUp() override { make(32); }

    // The old engine is destroyed before the new one is built, so two do not exist at once;
    // AudioEngine::current() can name only one. The raw backend pointer is taken before the device
    // is moved into the engine, and it is replaced with each call.
    void make(int channels) {
        audio.reset();
        auto device = std::make_unique<VirtualAudioBackend>(channels);
        backend = device.get();
        audio = std::make_unique<AudioEngine>(std::move(device), sounds.resolver());
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) audio->update(kFrame);
    }

    // Adding the comparison counts the matches, since true adds 1 and false adds 0. The count
    // covers the backend's whole recorded list, so tests compare running totals.
    int countCalls(VirtualAudioBackend::Op op) const {
        int n = 0;
        for (const auto& call : backend->calls()) n += call.op == op;
        return n;
    }

    audiotest::SoundFolder sounds;
    audiotest::AudioLogCatcher log;
    VirtualAudioBackend* backend = nullptr;
    std::unique_ptr<AudioEngine> audio;
};

// --- ids and states through a sequence of calls -------------------------------------------------

struct Step {
    // One row of the script: a call, then what must hold right after it. E stands both for a slot
    // not yet filled and for an id that has stopped or ended.
    const char* action;  // "play|loop SLOT FILE VOLUME", "stop SLOT", "volume SLOT V", "frames N",
                         // "pause", "resume", "disable", "enable"
    AudioState a, b, c;  // states of the ids held in slots a, b and c afterwards
    // Reads 0 once b's id is dead, because the volume of an unknown id is 0.
    float volumeOfB;
};

constexpr AudioState P = AudioState::Playing;
constexpr AudioState Z = AudioState::Paused;
constexpr AudioState E = AudioState::Error;

// The rows run in order on one engine and each builds on the state left by those before, so they
// cannot be reordered alone. For example, c starts after "frames 60", so only "frames 30" advances
// it: 30 / 60 = 0.5 s, its full length.
const Step kSteps[] = {
    {"play a short.mp3 1", P, E, E, 0.0f},
    {"loop b loop.mp3 0.5", P, P, E, 0.5f},
    {"pause", Z, Z, E, 0.5f},
    {"volume b 0.25", Z, Z, E, 0.25f},  // a paused sound takes the new volume and keeps it
    {"frames 60", Z, Z, E, 0.25f},      // a paused one-shot does not end, though 1 s > 0.5 s
    {"play c short.mp3 1", Z, Z, P, 0.25f},
    {"resume", P, P, P, 0.25f},
    {"stop a", E, P, P, 0.25f},
    {"stop a", E, P, P, 0.25f},  // stopping a stopped id is harmless
    {"volume a 0.9", E, P, P, 0.25f},
    {"frames 30", E, P, E, 0.25f},  // c ends after its 0.5 s
    {"disable", E, E, E, 0.0f},     // disabling stops every sound
    {"play a short.mp3 1", E, E, E, 0.0f},
    {"loop b loop.mp3 1", E, E, E, 0.0f},
    {"enable", E, E, E, 0.0f},  // nothing restarts
    {"play a short.mp3 1", P, E, E, 0.0f},
};

TEST_F(VirtualAudio, IdsAndStatesFollowEachCall) {
    std::map<std::string, int> slots = {{"a", AudioEngine::InvalidId}, {"b", AudioEngine::InvalidId},
                                        {"c", AudioEngine::InvalidId}};
    int lastId = AudioEngine::InvalidId;
    for (const Step& step : kSteps) {
        std::istringstream words(step.action);
        std::string verb, slot, file;
        words >> verb;
        if (verb == "play" || verb == "loop") {
            float volume = 0;
            words >> slot >> file >> volume;
            const int id = audio->play(file, verb == "loop", volume);
            // The slot is overwritten even when play fails. That is why a and b hold the invalid
            // id after the plays made while disabled, and enabling brings neither back.
            slots[slot] = id;
            // A refused play returns the invalid id, which is left out of the check that ids grow.
            if (id != AudioEngine::InvalidId) {
                EXPECT_GT(id, lastId) << step.action << ": ids grow and are never reused";
                lastId = id;
            }
        } else if (verb == "stop") {
            words >> slot;
            audio->stop(slots[slot]);
        } else if (verb == "volume") {
            float volume = 0;
            words >> slot >> volume;
            audio->setVolume(slots[slot], volume);
        } else if (verb == "frames") {
            int count = 0;
            words >> count;
            frames(count);
        } else if (verb == "pause") {
            audio->pauseAll();
        } else if (verb == "resume") {
            audio->resumeAll();
        } else if (verb == "disable" || verb == "enable") {
            audio->setEnabled(verb == "enable");
        }
        EXPECT_EQ(audio->getState(slots["a"]), step.a) << step.action;
        EXPECT_EQ(audio->getState(slots["b"]), step.b) << step.action;
        EXPECT_EQ(audio->getState(slots["c"]), step.c) << step.action;
        EXPECT_FLOAT_EQ(audio->getVolume(slots["b"]), step.volumeOfB) << step.action;
        // Checked after each row, so a channel that is not given back by a stop, a natural end or
        // a disable shows up at the step that caused it. Paused sounds count on both sides.
        EXPECT_EQ(static_cast<std::size_t>(backend->busyChannels()), audio->liveIds().size()) << step.action;
    }
    EXPECT_TRUE(audio->isEnabled());
}

// Covers four kinds of dead id: the invalid one, one that was stopped, one that ended by itself
// and one that was not handed out. A looping sound plays alongside to show that calls on dead ids
// leave it alone.
TEST_F(VirtualAudio, UnknownIdsReadAsErrorAndChangeNothing) {
    const int music = audio->play("loop.mp3", true, 0.7f);
    const int stopped = audio->play("short.mp3");
    audio->stop(stopped);
    const int ended = audio->play("short.mp3");
    // 30 frames are 0.5 s, which ends the one-shot, while the loop plays on.
    frames(30);
    ASSERT_EQ(audio->getState(ended), AudioState::Error);

    for (int id : {AudioEngine::InvalidId, stopped, ended, 12345}) {
        audio->stop(id);
        audio->setVolume(id, 0.1f);
        audio->setFinishCallback(id, [](int, const std::string&) { FAIL() << "never called"; });
        EXPECT_EQ(audio->getState(id), AudioState::Error) << id;
        EXPECT_EQ(audio->getVolume(id), 0.0f) << id;
        EXPECT_EQ(audio->getCurrentTime(id), 0.0f) << id;
        EXPECT_EQ(audio->getDuration(id), -1.0f) << id;
        // "no longer playing" as a caller tests it: current time not below the duration
        EXPECT_GE(audio->getCurrentTime(id), audio->getDuration(id)) << id;
    }
    EXPECT_EQ(audio->getState(music), AudioState::Playing);
    EXPECT_FLOAT_EQ(audio->getVolume(music), 0.7f);
    EXPECT_FLOAT_EQ(backend->voiceVolume(music), 0.7f);
    // Runs one more second so that a callback wrongly kept for a dead id would get its chance to
    // fire and fail the test.
    frames(60);
}

// --- the virtual clock -----------------------------------------------------------------------------

struct Ending {
    double seconds;
    int endFrame;  // the 60 Hz frame in which the sound has played its whole length
};

TEST_F(VirtualAudio, OneShotEndsInTheFrameThatReachesItsLength) {
    const Ending endings[] = {{0.5, 30}, {0.21, 13}, {0.1, 6}, {0.05, 3}};
    for (const Ending& ending : endings) {
        // The end frame differs in each row, so each length gets its own file name and cannot meet
        // a file already loaded under the same name.
        const std::string file = "tone" + std::to_string(ending.endFrame) + ".mp3";
        sounds.add(file, {44100, 2, 128, ending.seconds, true});
        const int id = audio->play(file);
        ASSERT_NE(id, AudioEngine::InvalidId);
        EXPECT_NEAR(audio->getDuration(id), ending.seconds, 1e-5);
        EXPECT_FLOAT_EQ(audio->getDuration(file), audio->getDuration(id));

        int finishedId = AudioEngine::InvalidId;
        std::string finishedFile;
        int calls = 0;
        audio->setFinishCallback(id, [&](int which, const std::string& name) {
            finishedId = which;
            finishedFile = name;
            ++calls;
            EXPECT_EQ(audio->getState(which), AudioState::Error) << "the id is gone when its callback runs";
        });
        // Stops one frame short of the end, so the single update after the loop must be the one
        // that ends the sound and runs the callback.
        for (int frame = 1; frame < ending.endFrame; ++frame) {
            audio->update(kFrame);
            ASSERT_EQ(audio->getState(id), AudioState::Playing) << file << " frame " << frame;
            EXPECT_NEAR(audio->getCurrentTime(id), frame * kFrame, 1e-4) << file;
            EXPECT_LT(audio->getCurrentTime(id), audio->getDuration(id)) << file;
        }
        EXPECT_EQ(calls, 0) << file;
        audio->update(kFrame);
        EXPECT_EQ(audio->getState(id), AudioState::Error) << file;
        EXPECT_EQ(calls, 1) << file;
        EXPECT_EQ(finishedId, id);
        EXPECT_EQ(finishedFile, file);
        // More frames after the end show that the callback runs once and not again on later
        // updates.
        frames(10);
        EXPECT_EQ(calls, 1) << file;
    }
}

TEST_F(VirtualAudio, LoopWrapsRoundAndNeverEnds) {
    const int id = audio->play("loop.mp3", true);
    ASSERT_NEAR(audio->getDuration(id), 0.3, 1e-5);
    bool finished = false;
    audio->setFinishCallback(id, [&](int, const std::string&) { finished = true; });
    int done = 0;
    // These are total frame counts, so each pass advances by the difference. One turn of 0.3 s is
    // 18 frames: frame 25 is 0.4167 s and reads 0.1167, and frame 601 is 33 turns and 7 frames and
    // also reads 0.1167. None is a multiple of 18, where a rounding error could read as either 0
    // or nearly 0.3.
    for (int frame : {10, 25, 50, 100, 601}) {
        frames(frame - done);
        done = frame;
        EXPECT_NEAR(audio->getCurrentTime(id), std::fmod(frame / 60.0, 0.3), 1e-4) << frame;
        EXPECT_EQ(audio->getState(id), AudioState::Playing) << frame;
    }
    EXPECT_FALSE(finished);
}

TEST_F(VirtualAudio, PauseFreezesTheClockAndResumeContinuesIt) {
    const int loop = audio->play("loop.mp3", true);
    const int once = audio->play("short.mp3");
    frames(10);
    audio->pauseAll();
    const float loopTime = audio->getCurrentTime(loop);
    const float onceTime = audio->getCurrentTime(once);
    // Two seconds is longer than either sound, so a clock that ran on during the pause would end
    // the one-shot. The times are compared exactly because a paused clock must not move at all.
    frames(120);
    EXPECT_EQ(audio->getCurrentTime(loop), loopTime);
    EXPECT_EQ(audio->getCurrentTime(once), onceTime);
    EXPECT_EQ(audio->getState(once), AudioState::Paused);
    const int during = audio->play("short.mp3");  // a sound started while the others are paused plays
    EXPECT_EQ(audio->getState(during), AudioState::Playing);
    audio->resumeAll();
    // The loop has now played 16 frames, about 0.267 s. That is short of its 0.3 s, so the
    // expected time needs no wrapping.
    frames(6);
    EXPECT_NEAR(audio->getCurrentTime(loop), loopTime + 6 * kFrame, 1e-4);
    frames(13);  // 10 + 6 + 13 = 29 frames played
    EXPECT_EQ(audio->getState(once), AudioState::Playing);
    // This is the 30th played frame, which completes 0.5 s. The 120 paused frames do not count.
    frames(1);
    EXPECT_EQ(audio->getState(once), AudioState::Error);
    EXPECT_EQ(audio->getState(loop), AudioState::Playing);
}

// --- failures ----------------------------------------------------------------------------------------

TEST_F(VirtualAudio, MissingAndBrokenFilesGiveTheInvalidIdAndOneLogLine) {
    for (const char* file : {"absent.mp3", "broken.mp3", ""}) {
        // The count is taken before four requests for the same file: two plays, a duration and a
        // preload. Together they may add one line, so a failure has to be remembered and not
        // reported anew.
        const std::size_t before = log.count();
        EXPECT_EQ(audio->play(file), AudioEngine::InvalidId) << file;
        EXPECT_EQ(audio->play(file, true), AudioEngine::InvalidId) << file;
        EXPECT_EQ(audio->getDuration(std::string(file)), -1.0f) << file;
        // Starts as true so that a preload that does not call back at once fails the check, just
        // like one that reports success.
        bool loaded = true;
        audio->preload(file, [&](bool ok) { loaded = ok; });
        EXPECT_FALSE(loaded) << file;
        ASSERT_EQ(log.count(), before + 1) << file << ": one line, however often the file is asked for";
        if (*file) {
            EXPECT_NE(log.lines().back().find(file), std::string::npos) << log.lines().back();
        }
    }
    EXPECT_TRUE(audio->liveIds().empty());
    EXPECT_NE(audio->play("short.mp3"), AudioEngine::InvalidId);
}

TEST_F(VirtualAudio, ASoundThatFindsNoFreeChannelIsReported) {
    // With two channels, two loops fill the device and keep it full, since loops do not end by
    // themselves.
    make(2);
    const int first = audio->play("loop.mp3", true);
    const int second = audio->play("loop.mp3", true);
    ASSERT_NE(second, AudioEngine::InvalidId);
    const std::size_t before = log.count();
    const int third = audio->play("short.mp3");
    EXPECT_EQ(third, AudioEngine::InvalidId);
    EXPECT_EQ(audio->getState(third), AudioState::Error);
    ASSERT_EQ(log.count(), before + 1);
    EXPECT_NE(log.lines().back().find("no free channel"), std::string::npos) << log.lines().back();
    // Stopping a sound must free its channel at once, with no update in between, for the next play
    // to succeed.
    audio->stop(first);
    const int fourth = audio->play("short.mp3");
    EXPECT_GT(fourth, second);
    EXPECT_EQ(audio->getState(fourth), AudioState::Playing);
}

TEST_F(VirtualAudio, VolumesAreClampedToTheUnitRange) {
    struct Case {
        float asked;
        float kept;
    };
    // NaN needs its own row: it compares false with everything, so a plain range check can let it
    // through. It must read as silence, while infinity is held to 1.
    const Case cases[] = {{1.7f, 1.0f}, {-0.2f, 0.0f}, {NAN, 0.0f}, {INFINITY, 1.0f}, {0.35f, 0.35f}};
    for (const Case& c : cases) {
        const int id = audio->play("loop.mp3", true, c.asked);
        EXPECT_FLOAT_EQ(audio->getVolume(id), c.kept) << c.asked;
        EXPECT_FLOAT_EQ(backend->voiceVolume(id), c.kept) << c.asked;
        // Moves the volume away first. Otherwise the value already set by play would satisfy the
        // check even if setVolume did nothing.
        audio->setVolume(id, 0.5f);
        audio->setVolume(id, c.asked);
        EXPECT_FLOAT_EQ(audio->getVolume(id), c.kept) << c.asked;
        audio->stop(id);
    }
}

// --- callbacks, observer, cache and life cycle ----------------------------------------------------

TEST_F(VirtualAudio, AFinishCallbackMayStartAndStopSounds) {
    const int other = audio->play("loop.mp3", true);
    const int once = audio->play("short.mp3");
    int next = AudioEngine::InvalidId;
    audio->setFinishCallback(once, [&](int, const std::string&) {
        audio->stop(other);
        next = audio->play("short.mp3");
        audio->update(kFrame);
    });
    // The one-shot ends in the last of these 30 frames, so the sound started by its callback has
    // barely begun and must be the only one alive.
    frames(30);
    EXPECT_EQ(audio->getState(other), AudioState::Error);
    EXPECT_EQ(audio->getState(next), AudioState::Playing);
    EXPECT_EQ(audio->liveIds(), std::vector<int>{next});
}

// The script mixes calls that act, calls that do nothing and a natural end, because the observer
// is told of them all, including a stop of an invalid id and a play refused while disabled.
TEST_F(VirtualAudio, TheObserverSeesEveryCallInOrder) {
    std::vector<AudioEvent> events;
    audio->setObserver([&](const AudioEvent& event) { events.push_back(event); });
    const int id = audio->play("short.mp3", false, 1.7f);
    const int music = audio->play("loop.mp3", true, 0.7f);
    audio->setVolume(music, 0.0f);
    audio->pauseAll();
    audio->resumeAll();
    audio->stop(music);
    audio->stop(AudioEngine::InvalidId);
    // The one-shot ends here, and the music is already stopped. Disabling then finds no sound
    // playing, so no stop is expected beside the Enabled event.
    frames(30);
    audio->setEnabled(false);
    audio->play("short.mp3");
    audio->setEnabled(true);
    audio->stopAll();

    struct Expected {
        AudioEventKind kind;
        int id;
        const char* file;
        bool loop;
        float volume;
    };
    // Events carry the values the engine keeps, not those asked for: the volume of 1.7 is reported
    // as 1. The loop flag is set only on Play, so the later events of the looping music have it
    // false.
    const Expected expected[] = {
        {AudioEventKind::Play, id, "short.mp3", false, 1.0f},
        {AudioEventKind::Play, music, "loop.mp3", true, 0.7f},
        {AudioEventKind::Volume, music, "loop.mp3", false, 0.0f},
        {AudioEventKind::PauseAll, -1, "", false, 0.0f},
        {AudioEventKind::ResumeAll, -1, "", false, 0.0f},
        {AudioEventKind::Stop, music, "loop.mp3", false, 0.0f},
        {AudioEventKind::Stop, -1, "", false, 0.0f},
        {AudioEventKind::Finish, id, "short.mp3", false, 1.0f},
        {AudioEventKind::Enabled, -1, "", false, 0.0f},
        {AudioEventKind::Play, -1, "short.mp3", false, 1.0f},
        {AudioEventKind::Enabled, -1, "", false, 0.0f},
        {AudioEventKind::StopAll, -1, "", false, 0.0f},
    };
    // Must stop the test on a mismatch, because the loop below indexes the expected table by event
    // number.
    ASSERT_EQ(events.size(), std::size(expected));
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].kind, expected[i].kind) << i;
        EXPECT_EQ(events[i].id, expected[i].id) << i;
        EXPECT_EQ(events[i].file, expected[i].file) << i;
        EXPECT_EQ(events[i].loop, expected[i].loop) << i;
        EXPECT_FLOAT_EQ(events[i].volume, expected[i].volume) << i;
    }
    // Events 8 and 10 are the disable and the enable. Their table rows are identical, so only this
    // flag tells them apart.
    EXPECT_FALSE(events[8].enabled);
    EXPECT_TRUE(events[10].enabled);
    EXPECT_STREQ(engine::audioEventName(AudioEventKind::PauseAll), "pause_all");
}

TEST_F(VirtualAudio, FilesLoadOnceAndUncacheStopsAndForgetsThem) {
    bool loaded = false;
    audio->preload("loop.mp3", [&](bool ok) { loaded = ok; });
    EXPECT_TRUE(loaded);
    const int a = audio->play("loop.mp3", true);
    const int b = audio->play("loop.mp3", true);
    // One load serves the preload and both plays.
    EXPECT_EQ(countCalls(VirtualAudioBackend::Op::Load), 1);

    audio->uncache("loop.mp3");
    EXPECT_EQ(audio->getState(a), AudioState::Error);
    EXPECT_EQ(audio->getState(b), AudioState::Error);
    EXPECT_EQ(countCalls(VirtualAudioBackend::Op::Unload), 1);
    // The backend knows files by their resolved path, not by the name given to play, so the full
    // path is needed here.
    EXPECT_EQ(backend->duration(sounds.path("loop.mp3")), -1.0);

    EXPECT_NE(audio->play("loop.mp3", true), AudioEngine::InvalidId);
    // The count goes from 1 to 2 because uncache dropped the file and the new play had to load it
    // again.
    EXPECT_EQ(countCalls(VirtualAudioBackend::Op::Load), 2);
}

TEST_F(VirtualAudio, ShutdownSilencesEverythingForGood) {
    EXPECT_EQ(AudioEngine::current(), audio.get());
    const int id = audio->play("loop.mp3", true);
    audio->shutdown();
    EXPECT_EQ(audio->getState(id), AudioState::Error);
    EXPECT_EQ(audio->play("short.mp3"), AudioEngine::InvalidId);
    frames(5);
    // The refused play and five more updates follow the shutdown, yet Shutdown must still be the
    // backend's last recorded call.
    EXPECT_EQ(backend->calls().back().op, VirtualAudioBackend::Op::Shutdown);
    // The engine owns the backend, so the fixture's backend pointer must not be used after this.
    audio.reset();
    EXPECT_EQ(AudioEngine::current(), nullptr);
}

}  // namespace
