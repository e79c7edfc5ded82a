/*
 * Runs script commands against a target, driven by one advance call per frame. Each call first
 * lets resume continue the command that is blocking, then starts further commands until one blocks
 * or the list ends. What a blocked command needs later is kept in the members, so now must come
 * from one clock that does not run backwards.
 */
#include "ScriptPlayer.h"

#include "engine/base/Log.h"

namespace runner {

using Kind = ScriptCommand::Kind;
using engine::TouchPhase;

// Half a frame is the tolerance that makes waits and drags end on the nearest frame instead of the
// next one.
ScriptPlayer::ScriptPlayer(std::vector<ScriptCommand> commands, ScriptTarget& target, double frameInterval)
    : commands_(std::move(commands)), target_(target), halfFrame_(frameInterval * 0.5) {}

void ScriptPlayer::advance(double now) {
    while (!finished_) {
        if (!resume(now)) return;
        if (next_ >= commands_.size()) {
            finished_ = true;
            return;
        }
        // next_ moves on before the command starts, so while a command blocks it is
        // commands_[next_ - 1].
        start(commands_[next_++], now);
    }
}

bool ScriptPlayer::resume(double now) {
    switch (block_) {
        case Block::None: return true;
        case Block::Wait:
            // At 60 frames a second, a wait of 0.505 begun at 0 ends on frame 30, since 0.5 +
            // 0.0083 reaches it; a wait of 0.51 ends on frame 31.
            if (now + halfFrame_ < until_) return false;
            break;
        case Block::Drag: {
            double elapsed = now - dragStart_;
            if (elapsed <= 0) return false;  // started in this same call: the first move comes next frame
            if (elapsed + halfFrame_ < drag_->seconds) {
                auto fraction = static_cast<float>(elapsed / drag_->seconds);
                target_.touch(TouchPhase::Moved, engine::Vec2::lerp(drag_->point, drag_->point2, fraction));
                return false;
            }
            // The last move lands exactly on the end point, so the release happens where the touch
            // already is.
            target_.touch(TouchPhase::Moved, drag_->point2);
            target_.touch(TouchPhase::Ended, drag_->point2);
            break;
        }
        case Block::Shot:
            if (!*shotDone_) {
                if (now + halfFrame_ < until_) return false;
                // A shot that times out is logged and the script goes on with the next command.
                engine::logTagged(engine::LogLevel::Error, "runner", "script line %d: no frame was drawn for the shot",
                                  commands_[next_ - 1].line);
            }
            break;
    }
    block_ = Block::None;
    return true;
}

void ScriptPlayer::start(const ScriptCommand& command, double now) {
    switch (command.kind) {
        case Kind::Wait:
            block_ = Block::Wait;
            until_ = now + command.seconds;
            break;
        case Kind::Tap:
            target_.touch(TouchPhase::Began, command.point);
            target_.touch(TouchPhase::Ended, command.point);
            break;
        case Kind::Press: target_.touch(TouchPhase::Began, command.point); break;
        case Kind::Move: target_.touch(TouchPhase::Moved, command.point); break;
        case Kind::Release: target_.touch(TouchPhase::Ended, command.point); break;
        case Kind::Drag:
            target_.touch(TouchPhase::Began, command.point);
            if (command.seconds <= halfFrame_) {
                target_.touch(TouchPhase::Moved, command.point2);
                target_.touch(TouchPhase::Ended, command.point2);
            } else {
                block_ = Block::Drag;
                // Points into commands_, which must not be changed while the drag runs.
                drag_ = &command;
                dragStart_ = now;
            }
            break;
        case Kind::Key: target_.key(command.key); break;
        case Kind::Background: target_.background(); break;
        case Kind::Foreground: target_.foreground(); break;
        case Kind::Shot: {
            // Each shot gets its own flag, shared with the callback, so a late answer after the
            // timeout cannot mark a newer shot as done or write to a player that is gone. Success
            // is ignored: a failed shot also lets the script go on.
            auto done = std::make_shared<bool>(false);
            shotDone_ = done;
            block_ = Block::Shot;
            until_ = now + ShotTimeout;
            target_.shot(command.file, [done](bool) { *done = true; });
            break;
        }
        case Kind::Dump: target_.dump(command.file); break;
        case Kind::Quit: finished_ = true; break;
    }
}

}  // namespace runner
