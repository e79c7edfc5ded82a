#include "PipedMix.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include "engine/audio/sdl/SdlAudioBackend.h"

namespace soundtest {
namespace {

constexpr std::size_t kBufferBytes = PipedMix::frames * 2 * sizeof(std::int16_t);

// Sets an environment variable for this object's life.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

PipedMix::PipedMix(const std::string& assets) : buffer_(static_cast<std::size_t>(frames) * 2) {
    // A closed pipe must fail the driver's write, not end the test.
    std::signal(SIGPIPE, SIG_IGN);
    pipe_ = dir_.file("mix.raw");
    if (::mkfifo(pipe_.c_str(), 0600) != 0) return;
    // Open for reading first, without waiting, so that the driver's open for writing finds a reader.
    readEnd_ = ::open(pipe_.c_str(), O_RDONLY | O_NONBLOCK);
    if (readEnd_ < 0) return;
    // The smallest pipe (one page, one mixer buffer), so the mixer can run only a buffer or two ahead.
    ::fcntl(readEnd_, F_SETPIPE_SZ, static_cast<int>(kBufferBytes));

    const ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    const ScopedEnv file("SDL_DISKAUDIOFILE", pipe_);
    const ScopedEnv delay("SDL_DISKAUDIODELAY", "0");  // as fast as the pipe is read
    auto device = std::make_unique<engine::SdlAudioBackend>();
    open_ = device->isOpen();
    audio_ = std::make_unique<engine::AudioEngine>(std::move(device), [assets](const std::string& name) {
        const std::string path = assets + "/" + name;
        return std::filesystem::is_regular_file(path) ? path : std::string();
    });
    ::fcntl(readEnd_, F_SETFL, 0);
    // The mixer's device is the one audio device open.
    for (SDL_AudioDeviceID id = 1; open_ && id < 16 && device_ == 0; ++id) {
        if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) device_ = id;
    }
    open_ = open_ && device_ != 0;
}

PipedMix::~PipedMix() {
    // The driver's thread may be waiting on the full pipe: drain it while the device closes.
    std::thread drain;
    if (readEnd_ >= 0) {
        drain = std::thread([fd = readEnd_] {
            char sink[4096];
            while (::read(fd, sink, sizeof sink) > 0) {
            }
        });
    }
    audio_.reset();
    if (drain.joinable()) drain.join();
    if (readEnd_ >= 0) ::close(readEnd_);
}

const std::vector<std::int16_t>& PipedMix::nextBuffer() {
    if (!open_ || buffer_.empty()) {
        buffer_.clear();
        return buffer_;
    }
    auto* bytes = reinterpret_cast<char*>(buffer_.data());
    std::size_t got = 0;
    while (got < kBufferBytes) {
        const ssize_t n = ::read(readEnd_, bytes + got, kBufferBytes - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            buffer_.clear();
            return buffer_;
        }
        got += static_cast<std::size_t>(n);
    }
    ++read_;
    audio_->update(static_cast<float>(frames) / sampleRate);
    return buffer_;
}

PipedMix::Together::Together(const PipedMix& mix) : device_(mix.device_) {
    if (device_ != 0) SDL_LockAudioDevice(device_);
}

PipedMix::Together::~Together() {
    if (device_ != 0) SDL_UnlockAudioDevice(device_);
}

}  // namespace soundtest
