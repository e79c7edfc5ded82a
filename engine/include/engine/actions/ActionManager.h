#pragma once
// Steps every running action once per frame. Actions of a target run in the order they were
// started; targets in the order they first received an action. A finished action is stopped and
// removed in the same step, so it is no longer counted afterwards.
//
// Adding and removing actions from inside an action's step is safe. An action added during a
// tick is counted at once but first stepped on the next tick. An action removed during a tick
// does nothing more; the manager keeps it alive until its own step has returned.
//
// Running actions are retained; so is each target while it has actions (a node removed without
// clean-up keeps its actions, paused, until it is cleaned up or they are stopped). The manager
// lets go of a target through the autorelease pool, never in the middle of a call.

#include <cstddef>
#include <memory>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void tick(float dt);

    // Retains the action until it finishes or is stopped; starts it on the target. `paused` is
    // the target's current state (not running, or paused): it applies to all of the target's
    // actions until pauseTarget / resumeTarget or the next addAction changes it. An action that
    // is already running is refused with a log line.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    // Removes every action with this tag on the target.
    void removeActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActionsInTargetByTag(const Node* target, int tag) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;
    size_t getNumberOfTargets() const;

    // Runs target->cleanup() once the action being stepped has returned from its step (at once
    // when no step is running), if the target has no parent by then. Remove-self uses this so
    // that the instant steps after it in a sequence still run in the same frame.
    void cleanupAfterStep(Node* target);
    // The manager whose tick is running on this thread, or null.
    static ActionManager* current();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
