// Water and bubbles: pops, drops, a splash, slurping and gulping, a pouring can, a shower's spray.

#include "RecipeKit.h"
#include "RecipeList.h"

namespace soundgen::recipes {

using namespace kit;

namespace {

Samples dropletGrain(Random& r, double low, double high) {
    return droplet(r.range(low, high), r.range(0.05, 0.09), r.range(1.5, 2.4));
}

}  // namespace

// A bubble popping: a sine that jumps up in pitch, with the film's tiny click.
Audio pop(const RecipeInput& in) {
    const double pitch = in.params.number("pitch", 880.0);
    double phase = 0.0;
    const Envelope envelope = Envelope::percussive(0.0015, std::min(0.03, in.length * 0.3));
    Samples out = synth(in.length, [&](double t) {
        phase += pitch * (0.7 + 0.9 * (1.0 - std::exp(-t / 0.012))) / kSampleRate;
        return std::sin(kTwoPi * phase) * envelope.at(t);
    });
    addAt(out, bandNoise(in.random, 0.01, Contour{3000.0}, 1.0, Envelope::percussive(0.0008, 0.003)), 0, 0.4f);
    return mono(std::move(out));
}

// A drop falling into water (or a squirt of soap): a quick rising "plip".
Audio plop(const RecipeInput& in) {
    const double pitch = in.params.number("pitch", 600.0);
    const double rise = in.params.number("rise", 1.8);
    const double wet = in.params.number("wet", 0.2);
    Samples out = droplet(pitch, in.length, rise);
    addAt(out, lowNoise(in.random, 0.04, Contour{900.0}, Envelope::percussive(0.002, 0.01)), 0, static_cast<float>(wet));
    return mono(std::move(out));
}

// Something landing in the bath: the hit, the wash, and droplets falling back.
Audio splash(const RecipeInput& in) {
    const double length = in.length;
    Samples out = lowNoise(in.random, length, Contour({2500.0, 900.0}, true), Envelope::percussive(0.004, 0.08));
    addAt(out, bandNoise(in.random, length, Contour({1600.0, 700.0}, true), 0.7, Envelope::percussive(0.01, 0.25)), 0, 0.6f);
    scatter(out, in.random, in.params.integer("drops", 18), 0.03, length - 0.12,
            [](Random& r) { return dropletGrain(r, 700.0, 2600.0); }, [](double x) { return 0.35 * (1.0 - 0.6 * x); });
    return mono(std::move(out));
}

// A slurp: sucked air rising in pitch, gurgling.
Audio slurp(const RecipeInput& in) {
    const double length = in.length;
    Samples out = bandNoise(in.random, length, Contour({500.0, 1800.0}, true), 4.0, Envelope::swell(0.05, 0.15, length));
    Wander gurgle(in.random, 12.0);
    multiply(out, [&](double t) { return 0.6 + 0.4 * std::sin(kTwoPi * (18.0 * t + 0.8 * gurgle.next() * t)); });
    scatter(out, in.random, 6, 0.05, length - 0.15, [](Random& r) { return dropletGrain(r, 400.0, 1200.0); },
            [](double x) { return 0.5 + 0.3 * x; });
    return mono(std::move(out));
}

// Drinking, looped: even gulps ("glug") spread over the loop; rendered around the loop so the
// rhythm runs on across the loop point.
Audio gulp(const RecipeInput& in) {
    const int gulps = std::max(1, in.params.integer("gulps", 3));
    const double pitch = in.params.number("pitch", 220.0);
    Samples out(samplesFor(in.length), 0.0f);
    const double period = in.length / gulps;
    for (int g = 0; g < gulps; ++g) {
        const double start = g * period;
        Samples glug = droplet(pitch * in.random.range(0.92, 1.08), 0.1, 1.6);
        addAt(glug, lowNoise(in.random, 0.1, Contour{600.0}, Envelope::percussive(0.01, 0.05)), 0, 0.6f);
        Samples second = droplet(pitch * 1.4, 0.07, 1.5);
        addAt(glug, second, static_cast<long>(samplesFor(0.06)), 0.5f);
        addWrapped(out, glug, samplesFor(start));
    }
    return mono(std::move(out));
}

// A watering can pouring, looped: a wobbling stream, a hiss and droplets.
Audio pour(const RecipeInput& in) {
    const double length = renderLength(in);
    Noise noise(in.random.split());
    Wander wobble(in.random, 5.0);
    Biquad stream;
    OnePole hiss(6000.0);
    Samples out(samplesFor(length));
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i % 32 == 0) stream.set(Biquad::Type::BandPass, 1100.0 * (1.0 + 0.3 * wobble.next()), 1.5);
        const float white = noise.white();
        out[i] = stream.process(white) + 0.15f * hiss.highpass(white);
    }
    scatter(out, in.random, static_cast<int>(length * 25.0), 0.0, length - 0.1,
            [](Random& r) { return dropletGrain(r, 1000.0, 3000.0); }, [](double) { return 0.12; });
    return mono(std::move(out));
}

// A shower turned on: a bright spray swelling up and settling, with droplets.
Audio spray(const RecipeInput& in) {
    const double length = in.length;
    Samples out = bandNoise(in.random, length, Contour{6000.0}, 0.6, Envelope::swell(0.12, 0.5, length));
    Samples hiss = lowNoise(in.random, length, Contour{2500.0}, Envelope::swell(0.12, 0.5, length));
    addAt(out, hiss, 0, 0.3f);
    scatter(out, in.random, static_cast<int>(length * 30.0), 0.05, length - 0.4,
            [](Random& r) { return dropletGrain(r, 1500.0, 4000.0); }, [](double) { return 0.1; });
    return mono(std::move(out));
}

}  // namespace soundgen::recipes
