#pragma once
// Per-frame updates and timers, keyed by target node. Timers and updates of a paused target do not
// run (and their time does not advance); nothing runs while the director's animation is stopped.
// Scheduling and unscheduling from inside a callback is safe.
//
// A tick runs the updates (by priority, then registration order), then the timers (in the order
// they were scheduled). Anything scheduled during a tick starts at the next tick, so a timer with
// delay 0 scheduled from an update or a timer runs on the next frame, not in the current one.
// Timer time is kept in double precision and a timer fires on the tick where its elapsed time
// reaches the interval within 1e-6 s: an interval of 1.5 s on a 60 Hz clock fires on ticks 90,
// 180, ... A timer's first run comes one interval after it was scheduled, or after `delay` when
// delay > 0; scheduling a key that the target already has replaces the old timer. A target is
// not retained, but it is kept alive while its own callback runs. Pause state is remembered per
// target even when it has nothing scheduled, so work scheduled on a paused target starts paused.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Node;

class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs updates (by priority, then registration order) and due timers.
    void tick(float dt);

    void scheduleUpdate(Node* target, int priority);
    void unscheduleUpdate(Node* target);
    bool isUpdateScheduled(const Node* target) const;

    // repeat: extra runs after the first (0xffffffff = forever).
    void schedule(std::function<void(float)> callback, Node* target, float interval, unsigned repeat,
                  float delay, const std::string& key);
    void unschedule(const std::string& key, Node* target);
    bool isScheduled(const std::string& key, const Node* target) const;
    void unscheduleAllForTarget(Node* target);

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;
    // Drops everything about the target, its pause state included (a node's destructor calls it).
    void forgetTarget(const Node* target);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
