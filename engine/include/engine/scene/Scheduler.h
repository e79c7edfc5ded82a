#pragma once
// Per-frame updates and timers, keyed by target node. Timers and updates of a paused target do not
// run; nothing runs while the director's animation is stopped. Scheduling and unscheduling from
// inside a callback is safe.

#include <cstdint>
#include <functional>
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

private:
    struct Impl;
    Impl* impl_;
};

}  // namespace engine
