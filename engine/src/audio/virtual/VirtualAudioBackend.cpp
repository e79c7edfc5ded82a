/*
 * Stands in for a sound device: it makes no sound but keeps time, so that sounds start, pause,
 * loop and end as if they were heard. load reads only the length of an MP3, start creates a voice
 * with that length, and update moves the voices forward by the frame time and reports those that
 * ran out. Time therefore passes only through update. Most operations are also noted in calls_
 * while recording is on, together with whether they succeeded.
 */
#include "engine/audio/virtual/VirtualAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/audio/Mp3Info.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// A one-shot voice counts as ended when this little is left, so that a length that is a whole number
// of frames ends on that frame despite rounding in the summed frame times.
constexpr double kEndTolerance = 1e-6;

}  // namespace

// At least one channel is kept, whatever number is given.
VirtualAudioBackend::VirtualAudioBackend(int channels) : channels_(std::max(1, channels)) {}

bool VirtualAudioBackend::load(const std::string& path) {
    // A file already known is not read again, but the call is still recorded.
    if (durations_.count(path)) {
        record(Op::Load, -1, path, false, 0.0f, true);
        return true;
    }
    bool ok = false;
    if (shutDown_) {
        logTagged(LogLevel::Warning, "audio", "cannot load \"%s\": audio is shut down", path.c_str());
    } else if (std::ifstream file{path, std::ios::binary}; !file) {
        logTagged(LogLevel::Warning, "audio", "cannot open sound file \"%s\"", path.c_str());
    } else {
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (auto info = readMp3Info(bytes)) {
            // Only the length is kept; the file's bytes are dropped on return.
            durations_[path] = info->duration;
            ok = true;
        } else {
            logTagged(LogLevel::Warning, "audio", "sound file \"%s\" is not a readable MP3", path.c_str());
        }
    }
    record(Op::Load, -1, path, false, 0.0f, ok);
    return ok;
}

void VirtualAudioBackend::unload(const std::string& path) {
    // Voices hold their own copy of the length, so a voice already running goes on after its file
    // is unloaded.
    durations_.erase(path);
    record(Op::Unload, -1, path, false, 0.0f, true);
}

double VirtualAudioBackend::duration(const std::string& path) const {
    auto it = durations_.find(path);
    return it != durations_.end() ? it->second : -1.0;
}

bool VirtualAudioBackend::start(int id, const std::string& path, bool loop, float volume) {
    auto file = durations_.find(path);
    bool ok = false;
    if (file == durations_.end()) {
        logTagged(LogLevel::Warning, "audio", "cannot play \"%s\": not loaded", path.c_str());
    } else if (busyChannels() >= channels_) {
        logTagged(LogLevel::Warning, "audio", "no free channel for \"%s\" (%d in use)", path.c_str(), channels_);
    } else {
        Voice voice;
        voice.duration = file->second;
        voice.volume = volume;
        voice.loop = loop;
        // Starting again with an id in use replaces its voice and begins at zero.
        voices_[id] = voice;
        ok = true;
    }
    record(Op::Start, id, path, loop, volume, ok);
    return ok;
}

void VirtualAudioBackend::stop(int id) {
    voices_.erase(id);
    // Recorded even when the id has no voice, so the log shows what was asked for, not only what
    // had an effect.
    record(Op::Stop, id, {}, false, 0.0f, true);
}

void VirtualAudioBackend::setVolume(int id, float volume) {
    auto it = voices_.find(id);
    if (it != voices_.end()) it->second.volume = volume;
    record(Op::Volume, id, {}, false, volume, true);
}

void VirtualAudioBackend::pause(int id) {
    auto it = voices_.find(id);
    if (it != voices_.end()) it->second.paused = true;
    record(Op::Pause, id, {}, false, 0.0f, true);
}

void VirtualAudioBackend::resume(int id) {
    auto it = voices_.find(id);
    if (it != voices_.end()) it->second.paused = false;
    record(Op::Resume, id, {}, false, 0.0f, true);
}

double VirtualAudioBackend::currentTime(int id) const {
    auto it = voices_.find(id);
    if (it == voices_.end()) return 0.0;
    const Voice& voice = it->second;
    if (voice.duration <= 0.0) return 0.0;
    // The elapsed time of a loop keeps growing over all rounds: 2.5 s into a 1 s loop is position
    // 0.5.
    if (voice.loop) return std::fmod(voice.elapsed, voice.duration);
    return std::min(voice.elapsed, voice.duration);
}

void VirtualAudioBackend::update(float dt, std::vector<int>& ended) {
    // A bad frame time counts as zero, so one NaN cannot spoil the clock and all voices for good.
    if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
    clock_ += dt;
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& voice = it->second;
        if (!voice.paused) voice.elapsed += dt;
        // A 0.5 s sound updated by 0.25 s ends in the second update, when 0.5 passes 0.499999.
        // Loops do not end by themselves.
        if (!voice.loop && voice.elapsed >= voice.duration - kEndTolerance) {
            ended.push_back(it->first);
            // erase returns the next voice, so the loop must not advance again here.
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
}

void VirtualAudioBackend::shutdown() {
    if (shutDown_) return;
    voices_.clear();
    // With no lengths left, start fails from now on, and load refuses because of the flag set
    // next.
    durations_.clear();
    shutDown_ = true;
    record(Op::Shutdown, -1, {}, false, 0.0f, true);
}

float VirtualAudioBackend::voiceVolume(int id) const {
    auto it = voices_.find(id);
    // The -1 tells an unknown id apart from a voice at volume 0.
    return it != voices_.end() ? it->second.volume : -1.0f;
}

void VirtualAudioBackend::record(Op op, int id, const std::string& path, bool loop, float volume, bool ok) {
    // Nothing is stored unless recording is on, because the list grows with each call.
    if (!recording_) return;
    Call call;
    call.op = op;
    call.id = id;
    call.path = path;
    call.loop = loop;
    call.volume = volume;
    call.ok = ok;
    calls_.push_back(std::move(call));
}

}  // namespace engine
