// Things struck, bitten and clicked: impacts by material, a piano key, a bite's crunch, and the
// small mechanisms (a wheel's ratchet, a toaster lever, a door latch, a snap, a camera, a button).

#include "RecipeKit.h"
#include "RecipeList.h"

namespace soundgen::recipes {

using namespace kit;

// A prop landing or being tapped: "knock material=wood pitch=300 hard=0.7 ring=1".
Audio knock(const RecipeInput& in) {
    const Params& p = in.params;
    StrikeSpec spec;
    const std::string material = p.text("material", "wood");
    if (!materialFromName(material, spec.material)) p.report("unknown material \"" + material + "\"");
    spec.pitch = p.number("pitch", 400.0);
    spec.hardness = std::clamp(p.number("hard", 0.6), 0.0, 1.0);
    spec.ring = p.number("ring", 1.0);
    spec.length = in.length;
    return mono(strike(spec, in.random));
}

// A piano key: slightly stretched partials of two strings a hair apart, and the hammer's thump.
Audio piano(const RecipeInput& in) {
    const double pitch = in.params.number("pitch", 523.25);
    const double inharmonicity = 0.0004;
    const double length = in.length;
    Samples out(samplesFor(length), 0.0f);
    for (int n = 1; n <= 14; ++n) {
        const double f = pitch * n * std::sqrt(1.0 + inharmonicity * n * n);
        if (f > 15000.0) break;
        const double amplitude = std::fabs(std::sin(kPi * n / 8.0)) / std::pow(n, 1.1);
        const double decay = 1.1 / (1.0 + 0.4 * (n - 1)) * std::pow(523.25 / pitch, 0.3);
        const double detune = 1.0 + 0.0004 * (n % 3 == 0 ? -1.0 : 1.0);
        const double phase = in.random.uniform();
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = secondsOf(i);
            const double strings = std::sin(kTwoPi * (f * t + phase)) + std::sin(kTwoPi * (f * detune * t + phase));
            out[i] += static_cast<float>(0.5 * amplitude * std::exp(-t / decay) * strings);
        }
    }
    Samples hammer = lowNoise(in.random, 0.05, Contour{2500.0}, Envelope::percussive(0.001, 0.008));
    addAt(out, hammer, 0, 0.3f);
    multiply(out, [](double t) { return smoothStep(t / 0.002); });
    return mono(std::move(out));
}

// A bite: the jaw's soft thump and a few crisp bursts of crackle.
Audio crunch(const RecipeInput& in) {
    const int grains = std::max(1, in.params.integer("grains", 5));
    const double length = in.length;
    Samples out = strikeOf(in.random, Material::Soft, in.params.number("pitch", 110.0), 0.2, 0.4);
    out.resize(samplesFor(length), 0.0f);
    const double span = std::min(0.3, length * 0.6);
    for (int g = 0; g < grains; ++g) {
        const double start = 0.005 + span * g / grains + 0.02 * in.random.uniform();
        const double duration = in.random.range(0.04, 0.08);
        Samples burst = bandNoise(in.random, duration, Contour{in.random.range(1500.0, 4000.0)}, 1.2,
                                  Envelope::percussive(0.001, 0.015));
        for (std::size_t i = 0; i < burst.size(); ++i) {
            if (in.random.chance(0.02)) burst[i] += static_cast<float>(in.random.bipolar() * 0.8 * std::exp(-secondsOf(i) / 0.02));
        }
        addAt(out, burst, static_cast<long>(samplesFor(start)), static_cast<float>(1.0 - 0.5 * g / grains));
    }
    return mono(std::move(out));
}

// A wheel turning one notch: a few quick clicks, each softer.
Audio ratchet(const RecipeInput& in) {
    const int clicks = std::max(1, in.params.integer("clicks", 3));
    const double pitch = in.params.number("pitch", 1500.0);
    Samples out(samplesFor(in.length), 0.0f);
    double t = 0.0;
    for (int c = 0; c < clicks; ++c) {
        Samples one = strikeOf(in.random, Material::Plastic, pitch * in.random.range(0.95, 1.05), 0.06, 0.9, 0.6);
        addAt(out, one, static_cast<long>(samplesFor(t)), static_cast<float>(1.0 - 0.25 * c));
        t += in.random.range(0.025, 0.045);
    }
    return mono(std::move(out));
}

