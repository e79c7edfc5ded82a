/*
 * Picks the audio backend: the SDL one when it is asked for and its device opens, otherwise the
 * virtual one, so the caller gets a backend either way.
 */
#include "engine/audio/AudioBackendFactory.h"

#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/audio/virtual/VirtualAudioBackend.h"
#include "engine/base/Log.h"

namespace engine {

std::unique_ptr<AudioBackend> makeAudioBackend(AudioBackendKind kind) {
    if (kind == AudioBackendKind::Sdl) {
        auto device = std::make_unique<SdlAudioBackend>();
        if (device->isOpen()) return device;
        logTagged(LogLevel::Warning, "audio", "no audio device: sounds run silently");
    }
    return std::make_unique<VirtualAudioBackend>();
}

}  // namespace engine
