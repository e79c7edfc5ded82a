#pragma once
// Timed actions. An action runs on one target node; the node's action manager steps it once per
// frame while the node runs and is not paused, in the order actions were started.
//
// Timing is exact to the frame: elapsed time is kept in double precision and an interval action
// completes on the frame where elapsed reaches its duration within ActionInterval::Epsilon, so that
// 0.5 s + 0.5 s on a 60 Hz clock ends on frame 60. The completing step calls update(1) exactly
// once; a duration of 0 is a single update(1). stop() is called when an action completes and when
// it is removed early (stop-all, stop-by-tag, clean-up). Stopping an action from inside its own
// callback is safe: it does nothing more and is not freed while its callback runs.
//
// The first step after an action starts advances it by that step's dt, so a 1 s action on a 60 Hz
// clock completes on its 60th step. An action run during a frame's action step is first stepped
// on the next frame.
//
// Composite actions (sequence, spawn, repeat) drive their parts with advanceTo(time), the exact
// time since the part started, so that parts end on the same frame as they would alone.

#include <cstdint>

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int InvalidTag = -1;

    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual bool isDone() const;
    // dt in seconds since the last step.
    virtual void step(float dt);
    // t: progress from 0 to 1.
    virtual void update(float t);

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // Changes every time the action is started or stopped. A composite action compares it before
    // and after running a part: a change means a callback stopped (or restarted) it, and the
    // composite must then do nothing more.
    uint32_t getRunGeneration() const { return runGeneration_; }

protected:
    Action() = default;
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = InvalidTag;
    uint32_t runGeneration_ = 0;
};

// An action with a duration.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }
    // The duration in double precision (composites sum their parts' durations in double).
    virtual double getExactDuration() const { return duration_; }
    // Brings the action to `time` seconds after its start. The call that reaches the duration
    // completes it with update(1); later calls do nothing. step(dt) is advanceTo(elapsed + dt).
    virtual void advanceTo(double time);

protected:
    float duration_ = 0;
};

// Base of actions that run over time. Subclasses override update(t) (and startWithTarget / stop
// when they keep state); game code subclasses it too.
class ActionInterval : public FiniteTimeAction {
public:
    static constexpr double Epsilon = 1e-6;

    // A negative or non-finite duration is logged and taken as 0.
    bool initWithDuration(float duration);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void advanceTo(double time) override;
    bool isDone() const override;
    double getElapsed() const { return elapsed_; }

protected:
    // Called by advanceTo with the exact time since the start; `complete` is set on the call that
    // reaches the duration (time is then at least the duration). The default calls
    // update(time / duration), or update(1) when complete. Composites override this.
    virtual void updateTime(double time, bool complete);

    double elapsed_ = 0;
    // True from the start until the first step.
    bool firstTick_ = true;
    // Set when the completing update has been delivered.
    bool completed_ = false;
};

// Base of actions that happen at once: done after their single update(1).
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void advanceTo(double time) override;
    bool isDone() const override { return done_; }

protected:
    bool done_ = false;
};

}  // namespace engine