// A toaster lever pushed down: a short slide, the latch catching, and the spring's hum.
Audio lever(const RecipeInput& in) {
    Samples out = bandNoise(in.random, 0.13, Contour({2200.0, 800.0}, true), 1.5, Envelope::swell(0.02, 0.04, 0.13));
    for (float& v : out) v *= 0.5f;
    out.resize(samplesFor(in.length), 0.0f);
    addAt(out, strikeOf(in.random, Material::Metal, 1800.0, 0.25, 1.0, 0.3), static_cast<long>(samplesFor(0.12)));
    Samples spring = glide(0.3, Contour{260.0}, Envelope::percussive(0.005, 0.08));
    multiply(spring, [](double t) { return 1.0 + 0.5 * std::sin(kTwoPi * 12.0 * t); });
    addAt(out, spring, static_cast<long>(samplesFor(0.125)), 0.25f);
    return mono(std::move(out));
}

// A door latch opening: the handle's plastic knock, the catch's tick and the door's soft thunk.
Audio latch(const RecipeInput& in) {
    Samples out(samplesFor(in.length), 0.0f);
    addAt(out, strikeOf(in.random, Material::Plastic, 700.0, 0.15, 0.8), 0);
    addAt(out, strikeOf(in.random, Material::Metal, 2200.0, 0.15, 1.0, 0.2), static_cast<long>(samplesFor(0.05)), 0.7f);
    addAt(out, strikeOf(in.random, Material::Soft, 110.0, 0.25, 0.3), static_cast<long>(samplesFor(0.07)), 0.8f);
    return mono(std::move(out));
}

// A piece snapping into place: a double plastic click and a small bright ding.
Audio snap(const RecipeInput& in) {
    Samples out(samplesFor(in.length), 0.0f);
    addAt(out, strikeOf(in.random, Material::Plastic, 1300.0, 0.08, 1.0), 0);
    addAt(out, strikeOf(in.random, Material::Plastic, 1900.0, 0.08, 1.0), static_cast<long>(samplesFor(0.025)), 0.8f);
    addAt(out, strikeOf(in.random, Material::Glass, in.params.number("pitch", 2093.0), in.length - 0.05, 0.7, 0.8),
          static_cast<long>(samplesFor(0.05)), 0.5f);
    return mono(std::move(out));
}

// A camera: the shutter's click-clack and the flash's rising whine.
Audio shutter(const RecipeInput& in) {
    Samples out(samplesFor(in.length), 0.0f);
    addAt(out, strikeOf(in.random, Material::Plastic, 2500.0, 0.06, 1.0), 0);
    addAt(out, strikeOf(in.random, Material::Plastic, 1800.0, 0.06, 1.0), static_cast<long>(samplesFor(0.06)), 0.8f);
    const double whine = std::max(0.05, in.length - 0.12);
    addAt(out, glide(whine, Contour({1500.0, 5000.0}, true), Envelope::swell(0.05, 0.2, whine)),
          static_cast<long>(samplesFor(0.1)), 0.15f);
    return mono(std::move(out));
}

// A button: a round blip that lifts into its pitch, a soft body under it and a faint tick.
Audio click(const RecipeInput& in) {
    const double pitch = in.params.number("pitch", 1400.0);
    Samples out = glide(in.length, Contour({pitch * 0.75, pitch, pitch}, true), Envelope::percussive(0.0015, 0.03));
    addAt(out, glide(in.length, Contour{pitch * 0.5}, Envelope::percussive(0.002, 0.02)), 0, 0.4f);
    addAt(out, bandNoise(in.random, 0.02, Contour{4000.0}, 1.0, Envelope::percussive(0.0005, 0.002)), 0, 0.3f);
    return mono(std::move(out));
}

}  // namespace soundgen::recipes
