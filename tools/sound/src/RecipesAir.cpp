// Air, friction and rumble: whooshes, a pump's hiss, leaves, a puff of flour, a salt shaker,
// brushing and rubbing loops, a volcano's rumble and eruption, a rocket.

#include "RecipeKit.h"
#include "RecipeList.h"

namespace soundgen::recipes {

using namespace kit;

namespace {

// 0 at both ends, 1 at `peak` (a fraction of the length), raised-cosine on both sides.
double bell(double x, double peak) {
    if (x < peak) return smoothStep(x / peak);
    return smoothStep((1.0 - x) / (1.0 - peak));
}

Samples grain(Random& r, double low, double high, double decay) {
    return bandNoise(r, decay * 5.0, Contour{r.range(low, high)}, 2.0, Envelope::percussive(0.0005, decay));
}

}  // namespace

// Something moving fast through the air: "whoosh from=500 to=2500 peak=0.4"; soft=1 for cloth,
// rings=N for curtain rings ticking along their rod.
Audio whoosh(const RecipeInput& in) {
    const Params& p = in.params;
    const double length = in.length;
    const double from = p.number("from", 500.0);
    const double to = p.number("to", 2500.0);
    const double peak = std::clamp(p.number("peak", 0.4), 0.05, 0.95);
    const double q = p.number("q", 1.2);
    const bool soft = p.integer("soft", 0) != 0;
    const int rings = p.integer("rings", 0);
    Samples out = bandNoise(in.random, length, Contour({from, to}, true), q, Envelope::swell(0.005, 0.01, length));
    Samples second = bandNoise(in.random, length, Contour({from * 1.5, to * 1.5}, true), q, Envelope::swell(0.005, 0.01, length));
    addAt(out, second, 0, 0.5f);
    multiply(out, [&](double t) { return bell(t / length, peak); });
    if (soft) {
        OnePole low(1500.0);
        for (float& v : out) v = low.lowpass(v);
    }
    scatter(out, in.random, rings, 0.05, length * 0.85,
            [](Random& r) { return strikeOf(r, Material::Metal, r.range(2500.0, 3500.0), 0.08, 0.9, 0.15); },
            [](double) { return 0.25; });
    return mono(std::move(out));
}

// Air through a valve: dir=up (a pump stroke, ending in the piston's thump) or dir=down (air let
// out, with the balloon's rubbery squeal).
Audio hiss(const RecipeInput& in) {
    const bool up = in.params.text("dir", "up") != "down";
    const double length = in.length;
    const Contour centre = up ? Contour({700.0, 2200.0}, true) : Contour({2600.0, 600.0}, true);
    Samples out = bandNoise(in.random, length, centre, 2.0, Envelope::swell(up ? 0.15 : 0.02, 0.2, length));
    if (up) {
        addAt(out, strikeOf(in.random, Material::Soft, 90.0, 0.15, 0.4), static_cast<long>(samplesFor(length - 0.16)), 1.2f);
    } else {
        Samples squeal = glide(length * 0.7, Contour({900.0, 500.0}, true), Envelope::swell(0.02, 0.2, length * 0.7), Wave::Triangle);
        multiply(squeal, [](double t) { return 0.7 + 0.3 * std::sin(kTwoPi * 23.0 * t); });
        addAt(out, squeal, 0, 0.12f);
    }
    return mono(std::move(out));
}

// Bushes shaken and a fruit popping out: leaf crackles swelling and settling, and a pop.
Audio rustle(const RecipeInput& in) {
    const double length = in.length;
    Samples out = bandNoise(in.random, length, Contour({1200.0, 2500.0, 1500.0}, true), 0.8, Envelope::swell(0.05, 0.3, length));
    for (float& v : out) v *= 0.35f;
    scatter(out, in.random, static_cast<int>(length * 90.0), 0.0, length - 0.05,
            [](Random& r) { return grain(r, 2500.0, 6000.0, r.range(0.003, 0.008)); },
            [](double x) { return bell(x, 0.3); });
    Samples popped = glide(0.12, Contour({400.0, 900.0}, true), Envelope::percussive(0.002, 0.04));
    addAt(out, popped, static_cast<long>(samplesFor(in.params.number("pop", 0.15))), 0.8f);
    return mono(std::move(out));
}

// A soft puff (flour into a bowl): a dusty breath and a dull thud.
Audio poof(const RecipeInput& in) {
    const double length = in.length;
    Samples out = lowNoise(in.random, length, Contour({1500.0, 400.0}, true), Envelope::percussive(0.012, 0.2));
    addAt(out, strikeOf(in.random, Material::Soft, 90.0, 0.3, 0.3), 0, 0.8f);
    scatter(out, in.random, 25, 0.02, length * 0.6, [](Random& r) { return grain(r, 3000.0, 7000.0, 0.002); },
            [](double x) { return 0.3 * (1.0 - x); });
    return mono(std::move(out));
}

// A salt shaker: a few shakes, each a rattle of grains.
Audio shaker(const RecipeInput& in) {
    const int shakes = std::max(1, in.params.integer("shakes", 4));
    const double length = in.length;
    Samples out(samplesFor(length), 0.0f);
    const double period = (length - 0.1) / shakes;
    for (int s = 0; s < shakes; ++s) {
        Samples rattle = bandNoise(in.random, period, Contour{4500.0}, 1.2, Envelope::percussive(0.008, 0.05));
        scatter(rattle, in.random, 25, 0.0, period * 0.6, [](Random& r) { return grain(r, 6000.0, 9000.0, 0.0015); },
                [](double x) { return 0.5 * (1.0 - x); });
        addAt(out, rattle, static_cast<long>(samplesFor(s * period)), static_cast<float>(s % 2 == 0 ? 1.0 : 0.8));
    }
    return mono(std::move(out));
}

// Brushing teeth, looped: bristles scrubbing back and forth, with a little foam.
Audio brush(const RecipeInput& in) {
    const int strokes = std::max(1, in.params.integer("strokes", 6));
    const double period = in.length / strokes;
    const double length = renderLength(in);
    Samples out = bandNoise(in.random, length, Contour{4200.0}, 0.8, Envelope::swell(0.0, 0.0, length + 1.0));
    Samples foam = lowNoise(in.random, length, Contour{600.0}, Envelope::swell(0.0, 0.0, length + 1.0));
    addAt(out, foam, 0, 0.3f);
    multiply(out, [period](double t) { return 0.25 + 0.75 * std::pow(std::fabs(std::sin(kPi * t / period)), 0.6); });
    return mono(std::move(out));
}

// Soap rubbed on the fur, looped: a squeaky rub in strokes and tiny bubbles popping.
Audio rub(const RecipeInput& in) {
    const int strokes = std::max(1, in.params.integer("strokes", 4));
    const double period = in.length / strokes;
    const double length = renderLength(in);
    Samples out = bandNoise(in.random, length, Contour{1100.0}, 3.0, Envelope::swell(0.0, 0.0, length + 1.0));
    Samples squeak = glide(length, Contour{1400.0}, Envelope::swell(0.0, 0.0, length + 1.0), Wave::Triangle);
    addAt(out, squeak, 0, 0.04f);
    multiply(out, [period](double t) { return 0.3 + 0.7 * std::pow(std::fabs(std::sin(kPi * t / period)), 0.8); });
    scatter(out, in.random, static_cast<int>(length * 12.0), 0.0, length - 0.05,
            [](Random& r) { return droplet(r.range(1500.0, 3500.0), 0.03, 1.8); }, [](double) { return 0.25; });
    return mono(std::move(out));
}

// A volcano's rumble, looped, louder and busier with level=1..3: deep noise, a slow swell, a low
// beating hum and bubbling lava (crackles at level 3).
Audio rumble(const RecipeInput& in) {
    const int level = std::clamp(in.params.integer("level", 1), 1, 3);
    const double length = renderLength(in);
    Noise noise(in.random.split());
    Biquad low1(Biquad::Type::LowPass, 80.0 + 50.0 * level, 0.7);
    Biquad low2(Biquad::Type::LowPass, 80.0 + 50.0 * level, 0.7);
    Wander swell(in.random, 0.7);
    Oscillator sub1(Wave::Sine);
    Oscillator sub2(Wave::Sine);
    Samples out(samplesFor(length));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double bed = low2.process(low1.process(noise.brown())) * 1.5;
        const double hum = 0.15 * (sub1.next(45.0) + sub2.next(47.0));
        out[i] = static_cast<float>((bed + hum) * (0.7 + 0.3 * swell.next()));
    }
    scatter(out, in.random, static_cast<int>(length * 1.5 * level), 0.0, length - 0.2,
            [](Random& r) { return droplet(r.range(150.0, 300.0), 0.15, 1.6); }, [](double) { return 0.5; });
    if (level == 3) {
        scatter(out, in.random, static_cast<int>(length * 8.0), 0.0, length - 0.05,
                [](Random& r) { return grain(r, 1500.0, 2500.0, 0.004); }, [](double) { return 0.3; });
    }
    return mono(std::move(out));
}

