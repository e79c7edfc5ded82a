#pragma once
// One-pole and biquad (RBJ cookbook) filters; both may be re-tuned on any sample for sweeps.

namespace soundgen {

class OnePole {
public:
    explicit OnePole(double cutoffHz = 1000.0);
    void setCutoff(double cutoffHz);
    float lowpass(float x);
    float highpass(float x);  // x minus its lowpass

private:
    double coefficient_ = 0.0;
    double state_ = 0.0;
};

class Biquad {
public:
    enum class Type { LowPass, HighPass, BandPass, Peak, Notch };

    Biquad() = default;
    Biquad(Type type, double frequencyHz, double q, double gainDb = 0.0);
    void set(Type type, double frequencyHz, double q, double gainDb = 0.0);
    float process(float x);
    void reset();

private:
    double b0_ = 1.0, b1_ = 0.0, b2_ = 0.0, a1_ = 0.0, a2_ = 0.0;
    double x1_ = 0.0, x2_ = 0.0, y1_ = 0.0, y2_ = 0.0;
};

}  // namespace soundgen
