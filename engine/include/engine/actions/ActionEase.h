#pragma once
// Easing wrappers: run an interval action with its progress reshaped by a curve (Easing.h). The
// wrapper lasts as long as the inner action, starts and stops it with itself, and its completing
// step gives the inner action update(1).

#include "engine/actions/Action.h"

namespace engine {

class ActionEase : public ActionInterval {
public:
    // A null inner action is logged; the wrapper then lasts 0 s and does nothing.
    bool initWithAction(ActionInterval* action);
    ~ActionEase() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    double getExactDuration() const override { return inner_ ? inner_->getExactDuration() : 0.0; }
    ActionInterval* getInnerAction() const { return inner_; }
    // The curve: progress 0..1 to eased progress.
    virtual float ease(float t) const = 0;

protected:
    ActionInterval* inner_ = nullptr;  // retained
    bool innerRunning_ = false;
};

// An easing with a rate (the power curves).
class ActionEaseRate : public ActionEase {
public:
    float getRate() const { return rate_; }
    void setRate(float rate) { rate_ = rate; }

protected:
    float rate_ = 2;
};

// An easing with a period (the elastic curves).
class ActionEasePeriod : public ActionEase {
public:
    float getPeriod() const { return period_; }
    void setPeriod(float period) { period_ = period; }

protected:
    float period_ = 0.3f;
};

class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* action);
    float ease(float t) const override;
};

class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* action);
    float ease(float t) const override;
};

class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create(ActionInterval* action);
    float ease(float t) const override;
};

class EaseElasticIn : public ActionEasePeriod {
public:
    static EaseElasticIn* create(ActionInterval* action, float period = 0.3f);
    float ease(float t) const override;
};

class EaseElasticOut : public ActionEasePeriod {
public:
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);
    float ease(float t) const override;
};

class EaseElasticInOut : public ActionEasePeriod {
public:
    static EaseElasticInOut* create(ActionInterval* action, float period = 0.3f);
    float ease(float t) const override;
};

// t^rate.
class EaseIn : public ActionEaseRate {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    float ease(float t) const override;
};

// t^(1/rate).
class EaseOut : public ActionEaseRate {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    float ease(float t) const override;
};

class EaseInOut : public ActionEaseRate {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    float ease(float t) const override;
};

class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action);
    float ease(float t) const override;
};

class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);
    float ease(float t) const override;
};

class EaseBounceIn : public ActionEase {
public:
    static EaseBounceIn* create(ActionInterval* action);
    float ease(float t) const override;
};

class EaseBounceOut : public ActionEase {
public:
    static EaseBounceOut* create(ActionInterval* action);
    float ease(float t) const override;
};

}  // namespace engine
