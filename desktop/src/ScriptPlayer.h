#pragma once
// Plays a run script against the running application, frame by frame.
//
// advance(now) is called before every frame with the run's time. It runs the commands that are
// due, in order, until one has to wait for frames: `wait` (until the time has passed, to the
// nearest frame), `drag` (one move per frame, the release when its time is up) and `shot` (until
// the next frame has been drawn and the file written; it gives up after a second). Everything
// else takes effect at once. Touches use finger 0.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Script.h"
#include "engine/input/Touch.h"

namespace runner {

// What the script acts on.
class ScriptTarget {
public:
    virtual ~ScriptTarget() = default;
    virtual void touch(engine::TouchPhase phase, engine::Vec2 location) = 0;
    // Pressed, then released.
    virtual void key(engine::KeyCode key) = 0;
    virtual void background() = 0;
    virtual void foreground() = 0;
    // Calls done once the screenshot has been written (or has failed).
    virtual void shot(const std::string& path, std::function<void(bool ok)> done) = 0;
    virtual void dump(const std::string& path) = 0;
};

class ScriptPlayer {
public:
    // How long a shot may wait for its frame.
    static constexpr double ShotTimeout = 1.0;

    ScriptPlayer(std::vector<ScriptCommand> commands, ScriptTarget& target, double frameInterval);

    void advance(double now);
    // Every command has run, or the script said quit.
    bool isFinished() const { return finished_; }

private:
    enum class Block { None, Wait, Drag, Shot };

    // False while the current command still needs frames.
    bool resume(double now);
    void start(const ScriptCommand& command, double now);

    std::vector<ScriptCommand> commands_;
    ScriptTarget& target_;
    double halfFrame_;
    size_t next_ = 0;
    bool finished_ = false;

    Block block_ = Block::None;
    double until_ = 0;
    const ScriptCommand* drag_ = nullptr;
    double dragStart_ = 0;
    std::shared_ptr<bool> shotDone_;
};

}  // namespace runner
