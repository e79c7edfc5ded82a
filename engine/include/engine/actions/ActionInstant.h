#pragma once
// Actions that happen at once, on the step where their turn comes (never when they are run):
// run alone, they act on the next frame's action step; inside a sequence, on the frame the step
// before them ends, in sequence order.

#include <functional>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    void update(float t) override;
};

// Sets the target's position.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    bool initWithPosition(const Vec2& position);
    void update(float t) override;

private:
    Vec2 position_;
};

// Removes the target from its parent, with clean-up by default. When run by the action manager
// the clean-up (which stops the target's actions) follows once the running action has finished
// its step, so the instant steps after this one in a sequence still run in the same frame.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);
    void update(float t) override;

private:
    bool cleanup_ = true;
};

// Calls a function.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    bool initWithFunction(std::function<void()> function);
    void update(float t) override;

private:
    std::function<void()> function_;
};

// Calls a function with the target node.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> function);
    bool initWithFunction(std::function<void(Node*)> function);
    void update(float t) override;

private:
    std::function<void(Node*)> function_;
};

}  // namespace engine
