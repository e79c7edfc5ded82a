#pragma once
// Amplitude envelopes and time curves. Attacks rise along a raised cosine (no clicks), decays fall
// exponentially, releases fall along a raised cosine to exactly zero.

#include <initializer_list>
#include <vector>

namespace soundgen {

// 0 at x <= 0, 1 at x >= 1, a raised-cosine step in between.
double smoothStep(double x);

struct Envelope {
    double attack = 0.005;   // seconds to full level
    double hold = 0.0;       // seconds at full level
    double decay = 0.2;      // time constant (seconds) of the fall toward `sustain`
    double sustain = 0.0;    // level held while the gate is open
    double release = 0.05;   // seconds from the gate's end to silence
    double gate = -1.0;      // seconds the note is held; negative: never released

    // A struck sound: quick rise, exponential fall.
    static Envelope percussive(double attack, double decay);
    // A held sound: rise, decay to a level, release after `gate` seconds.
    static Envelope adsr(double attack, double decay, double sustain, double release, double gate);
    // A swell: rise over `attack`, stay, fall over `release` ending at `length`.
    static Envelope swell(double attack, double release, double length);

    double at(double t) const;
};

// A curve through values spread evenly over 0..1 (first value at 0, last at 1), cosine-interpolated;
// `exponential` interpolates in the log domain (for frequencies).
class Contour {
public:
    Contour() = default;
    Contour(std::initializer_list<double> values, bool exponential = false);
    Contour(std::vector<double> values, bool exponential = false);

    double at(double x) const;
    bool empty() const { return values_.empty(); }

private:
    std::vector<double> values_;
    bool exponential_ = false;
};

}  // namespace soundgen
