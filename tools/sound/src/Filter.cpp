/*
 * Filters a signal one sample at a time. Each object carries the history of a single stream, so
 * channels must not share one. Tuning replaces the coefficients and leaves that history in place,
 * which lets a sweep run on without a restart.
 */
#include "Filter.h"

#include <algorithm>
#include <cmath>

#include "Audio.h"

namespace soundgen {
namespace {

// The upper limit, 21609 Hz, lies just under half the sample rate, which keeps w0 below pi and
// alpha above zero.
double clampFrequency(double hz) { return std::clamp(hz, 5.0, kSampleRate * 0.49); }

}  // namespace

OnePole::OnePole(double cutoffHz) { setCutoff(cutoffHz); }

void OnePole::setCutoff(double cutoffHz) {
    coefficient_ = 1.0 - std::exp(-kTwoPi * clampFrequency(cutoffHz) / kSampleRate);
}

float OnePole::lowpass(float x) {
    state_ += coefficient_ * (x - state_);
    return static_cast<float>(state_);
}

// Advances the same state as lowpass, so calling both for one sample steps the filter twice.
float OnePole::highpass(float x) { return x - lowpass(x); }

Biquad::Biquad(Type type, double frequencyHz, double q, double gainDb) { set(type, frequencyHz, q, gainDb); }

void Biquad::set(Type type, double frequencyHz, double q, double gainDb) {
    const double w0 = kTwoPi * clampFrequency(frequencyHz) / kSampleRate;
    const double cosw = std::cos(w0);
    const double alpha = std::sin(w0) / (2.0 * std::max(q, 0.05));
    // Only Peak uses this square root of the linear gain, because its centre gain works out as a *
    // a: 12 dB gives a near 2 and a peak near 4.
    const double a = std::pow(10.0, gainDb / 40.0);
    double b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
    switch (type) {
        case Type::LowPass:
            b0 = (1 - cosw) / 2; b1 = 1 - cosw; b2 = (1 - cosw) / 2;
            a0 = 1 + alpha; a1 = -2 * cosw; a2 = 1 - alpha;
            break;
        case Type::HighPass:
            b0 = (1 + cosw) / 2; b1 = -(1 + cosw); b2 = (1 + cosw) / 2;
            a0 = 1 + alpha; a1 = -2 * cosw; a2 = 1 - alpha;
            break;
        case Type::BandPass:  // constant 0 dB peak gain
            b0 = alpha; b1 = 0; b2 = -alpha;
            a0 = 1 + alpha; a1 = -2 * cosw; a2 = 1 - alpha;
            break;
        case Type::Peak:
            b0 = 1 + alpha * a; b1 = -2 * cosw; b2 = 1 - alpha * a;
            a0 = 1 + alpha / a; a1 = -2 * cosw; a2 = 1 - alpha / a;
            break;
        case Type::Notch:
            b0 = 1; b1 = -2 * cosw; b2 = 1;
            a0 = 1 + alpha; a1 = -2 * cosw; a2 = 1 - alpha;
            break;
    }
    // Scaling by a0 once here spares process a division on each sample.
    b0_ = b0 / a0; b1_ = b1 / a0; b2_ = b2 / a0; a1_ = a1 / a0; a2_ = a2 / a0;
}

float Biquad::process(float x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_; x1_ = x;
    y2_ = y1_; y1_ = y;
    return static_cast<float>(y);
}

void Biquad::reset() { x1_ = x2_ = y1_ = y2_ = 0.0; }

}  // namespace soundgen
