#pragma once
// Steps every running action once per frame. Actions of a target run in the order they were
// started; a finished action is removed in the same step, so it is no longer counted afterwards.
// Adding and removing actions from inside an action's step is safe.

#include <cstddef>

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

    // Retains the action until it finishes or is stopped; starts it on the target.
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

private:
    struct Impl;
    Impl* impl_;
};

}  // namespace engine
