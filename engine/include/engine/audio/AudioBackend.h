#pragma once
// What the audio engine needs from a sound device: loading files, starting and stopping voices, and
// telling when a voice has ended. Voices are named by the audio engine's own ids. Every call is made on
// the main thread. Implementations: SdlAudioBackend (SDL2_mixer) and VirtualAudioBackend (no device).

#include <string>
#include <vector>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Decodes and caches a file given by its full path. False when it cannot be read or decoded;
    // the backend writes one log line saying why. Loading a cached file again is cheap.
    virtual bool load(const std::string& path) = 0;
    // Drops a cached file. The audio engine stops its voices first.
    virtual void unload(const std::string& path) = 0;
    // Seconds of audio in a loaded file; negative when the file is not loaded.
    virtual double duration(const std::string& path) const = 0;

    // Starts a loaded file as voice `id` at a volume in 0..1, looping forever or once. False when no
    // channel is free (the backend logs it) or the file is not loaded.
    virtual bool start(int id, const std::string& path, bool loop, float volume) = 0;
    virtual void stop(int id) = 0;
    virtual void setVolume(int id, float volume) = 0;
    virtual void pause(int id) = 0;
    virtual void resume(int id) = 0;
    // Seconds played by a voice, within 0..duration (a looping voice wraps round); 0 for an unknown id.
    virtual double currentTime(int id) const = 0;

    // Called once per frame with the frame's time. Appends the ids of voices that ended by themselves
    // since the last call; a voice that was stopped is not reported.
    virtual void update(float dt, std::vector<int>& ended) = 0;

    // Stops every voice, drops every file and closes the device. Later calls do nothing.
    virtual void shutdown() = 0;
};

}  // namespace engine
