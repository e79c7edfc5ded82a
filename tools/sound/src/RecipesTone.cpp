// Pitched things: appliance beeps and hums, bells, a razor's buzz, a bus horn, springs, a rubber
// duck, magic sparkles and chimes, a little fanfare.

#include <array>

#include "RecipeKit.h"
#include "RecipeList.h"

namespace soundgen::recipes {

using namespace kit;

namespace {

// A major pentatonic ladder (ratios to its base), used by the magic sounds.
constexpr std::array<double, 11> kPentatonic = {1.0, 9.0 / 8, 5.0 / 4, 3.0 / 2, 5.0 / 3, 2.0, 9.0 / 4, 5.0 / 2, 3.0, 10.0 / 3, 4.0};

// One bell-like ping: a sine with a quiet inharmonic partial.
Samples ping(double pitch, double decay) {
    const double length = decay * 5.0;
    const Envelope envelope = Envelope::percussive(0.002, decay);
    return synth(length, [&](double t) {
        return (std::sin(kTwoPi * pitch * t) + 0.3 * std::sin(kTwoPi * pitch * 2.76 * t) * std::exp(-t / (decay * 0.4))) *
               envelope.at(t);
    });
}

// An FM bell note: the modulator's index falls as the note rings, so it starts bright and mellows.
Samples fmBell(double pitch, double length, double ratio, double index, double decay) {
    Oscillator modulator(Wave::Sine);
    Oscillator carrier(Wave::Sine);
    const Envelope envelope = Envelope::percussive(0.003, decay);
    return synth(length, [&](double t) {
        const double depth = index * std::exp(-t / (decay * 0.5));
        return carrier.nextModulated(pitch, depth * modulator.next(pitch * ratio) / kTwoPi) * envelope.at(t);
    });
}

}  // namespace

// An appliance's beep (count=N beeps) after the press of its button.
Audio beep(const RecipeInput& in) {
    const double pitch = in.params.number("pitch", 1760.0);
    const int count = std::max(1, in.params.integer("count", 1));
    Samples out = strikeOf(in.random, Material::Plastic, 1200.0, 0.06, 0.9);
    out.resize(samplesFor(in.length), 0.0f);
    for (int b = 0; b < count; ++b) {
        const double duration = 0.12;
        Samples tone = synth(duration, [&](double t) {
            return (std::sin(kTwoPi * pitch * t) + 0.2 * std::sin(kTwoPi * 3.0 * pitch * t));
        });
        multiply(tone, [duration](double t) { return Envelope::swell(0.005, 0.02, duration).at(t); });
        addAt(out, tone, static_cast<long>(samplesFor(0.04 + b * 0.18)), 0.6f);
    }
    return mono(std::move(out));
}

// A microwave running: mains hum with its harmonic, the fan's rush and the turntable's wobble.
Audio hum(const RecipeInput& in) {
    const double pitch = in.params.number("pitch", 120.0);
    const double length = in.length;
    Oscillator saw(Wave::Saw);
    Oscillator octave(Wave::Sine);
    OnePole soften(700.0);
    Samples out = synth(length, [&](double t) {
        const double wobble = 0.85 + 0.15 * std::sin(kTwoPi * 0.5 * t);
        return (0.5 * soften.lowpass(saw.next(pitch)) + 0.2 * octave.next(pitch * 2.0)) * wobble;
    });
    addAt(out, bandNoise(in.random, length, Contour{900.0}, 0.5, Envelope::swell(0.0, 0.0, length + 1.0)), 0, 0.3f);
    multiply(out, [length](double t) { return Envelope::swell(0.12, 0.25, length).at(t); });
    return mono(std::move(out));
}

// A bell. With ring=R it is hammered R times a second (an alarm clock, its two bells taking turns)
// until shortly before the end; without, it is struck once (a ding).
Audio bell(const RecipeInput& in) {
    const double pitch = in.params.number("pitch", 1568.0);
    const double rate = in.params.number("ring", 0.0);
    const double length = in.length;
    Samples out(samplesFor(length), 0.0f);
    auto strikeBell = [&](double at, double f, float gain, double decay) {
        Samples note(samplesFor(std::min(decay * 5.0, length - at)));
        static constexpr std::array<double, 5> kRatios = {1.0, 2.0, 2.76, 4.07, 5.4};
        static constexpr std::array<double, 5> kGains = {1.0, 0.5, 0.45, 0.25, 0.15};
        for (std::size_t m = 0; m < kRatios.size(); ++m) {
            const double hz = f * kRatios[m];
            if (hz > 16000.0) continue;
            const double tau = decay / (1.0 + 0.5 * m);
            for (std::size_t i = 0; i < note.size(); ++i) {
                const double t = secondsOf(i);
                note[i] += static_cast<float>(kGains[m] * std::exp(-t / tau) * std::sin(kTwoPi * hz * t));
            }
        }
        multiply(note, [](double t) { return smoothStep(t / 0.001); });
        addAt(out, note, static_cast<long>(samplesFor(at)), gain);
    };
    if (rate <= 0.0) {
        strikeBell(0.0, pitch, 1.0f, length * 0.3);
    } else {
        int k = 0;
        for (double at = 0.0; at < length - 0.5; at += 1.0 / rate, ++k) {
            strikeBell(at, k % 2 == 0 ? pitch : pitch * 1.06, 0.5f, 0.35);
        }
    }
    return mono(std::move(out));
}

// An electric razor working through wool: a buzzing motor whose load wavers, and the cut fibres.
Audio buzz(const RecipeInput& in) {
    const double pitch = in.params.number("pitch", 110.0);
    const double length = in.length;
    Oscillator motor(Wave::Saw);
    Biquad body(Biquad::Type::BandPass, 1800.0, 0.7);
    Biquad edge(Biquad::Type::BandPass, 3500.0, 1.0);
    Wander load(in.random, 10.0);
    Samples out = synth(length, [&](double) {
        const float m = motor.next(pitch * (1.0 + 0.02 * load.next()));
        return (body.process(m) + 0.5 * edge.process(m)) * (0.75 + 0.25 * load.next());
    });
    scatter(out, in.random, static_cast<int>(length * 60.0), 0.05, length - 0.1,
            [](Random& r) { return bandNoise(r, 0.01, Contour{r.range(3000.0, 7000.0)}, 2.0, Envelope::percussive(0.0005, 0.002)); },
            [](double) { return 0.4; });
    multiply(out, [length](double t) { return Envelope::swell(0.04, 0.1, length).at(t); });
    return mono(std::move(out));
}

// A friendly bus horn: honks=N toots of a major third.
Audio horn(const RecipeInput& in) {
    const double pitch = in.params.number("pitch", 330.0);
    const int honks = std::max(1, in.params.integer("honks", 2));
    Samples out(samplesFor(in.length), 0.0f);
    double at = 0.0;
    for (int h = 0; h < honks; ++h) {
        const double duration = h + 1 == honks ? 0.32 : 0.22;
        Oscillator low(Wave::Saw);
        Oscillator high(Wave::Saw);
        Biquad tone(Biquad::Type::LowPass, 2200.0, 0.8);
        Biquad bite(Biquad::Type::Peak, 1200.0, 1.0, 6.0);
        const Envelope envelope = Envelope::swell(0.02, 0.06, duration);
        Samples toot = synth(duration, [&](double t) {
            const float x = 0.5f * (low.next(pitch) + high.next(pitch * 1.26 * 1.003));
            return bite.process(tone.process(x)) * envelope.at(t);
        });
        addAt(out, toot, static_cast<long>(samplesFor(at)));
        at += duration + 0.1;
    }
    return mono(std::move(out));
}

// A spring: a wobbling "boing" settling onto its pitch; clank=1 adds the metal catch letting go.
Audio boing(const RecipeInput& in) {
    const double pitch = in.params.number("pitch", 280.0);
    const double length = in.length;
    double phase = 0.0;
    OnePole soften(2000.0);
    const Envelope envelope = Envelope::percussive(0.003, length * 0.4);
    Samples out = synth(length, [&](double t) {
        const double f = pitch * (1.0 + 0.25 * std::exp(-t / 0.05)) * (1.0 + 0.12 * std::exp(-t / 0.3) * std::sin(kTwoPi * 9.0 * t));
        phase += f / kSampleRate;
        const double x = phase - std::floor(phase);
        const double triangle = x < 0.5 ? 4.0 * x - 1.0 : 3.0 - 4.0 * x;
        return (soften.lowpass(static_cast<float>(triangle)) + 0.2 * std::sin(kTwoPi * 2.0 * phase)) * envelope.at(t);
    });
    if (in.params.integer("clank", 0) != 0) addAt(out, strikeOf(in.random, Material::Metal, 1300.0, 0.3, 0.9, 0.4), 0, 0.6f);
    return mono(std::move(out));
}

// A rubber duck squeezed: a reedy squeak up and back down.
Audio squeak(const RecipeInput& in) {
    const double pitch = in.params.number("pitch", 1100.0);
    const double length = in.length;
    const Contour contour({pitch * 0.85, pitch * 1.12, pitch * 1.05, pitch * 0.8}, true);
    Oscillator reed(Wave::Pulse, 0.0, 0.3);
    Biquad formant1;
    Biquad formant2;
    Noise noise(in.random.split());
    Biquad air(Biquad::Type::BandPass, 3000.0, 1.0);
    const Envelope envelope = Envelope::swell(0.015, 0.05, length);
    std::size_t i = 0;
    Samples out = synth(length, [&](double t) {
        const double f = contour.at(t / length);
        if (i++ % 32 == 0) {
            formant1.set(Biquad::Type::BandPass, f * 2.2, 3.0);
            formant2.set(Biquad::Type::BandPass, f, 2.0);
        }
        const float x = reed.next(f) * static_cast<float>(0.7 + 0.3 * std::sin(kTwoPi * 35.0 * t));
        return (formant1.process(x) + 0.7 * formant2.process(x) + 0.1 * air.process(noise.white())) * envelope.at(t);
    });
    return mono(std::move(out));
}

// Magic: bell-like pings climbing a pentatonic ladder over a faint shimmer; sweep=1 adds the rising
// "whoop" of something growing.
Audio sparkle(const RecipeInput& in) {
    const Params& p = in.params;
    const double base = p.number("pitch", 1568.0);
    const double length = in.length;
    const double density = p.number("density", 14.0);
    const double decay = p.number("decay", 0.18);
    Samples out(samplesFor(length), 0.0f);
    const int notes = std::max(1, static_cast<int>(density * length * 0.8));
    for (int k = 0; k < notes; ++k) {
        const double x = static_cast<double>(k) / notes;
        const double at = length * 0.75 * x + 0.02 * in.random.uniform();
        const int step = std::min(static_cast<int>(kPentatonic.size()) - 1, static_cast<int>(x * 7.0) + in.random.below(4));
        Samples note = ping(base * kPentatonic[static_cast<std::size_t>(step)] / 2.0, decay * in.random.range(0.7, 1.3));
        addAt(out, note, static_cast<long>(samplesFor(at)), static_cast<float>(in.random.range(0.5, 1.0)));
    }
    Samples shimmer = bandNoise(in.random, length, Contour{9000.0}, 0.7, Envelope::swell(0.1, length * 0.5, length));
    addAt(out, shimmer, 0, 0.08f);
    if (p.integer("sweep", 0) != 0) {
        const double whoop = length * 0.6;
        addAt(out, glide(whoop, Contour({base / 4.0, base / 1.5}, true), Envelope::swell(0.05, whoop * 0.4, whoop)), 0, 0.5f);
    }
    return mono(std::move(out));
}

// A chime run: dir=up (the sun rising) or dir=down (the moon setting), FM bells over a soft chord.
Audio chime(const RecipeInput& in) {
    const double base = in.params.number("pitch", 784.0);
    const bool up = in.params.text("dir", "up") != "down";
    const int notes = std::max(2, in.params.integer("notes", 6));
    const double step = in.params.number("step", 0.13);
    const double length = in.length;
    Samples out(samplesFor(length), 0.0f);
    for (int k = 0; k < notes; ++k) {
        const int degree = up ? k : notes - 1 - k;
        const double f = base * kPentatonic[static_cast<std::size_t>(std::min(degree, static_cast<int>(kPentatonic.size()) - 1))];
        const double remaining = length - k * step;
        if (remaining <= 0.05) break;
        addAt(out, fmBell(f, remaining, 3.5, 2.0, 0.6), static_cast<long>(samplesFor(k * step)), 0.7f);
    }
    for (double ratio : {0.5, 0.625, 0.75}) {
        addAt(out, glide(length, Contour{base * ratio}, Envelope::swell(0.3, 0.5, length)), 0, 0.08f);
    }
    return mono(std::move(out));
}

// A little fanfare: a quick rising arpeggio landing on a held major chord.
Audio fanfare(const RecipeInput& in) {
    const double base = in.params.number("pitch", 523.25);
    const double length = in.length;
    Samples out(samplesFor(length), 0.0f);
    const std::array<double, 4> ratios = {1.0, 1.25, 1.5, 2.0};
    auto note = [&](double f, double at, double duration, float gain) {
        Oscillator pulse(Wave::Pulse, 0.0, 0.3);
        OnePole soften(3000.0);
        const Envelope envelope = Envelope::adsr(0.005, 0.12, 0.6, 0.08, duration - 0.08);
        Samples tone = synth(duration, [&](double t) {
            return (0.6 * soften.lowpass(pulse.next(f)) + 0.4 * std::sin(kTwoPi * f * t)) * envelope.at(t);
        });
        addAt(out, tone, static_cast<long>(samplesFor(at)), gain);
    };
    for (std::size_t k = 0; k < ratios.size(); ++k) {
        const double at = 0.1 * static_cast<double>(k);
        const bool last = k + 1 == ratios.size();
        note(base * ratios[k], at, last ? length - at : 0.12, 0.8f);
    }
    note(base * 1.25, 0.3, length - 0.3, 0.4f);
    note(base * 1.5, 0.3, length - 0.3, 0.4f);
    return mono(std::move(out));
}

}  // namespace soundgen::recipes
