// The monster's voice and the other living noises: formant voices, giggles, yawns, a sleepy
// snort, a sheep's bleat and a cheering crowd.

#include "RecipeKit.h"
#include "RecipeList.h"

namespace soundgen::recipes {

using namespace kit;

// A vowel glide on a pitch contour: "voice vowels=uaao pitch=300:480:330".
Audio voice(const RecipeInput& in) {
    const Params& p = in.params;
    VoiceSpec spec;
    spec.length = in.length;
    // The parameter is a list of Hz values spread over the whole sound, so 300:480:330 starts at
    // 300, peaks near the middle and ends at 330. A single value holds the pitch level.
    spec.pitch = Contour(p.numbers("pitch", {320.0}), true);
    spec.vowels = p.text("vowels", "a");
    spec.breath = p.number("breath", 0.06);
    spec.rough = p.number("rough", 0.0);
    spec.vibratoDepth = p.number("vibrato", 0.012);
    // speak multiplies each resonance frequency by this, so at 1.2 the first resonance of 'a'
    // moves from 730 to 876 Hz. The pitch is not affected.
    spec.formantScale = p.number("throat", 1.2);
    // speak reads the envelope in seconds, not as a fraction, so it has to be built for the same
    // length as the spec. The one VoiceSpec starts with is made for 0.5 s.
    spec.envelope = Envelope::swell(p.number("attack", 0.03), p.number("release", 0.12), in.length);
    return mono(speak(spec, in.random));
}

// Giggles: quick breathy syllables ("he-he-he"), each a little lower and softer than the last.
Audio giggle(const RecipeInput& in) {
    const Params& p = in.params;
    const double pitch = p.number("pitch", 520.0);
    const int syllables = std::max(1, p.integer("syllables", 5));
    const std::string vowels = p.text("vowels", "eia");
    const double fall = p.number("fall", 0.8);
    Samples out(samplesFor(in.length), 0.0f);
    // Each syllable gets an equal slot, with 0.05 s held back for the tail: 1.05 s and 5 syllables
    // give slots of 0.2 s. A syllable starts at most 0.15 of a slot late and lasts at most 0.75,
    // so it ends before the next slot's syllable begins and the last one fits in the buffer.
    const double slot = (in.length - 0.05) / syllables;
    for (int k = 0; k < syllables; ++k) {
        // Runs from 0 on the first syllable to 1 on the last; a lone syllable takes 0, which
        // avoids dividing by zero.
        const double x = syllables > 1 ? static_cast<double>(k) / (syllables - 1) : 0.0;
        // fall is the ratio of the last syllable's pitch to the first, whatever their number. With
        // 520 Hz and 0.8, the first sits at 520, the middle one of five near 465 and the last at
        // 416, before the random detune.
        const double f = pitch * std::pow(fall, x) * (1.0 + 0.05 * in.random.bipolar());
        const double duration = slot * in.random.range(0.55, 0.75);
        VoiceSpec spec;
        spec.length = duration;
        spec.pitch = Contour({f * 1.08, f, f * 0.9}, true);
        const char vowel = vowels[static_cast<std::size_t>(in.random.below(static_cast<int>(vowels.size())))];
        // Four letters make three equal glides, so the breath opens into the vowel during the
        // first third and the repeated letter holds it for the rest.
        spec.vowels = std::string("h") + vowel + vowel + vowel;
        spec.breath = 0.18;
        spec.vibratoDepth = 0.0;
        spec.envelope = Envelope::swell(0.012, duration * 0.45, duration);
        const double start = 0.01 + k * slot + slot * 0.15 * in.random.uniform();
        addAt(out, speak(spec, in.random), static_cast<long>(samplesFor(start)), static_cast<float>(1.0 - 0.35 * x));
    }
    return mono(std::move(out));
}

// A yawn: a breath in, then a wide "haaa-oum" that rises, sags and closes.
Audio yawn(const RecipeInput& in) {
    const double pitch = in.params.number("pitch", 260.0);
    const double stretch = in.params.number("stretch", 1.0);
    const double inhale = 0.3 * stretch;
    // stretch lengthens only this breath; the voice below gets whatever time is left. At 1.5 s and
    // stretch 1, the breath takes 0.3 s and the voice 1.2 s.
    Samples out = bandNoise(in.random, inhale, Contour({500.0, 900.0}, true), 1.0, Envelope::swell(0.12, 0.12, inhale));
    for (float& v : out) v *= 0.35f;
    // The breath covers only the start, so silence is appended up to the full length before the
    // voice is mixed in behind it.
    out.resize(samplesFor(in.length), 0.0f);
    VoiceSpec spec;
    spec.length = in.length - inhale;
    spec.pitch = Contour({pitch * 0.95, pitch * 1.3, pitch * 1.2, pitch * 0.85, pitch * 0.7}, true);
    // The leading 'h' has no voicing, so the voice emerges from noise that follows on from the
    // inhale. The final 'm' closes it with a lower level and weak upper resonances.
    spec.vowels = "hAAaaoum";
    spec.breath = 0.3;
    spec.vibratoRate = 4.0;
    spec.vibratoDepth = 0.02;
    spec.envelope = Envelope::swell(0.2, 0.35, spec.length);
    addAt(out, speak(spec, in.random), static_cast<long>(samplesFor(inhale)));
    return mono(std::move(out));
}

// A sleepy snort (a fluttering breath in) and, with grumble=1, a low "mm-hm" of a monster woken up.
Audio snore(const RecipeInput& in) {
    const double pitch = in.params.number("pitch", 150.0);
    const bool grumble = in.params.integer("grumble", 1) != 0;
    // Without the grumble the snort fills the whole sound; with it, the snort keeps a fixed 0.35 s
    // and the voice takes the remainder.
    const double snort = grumble ? 0.35 : in.length;
    Samples out = bandNoise(in.random, snort, Contour({420.0, 650.0}, true), 2.0, Envelope::swell(0.06, 0.1, snort));
    // The level flutters between 0.2 and 1.0, 32 times a second. This runs before the voice is
    // added, so the grumble stays steady.
    multiply(out, [](double t) { return 0.6 + 0.4 * std::sin(kTwoPi * 32.0 * t); });
    out.resize(samplesFor(in.length), 0.0f);
    if (grumble) {
        VoiceSpec spec;
        spec.length = in.length - snort;
        spec.pitch = Contour({pitch * 1.2, pitch, pitch * 0.85}, true);
        spec.vowels = "m@@m";
        spec.rough = 0.45;
        spec.breath = 0.1;
        spec.envelope = Envelope::swell(0.04, 0.15, spec.length);
        // Starting 0.02 s early overlaps the voice's attack with the snort's release, so no gap
        // opens between them.
        addAt(out, speak(spec, in.random), static_cast<long>(samplesFor(snort - 0.02)));
    }
    return mono(std::move(out));
}

// A sheep's "baa": a nasal onset opening into "aa", with the bleat's quaver in pitch and level.
Audio baa(const RecipeInput& in) {
    const double pitch = in.params.number("pitch", 280.0);
    VoiceSpec spec;
    spec.length = in.length;
    spec.pitch = Contour({pitch * 0.9, pitch * 1.08, pitch * 1.04, pitch * 0.96, pitch * 0.85}, true);
    spec.vowels = "mAAAAa@";
    // This rate also drives the level tremolo below, so pitch and loudness waver at the same
    // speed. Their phases are not locked: speak starts its vibrato at a random phase, the tremolo
    // starts at zero.
    spec.vibratoRate = in.params.number("quaver", 7.5);
    spec.vibratoDepth = 0.045;
    spec.rough = 0.25;
    spec.breath = 0.12;
    spec.formantScale = 1.0;
    spec.envelope = Envelope::swell(0.04, 0.2, in.length);
    Samples out = speak(spec, in.random);
    const double quaver = spec.vibratoRate;
    // Swings the level between 0.5 and 1.0, so the bleat never drops out completely.
    multiply(out, [quaver](double t) { return 0.75 + 0.25 * std::sin(kTwoPi * quaver * t); });
    return mono(std::move(out));
}

// A cheering crowd: overlapping "yay!" voices over clapping hands.
Audio crowd(const RecipeInput& in) {
    const int voices = std::max(1, in.params.integer("voices", 10));
    const double length = in.length;
    Samples out(samplesFor(length), 0.0f);
    // The draw below picks an index with a literal 5, which must be changed together with the
    // number of entries here.
    static const char* kShouts[] = {"iAA", "uoo", "eAA", "@aa", "hAi"};
    for (int v = 0; v < voices; ++v) {
        VoiceSpec spec;
        spec.length = in.random.range(0.6, 1.1);
        const double f = in.random.range(260.0, 560.0);
        spec.pitch = Contour({f, f * 1.3, f * 1.15}, true);
        spec.vowels = kShouts[in.random.below(5)];
        spec.breath = 0.15;
        spec.vibratoDepth = 0.02;
        spec.envelope = Envelope::swell(0.05, 0.3, spec.length);
        // Keeps 0.2 s free after a shout: in a 2 s clip, one of 1.1 s starts between 0 and 0.7.
        // The floor of 0.01 keeps the range in order when the shout is nearly as long as the clip
        // or longer.
        const double start = in.random.range(0.0, std::max(0.01, length - spec.length - 0.2));
        addAt(out, speak(spec, in.random), static_cast<long>(samplesFor(start)), static_cast<float>(in.random.range(0.4, 0.8)));
    }
    const int claps = static_cast<int>(length * 45.0);
    // About 45 claps per second of sound, each a 0.03 s noise burst with its own random centre
    // frequency. Their gain falls from 1.6 at x = 0 to 0.8 at x = 1.
    scatter(out, in.random, claps, 0.05, length - 0.25, [](Random& r) {
        return bandNoise(r, 0.03, Contour{r.range(900.0, 2200.0)}, 1.2, Envelope::percussive(0.001, 0.008));
    }, [](double x) { return 1.6 * (1.0 - 0.5 * x); });
    // Applied after all mixing so that voices and claps fade together: in over 0.08 s and out over
    // the last 0.7 s.
    multiply(out, [length](double t) { return smoothStep(t / 0.08) * (1.0 - smoothStep((t - (length - 0.7)) / 0.7)); });
    return mono(std::move(out));
}

}  // namespace soundgen::recipes
