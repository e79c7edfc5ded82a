#pragma once
// The engine's SDL2_mixer backend with SDL's disk audio driver writing the mix into a pipe that the
// test reads, one mixer buffer at a time. While the test does not read, the driver's write blocks
// (outside the mixer's lock), so the mixer runs only a buffer or two ahead of the reader and the
// mix goes as fast as it is read, whatever the machine's load.

#include <SDL_audio.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "support/TempDir.h"

namespace soundtest {

class PipedMix {
public:
    static constexpr int sampleRate = 44100;
    static constexpr int frames = 1024;  // per mixer buffer (the backend's default)

    // Opens the device on a pipe in a fresh folder; sounds are looked up in `assets`.
    explicit PipedMix(const std::string& assets);
    ~PipedMix();
    PipedMix(const PipedMix&) = delete;
    PipedMix& operator=(const PipedMix&) = delete;

    bool isOpen() const { return open_; }
    engine::AudioEngine& audio() { return *audio_; }

    // Sounds started while one lives land in the same mixer buffer, as sounds started in one frame
    // of the game do (the mixer's lock is held).
    class Together {
    public:
        explicit Together(const PipedMix& mix);
        ~Together();
        Together(const Together&) = delete;
        Together& operator=(const Together&) = delete;

    private:
        SDL_AudioDeviceID device_;
    };

    // The next buffer the driver wrote (interleaved stereo, 16-bit); empty when the pipe broke.
    const std::vector<std::int16_t>& nextBuffer();
    // Seconds of mix read so far.
    double seconds() const { return static_cast<double>(read_) * frames / sampleRate; }

private:
    testsupport::TempDir dir_;
    std::string pipe_;
    int readEnd_ = -1;
    bool open_ = false;
    SDL_AudioDeviceID device_ = 0;
    std::unique_ptr<engine::AudioEngine> audio_;
    std::vector<std::int16_t> buffer_;
    long read_ = 0;
};

}  // namespace soundtest
