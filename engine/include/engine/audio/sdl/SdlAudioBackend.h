#pragma once
// The audio backend on SDL2_mixer. A sound is decoded once into a chunk and played on one of a fixed
// set of mixing channels, so any number of sounds (up to the channel count) play together, each with
// its own volume. A music track (an MP3 longer than Options::streamLongerThan seconds) is not decoded
// at load: it streams through SDL2_mixer's one music stream, decoded as it plays. Should a second
// track start while one streams, the second is decoded then and plays on a channel, so tracks still
// sound together. The mixer reports finished channels on its audio
// thread; they are only marked there and handed to the audio engine in update(), on the main thread.
// Only one SdlAudioBackend can hold the device at a time (SDL2_mixer is one global mixer).

#include <atomic>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

class SdlAudioBackend : public AudioBackend {
public:
    struct Options {
        int frequency = 44100;
        int outputChannels = 2;  // stereo
        int mixingChannels = 32;
        int bufferSamples = 1024;
        // MP3 files longer than this (seconds, from their frame headers) stream instead of decoding
        // whole at load; negative: nothing streams.
        double streamLongerThan = 20.0;
    };

    // Opens the audio device; on failure it logs why and every load fails (isOpen() tells).
    SdlAudioBackend();
    explicit SdlAudioBackend(const Options& options);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    bool isOpen() const { return open_; }
    int mixingChannels() const { return static_cast<int>(channels_.size()); }
    // Whether a loaded file streams (a music track), and whether it is decoded in memory.
    bool isStreamed(const std::string& path) const { return tracks_.count(path) > 0; }
    bool isDecoded(const std::string& path) const { return samples_.count(path) > 0; }
    // The voice playing on the music stream, or -1.
    int streamingVoice() const { return music_.id; }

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

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
    struct MusicDeleter {
        void operator()(_Mix_Music* music) const;
    };
    using MusicPtr = std::unique_ptr<_Mix_Music, MusicDeleter>;

    struct Track {
        MusicPtr music;
        double duration = 0.0;
    };

    struct Sample {
        ChunkPtr chunk;
        double duration = 0.0;
    };

    // What the main thread knows of one mixing channel.
    struct Channel {
        int id = -1;  // -1 while free
        bool loop = false;
        double duration = 0.0;
        double startedAt = 0.0;
        double pausedAt = -1.0;  // negative while not paused
        double pausedFor = 0.0;
    };

    bool openDevice(const Options& options);
    bool loadChunk(const std::string& path);
    int channelOf(int id) const;
    // The voice's bookkeeping (a channel's or the music stream's), or null.
    Channel* voice(int id);
    const Channel* voice(int id) const;
    double now() const;

    bool open_ = false;
    bool mixerInitialised_ = false;
    bool subsystemStarted_ = false;
    int bytesPerSecond_ = 0;
    double streamLongerThan_ = 20.0;
    std::unordered_map<std::string, Sample> samples_;
    std::unordered_map<std::string, Track> tracks_;
    std::vector<Channel> channels_;
    Channel music_;                 // the voice on the music stream (id -1 while free)
    std::string musicPath_;
    // Set by the mixer's thread when a channel stops; read and cleared on the main thread.
    std::unique_ptr<std::atomic<bool>[]> channelEnded_;
};

}  // namespace engine
