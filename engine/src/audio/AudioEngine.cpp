/*
 * Plays sounds by file name on top of an exchangeable backend and hands out integer ids for them.
 * A name is resolved to a path and loaded once through lookUp, and the result is kept in files_;
 * each running sound sits in sounds_ under the id that the backend knows too. The owner calls
 * update regularly, which collects the ids that the backend reports as ended and runs their finish
 * callbacks. Most public operations also report an event to the observer, even when they had no
 * effect. After shutdown nothing can be played or loaded.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/audio/virtual/VirtualAudioBackend.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// The engine constructed last. A destructor clears it only if it still points to that engine, so
// destroying an older engine leaves a newer one current.
AudioEngine* currentEngine = nullptr;

float clampVolume(float volume) {
    // std::clamp would hand NaN through, since its comparisons with NaN are false; NaN becomes
    // silence instead.
    if (std::isnan(volume)) return 0.0f;
    return std::clamp(volume, 0.0f, 1.0f);
}

const std::string noFile;

}  // namespace

AudioEngine::AudioEngine(std::unique_ptr<AudioBackend> backend, PathResolver resolver)
    : backend_(std::move(backend)), resolver_(std::move(resolver)) {
    // A null backend is replaced here, so the other methods can use backend_ without checking it.
    if (!backend_) {
        logTagged(LogLevel::Warning, "audio", "no audio backend given; sounds are silent");
        backend_ = std::make_unique<VirtualAudioBackend>();
    }
    currentEngine = this;
}

AudioEngine::~AudioEngine() {
    shutdown();
    if (currentEngine == this) currentEngine = nullptr;
}

AudioEngine* AudioEngine::current() { return currentEngine; }

// Returns InvalidId when the engine is disabled or shut down, the file is unusable or the backend
// cannot start it. The observer hears of the attempt in all these cases.
int AudioEngine::play(const std::string& file, bool loop, float volume) {
    const float clamped = clampVolume(volume);
    int id = InvalidId;
    if (enabled_ && !shutDown_) {
        const FileEntry& entry = lookUp(file);
        // The id is used up only after a successful start, so a failed play leaves nextId_
        // unchanged.
        if (entry.usable && backend_->start(nextId_, entry.path, loop, clamped)) {
            id = nextId_++;
            Sound sound;
            sound.file = file;
            sound.path = entry.path;
            sound.loop = loop;
            sound.volume = clamped;
            sounds_.emplace(id, std::move(sound));
        }
    }
    notify(AudioEventKind::Play, id, file, loop, clamped, enabled_);
    return id;
}

void AudioEngine::stop(int id) {
    std::string file;
    auto it = sounds_.find(id);
    if (it != sounds_.end()) {
        // The name is copied before stopSound erases the entry that holds it, and only when an
        // observer will read it.
        if (observer_) file = it->second.file;
        stopSound(it);
    }
    notify(AudioEventKind::Stop, id, file, false, 0.0f, enabled_);
}

// Sends a single StopAll event; stopSound itself reports nothing, and no finish callbacks run.
void AudioEngine::stopAll() {
    while (!sounds_.empty()) stopSound(sounds_.begin());
    notify(AudioEventKind::StopAll, InvalidId, noFile, false, 0.0f, enabled_);
}

void AudioEngine::setVolume(int id, float volume) {
    const float clamped = clampVolume(volume);
    auto it = sounds_.find(id);
    if (it == sounds_.end()) {
        notify(AudioEventKind::Volume, id, noFile, false, clamped, enabled_);
        return;
    }
    it->second.volume = clamped;
    backend_->setVolume(id, clamped);
    notify(AudioEventKind::Volume, id, it->second.file, false, clamped, enabled_);
}

float AudioEngine::getVolume(int id) const {
    const Sound* sound = find(id);
    return sound ? sound->volume : 0.0f;
}

AudioState AudioEngine::getState(int id) const {
    const Sound* sound = find(id);
    return sound ? sound->state : AudioState::Error;
}

float AudioEngine::getCurrentTime(int id) const {
    return find(id) ? static_cast<float>(backend_->currentTime(id)) : 0.0f;
}

float AudioEngine::getDuration(int id) const {
    const Sound* sound = find(id);
    if (!sound) return -1.0f;
    const double seconds = backend_->duration(sound->path);
    return seconds < 0.0 ? -1.0f : static_cast<float>(seconds);
}

// Unlike the overload for ids, this may resolve and load the file first. The result is -1 when the
// length cannot be told.
float AudioEngine::getDuration(const std::string& file) {
    if (shutDown_) return -1.0f;
    const FileEntry& entry = lookUp(file);
    if (!entry.usable) return -1.0f;
    const double seconds = backend_->duration(entry.path);
    return seconds < 0.0 ? -1.0f : static_cast<float>(seconds);
}

void AudioEngine::pauseAll() {
    for (auto& [id, sound] : sounds_) {
        // Only playing sounds change state, so a second pauseAll does not reach the backend again.
        if (sound.state != AudioState::Playing) continue;
        backend_->pause(id);
        sound.state = AudioState::Paused;
    }
    notify(AudioEventKind::PauseAll, InvalidId, noFile, false, 0.0f, enabled_);
}

void AudioEngine::resumeAll() {
    for (auto& [id, sound] : sounds_) {
        if (sound.state != AudioState::Paused) continue;
        backend_->resume(id);
        sound.state = AudioState::Playing;
    }
    notify(AudioEventKind::ResumeAll, InvalidId, noFile, false, 0.0f, enabled_);
}

// Disabling stops all sounds for good; enabling again does not bring them back.
void AudioEngine::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) {
        while (!sounds_.empty()) stopSound(sounds_.begin());
    }
    notify(AudioEventKind::Enabled, InvalidId, noFile, false, 0.0f, enabled);
}

void AudioEngine::preload(const std::string& file, PreloadCallback callback) {
    const bool loaded = !shutDown_ && lookUp(file).usable;
    notify(AudioEventKind::Preload, InvalidId, file, false, 0.0f, enabled_);
    // The callback runs before preload returns. Preloading works while the engine is disabled too,
    // but reports false after shutdown.
    if (callback) callback(loaded);
}

void AudioEngine::uncache(const std::string& file) {
    uncacheFile(file);
    notify(AudioEventKind::Uncache, InvalidId, file, false, 0.0f, enabled_);
}

void AudioEngine::uncacheFile(const std::string& file) {
    auto entry = files_.find(file);
    if (entry == files_.end()) return;
    // Path and usability are copied because the entry is erased next. It has to go before the
    // search below, or it would count itself as another user of the path.
    const std::string path = entry->second.path;
    const bool usable = entry->second.usable;
    files_.erase(entry);
    for (auto it = sounds_.begin(); it != sounds_.end();) {
        // The next iterator is taken first because stopSound erases the current one; other
        // iterators of a std::map stay valid.
        auto next = std::next(it);
        // Compares paths, not names, so sounds started under another name for the same file stop
        // as well.
        if (it->second.path == path) stopSound(it);
        it = next;
    }
    // Another name may resolve to the same path; keep the decoded data while it is in use.
    const bool stillNamed = std::any_of(files_.begin(), files_.end(), [&](const auto& named) {
        return named.second.path == path && named.second.usable;
    });
    if (usable && !stillNamed) backend_->unload(path);
}

void AudioEngine::uncacheAll() {
    while (!files_.empty()) {
        // A copy is needed: uncache erases the entry that owns this key and still uses the name
        // afterwards for its event.
        const std::string file = files_.begin()->first;
        uncache(file);
    }
}

// Ignored for ids that are not live. A new callback replaces the earlier one.
void AudioEngine::setFinishCallback(int id, FinishCallback callback) {
    auto it = sounds_.find(id);
    if (it != sounds_.end()) it->second.onFinish = std::move(callback);
}

void AudioEngine::setObserver(Observer observer) { observer_ = std::move(observer); }

void AudioEngine::setResolver(PathResolver resolver) {
    resolver_ = std::move(resolver);
    // Names that were missing may be found now; loaded files stay as they are.
    std::erase_if(files_, [](const auto& entry) { return !entry.second.usable; });
}

void AudioEngine::update(float dt) {
    if (shutDown_) return;
    if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
    std::vector<int> ended;
    ended.swap(ended_);  // a finish callback may call update again
    ended.clear();
    backend_->update(dt, ended);
    for (int id : ended) {
        auto it = sounds_.find(id);
        // A callback run earlier in this loop may have stopped this sound; then it gets neither
        // event nor callback.
        if (it == sounds_.end()) continue;
        // The sound is moved out and erased before anyone is told, so observer and callback see
        // the id as gone and may start or stop sounds freely.
        Sound sound = std::move(it->second);
        sounds_.erase(it);
        notify(AudioEventKind::Finish, id, sound.file, sound.loop, sound.volume, enabled_);
        if (sound.onFinish) sound.onFinish(id, sound.file);
    }
    ended.clear();
    // Gives the buffer back for the next update, unless a nested call has left a larger one.
    if (ended.capacity() > ended_.capacity()) ended_.swap(ended);
}

// Stops the sounds without finish callbacks. The flag lets the destructor call this again after an
// explicit shutdown.
void AudioEngine::shutdown() {
    if (shutDown_) return;
    while (!sounds_.empty()) stopSound(sounds_.begin());
    files_.clear();
    backend_->shutdown();
    shutDown_ = true;
}

std::vector<int> AudioEngine::liveIds() const {
    std::vector<int> ids;
    ids.reserve(sounds_.size());
    for (const auto& entry : sounds_) ids.push_back(entry.first);
    return ids;
}

// Failures are stored as well, so a missing file is searched for and logged once, not on each
// play. The entry lasts until it is uncached, the resolver changes (for unusable ones) or the
// engine shuts down.
const AudioEngine::FileEntry& AudioEngine::lookUp(const std::string& file) {
    auto found = files_.find(file);
    if (found != files_.end()) return found->second;
    FileEntry entry;
    entry.path = resolve(file);
    if (entry.path.empty()) {
        logTagged(LogLevel::Warning, "audio", "sound file not found: \"%s\"", file.c_str());
    } else {
        entry.usable = backend_->load(entry.path);
    }
    return files_.emplace(file, std::move(entry)).first->second;
}

std::string AudioEngine::resolve(const std::string& file) const {
    if (file.empty()) return {};
    if (resolver_) return resolver_(file);
    std::error_code error;
    // Without a resolver the name itself must be an existing regular file. The overload with an
    // error code reports a failed lookup as false instead of throwing.
    return std::filesystem::is_regular_file(file, error) ? file : std::string();
}

void AudioEngine::stopSound(std::map<int, Sound>::iterator it) {
    // The id is copied out first because erasing invalidates the iterator.
    const int id = it->first;
    sounds_.erase(it);
    backend_->stop(id);
}

void AudioEngine::notify(AudioEventKind kind, int id, const std::string& file, bool loop, float volume,
                         bool enabled) const {
    if (!observer_) return;
    AudioEvent event;
    event.kind = kind;
    event.id = id;
    event.file = file;
    event.loop = loop;
    event.volume = volume;
    event.enabled = enabled;
    observer_(event);
}

const AudioEngine::Sound* AudioEngine::find(int id) const {
    auto it = sounds_.find(id);
    return it != sounds_.end() ? &it->second : nullptr;
}

const char* audioEventName(AudioEventKind kind) {
    // There is no default case, so compilers that check switches over enums can point out a
    // missing kind.
    switch (kind) {
        case AudioEventKind::Play: return "play";
        case AudioEventKind::Stop: return "stop";
        case AudioEventKind::StopAll: return "stop_all";
        case AudioEventKind::Volume: return "volume";
        case AudioEventKind::PauseAll: return "pause_all";
        case AudioEventKind::ResumeAll: return "resume_all";
        case AudioEventKind::Enabled: return "enabled";
        case AudioEventKind::Preload: return "preload";
        case AudioEventKind::Uncache: return "uncache";
        case AudioEventKind::Finish: return "finish";
    }
    return "unknown";
}

}  // namespace engine
