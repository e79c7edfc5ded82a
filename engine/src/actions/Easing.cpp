/*
 * Maps animation progress t, running from 0 to 1, onto eased progress for sine, elastic, power,
 * back and bounce curves. Each public function first returns exactly 0 or 1 at or beyond the ends,
 * then evaluates its formula in double and narrows to float. The file keeps no state, so calls are
 * independent of each other.
 */
#include "engine/actions/Easing.h"

#include <cmath>

namespace engine::easing {

namespace {

constexpr double pi = 3.14159265358979323846;
// The classic overshoot of the back curves (about 10 %).
constexpr double backOvershoot = 1.70158;

bool atEnd(float t) { return t <= 0.0f || t >= 1.0f; }
float endValue(float t) { return t <= 0.0f ? 0.0f : 1.0f; }

// A period must be finite and above zero because the elastic formulas divide by it; other values
// become 0.3.
double validPeriod(float period) { return std::isfinite(period) && period > 0 ? period : 0.3; }
// Falling back to 1 makes the power curves linear and keeps powerOut from dividing by zero.
double validRate(float rate) { return std::isfinite(rate) && rate > 0 ? rate : 1.0; }

// Reaches 1 at t = 1, but at t = 0 a remnant of up to 2^-10 can be left, which the callers' end
// check hides.
double elasticInRaw(double t, double p) {
    return -std::pow(2.0, 10.0 * (t - 1.0)) * std::sin((t - 1.0 - p / 4.0) * 2.0 * pi / p);
}

double elasticOutRaw(double t, double p) {
    return std::pow(2.0, -10.0 * t) * std::sin((t - p / 4.0) * 2.0 * pi / p) + 1.0;
}

double bounceOutRaw(double t) {
    // Four parabolic arcs of shrinking height; 7.5625 = 2.75^2 makes the first one reach 1.
    constexpr double k = 7.5625, w = 2.75;
    if (t < 1.0 / w) return k * t * t;
    if (t < 2.0 / w) {
        // Centres the second arc on its lowest point, 0.75; at its edges 7.5625 * (0.5 / 2.75)^2
        // adds 0.25, so it meets its neighbours at 1.
        t -= 1.5 / w;
        return k * t * t + 0.75;
    }
    if (t < 2.5 / w) {
        t -= 2.25 / w;
        return k * t * t + 0.9375;
    }
    t -= 2.625 / w;
    return k * t * t + 0.984375;
}

}  // namespace

float sineIn(float t) {
    if (atEnd(t)) return endValue(t);
    return static_cast<float>(1.0 - std::cos(t * pi / 2.0));
}

float sineOut(float t) {
    if (atEnd(t)) return endValue(t);
    return static_cast<float>(std::sin(t * pi / 2.0));
}

float sineInOut(float t) {
    if (atEnd(t)) return endValue(t);
    return static_cast<float>(-(std::cos(pi * t) - 1.0) / 2.0);
}

float elasticIn(float t, float period) {
    if (atEnd(t)) return endValue(t);
    return static_cast<float>(elasticInRaw(t, validPeriod(period)));
}

float elasticOut(float t, float period) {
    if (atEnd(t)) return endValue(t);
    return static_cast<float>(elasticOutRaw(t, validPeriod(period)));
}

float elasticInOut(float t, float period) {
    if (atEnd(t)) return endValue(t);
    double p = validPeriod(period), u = 2.0 * t;
    // Both halves meet at 0.5: the first ends at 1 / 2, the second starts at (0 + 1) / 2.
    return static_cast<float>(u < 1.0 ? elasticInRaw(u, p) / 2.0 : (elasticOutRaw(u - 1.0, p) + 1.0) / 2.0);
}

float powerIn(float t, float rate) {
    if (atEnd(t)) return endValue(t);
    return static_cast<float>(std::pow(static_cast<double>(t), validRate(rate)));
}

float powerOut(float t, float rate) {
    if (atEnd(t)) return endValue(t);
    return static_cast<float>(std::pow(static_cast<double>(t), 1.0 / validRate(rate)));
}

float powerInOut(float t, float rate) {
    if (atEnd(t)) return endValue(t);
    double r = validRate(rate), u = 2.0 * t;
    // With rate 2, t = 0.25 gives 0.5^2 / 2 = 0.125 and t = 0.75 gives 1 - 0.5^2 / 2 = 0.875.
    return static_cast<float>(u < 1.0 ? std::pow(u, r) / 2.0 : 1.0 - std::pow(2.0 - u, r) / 2.0);
}

float backIn(float t) {
    if (atEnd(t)) return endValue(t);
    double s = backOvershoot;
    // Negative while t is below s / (s + 1), about 0.63, so the value first moves backwards.
    return static_cast<float>(t * t * ((s + 1.0) * t - s));
}

float backOut(float t) {
    if (atEnd(t)) return endValue(t);
    double s = backOvershoot, u = t - 1.0;
    return static_cast<float>(u * u * ((s + 1.0) * u + s) + 1.0);
}

float bounceOut(float t) {
    if (atEnd(t)) return endValue(t);
    return static_cast<float>(bounceOutRaw(t));
}

float bounceIn(float t) {
    if (atEnd(t)) return endValue(t);
    return static_cast<float>(1.0 - bounceOutRaw(1.0 - t));
}

}  // namespace engine::easing
