/*
 * Plays sounds through SDL2_mixer in two ways: long MP3s stream through the mixer's single music
 * slot, everything else is decoded whole and played on mixing channels. A path has to be loaded
 * before it can start, and the caller's id then finds the voice for stop, pause, volume and
 * position. Mixer callbacks only raise atomic flags; update() turns them into ended ids and frees
 * the slots, so voice bookkeeping stays out of the callbacks. Playing positions come from a clock
 * kept here, not from the mixer. The mixer is global state, so one backend at a time holds the
 * device.
 */
#include "engine/audio/sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "engine/audio/Mp3Info.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// Upper bound for the requested channel count: a request of 1000 becomes 256, and 0 becomes 1.
constexpr int kMaxMixingChannels = 256;

// SDL2_mixer's channel-finished hook takes no user data, so the flags of the backend that holds the
// device are reached through these. They change only while the mixer's lock keeps the hook from running.
std::atomic<std::atomic<bool>*> endedFlags{nullptr};
std::atomic<int> endedFlagCount{0};
const SdlAudioBackend* deviceHolder = nullptr;

// Set by the mixer's thread when the music stream ends by itself.
std::atomic<bool> musicFinished{false};

void onMusicFinished() { musicFinished.store(true); }

// Compares the last four characters without regard to case, so "Theme.MP3" matches. The length
// check comes first because size() - 4 would wrap around on a shorter name and make substr throw.
bool isMp3Name(const std::string& path) {
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".mp3";
}

// Runs inside the mixer, where calling back into SDL_mixer is not allowed, so it only marks the
// channel. The pointer is read once, then checked together with the range before it is indexed.
void onChannelFinished(int channel) {
    std::atomic<bool>* flags = endedFlags.load();
    if (flags && channel >= 0 && channel < endedFlagCount.load()) flags[channel].store(true);
}

// Maps 0..1 to the mixer's 0..128, rounding to nearest: 0.5 gives 64, and 1.7 is clamped to 128.
int mixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

void SdlAudioBackend::ChunkDeleter::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }

void SdlAudioBackend::MusicDeleter::operator()(Mix_Music* music) const { Mix_FreeMusic(music); }

SdlAudioBackend::SdlAudioBackend() : SdlAudioBackend(Options{}) {}

// When opening fails halfway, shutdown() undoes just the steps that succeeded. The object stays
// usable but closed: load() then refuses new files with a warning.
SdlAudioBackend::SdlAudioBackend(const Options& options) : streamLongerThan_(options.streamLongerThan) {
    open_ = openDevice(options);
    if (!open_) shutdown();
}

SdlAudioBackend::~SdlAudioBackend() { shutdown(); }

bool SdlAudioBackend::openDevice(const Options& options) {
    if (deviceHolder) {
        logTagged(LogLevel::Error, "audio", "the audio device is already open in another backend");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logTagged(LogLevel::Error, "audio", "cannot start SDL audio: %s", SDL_GetError());
        return false;
    }
    subsystemStarted_ = true;
    mixerInitialised_ = true;
    // Missing MP3 support is only a warning, since other formats can still be decoded.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        logTagged(LogLevel::Warning, "audio", "MP3 decoding is not available: %s", Mix_GetError());
    }
    if (Mix_OpenAudio(options.frequency, MIX_DEFAULT_FORMAT, options.outputChannels, options.bufferSamples) != 0) {
        logTagged(LogLevel::Error, "audio", "cannot open the audio device: %s", Mix_GetError());
        return false;
    }
    int frequency = 0;
    int outputChannels = 0;
    Uint16 format = 0;
    // The device may have opened with other values than requested, so the byte rate is taken from
    // the actual ones. For example, 44100 Hz, 2 channels and 16 bits give 176400 bytes per second.
    Mix_QuerySpec(&frequency, &format, &outputChannels);
    bytesPerSecond_ = frequency * outputChannels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);

    const int wanted = std::clamp(options.mixingChannels, 1, kMaxMixingChannels);
    const int count = std::clamp(Mix_AllocateChannels(wanted), 0, kMaxMixingChannels);
    channels_.assign(static_cast<std::size_t>(count), Channel{});
    // A plain array, because atomics cannot be moved as a vector's elements would have to be.
    // Entry c belongs to mixer channel c, as does channels_[c].
    channelEnded_ = std::make_unique<std::atomic<bool>[]>(static_cast<std::size_t>(count));
    // The count is stored before the pointer, so a hook that sees the pointer also sees the
    // matching count.
    endedFlagCount.store(count);
    endedFlags.store(channelEnded_.get());
    Mix_ChannelFinished(onChannelFinished);
    musicFinished.store(false);
    Mix_HookMusicFinished(onMusicFinished);
    deviceHolder = this;
    logTagged(LogLevel::Info, "audio", "audio open (%s): %d Hz, %d output channels, %d mixing channels",
              SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?", frequency, outputChannels, count);
    return true;
}

