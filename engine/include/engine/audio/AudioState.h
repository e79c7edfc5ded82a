#pragma once

namespace engine {

// The state of an audio id. Error covers every id the engine does not know: the invalid id, an id that
// never existed, and a sound that ended or was stopped.
enum class AudioState { Error = -1, Initializing, Playing, Paused };

}  // namespace engine
