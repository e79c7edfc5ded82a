/*
 * Computes levels over time: an envelope gives the amplitude at t seconds, a contour the value of
 * a curve at a position from 0 to 1. The factory functions only fill in stage settings, and
 * evaluation changes nothing, so times may be asked for in any order. Both share one raised-cosine
 * step.
 */
#include "Envelope.h"

#include <algorithm>
#include <cmath>

#include "Audio.h"

namespace soundgen {

double smoothStep(double x) {
    if (x <= 0.0) return 0.0;
    if (x >= 1.0) return 1.0;
    return 0.5 - 0.5 * std::cos(kPi * x);
}

Envelope Envelope::percussive(double attack, double decay) {
    Envelope e;
    e.attack = attack;
    e.decay = decay;
    e.sustain = 0.0;
    return e;
}

Envelope Envelope::adsr(double attack, double decay, double sustain, double release, double gate) {
    Envelope e;
    e.attack = attack;
    e.decay = decay;
    e.sustain = sustain;
    e.release = release;
    e.gate = gate;
    return e;
}

Envelope Envelope::swell(double attack, double release, double length) {
    Envelope e;
    e.attack = attack;
    // A hold this long keeps the decay stage out of reach, so after the attack only the release
    // lowers the level.
    e.hold = 1e9;
    e.decay = 1.0;
    e.sustain = 1.0;
    e.release = release;
    e.gate = std::max(0.0, length - release);
    return e;
}

double Envelope::at(double t) const {
    if (t < 0.0) return 0.0;
    double level;
    if (t < attack) {
        level = smoothStep(t / attack);
    } else if (t < attack + hold) {
        level = 1.0;
    } else {
        const double since = t - attack - hold;
        level = sustain + (1.0 - sustain) * std::exp(-since / std::max(decay, 1e-4));
    }
    // The release scales whatever level the earlier stages give, so a gate that closes during the
    // attack causes no jump.
    if (gate >= 0.0 && t > gate) level *= 1.0 - smoothStep((t - gate) / std::max(release, 1e-4));
    return level;
}

Contour::Contour(std::initializer_list<double> values, bool exponential)
    : values_(values), exponential_(exponential) {}

Contour::Contour(std::vector<double> values, bool exponential)
    : values_(std::move(values)), exponential_(exponential) {}

double Contour::at(double x) const {
    if (values_.empty()) return 0.0;
    if (values_.size() == 1) return values_.front();
    const double position = std::clamp(x, 0.0, 1.0) * static_cast<double>(values_.size() - 1);
    // Stopping at the last pair keeps index + 1 valid at x = 1. With three values, x = 0.75 gives
    // position 1.5, index 1 and blend 0.5.
    const std::size_t index = std::min(static_cast<std::size_t>(position), values_.size() - 2);
    const double blend = smoothStep(position - static_cast<double>(index));
    const double a = values_[index];
    const double b = values_[index + 1];
    // Halfway from 200 to 800 this gives 400, where the linear form gives 500.
    if (exponential_ && a > 0.0 && b > 0.0) return a * std::pow(b / a, blend);
    return a + (b - a) * blend;
}

}  // namespace soundgen