// Loading a path again succeeds at once, whichever way it is held. A negative threshold turns
// streaming off; with a threshold of 10, a 10 second MP3 is decoded and a 10.5 second one streams.
// If the stream cannot be opened, the file falls through to whole decoding.
bool SdlAudioBackend::load(const std::string& path) {
    if (samples_.count(path) || tracks_.count(path)) return true;
    if (!open_) {
        logTagged(LogLevel::Warning, "audio", "cannot load \"%s\": no audio device", path.c_str());
        return false;
    }
    if (streamLongerThan_ >= 0 && isMp3Name(path)) {
        std::optional<Mp3Info> info = readMp3InfoFromFile(path);
        if (info && info->duration > streamLongerThan_) {
            if (Mix_Music* music = Mix_LoadMUS(path.c_str())) {
                Track track;
                track.music.reset(music);
                track.duration = info->duration;
                tracks_.emplace(path, std::move(track));
                return true;
            }
            logTagged(LogLevel::Warning, "audio", "cannot stream \"%s\" (%s); decoding it whole", path.c_str(),
                      Mix_GetError());
        }
    }
    return loadChunk(path);
}

bool SdlAudioBackend::loadChunk(const std::string& path) {
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        logTagged(LogLevel::Warning, "audio", "cannot load sound file \"%s\": %s", path.c_str(), Mix_GetError());
        return false;
    }
    Sample sample;
    sample.chunk.reset(chunk);
    // Mix_LoadWAV converts to the device's format, so the byte length divided by the device's byte
    // rate is the duration: 352800 bytes at 176400 per second is 2 seconds.
    sample.duration = bytesPerSecond_ > 0 ? static_cast<double>(chunk->alen) / bytesPerSecond_ : 0.0;
    if (sample.duration <= 0.0) {
        logTagged(LogLevel::Warning, "audio", "sound file \"%s\" holds no audio", path.c_str());
        return false;
    }
    samples_.emplace(path, std::move(sample));
    return true;
}

// One path can be held both as a stream and as a decoded sample, because start() decodes a track
// when the stream is busy. Both are therefore released, and anything playing them is halted before
// its data is freed.
void SdlAudioBackend::unload(const std::string& path) {
    if (tracks_.count(path)) {
        if (music_.id >= 0 && musicPath_ == path) {
            // The slot is cleared before halting, so update() does not report the voice as ended.
            // Halting also runs the finished hook, hence the flag reset afterwards.
            music_ = Channel{};
            musicPath_.clear();
            Mix_HaltMusic();
            musicFinished.store(false);
        }
        tracks_.erase(path);
    }
    auto it = samples_.find(path);
    if (it == samples_.end()) return;
    for (std::size_t c = 0; c < channels_.size(); ++c) {
        if (channels_[c].id >= 0 && Mix_GetChunk(static_cast<int>(c)) == it->second.chunk.get()) {
            channels_[c] = Channel{};
            Mix_HaltChannel(static_cast<int>(c));
        }
    }
    samples_.erase(it);
}

double SdlAudioBackend::duration(const std::string& path) const {
    if (auto track = tracks_.find(path); track != tracks_.end()) return track->second.duration;
    auto it = samples_.find(path);
    return it != samples_.end() ? it->second.duration : -1.0;
}

