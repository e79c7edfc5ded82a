/*
 * Produces one sample per call from a phase counted in cycles. nextModulated asks shape for the
 * value at the current phase and only then advances, and next is the same with no offset. The
 * jumps of saw, square and pulse are smoothed over one sample on either side by polyBlep.
 */
#include "Oscillator.h"

#include <cmath>

#include "Audio.h"

namespace soundgen {
namespace {

// Using floor handles negative phases too: -0.25 becomes 0.75.
double wrap(double phase) { return phase - std::floor(phase); }

// The polyBLEP residual that rounds off a unit step at phase 0 (t in cycles, dt the increment).
double polyBlep(double t, double dt) {
    // A zero increment has no neighbouring samples to smooth and would be divided by below.
    if (dt <= 0.0) return 0.0;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

Oscillator::Oscillator(Wave wave, double phase, double pulseWidth)
    : wave_(wave), phase_(wrap(phase)), pulseWidth_(pulseWidth) {}

float Oscillator::shape(double phase, double dt) const {
    switch (wave_) {
        case Wave::Sine:
            return static_cast<float>(std::sin(kTwoPi * phase));
        case Wave::Triangle: {
            const double x = 4.0 * phase;
            return static_cast<float>(phase < 0.5 ? x - 1.0 : 3.0 - x);
        }
        case Wave::Saw:
            return static_cast<float>(2.0 * phase - 1.0 - polyBlep(phase, dt));
        case Wave::Square:
        case Wave::Pulse: {
            const double width = wave_ == Wave::Square ? 0.5 : pulseWidth_;
            double value = phase < width ? 1.0 : -1.0;
            value += polyBlep(phase, dt);
            // Shifts the phase so that the falling edge lands on 0: with width 0.25, phase 0.25
            // wraps to 0.
            value -= polyBlep(wrap(phase + 1.0 - width), dt);
            return static_cast<float>(value);
        }
    }
    return 0.0f;
}

float Oscillator::next(double frequency) { return nextModulated(frequency, 0.0); }

float Oscillator::nextModulated(double frequency, double phaseOffset) {
    // The smoothing width must be positive even when a negative frequency runs the phase
    // backwards.
    const double dt = std::fabs(frequency) / kSampleRate;
    const float value = shape(wrap(phase_ + phaseOffset), dt);
    // The offset stays out of the stored phase, so modulation does not build up from sample to
    // sample.
    phase_ = wrap(phase_ + frequency / kSampleRate);
    return value;
}

}  // namespace soundgen
