#pragma once
// Noise colours drawn from a seeded Random: white, and brown (-6 dB/octave) for rumbles.

#include "Random.h"

namespace soundgen {

class Noise {
public:
    explicit Noise(Random random) : random_(random) {}

    float white() { return static_cast<float>(random_.bipolar()); }

    float brown() {
        brown_ = (brown_ + 0.02 * random_.bipolar()) / 1.02;
        return static_cast<float>(brown_ * 3.5);
    }

private:
    Random random_;
    double brown_ = 0;
};

}  // namespace soundgen