bool SdlAudioBackend::start(int id, const std::string& path, bool loop, float volume) {
    if (auto track = tracks_.find(path); track != tracks_.end()) {
        // The slot counts as busy until stop(), unload() or update() clears it, even if the music
        // has just run out.
        if (music_.id < 0) {
            musicFinished.store(false);
            Mix_VolumeMusic(mixerVolume(volume));
            // Mix_PlayMusic counts plays, so 1 means once; Mix_PlayChannel below counts repeats,
            // so there 0 means once. In both, -1 loops forever.
            if (Mix_PlayMusic(track->second.music.get(), loop ? -1 : 1) < 0) {
                logTagged(LogLevel::Warning, "audio", "cannot play \"%s\": %s", path.c_str(), Mix_GetError());
                return false;
            }
            music_ = Channel{};
            music_.id = id;
            music_.loop = loop;
            music_.duration = track->second.duration;
            music_.startedAt = now();
            musicPath_ = path;
            return true;
        }
        // The stream is busy with another track: this one plays from memory, side by side.
        if (!samples_.count(path)) {
            logTagged(LogLevel::Info, "audio", "\"%s\" starts while another track streams; decoding it", path.c_str());
            if (!loadChunk(path)) return false;
        }
    }
    auto sample = samples_.find(path);
    if (sample == samples_.end()) {
        logTagged(LogLevel::Warning, "audio", "cannot play \"%s\": not loaded", path.c_str());
        return false;
    }
    auto freeChannel = std::find_if(channels_.begin(), channels_.end(), [](const Channel& c) { return c.id < 0; });
    if (freeChannel == channels_.end()) {
        logTagged(LogLevel::Warning, "audio", "no free channel for \"%s\" (%zu in use)", path.c_str(), channels_.size());
        return false;
    }
    // The position in channels_ is the mixer's channel number. Its old flag is cleared before
    // playing, so an earlier sound's end is not taken for this one's.
    const int channel = static_cast<int>(freeChannel - channels_.begin());
    channelEnded_[channel].store(false);
    // A channel keeps the volume of its previous sound, so it is set on each start, before the
    // first samples are mixed.
    Mix_Volume(channel, mixerVolume(volume));
    if (Mix_PlayChannel(channel, sample->second.chunk.get(), loop ? -1 : 0) < 0) {
        logTagged(LogLevel::Warning, "audio", "cannot play \"%s\": %s", path.c_str(), Mix_GetError());
        return false;
    }
    Channel& state = *freeChannel;
    state = Channel{};
    state.id = id;
    state.loop = loop;
    state.duration = sample->second.duration;
    state.startedAt = now();
    return true;
}

// Idle slots carry a negative id, so the id >= 0 test keeps a negative argument from matching an
// idle music slot. A stopped voice is not reported by update(); an unknown id does nothing.
void SdlAudioBackend::stop(int id) {
    if (id >= 0 && music_.id == id) {
        music_ = Channel{};
        musicPath_.clear();
        Mix_HaltMusic();
        musicFinished.store(false);
        return;
    }
    const int channel = channelOf(id);
    if (channel < 0) return;
    channels_[static_cast<std::size_t>(channel)] = Channel{};
    Mix_HaltChannel(channel);
}

void SdlAudioBackend::setVolume(int id, float volume) {
    if (id >= 0 && music_.id == id) {
        Mix_VolumeMusic(mixerVolume(volume));
        return;
    }
    const int channel = channelOf(id);
    if (channel >= 0) Mix_Volume(channel, mixerVolume(volume));
}

void SdlAudioBackend::pause(int id) {
    if (id >= 0 && music_.id == id) {
        // pausedAt >= 0 means already paused. Pausing again must not move that time, or the first
        // part of the pause would count as playing.
        if (music_.pausedAt >= 0.0) return;
        Mix_PauseMusic();
        music_.pausedAt = now();
        return;
    }
    const int channel = channelOf(id);
    if (channel < 0) return;
    Channel& state = channels_[static_cast<std::size_t>(channel)];
    if (state.pausedAt >= 0.0) return;
    Mix_Pause(channel);
    state.pausedAt = now();
}

