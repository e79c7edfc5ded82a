#pragma once
// One call made to the audio engine, as its observer sees it (the headless run trace records these).

#include <string>

namespace engine {

enum class AudioEventKind {
    Play,       // file, loop, volume (after clamping) and the id given out (-1 when nothing plays)
    Stop,       // id, and its file when the id was known
    StopAll,
    Volume,     // id, file when known, volume after clamping
    PauseAll,
    ResumeAll,
    Enabled,    // enabled
    Preload,    // file
    Uncache,    // file
    Finish      // id and file of a one-shot sound that ended by itself
};

struct AudioEvent {
    AudioEventKind kind = AudioEventKind::Play;
    int id = -1;
    std::string file;
    bool loop = false;
    float volume = 0.0f;
    bool enabled = false;
};

// Short snake-case name of a kind: "play", "stop", "stop_all", "volume", "pause_all", "resume_all",
// "enabled", "preload", "uncache", "finish".
const char* audioEventName(AudioEventKind kind);

}  // namespace engine
