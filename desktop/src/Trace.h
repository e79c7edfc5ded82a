#pragma once
// The run trace: one JSON object a line, each with "t" (the run's time in seconds, rounded to the
// microsecond) and "event". Events, with their other fields:
//
//   audio.play          file, loop, volume, id (-1 when nothing plays)
//   audio.stop          id, file            audio.stop_all
//   audio.volume        id, file, volume    audio.pause_all, audio.resume_all
//   audio.enabled       enabled             audio.preload / audio.uncache: file
//   audio.finish        id, file
//   scene.run / scene.push / scene.replace / scene.pop
//                       scene (its type), name
//   log                 level (debug, info, warning, error), tag, text
//   host.call           method, signature, arguments (array), answered, answer (null when none)
//   store.set           key, value (as text)   store.flush: ok
//   shot                path, ok
//   touch               phase (began, moved, ended, cancelled), x, y (canvas points)
//   key                 key (its name: "back"), phase (pressed, released)
//   alert               title, message
//   app.background / app.foreground
//   run.end             frames (the frames run), written when the run ends normally
//
// Lines may come from any thread (log lines); each is written whole and flushed.

#include <functional>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>

#include "JsonWriter.h"
#include "engine/base/Geometry.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {
class Application;
}

namespace runner {

class Trace {
public:
    // Null when the file cannot be written.
    static std::unique_ptr<Trace> open(const std::string& path);
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    // Records every log line from now on (until the trace goes).
    void recordLog();
    // Records the application's audio, scenes, host calls, store and message boxes from now on
    // (until the trace goes; the application may go first).
    void attach(engine::Application& app);

    void touch(engine::TouchPhase phase, engine::Vec2 location);
    void key(engine::KeyCode key, bool pressed);
    void shot(const std::string& path, bool ok);
    void event(const char* name);

    // Writes one line: "t", "event", then what `fields` adds to the object.
    void write(const char* name, const std::function<void(JsonWriter&)>& fields);

private:
    explicit Trace(std::ofstream out) : out_(std::move(out)) {}
    double now() const;

    std::mutex mutex_;
    std::ofstream out_;
    int logSink_ = 0;
};

}  // namespace runner
