#pragma once
// Picks the audio backend for a run: the SDL2_mixer device in a window, the virtual one headless.

#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

enum class AudioBackendKind { Sdl, Virtual };

// Sdl opens the audio device; when none opens it logs that and gives a virtual backend, so that ids,
// states and lengths still behave and the game runs silently.
std::unique_ptr<AudioBackend> makeAudioBackend(AudioBackendKind kind);

}  // namespace engine