void SdlAudioBackend::resume(int id) {
    if (id >= 0 && music_.id == id) {
        if (music_.pausedAt < 0.0) return;
        Mix_ResumeMusic();
        // Pauses add up in pausedFor, which currentTime() subtracts from the time since the start.
        music_.pausedFor += now() - music_.pausedAt;
        music_.pausedAt = -1.0;
        return;
    }
    const int channel = channelOf(id);
    if (channel < 0) return;
    Channel& state = channels_[static_cast<std::size_t>(channel)];
    if (state.pausedAt < 0.0) return;
    Mix_Resume(channel);
    state.pausedFor += now() - state.pausedAt;
    state.pausedAt = -1.0;
}

// Started at 100, paused from 103 to 105 and asked at 110, a voice has played 8 seconds. With a 3
// second sound that is position 2 when looping and 3, the end, when not. While paused, the clock
// stands at pausedAt. An unknown id gives 0.
double SdlAudioBackend::currentTime(int id) const {
    const Channel* found = voice(id);
    if (!found) return 0.0;
    const Channel& state = *found;
    if (state.duration <= 0.0) return 0.0;
    const double until = state.pausedAt >= 0.0 ? state.pausedAt : now();
    const double elapsed = std::max(0.0, until - state.startedAt - state.pausedFor);
    return state.loop ? std::fmod(elapsed, state.duration) : std::min(elapsed, state.duration);
}

void SdlAudioBackend::update(float /*dt*/, std::vector<int>& ended) {
    // The exchange consumes the flag, so one ending is reported once. The mixer is asked as well,
    // because a flag alone does not prove that the current music has stopped.
    if (music_.id >= 0 && musicFinished.exchange(false) && !Mix_PlayingMusic()) {
        ended.push_back(music_.id);
        music_ = Channel{};
        musicPath_.clear();
    }
    for (std::size_t c = 0; c < channels_.size(); ++c) {
        Channel& state = channels_[c];
        if (state.id < 0 || !channelEnded_[c].exchange(false)) continue;
        // A flag can be left from a halt just before the channel was given a new sound: believe the mixer.
        if (Mix_Playing(static_cast<int>(c))) continue;
        ended.push_back(state.id);
        state = Channel{};
    }
}

// Can run repeatedly, since each stage is guarded by its own flag. Hooks are removed first so that
// halting raises no flags, and voices are halted before their data is freed. Music and chunks must
// be freed while the mixer is still open, and the flag pointer is cleared before the array it
// points to goes away.
void SdlAudioBackend::shutdown() {
    if (open_) {
        Mix_ChannelFinished(nullptr);
        Mix_HookMusicFinished(nullptr);
        Mix_HaltMusic();
        music_ = Channel{};
        musicPath_.clear();
        tracks_.clear();
        Mix_HaltChannel(-1);
        endedFlags.store(nullptr);
        endedFlagCount.store(0);
        samples_.clear();
        Mix_CloseAudio();
        deviceHolder = nullptr;
        open_ = false;
    }
    channels_.clear();
    channelEnded_.reset();
    if (mixerInitialised_) {
        Mix_Quit();
        mixerInitialised_ = false;
    }
    if (subsystemStarted_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemStarted_ = false;
    }
}

SdlAudioBackend::Channel* SdlAudioBackend::voice(int id) {
    // Reuses the const lookup; casting const away is valid because this object is not const here.
    return const_cast<Channel*>(static_cast<const SdlAudioBackend*>(this)->voice(id));
}

const SdlAudioBackend::Channel* SdlAudioBackend::voice(int id) const {
    if (id < 0) return nullptr;
    if (music_.id == id) return &music_;
    const int channel = channelOf(id);
    return channel < 0 ? nullptr : &channels_[static_cast<std::size_t>(channel)];
}

// Gives -1 for an unknown id. Negative ids are turned away first, as they would match a free
// channel.
int SdlAudioBackend::channelOf(int id) const {
    if (id < 0) return -1;
    for (std::size_t c = 0; c < channels_.size(); ++c) {
        if (channels_[c].id == id) return static_cast<int>(c);
    }
    return -1;
}

// Seconds from a high-resolution counter with an arbitrary start, so only differences between two
// readings mean anything.
double SdlAudioBackend::now() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace engine
