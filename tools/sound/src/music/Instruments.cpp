/*
 * Synthesises single notes and drum hits as sample buffers. renderNote() and renderDrum() choose a
 * recipe, fade the end of its buffer and scale it by velocity. Most recipes pass render() a
 * function of time that it calls once per sample, in order; the plucked strings run their own
 * delay loop, and two drums use strike(). Oscillators, filters and phases are local to one call,
 * so notes share nothing but the Random that seeds their noise and start phases.
 */
#include "Instruments.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "../Envelope.h"
#include "../Filter.h"
#include "../Impact.h"
#include "../Noise.h"
#include "../Oscillator.h"

namespace soundgen::music {
namespace {

// `f` must be called exactly once per sample in rising time, because many of the lambdas passed in
// advance a phase, an oscillator or a filter on each call.
template <class F>
Samples render(double seconds, F&& f) {
    Samples out(samplesFor(seconds));
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<float>(f(secondsOf(i)));
    return out;
}

// Brings the last few milliseconds of a note to zero, so cutting its buffer never clicks.
void fadeTail(Samples& samples, double seconds = 0.02) {
    // The min() lets a buffer shorter than the fade be faded whole, and an empty one skips the
    // loop, so the division by `count` never sees zero.
    const std::size_t count = std::min(samples.size(), samplesFor(seconds));
    for (std::size_t i = 0; i < count; ++i) {
        // Works backwards from the last sample, which gets smoothStep(0); the factor rises toward
        // the start of the fade.
        samples[samples.size() - 1 - i] *= static_cast<float>(smoothStep(static_cast<double>(i) / count));
    }
}

// A plucked string (Karplus-Strong): a burst of noise circulating in a delay of one period, softened a
// little on every pass. `brightness` 0..1 colours the burst, `decay` is the time to fade by 60 dB.
Samples pluck(double hz, double seconds, double brightness, double decay, Random& random) {
    // Averaging two successive reads delays the signal by half a sample, so that half is taken off
    // the period to keep the pitch true. At 44100 samples per second, 441 Hz has a period of 100
    // and a delay of 99.5.
    const double delay = kSampleRate / hz - 0.5;
    const std::size_t size = static_cast<std::size_t>(delay) + 4;
    std::vector<double> ring(size, 0.0);
    // The loss applied on each trip round the delay. There are decay * hz trips in `decay`
    // seconds, and together they multiply to 0.001, or -60 dB. For 220 Hz and 0.9 s that is 198
    // trips at about 0.966 each.
    const double loss = std::exp(std::log(0.001) / (decay * hz));
    Noise noise(random.split());
    OnePole colour(600.0 + brightness * 9000.0);
    // The noise lasts one period, enough to fill the loop once; after that the string only feeds
    // on itself.
    const std::size_t burst = static_cast<std::size_t>(kSampleRate / hz);
    Samples out(samplesFor(seconds));
    std::size_t write = 0;
    double previousRead = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Adding `size` keeps the position positive before the modulo. With a delay of 99.5 and a
        // ring of 103, a write at 0 reads at 3.5, halfway between the samples written 100 and 99
        // steps ago. Without the interpolation, pitches would snap to whole-sample periods.
        const double readPosition = static_cast<double>(write) + static_cast<double>(size) - delay;
        const std::size_t index = static_cast<std::size_t>(readPosition);
        const double fraction = readPosition - static_cast<double>(index);
        const double read = ring[index % size] * (1.0 - fraction) + ring[(index + 1) % size] * fraction;
        const double excitation = i < burst ? colour.lowpass(noise.white()) : 0.0;
        // The mean of this read and the last one is a gentle low-pass. High partials lose more on
        // each pass, so the tone mellows as it rings.
        const double y = excitation + loss * 0.5 * (read + previousRead);
        previousRead = read;
        ring[write] = y;
        write = (write + 1) % size;
        out[i] = static_cast<float>(y);
    }
    // A 2 ms fade-in, applied after the loop so that the softened start doesn't circulate in the
    // string.
    for (std::size_t i = 0; i < out.size(); ++i) out[i] *= static_cast<float>(smoothStep(secondsOf(i) / 0.002));
    return out;
}

// Damps a ringing note after it is let go (a player's finger on the string).
void damp(Samples& note, double held, double release) {
    for (std::size_t i = 0; i < note.size(); ++i) {
        const double t = secondsOf(i);
        // Relies on smoothStep() staying at 1 for arguments above 1, which keeps the note silent
        // once `release` has passed.
        if (t > held) note[i] *= static_cast<float>(1.0 - smoothStep((t - held) / release));
    }
}

// Returns a factor for the frequency, not an offset. The wobble grows in over `delay` seconds,
// which must not be zero, so short notes stay nearly straight. A depth of 0.006 is about 10 cents
// either way.
double vibrato(double t, double rate, double depth, double delay) {
    return 1.0 + depth * smoothStep(t / delay) * std::sin(kTwoPi * rate * t);
}

Samples flute(double hz, double held, Random& random) {
    const Envelope envelope = Envelope::adsr(0.04, 0.3, 0.8, 0.12, held);
    Noise noise(random.split());
    Biquad breath(Biquad::Type::BandPass, hz * 2.0, 2.0);
    double phase = random.uniform();
    return render(held + 0.15, [&](double t) {
        // The phase is summed sample by sample because the frequency changes. Multiplying the
        // varying frequency by t instead would make the pitch swing wider as the note goes on.
        phase += hz * vibrato(t, 5.0, 0.006, 0.3) / kSampleRate;
        const double tone = std::sin(kTwoPi * phase) + 0.18 * std::sin(2.0 * kTwoPi * phase) + 0.06 * std::sin(3.0 * kTwoPi * phase);
        return (tone + 0.1 * breath.process(noise.white())) * envelope.at(t);
    });
}

Samples whistle(double hz, double held) {
    const Envelope envelope = Envelope::adsr(0.03, 0.2, 0.85, 0.1, held);
    double phase = 0.0;
    return render(held + 0.12, [&](double t) {
        phase += hz * vibrato(t, 5.5, 0.01, 0.25) / kSampleRate;
        return (std::sin(kTwoPi * phase) + 0.05 * std::sin(3.0 * kTwoPi * phase)) * envelope.at(t);
    });
}

Samples marimba(double hz, Random& random) {
    // Higher bars ring for less time: 0.45 s at 440 Hz, about 0.37 s at 880 Hz. The played length
    // isn't used, as a struck bar rings on by itself.
    const double decay = 0.45 * std::pow(440.0 / hz, 0.3);
    Noise noise(random.split());
    OnePole mallet(3000.0);
    return render(0.9, [&](double t) {
        double y = std::exp(-t / decay) * std::sin(kTwoPi * hz * t);
        y += 0.35 * std::exp(-t / 0.08) * std::sin(kTwoPi * hz * 3.93 * t);
        // The top partial is left out once it would reach 16 kHz, here for notes above roughly
        // 1739 Hz, to keep it from folding back as a false tone.
        if (hz * 9.2 < 16000.0) y += 0.12 * std::exp(-t / 0.03) * std::sin(kTwoPi * hz * 9.2 * t);
        y += 0.3 * std::exp(-t / 0.004) * mallet.lowpass(noise.white());
        return y * smoothStep(t / 0.001);
    });
}

Samples musicBox(double hz) {
    return render(1.6, [&](double t) {
        // After 1.6 s this partial is still at about 17% of its start, so the note depends on
        // fadeTail() in renderNote() to end without a click.
        double y = std::exp(-t / 0.9) * std::sin(kTwoPi * hz * t);
        y += 0.35 * std::exp(-t / 0.25) * std::sin(kTwoPi * hz * 3.0 * t);
        if (hz * 5.4 < 16000.0) y += 0.15 * std::exp(-t / 0.08) * std::sin(kTwoPi * hz * 5.4 * t);
        return y * smoothStep(t / 0.001);
    });
}

Samples celesta(double hz, double held) {
    Oscillator modulator(Wave::Sine);
    Oscillator carrier(Wave::Sine);
    const Envelope envelope = Envelope::percussive(0.002, 0.8);
    // The length stops growing at 2 s, so holding the note beyond 0.8 s changes nothing.
    return render(std::min(2.0, held + 1.2), [&](double t) {
        const double index = 1.4 * std::exp(-t / 0.25);
        // The modulator runs at four times the carrier, which places the sidebands on odd
        // harmonics. As the index decays, the bright attack settles into nearly a plain sine.
        // Dividing by kTwoPi turns the index from radians into cycles.
        return carrier.nextModulated(hz, index * modulator.next(hz * 4.0) / kTwoPi) * envelope.at(t);
    });
}

// Carrier and modulator at one frequency give the warm electric-piano tone; that pairing also makes a
// component at 0 Hz, which the high-pass takes out (it would thump with every note).
Samples electricPiano(double hz, double held) {
    Oscillator modulator(Wave::Sine);
    Oscillator carrier(Wave::Sine);
    OnePole dc(40.0);
    const Envelope envelope = Envelope::adsr(0.003, 0.9, 0.25, 0.15, held);
    return render(held + 0.2, [&](double t) {
        const double index = 1.5 * std::exp(-t / 0.4);
        double y = dc.highpass(carrier.nextModulated(hz, index * modulator.next(hz) / kTwoPi));
        // A short bell-like ping on the attack, added after the high-pass and dropped for notes
        // above about 1143 Hz.
        if (hz * 14.0 < 16000.0) y += 0.1 * std::exp(-t / 0.05) * std::sin(kTwoPi * hz * 14.0 * t);
        return y * envelope.at(t);
    });
}

Samples strings(double hz, double held, Random& random) {
    const Envelope envelope = Envelope::adsr(0.25, 1.0, 0.85, 0.4, held);
    // Random start phases keep the three saws from lining up at the start of each note. They are
    // separate statements, so the draws happen in a fixed order.
    Oscillator a(Wave::Saw, random.uniform());
    Oscillator b(Wave::Saw, random.uniform());
    Oscillator c(Wave::Saw, random.uniform());
    Biquad low(Biquad::Type::LowPass, 1800.0, 0.6);
    // A frequency ratio of about 1.004, or 7 cents. Playing one saw below and one above the note
    // makes them beat slowly, near 1.8 Hz against the middle one at 440 Hz, like several players.
    const double cents = std::pow(2.0, 7.0 / 1200.0);
    return render(held + 0.45, [&](double t) {
        const double f = hz * vibrato(t, 5.0, 0.004, 0.4);
        const double x = (a.next(f / cents) + b.next(f) + c.next(f * cents)) / 3.0;
        return low.process(static_cast<float>(x)) * envelope.at(t);
    });
}

Samples accordion(double hz, double held) {
    const Envelope envelope = Envelope::adsr(0.05, 0.2, 0.9, 0.1, held);
    Oscillator a(Wave::Pulse, 0.0, 0.4);
    Oscillator b(Wave::Pulse, 0.3, 0.4);
    Biquad low(Biquad::Type::LowPass, 2500.0, 0.7);
    return render(held + 0.12, [&](double t) {
        // The second reed is 0.4% sharp, which gives a beat of about 1.8 Hz at 440 Hz.
        const double x = 0.5 * (a.next(hz) + b.next(hz * 1.004));
        // The tremolo moves the level between 0.8 and 1.0, six times a second.
        return low.process(static_cast<float>(x)) * envelope.at(t) * (0.9 + 0.1 * std::sin(kTwoPi * 6.0 * t));
    });
}

Samples squareLead(double hz, double held) {
    const Envelope envelope = Envelope::adsr(0.01, 0.15, 0.6, 0.08, held);
    Oscillator pulse(Wave::Pulse, 0.0, 0.25);
    Biquad low(Biquad::Type::LowPass, 2800.0, 0.7);
    return render(held + 0.1, [&](double t) {
        return low.process(pulse.next(hz * vibrato(t, 5.0, 0.005, 0.2))) * envelope.at(t);
    });
}

Samples sineBass(double hz, double held) {
    const Envelope envelope = Envelope::adsr(0.01, 0.3, 0.7, 0.08, held);
    return render(held + 0.1, [&](double t) {
        return (std::sin(kTwoPi * hz * t) + 0.15 * std::sin(2.0 * kTwoPi * hz * t)) * envelope.at(t);
    });
}

Samples pluckBass(double hz, double held) {
    // The sustain level is zero, so the note dies away like a plucked string even while it is
    // held.
    const Envelope envelope = Envelope::adsr(0.005, 0.25, 0.0, 0.06, held);
    Oscillator triangle(Wave::Triangle);
    return render(held + 0.08, [&](double t) {
        return (std::sin(kTwoPi * hz * t) + 0.3 * triangle.next(hz)) * envelope.at(t);
    });
}

Samples synthBass(double hz, double held) {
    const Envelope envelope = Envelope::adsr(0.004, 0.15, 0.6, 0.05, held);
    Oscillator saw(Wave::Saw);
    Biquad low;
    std::size_t i = 0;
    return render(held + 0.06, [&](double t) {
        // The cutoff falls from 1450 Hz toward 250 Hz, passing about 691 Hz after 0.08 s. Setting
        // it every 16 samples saves recomputing the filter each time, and since `i` starts at 0
        // the filter is set before its first sample.
        if (i++ % 16 == 0) low.set(Biquad::Type::LowPass, 250.0 + 1200.0 * std::exp(-t / 0.08), 1.2);
        return low.process(saw.next(hz)) * envelope.at(t);
    });
}

// The filter is taken by value, so each hit starts from its own copy and its state doesn't leak
// into the next one.
Samples noiseHit(Random& random, double seconds, Biquad filter, const Envelope& envelope) {
    Noise noise(random.split());
    return render(seconds, [&](double t) { return filter.process(noise.white()) * envelope.at(t); });
}

}  // namespace

