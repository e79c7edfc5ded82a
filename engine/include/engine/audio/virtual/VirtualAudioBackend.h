#pragma once
// An audio backend without a device, for headless runs and tests. Files are read as MP3 only to learn
// their length; voices run on a virtual clock that moves by the dt given to update(). A one-shot voice
// ends in the first update at which its played time reaches its length; a looping voice never ends.
// It has a fixed number of channels like a real mixer, and records every call made to it, in order.

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class VirtualAudioBackend : public AudioBackend {
public:
    enum class Op { Load, Unload, Start, Stop, Volume, Pause, Resume, Shutdown };

    struct Call {
        Op op = Op::Load;
        int id = -1;        // voice, for the voice calls
        std::string path;   // Load, Unload, Start
        bool loop = false;  // Start
        float volume = 0.0f;  // Start, Volume
        bool ok = true;     // Load and Start: whether it succeeded
    };

    explicit VirtualAudioBackend(int channels = 32);

    bool load(const std::string& path) override;
    void unload(const std::string& path) override;
    double duration(const std::string& path) const override;
    bool start(int id, const std::string& path, bool loop, float volume) override;
    void stop(int id) override;
    void setVolume(int id, float volume) override;
    void pause(int id) override;
    void resume(int id) override;
    double currentTime(int id) const override;
    void update(float dt, std::vector<int>& ended) override;
    void shutdown() override;

    // The calls made so far (recording is on from the start; long runs may turn it off).
    const std::vector<Call>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    void setRecording(bool recording) { recording_ = recording; }
    // Seconds the virtual clock has moved since the backend was made.
    double clock() const { return clock_; }
    int channels() const { return channels_; }
    int busyChannels() const { return static_cast<int>(voices_.size()); }
    // The volume a voice plays at; negative when the voice does not exist.
    float voiceVolume(int id) const;

private:
    struct Voice {
        double duration = 0.0;
        double elapsed = 0.0;
        float volume = 1.0f;
        bool loop = false;
        bool paused = false;
    };

    void record(Op op, int id, const std::string& path, bool loop, float volume, bool ok);

    int channels_;
    double clock_ = 0.0;
    bool shutDown_ = false;
    bool recording_ = true;
    std::unordered_map<std::string, double> durations_;
    std::map<int, Voice> voices_;
    std::vector<Call> calls_;
};

}  // namespace engine
