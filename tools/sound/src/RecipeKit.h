#pragma once
// Building blocks shared by the effect recipes (internal to the recipe files).

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "Audio.h"
#include "Envelope.h"
#include "Filter.h"
#include "Impact.h"
#include "Mix.h"
#include "Noise.h"
#include "Oscillator.h"
#include "Recipes.h"
#include "Voice.h"

namespace soundgen::kit {

inline Audio mono(Samples samples) {
    Audio audio;
    audio.channels.push_back(std::move(samples));
    return audio;
}

// Fills `seconds` of samples from f(t).
template <class F>
Samples synth(double seconds, F&& f) {
    Samples out(samplesFor(seconds));
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<float>(f(secondsOf(i)));
    return out;
}

// A tone whose frequency follows `hz` over its length, shaped by `envelope`.
inline Samples glide(double seconds, const Contour& hz, const Envelope& envelope, Wave wave = Wave::Sine) {
    Oscillator oscillator(wave);
    return synth(seconds, [&](double t) { return oscillator.next(hz.at(t / seconds)) * envelope.at(t); });
}

// Noise through a band-pass whose centre follows `centreHz`; `level` shapes it over its length.
inline Samples bandNoise(Random& random, double seconds, const Contour& centreHz, double q, const Envelope& envelope,
                         const Contour& level = Contour{1.0}) {
    Noise noise(random.split());
    Biquad band;
    Samples out(samplesFor(seconds));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = secondsOf(i);
        const double x = t / seconds;
        if (i % 32 == 0) band.set(Biquad::Type::BandPass, centreHz.at(x), q);
        out[i] = static_cast<float>(band.process(noise.white()) * envelope.at(t) * level.at(x));
    }
    return out;
}

// Noise through a low-pass whose cutoff follows `cutoffHz`.
inline Samples lowNoise(Random& random, double seconds, const Contour& cutoffHz, const Envelope& envelope) {
    Noise noise(random.split());
    Biquad low;
    Samples out(samplesFor(seconds));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = secondsOf(i);
        if (i % 32 == 0) low.set(Biquad::Type::LowPass, cutoffHz.at(t / seconds), 0.7);
        out[i] = static_cast<float>(low.process(noise.white()) * envelope.at(t));
    }
    return out;
}

// A water drop: a sine whose pitch rises as the bubble closes.
inline Samples droplet(double pitch, double seconds, double rise) {
    double phase = 0.0;
    const Envelope envelope = Envelope::percussive(0.002, seconds * 0.45);
    return synth(seconds, [&](double t) {
        phase += pitch * std::pow(rise, t / seconds) / kSampleRate;
        return std::sin(kTwoPi * phase) * envelope.at(t);
    });
}

// Sprinkles `count` grains over [start, end) seconds of `out`; make(random) renders one grain and
// `gain` may shape their level by time (0..1 over the span).
inline void scatter(Samples& out, Random& random, int count, double start, double end,
                    const std::function<Samples(Random&)>& make,
                    const std::function<double(double)>& gain = [](double) { return 1.0; }) {
    for (int i = 0; i < count; ++i) {
        const double x = random.uniform();
        const double t = start + (end - start) * x;
        addAt(out, make(random), static_cast<long>(samplesFor(t)), static_cast<float>(gain(x)));
    }
}

inline Samples strikeOf(Random& random, Material material, double pitch, double seconds, double hardness = 0.6,
                        double ring = 1.0) {
    StrikeSpec spec;
    spec.material = material;
    spec.pitch = pitch;
    spec.length = seconds;
    spec.hardness = hardness;
    spec.ring = ring;
    return strike(spec, random);
}

inline void multiply(Samples& samples, const std::function<double(double)>& f) {
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] *= static_cast<float>(f(secondsOf(i)));
}

// A slowly wandering value in -1..1 (smoothed random steps), for natural wobble.
class Wander {
public:
    Wander(Random& random, double rateHz) : random_(random.split()), filter_(rateHz) {}
    double next() { return std::clamp(filter_.lowpass(static_cast<float>(random_.bipolar())) * 4.0, -1.0, 1.0); }

private:
    Random random_;
    OnePole filter_;
};

// The render length of a loop recipe: the planned length plus the overlap to cross-fade.
inline double renderLength(const RecipeInput& in) { return in.length + in.overlap; }

}  // namespace soundgen::kit