// Velocity changes only the loudness, not the tone. Marimba, pizzicato and music box ignore `held`
// and always give a buffer of the same length.
Samples renderNote(Instrument instrument, double hz, double held, float velocity, Random& random) {
    Samples note;
    switch (instrument) {
        case Instrument::Flute: note = flute(hz, held, random); break;
        case Instrument::Whistle: note = whistle(hz, held); break;
        case Instrument::Marimba: note = marimba(hz, random); break;
        case Instrument::Ukulele:
            // Very short notes are treated as 0.2 s long so the string can speak. The extra 0.5 s
            // leaves room for damp(), which silences it within 0.12 s of release.
            note = pluck(hz, std::max(held, 0.2) + 0.5, 0.45, 0.9, random);
            damp(note, std::max(held, 0.2), 0.12);
            break;
        case Instrument::Banjo: note = pluck(hz, held + 0.35, 0.85, 0.6, random); break;
        case Instrument::Harp: note = pluck(hz, held + 1.2, 0.35, 2.0, random); break;
        case Instrument::Pizzicato: note = pluck(hz, 0.6, 0.3, 0.5, random); break;
        case Instrument::MusicBox: note = musicBox(hz); break;
        case Instrument::Celesta: note = celesta(hz, held); break;
        case Instrument::ElectricPiano: note = electricPiano(hz, held); break;
        case Instrument::Strings: note = strings(hz, held, random); break;
        case Instrument::Accordion: note = accordion(hz, held); break;
        case Instrument::SquareLead: note = squareLead(hz, held); break;
        case Instrument::SineBass: note = sineBass(hz, held); break;
        case Instrument::PluckBass: note = pluckBass(hz, held); break;
        case Instrument::SynthBass: note = synthBass(hz, held); break;
    }
    fadeTail(note);
    for (float& v : note) v *= velocity;
    return note;
}

