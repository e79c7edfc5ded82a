#pragma once
// Waiting and combining actions.
//
// Parts are run with their exact time since they started, so a part ends on the same frame as it
// would alone, and an instant part runs on the frame its turn comes. When a part's callback stops
// (or restarts) the composite, the composite does nothing more in that step. Parts are started
// when their turn comes and stopped when they complete or when the composite is stopped.
// Null parts are logged and left out.

#include <cstddef>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    void update(float t) override;
};

// Runs its parts one after the other.
class Sequence : public ActionInterval {
public:
    // Sequence::create(a, b, c); null arguments are skipped.
    template <class... Parts>
    static Sequence* create(Parts... parts) {
        return create(std::vector<FiniteTimeAction*>{parts...});
    }
    static Sequence* create(const std::vector<FiniteTimeAction*>& parts);
    bool initWithActions(const std::vector<FiniteTimeAction*>& parts);
    ~Sequence() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    double getExactDuration() const override { return total_; }
    size_t getPartCount() const { return parts_.size(); }

protected:
    void updateTime(double time, bool complete) override;

private:
    std::vector<FiniteTimeAction*> parts_;  // retained
    std::vector<double> starts_;            // start time of each part
    double total_ = 0;
    size_t current_ = 0;
    bool currentRunning_ = false;
};

// Runs its parts at the same time; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    template <class... Parts>
    static Spawn* create(Parts... parts) {
        return create(std::vector<FiniteTimeAction*>{parts...});
    }
    static Spawn* create(const std::vector<FiniteTimeAction*>& parts);
    bool initWithActions(const std::vector<FiniteTimeAction*>& parts);
    ~Spawn() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    double getExactDuration() const override { return total_; }

protected:
    void updateTime(double time, bool complete) override;

private:
    std::vector<FiniteTimeAction*> parts_;  // retained
    std::vector<char> running_;             // per part: started and not yet stopped
    double total_ = 0;
    bool partsStarted_ = false;
};

// Runs an action `times` times; lasts times × its duration. The same inner object is restarted.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool initWithAction(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    double getExactDuration() const override;
    FiniteTimeAction* getInnerAction() const { return inner_; }

protected:
    void updateTime(double time, bool complete) override;

private:
    FiniteTimeAction* inner_ = nullptr;  // retained
    unsigned times_ = 0;
    unsigned count_ = 0;
    bool innerRunning_ = false;
};

// Runs an action again and again, never done. Each time the inner action completes it is stopped
// and the same object is started again with the time left over, so cycles stay on the frame grid.
// An inner action of zero duration runs once per step.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    bool initWithAction(FiniteTimeAction* action);
    ~RepeatForever() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void advanceTo(double time) override;
    bool isDone() const override { return false; }
    FiniteTimeAction* getInnerAction() const { return inner_; }
    uint64_t getCycleCount() const { return cycles_; }

private:
    FiniteTimeAction* inner_ = nullptr;  // retained
    double cycleStart_ = 0;
    uint64_t cycles_ = 0;
    bool innerRunning_ = false;
};

// Runs an action faster (speed > 1) or slower; done when the inner action is.
class Speed : public Action {
public:
    static Speed* create(Action* action, float speed);
    bool initWithAction(Action* action, float speed);
    ~Speed() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override;
    float getSpeed() const { return speed_; }
    void setSpeed(float speed);
    Action* getInnerAction() const { return inner_; }

private:
    Action* inner_ = nullptr;  // retained
    float speed_ = 1;
    bool innerRunning_ = false;
};

}  // namespace engine
