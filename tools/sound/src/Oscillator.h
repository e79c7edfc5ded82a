#pragma once
// Phase-accumulating oscillators. The frequency may change on every sample (sweeps, vibrato, FM);
// saw, square and pulse are band-limited with polyBLEP so high notes do not alias.

namespace soundgen {

enum class Wave { Sine, Triangle, Saw, Square, Pulse };

class Oscillator {
public:
    explicit Oscillator(Wave wave = Wave::Sine, double phase = 0.0, double pulseWidth = 0.5);

    // One sample at `frequency` Hz, then the phase advances.
    float next(double frequency);
    // One sample with an extra phase offset in cycles (phase modulation for FM).
    float nextModulated(double frequency, double phaseOffset);

    void setPulseWidth(double width) { pulseWidth_ = width; }
    double phase() const { return phase_; }

private:
    float shape(double phase, double increment) const;

    Wave wave_;
    double phase_;  // cycles, 0..1
    double pulseWidth_;
};

}  // namespace soundgen