Samples renderDrum(Drum drum, float velocity, Random& random) {
    Samples hit;
    switch (drum) {
        case Drum::Kick: {
            double phase = 0.0;
            const Envelope envelope = Envelope::percussive(0.002, 0.16);
            hit = render(0.35, [&](double t) {
                // The pitch drops from 160 Hz to 50 Hz, passing about 90 Hz after 0.03 s. As in
                // flute(), a moving frequency needs a running phase.
                phase += (50.0 + 110.0 * std::exp(-t / 0.03)) / kSampleRate;
                return std::sin(kTwoPi * phase) * envelope.at(t);
            });
            Samples click = noiseHit(random, 0.01, Biquad(Biquad::Type::BandPass, 3000.0, 1.0), Envelope::percussive(0.0005, 0.003));
            // The loop runs over the click, so the click must stay shorter than the 0.35 s body it
            // is added to.
            for (std::size_t i = 0; i < click.size(); ++i) hit[i] += 0.3f * click[i];
            break;
        }
        case Drum::Snare: {
            hit = noiseHit(random, 0.25, Biquad(Biquad::Type::BandPass, 3000.0, 0.8), Envelope::percussive(0.001, 0.09));
            const Envelope body = Envelope::percussive(0.001, 0.05);
            for (std::size_t i = 0; i < hit.size(); ++i) {
                const double t = secondsOf(i);
                hit[i] += static_cast<float>(0.5 * std::sin(kTwoPi * 185.0 * t) * body.at(t));
            }
            break;
        }
        case Drum::Clap: {
            Noise noise(random.split());
            Biquad band(Biquad::Type::BandPass, 1200.0, 1.5);
            hit = render(0.25, [&](double t) {
                double envelope = 0.0;
                // Three quick bursts 11 ms apart sound like several hands, and the longer tail
                // follows at 30 ms. This counts on the envelope being zero at negative times,
                // before each burst has started.
                for (double at : {0.0, 0.011, 0.022}) envelope += Envelope::percussive(0.0005, 0.006).at(t - at);
                envelope += 0.6 * Envelope::percussive(0.002, 0.07).at(t - 0.03);
                return band.process(noise.white()) * envelope;
            });
            break;
        }
        case Drum::HatClosed:
            hit = noiseHit(random, 0.08, Biquad(Biquad::Type::HighPass, 7000.0, 0.7), Envelope::percussive(0.0005, 0.02));
            break;
        case Drum::HatOpen:
            // The same filter as the closed hat; only the slower decay and the longer buffer make
            // it sound open.
            hit = noiseHit(random, 0.3, Biquad(Biquad::Type::HighPass, 7000.0, 0.7), Envelope::percussive(0.0005, 0.12));
            break;
        case Drum::Shaker:
            hit = noiseHit(random, 0.1, Biquad(Biquad::Type::BandPass, 6000.0, 1.0), Envelope::percussive(0.01, 0.035));
            break;
        case Drum::Woodblock: {
            StrikeSpec spec;
            spec.material = Material::Wood;
            spec.pitch = 900.0;
            spec.hardness = 0.9;
            spec.length = 0.15;
            hit = strike(spec, random);
            break;
        }
        case Drum::Triangle: {
            const Envelope envelope = Envelope::percussive(0.002, 0.5);
            hit = render(1.2, [&](double t) {
                // The upper partial has a second decay of its own, so the strike starts bright and
                // leaves the lower tone ringing.
                return (std::sin(kTwoPi * 2900.0 * t) + 0.5 * std::sin(kTwoPi * 7830.0 * t) * std::exp(-t / 0.2)) * envelope.at(t) * 0.5;
            });
            break;
        }
        case Drum::Rim: {
            StrikeSpec spec;
            spec.material = Material::Wood;
            spec.pitch = 1700.0;
            spec.hardness = 1.0;
            spec.ring = 0.5;
            spec.length = 0.08;
            hit = strike(spec, random);
            break;
        }
    }
    // Half the fade used for notes: 20 ms would take up a quarter of the 0.08 s closed hat.
    fadeTail(hit, 0.01);
    for (float& v : hit) v *= velocity;
    return hit;
}

}  // namespace soundgen::music