// The eruption: a boom, a roar that opens up and dies away, rocks tumbling, a long rumble.
Audio eruption(const RecipeInput& in) {
    const double length = in.length;
    Samples out = strikeOf(in.random, Material::Soft, 55.0, length, 0.3, 6.0);
    addAt(out, lowNoise(in.random, 0.8, Contour{400.0}, Envelope::percussive(0.005, 0.3)), 0, 1.2f);
    Samples roar = lowNoise(in.random, length, Contour({300.0, 2500.0, 600.0}, true), Envelope::swell(0.15, length * 0.45, length));
    addAt(out, roar, 0, 0.9f);
    scatter(out, in.random, 14, 0.3, length * 0.8,
            [](Random& r) { return strikeOf(r, Material::Stone, r.range(250.0, 600.0), 0.15, 0.6); },
            [](double x) { return 0.4 * (1.0 - 0.6 * x); });
    return mono(std::move(out));
}

// A rocket lifting off: ignition, a roar that brightens, a rising engine tone, fading as it goes.
Audio rocket(const RecipeInput& in) {
    const double length = in.length;
    Samples out = strikeOf(in.random, Material::Soft, 60.0, 0.5, 0.5, 2.0);
    Samples roar = lowNoise(in.random, length, Contour({400.0, 3500.0, 1200.0}, true), Envelope::swell(0.1, length * 0.4, length));
    addAt(out, roar, 0, 1.0f);
    Samples tone = glide(length, Contour({90.0, 400.0}, true), Envelope::swell(0.2, length * 0.4, length), Wave::Saw);
    OnePole soften(900.0);
    for (float& v : tone) v = soften.lowpass(v);
    addAt(out, tone, 0, 0.3f);
    multiply(out, [length](double t) { return t < length * 0.45 ? 1.0 : 1.0 - 0.6 * smoothStep((t - length * 0.45) / (length * 0.55)); });
    return mono(std::move(out));
}

}  // namespace soundgen::recipes
