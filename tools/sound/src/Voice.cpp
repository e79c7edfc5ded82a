/*
 * Renders a VoiceSpec to samples by mixing a softened saw and breath noise into one source and
 * passing it through three parallel band-pass filters. Letters map to resonance settings, and
 * neighbouring letters are blended by position in the string. speak retunes the filters from that
 * blend every 32 samples, while pitch, envelope and loudness are read for each sample. Oscillator
 * and filter state lives within one speak call; calls share only the Random passed in.
 */
#include "Voice.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "Filter.h"
#include "Noise.h"
#include "Oscillator.h"

namespace soundgen {
namespace {

// Frequencies are in Hz before formantScale. Blending makes voiced and level fractional, so they
// act as mix weights, not flags.
struct VowelShape {
    std::array<double, 3> frequency;
    std::array<double, 3> gain;
    double voiced;  // 1 voiced, 0 breath only
    double level;   // 0 for silence
};

// An unknown letter gets the same shape as '@' instead of failing. Even the silent '-' needs
// nonzero frequencies, because blend divides by them.
VowelShape shapeOf(char letter) {
    switch (letter) {
        case 'a': return {{730, 1090, 2440}, {1.0, 0.55, 0.25}, 1.0, 1.0};
        case 'e': return {{530, 1840, 2480}, {1.0, 0.6, 0.3}, 1.0, 1.0};
        case 'i': return {{300, 2290, 3010}, {1.0, 0.5, 0.35}, 1.0, 0.9};
        case 'o': return {{570, 840, 2410}, {1.0, 0.6, 0.15}, 1.0, 1.0};
        case 'u': return {{320, 870, 2240}, {1.0, 0.35, 0.1}, 1.0, 0.9};
        case 'A': return {{660, 1720, 2410}, {1.0, 0.6, 0.3}, 1.0, 1.0};
        case '@': return {{520, 1190, 2390}, {1.0, 0.5, 0.2}, 1.0, 1.0};
        case 'm': return {{260, 1200, 2300}, {1.0, 0.08, 0.03}, 1.0, 0.7};
        case 'h': return {{700, 1300, 2500}, {0.8, 0.6, 0.4}, 0.0, 0.6};
        case '-': return {{500, 1500, 2500}, {1.0, 0.5, 0.2}, 1.0, 0.0};
        default: return {{520, 1190, 2390}, {1.0, 0.5, 0.2}, 1.0, 1.0};
    }
}

VowelShape blend(const VowelShape& a, const VowelShape& b, double x) {
    VowelShape out;
    for (int i = 0; i < 3; ++i) {
        // Interpolates by ratio, so equal steps sound like equal intervals: halfway from 870 to
        // 2290 Hz is about 1411, not 1580.
        out.frequency[i] = a.frequency[i] * std::pow(b.frequency[i] / a.frequency[i], x);
        out.gain[i] = a.gain[i] + (b.gain[i] - a.gain[i]) * x;
    }
    out.voiced = a.voiced + (b.voiced - a.voiced) * x;
    out.level = a.level + (b.level - a.level) * x;
    return out;
}

VowelShape shapeAt(const std::string& vowels, double x) {
    if (vowels.empty()) return shapeOf('@');
    if (vowels.size() == 1) return shapeOf(vowels[0]);
    const double position = std::clamp(x, 0.0, 1.0) * static_cast<double>(vowels.size() - 1);
    // At x = 1 the position is the last letter itself; capping the index leaves a fraction of 1 on
    // the final pair. The early returns above keep size() - 2 from wrapping around.
    const std::size_t index = std::min(static_cast<std::size_t>(position), vowels.size() - 2);
    return blend(shapeOf(vowels[index]), shapeOf(vowels[index + 1]), smoothStep(position - static_cast<double>(index)));
}

}  // namespace

Samples speak(const VoiceSpec& spec, Random& random) {
    const std::size_t count = samplesFor(spec.length);
    Samples out(count, 0.0f);
    Oscillator glottis(Wave::Saw, random.uniform());
    Oscillator vibrato(Wave::Sine, random.uniform());
    Oscillator growl(Wave::Sine);
    Noise noise(random.split());
    OnePole soften(1400.0);
    OnePole body(500.0);
    OnePole breathColour(3000.0);
    std::array<Biquad, 3> formants;
    std::array<double, 3> gains{};
    double voiced = 1.0;
    double level = 1.0;
    double jitter = 0.0;
    const std::size_t retune = 32;

    for (std::size_t i = 0; i < count; ++i) {
        const double t = secondsOf(i);
        const double x = spec.length > 0 ? t / spec.length : 0.0;
        // Also runs at sample 0, which tunes the filters before their first use. The jitter
        // advances here too, so another retune interval would change its speed.
        if (i % retune == 0) {
            const VowelShape shape = shapeAt(spec.vowels, x);
            for (int f = 0; f < 3; ++f) {
                const double hz = shape.frequency[f] * spec.formantScale;
                // Bandwidth grows with frequency: 876 Hz gives about 123 Hz and a Q near 7.
                const double bandwidth = 70.0 + 0.06 * hz;
                formants[f].set(Biquad::Type::BandPass, hz, hz / bandwidth);
                gains[f] = shape.gain[f];
            }
            voiced = shape.voiced;
            level = shape.level;
            jitter = 0.97 * jitter + 0.03 * random.gaussian();
        }
        double f0 = spec.pitch.at(x) * (1.0 + spec.vibratoDepth * vibrato.next(spec.vibratoRate));
        f0 *= 1.0 + spec.rough * 0.04 * jitter;
        double pulse = soften.lowpass(glottis.next(f0));
        // A modulator at half the pitch makes alternate pulses stronger and weaker, which is heard
        // as a growl an octave down.
        if (spec.rough > 0.0) pulse *= 1.0 + spec.rough * 0.8 * growl.next(f0 * 0.5);
        const double breath = breathColour.lowpass(noise.white());
        // With full voicing and breath 0.3, this is 0.7 of the pulse plus 0.6 of the noise;
        // unvoiced, only noise remains.
        const double source = voiced * (pulse * (1.0 - spec.breath) + breath * spec.breath * 2.0) +
                              (1.0 - voiced) * breath * 1.5;
        double y = 0.0;
        for (int f = 0; f < 3; ++f) y += gains[f] * formants[f].process(static_cast<float>(source));
        // Bypasses the resonances to keep some low end under the voice, and fades out with
        // voicing.
        y += 0.25 * voiced * body.lowpass(static_cast<float>(pulse));
        // The envelope takes seconds, the loudness contour a 0..1 fraction.
        out[i] = static_cast<float>(y * level * spec.envelope.at(t) * spec.loudness.at(x));
    }
    return out;
}

}  // namespace soundgen
