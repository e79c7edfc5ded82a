/*
 * Renders a struck object as a handful of decaying sine modes plus a short burst of filtered
 * noise. modelOf supplies the fixed table for a material, and strike scales it by pitch, hardness
 * and ring. The modes and then the noise are summed into one buffer, and an attack ramp over that
 * sum comes last. The draws from the caller's Random come in a fixed order, so adding, removing or
 * moving one changes what later draws produce.
 */
#include "Impact.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Envelope.h"
#include "Filter.h"
#include "Noise.h"

namespace soundgen {
namespace {

// One damped resonance: ratio multiplies the strike's pitch, and after decay seconds (at ring 1)
// the mode has fallen to 1/e, about 37 percent, of its starting level.
struct Mode {
    double ratio;
    double decay;  // seconds (time constant)
    double gain;
};

struct MaterialModel {
    std::vector<Mode> modes;
    double noise;        // level of the contact noise
    double noiseDecay;   // seconds
    double noiseCentre;  // noise band centre as a multiple of the pitch
    double pitchDrop;    // the pitch starts this much higher and settles (rubber, balls)
    double grit;         // crackle density (stone)
};

// The rows are positional: the list of modes as ratio, decay and gain, then noise, noiseDecay,
// noiseCentre, pitchDrop and grit. Reordering the fields of either struct silently changes every
// material.
MaterialModel modelOf(Material material) {
    switch (material) {
        case Material::Wood:
            return {{{1.0, 0.09, 1.0}, {2.57, 0.05, 0.5}, {4.4, 0.03, 0.3}, {6.9, 0.02, 0.15}}, 0.35, 0.006, 2.0, 0.0, 0.0};
        case Material::Metal:
            return {{{1.0, 0.55, 1.0}, {2.76, 0.38, 0.6}, {5.40, 0.26, 0.4}, {8.93, 0.18, 0.25}, {13.3, 0.11, 0.12}},
                    0.12, 0.004, 4.0, 0.0, 0.0};
        case Material::Glass:
            return {{{1.0, 0.45, 1.0}, {2.32, 0.32, 0.6}, {4.25, 0.22, 0.4}, {6.63, 0.14, 0.2}}, 0.06, 0.003, 3.0, 0.0, 0.0};
        case Material::Plastic:
            return {{{1.0, 0.05, 1.0}, {1.83, 0.035, 0.5}, {3.1, 0.02, 0.3}}, 0.4, 0.005, 2.5, 0.0, 0.0};
        case Material::Stone:
            return {{{1.0, 0.035, 1.0}, {1.63, 0.028, 0.7}, {2.4, 0.022, 0.5}, {3.7, 0.016, 0.3}}, 0.9, 0.02, 1.6, 0.0, 1.0};
        case Material::Ceramic:
            return {{{1.0, 0.22, 1.0}, {2.09, 0.16, 0.6}, {3.9, 0.11, 0.35}, {6.1, 0.07, 0.2}}, 0.18, 0.004, 3.0, 0.0, 0.0};
        case Material::Rubber:
            return {{{1.0, 0.08, 1.0}, {1.5, 0.05, 0.35}}, 0.12, 0.006, 2.0, 0.35, 0.0};
        case Material::Soft:
            return {{{1.0, 0.06, 1.0}, {1.7, 0.03, 0.3}}, 0.6, 0.035, 3.0, 0.15, 0.0};
        case Material::Ball:
            return {{{1.0, 0.09, 1.0}, {6.2, 0.11, 0.3}, {9.1, 0.07, 0.12}}, 0.3, 0.012, 4.0, 0.45, 0.0};
        case Material::Shell:
            return {{{1.0, 0.02, 0.6}, {2.3, 0.015, 0.5}, {3.9, 0.012, 0.3}}, 0.7, 0.01, 1.5, 0.0, 0.4};
        case Material::Paper:
            return {{{1.0, 0.04, 0.5}}, 1.0, 0.06, 4.0, 0.1, 0.0};
    }
    // Reached only by a value without a case above; it yields a single plain mode, so strike still
    // has something to ring.
    return {{{1.0, 0.1, 1.0}}, 0.3, 0.01, 2.0, 0.0, 0.0};
}

}  // namespace

// Matches the exact lower-case spelling and leaves out untouched when nothing matches.
bool materialFromName(const std::string& name, Material& out) {
    static const std::pair<const char*, Material> kNames[] = {
        {"wood", Material::Wood},     {"metal", Material::Metal},   {"glass", Material::Glass},
        {"plastic", Material::Plastic}, {"stone", Material::Stone}, {"ceramic", Material::Ceramic},
        {"rubber", Material::Rubber}, {"soft", Material::Soft},     {"ball", Material::Ball},
        {"shell", Material::Shell},   {"paper", Material::Paper},
    };
    for (const auto& [text, material] : kNames) {
        if (name == text) {
            out = material;
            return true;
        }
    }
    return false;
}

Samples strike(const StrikeSpec& spec, Random& random) {
    const MaterialModel model = modelOf(spec.material);
    const std::size_t count = samplesFor(spec.length);
    Samples out(count, 0.0f);
    // The attack runs from 4.8 ms at hardness 0 to 0.8 ms at hardness 1; the default 0.6 gives 2.4
    // ms.
    const double attack = 0.0008 + (1.0 - spec.hardness) * 0.004;

    // The ringing modes, each slightly detuned so no two strikes are identical.
    for (std::size_t m = 0; m < model.modes.size(); ++m) {
        const Mode& mode = model.modes[m];
        const double frequency = spec.pitch * mode.ratio * (1.0 + 0.01 * random.bipolar());
        // Modes close to half the sample rate would alias, so they are left out. At pitch 1600 the
        // metal mode with ratio 13.3 would lie near 21280 Hz, above the limit of 19845 Hz at 44.1
        // kHz.
        if (frequency > kSampleRate * 0.45) continue;
        // Softer strikes dull the higher modes more: at hardness 0.6 the base is 0.74, so modes 0,
        // 1 and 2 are scaled by 1, 0.74 and about 0.55. At hardness 1 all keep their table gain.
        const double brightness = std::pow(0.35 + 0.65 * spec.hardness, static_cast<double>(m));
        const double gain = mode.gain * brightness;
        const double decay = mode.decay * spec.ring;
        double phase = random.uniform() * 0.1;
        for (std::size_t i = 0; i < count; ++i) {
            const double t = secondsOf(i);
            const double drop = 1.0 + model.pitchDrop * std::exp(-t / 0.03);
            // The phase is accumulated because the frequency changes while the drop settles;
            // multiplying the current frequency by t would bend the pitch wrongly. A ball starts
            // at 1.45 times its pitch and is at about 1.17 times after 30 ms.
            phase += frequency * drop / kSampleRate;
            out[i] += static_cast<float>(gain * std::exp(-t / decay) * std::sin(kTwoPi * phase));
        }
    }

    // The contact: a burst of band-passed noise, brighter for harder strikes.
    Noise noise(random.split());
    Biquad band(Biquad::Type::BandPass, spec.pitch * model.noiseCentre * (0.6 + 0.8 * spec.hardness), 0.8);
    const double noiseDecay = model.noiseDecay * (1.4 - 0.6 * spec.hardness);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = secondsOf(i);
        double grit = 0.0;
        // The grit test comes first, so materials without grit make no draws here. Crackles are
        // added to the noise before the filter, which gives them the same band as the contact
        // sound.
        if (model.grit > 0.0 && random.chance(model.grit * 0.02 * std::exp(-t / 0.05))) grit = random.bipolar() * 4.0;
        out[i] += static_cast<float>(model.noise * 2.0 * std::exp(-t / noiseDecay) * band.process(noise.white() + static_cast<float>(grit)));
    }
    // The ramp is applied to the finished sum because modes start at a random phase and would
    // otherwise begin with a step.
    for (std::size_t i = 0; i < count; ++i) out[i] *= static_cast<float>(smoothStep(secondsOf(i) / attack));
    return out;
}

}  // namespace soundgen
