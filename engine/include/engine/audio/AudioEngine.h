#pragma once
// The audio engine the game talks to: plays sound files by name and hands out an id per play.
//
// - Ids are 0, 1, 2, ... in the order plays succeed, and never reused during a run. A play that sounds
//   nothing (missing or undecodable file, no free channel, engine disabled or shut down) returns
//   InvalidId (-1); the first two also write a log line (a missing or bad file only on its first use).
// - Files load synchronously: a successful play is Playing at once, Initializing is never reported.
// - An id is known while its sound plays or is paused. Once it ends or is stopped it reads as an unknown
//   id: state Error, volume 0, current time 0, duration -1. Calls with unknown ids change nothing.
// - Volumes are clamped to 0..1 (NaN counts as 0).
// - Disabling stops every sound and makes later plays return InvalidId; enabling restarts nothing.
// - Finish callbacks and the observer are called on the main thread, finish callbacks from update().
//   A finish callback sees its id already unknown and may play, stop or change any sound.
// Everything runs on the main thread. The director calls update(dt) once per frame.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioEvent.h"
#include "engine/audio/AudioState.h"

namespace engine {

class AudioEngine {
public:
    static constexpr int InvalidId = -1;

    // Full path of a sound file name, or an empty string when there is no such file.
    using PathResolver = std::function<std::string(const std::string& file)>;
    using FinishCallback = std::function<void(int id, const std::string& file)>;
    using PreloadCallback = std::function<void(bool loaded)>;
    using Observer = std::function<void(const AudioEvent& event)>;

    // Without a resolver a file name is used as a path and is missing when no file exists there.
    // The newest engine becomes current().
    explicit AudioEngine(std::unique_ptr<AudioBackend> backend, PathResolver resolver = {});
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // The engine the application made last, or null when none is alive.
    static AudioEngine* current();

    int play(const std::string& file, bool loop = false, float volume = 1.0f);
    void stop(int id);
    void stopAll();
    void setVolume(int id, float volume);
    float getVolume(int id) const;
    AudioState getState(int id) const;
    // Seconds into the sound; a looping sound wraps round to 0 at its end.
    float getCurrentTime(int id) const;
    // Seconds of the id's file, or of a file by name (loaded when needed); -1 when unknown.
    float getDuration(int id) const;
    float getDuration(const std::string& file);

    // Pauses every playing sound; resumeAll continues them where they were. Sounds started in between play.
    void pauseAll();
    void resumeAll();

    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // Loads a file ahead of its first play; the callback, when given, is told at once whether it loaded.
    void preload(const std::string& file, PreloadCallback callback = {});
    // Stops the file's sounds and forgets it (a later play looks it up and loads it again).
    void uncache(const std::string& file);
    void uncacheAll();

    // Called once when the one-shot sound `id` ends by itself (not when it is stopped, and never for a loop).
    void setFinishCallback(int id, FinishCallback callback);
    void setObserver(Observer observer);
    void setResolver(PathResolver resolver);

    // Advances the backend by the frame's time and delivers the finish callbacks of sounds that ended.
    void update(float dt);
    // Stops everything and closes the device; afterwards plays return InvalidId. Also done by the destructor.
    void shutdown();

    // Ids of the sounds playing or paused now, in increasing order (tests, diagnostics).
    std::vector<int> liveIds() const;
    AudioBackend& backend() { return *backend_; }

private:
    struct Sound {
        std::string file;
        std::string path;
        bool loop = false;
        float volume = 1.0f;
        AudioState state = AudioState::Playing;
        FinishCallback onFinish;
    };
    struct FileEntry {
        std::string path;     // empty when the resolver found nothing
        bool usable = false;  // loaded by the backend
    };

    const FileEntry& lookUp(const std::string& file);
    void uncacheFile(const std::string& file);
    std::string resolve(const std::string& file) const;
    void stopSound(std::map<int, Sound>::iterator it);
    void notify(AudioEventKind kind, int id, const std::string& file, bool loop, float volume, bool enabled) const;
    const Sound* find(int id) const;

    std::unique_ptr<AudioBackend> backend_;
    PathResolver resolver_;
    Observer observer_;
    std::map<int, Sound> sounds_;
    std::unordered_map<std::string, FileEntry> files_;
    std::vector<int> ended_;
    int nextId_ = 0;
    bool enabled_ = true;
    bool shutDown_ = false;
};

}  // namespace engine
