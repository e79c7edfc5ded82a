/*
 * Actions that do their whole work in a single update() and ignore the progress value passed to
 * it. Most act on target_ and do nothing when it is null. Removing a node from inside its own
 * action is the delicate case, and is split between this code and the ActionManager that is
 * ticking.
 */
#include "engine/actions/ActionInstant.h"

#include "engine/actions/ActionManager.h"
#include "engine/scene/Node.h"

namespace engine {

Show* Show::create() { return autoreleased(new Show()); }

void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() { return autoreleased(new Hide()); }

void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() { return autoreleased(new ToggleVisibility()); }

// The result depends on the current state, so a second update() would undo the first.
void ToggleVisibility::update(float) {
    if (target_) target_->setVisible(!target_->isVisible());
}

Place* Place::create(const Vec2& position) {
    auto* action = new Place();
    action->initWithPosition(position);
    return autoreleased(action);
}

bool Place::initWithPosition(const Vec2& position) {
    position_ = position;
    return true;
}

void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* action = new RemoveSelf();
    action->init(cleanup);
    return autoreleased(action);
}

bool RemoveSelf::init(bool cleanup) {
    cleanup_ = cleanup;
    return true;
}

void RemoveSelf::update(float) {
    Node* node = target_;
    // A node without a parent is already detached, so there is nothing to remove.
    if (!node || !node->getParent()) return;
    ActionManager* manager = ActionManager::current();
    // Outside a tick, or when no cleanup is wanted, nothing has to be deferred and the node
    // handles both parts itself.
    if (!cleanup_ || !manager) {
        node->removeFromParentAndCleanup(cleanup_);
        return;
    }
    // Held across the removal: the parent may have had the last reference besides the manager.
    node->retain();
    // Detached now but not cleaned up: the manager runs cleanup() once the current step has
    // returned, and skips it if the node has a parent again by then.
    node->removeFromParentAndCleanup(false);
    manager->cleanupAfterStep(node);
    node->release();
}

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* action = new CallFunc();
    action->initWithFunction(std::move(function));
    return autoreleased(action);
}

bool CallFunc::initWithFunction(std::function<void()> function) {
    function_ = std::move(function);
    return true;
}

void CallFunc::update(float) {
    // Calling an empty std::function throws, hence the test. The tick loop retains the action
    // during its step, so function_ survives even if the callback removes this action.
    if (function_) function_();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    auto* action = new CallFuncN();
    action->initWithFunction(std::move(function));
    return autoreleased(action);
}

bool CallFuncN::initWithFunction(std::function<void(Node*)> function) {
    function_ = std::move(function);
    return true;
}

void CallFuncN::update(float) {
    // Unlike the node actions above, this one still runs without a target and then passes null to
    // the callback.
    if (function_) function_(target_);
}

}  // namespace engine
