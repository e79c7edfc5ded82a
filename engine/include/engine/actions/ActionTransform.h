#pragma once
// Scale, rotation and skew over time. "To" actions go from the value at the start to the given
// one and end exactly on it; ScaleBy multiplies and SkewBy adds to the value at the start.
// RotateBy adds its own change each step (like a move-by), so it adds up with other rotations.

#include "engine/actions/Action.h"

namespace engine {

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool initWithDuration(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float endX_ = 1, endY_ = 1;
    float startX_ = 1, startY_ = 1;
};

// Multiplies the scale at the start by the factors.
class ScaleBy : public ActionInterval {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    bool initWithDuration(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float byX_ = 1, byY_ = 1;
    float startX_ = 1, startY_ = 1;
};

// Turns the shortest way: the difference from the start is normalised into [-180, 180] degrees.
// The last step sets the rotation to the given angle itself.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool initWithDuration(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float end_ = 0;
    float start_ = 0;
    float difference_ = 0;
};

// Degrees, positive clockwise.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    bool initWithDuration(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* reverse() const;

protected:
    float delta_ = 0;
    float start_ = 0;
    float previous_ = 0;
};

class SkewTo : public ActionInterval {
public:
    static SkewTo* create(float duration, float skewX, float skewY);
    bool initWithDuration(float duration, float skewX, float skewY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float endX_ = 0, endY_ = 0;
    float startX_ = 0, startY_ = 0;
};

// Adds to the skew at the start.
class SkewBy : public ActionInterval {
public:
    static SkewBy* create(float duration, float deltaX, float deltaY);
    bool initWithDuration(float duration, float deltaX, float deltaY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float deltaX_ = 0, deltaY_ = 0;
    float startX_ = 0, startY_ = 0;
};

}  // namespace engine
