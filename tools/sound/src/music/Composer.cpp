/*
 * Builds a looping score from a Style: a melody, a chord part, a bass line and a list of drum
 * hits, timed in beats from the loop's start. compose() runs a short-lived Composer whose write()
 * calls the four builders in turn. The parts don't read each other's notes; they agree because
 * rootAt() and spans() cut the same progression into the same chord slots. The tune is shaped in
 * scale steps, with 0 as the tonic, and scaleNote() turns them into pitches at the end. Only the
 * melody draws from the shared Random, so the order and number of its draws decide the tune.
 */
#include "Composer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace soundgen::music {
namespace {

// Semitones above the tonic for each degree of the major scale, indexed by degreeOf().
constexpr std::array<int, 7> kMajor = {0, 2, 4, 5, 7, 9, 11};

// C++ gives % the sign of its left operand, so 7 is added before the second %. Step -1 becomes 6,
// the seventh degree of the octave below, and can index kMajor.
int degreeOf(int step) { return ((step % 7) + 7) % 7; }

// A triad is the root plus the degrees two and four scale steps above it, in any octave. Step 8
// over root 4 differs by 4, so it counts as the fifth of that chord.
bool isChordTone(int step, int root) {
    const int interval = degreeOf(step - root);
    return interval == 0 || interval == 2 || interval == 4;
}

// A melody note before it has a pitch. Keeping the scale step rather than a semitone lets refit()
// move a note along the scale when the chord under it changes.
struct MelodyNote {
    double beat;   // from the loop's start
    double beats;
    int step;
    // Set when the note is first written and copied along when a phrase is reused. It decides both
    // which notes refit() may move and which ones sound louder.
    bool strong;
};

enum class Cadence { Half, Full };

class Composer {
public:
    Composer(const Style& style, Random& random) : style_(style), random_(random) {}

    // Only melodyPart() uses random_, so the other three builders could change places without
    // altering a note. A new random draw ahead of or inside melodyPart() would change the tune for
    // the same seed.
    Score write() {
        Score score;
        score.bpm = style_.bpm;
        score.beatsPerBar = style_.beatsPerBar;
        score.bars = style_.bars;
        score.drumGain = style_.drumGain;
        score.room = style_.room;
        score.parts.push_back(melodyPart());
        score.parts.push_back(harmonyPart());
        score.parts.push_back(bassPart());
        score.drums = drums();
        return score;
    }

private:
    // The chord root (a scale degree) sounding at a beat.
    int rootAt(double beat) const {
        const int bpb = style_.beatsPerBar;
        const int bar = static_cast<int>(std::floor(beat / bpb));
        // The progression repeats when it is shorter than the loop, so it must not be empty.
        const auto& chords = style_.progression[static_cast<std::size_t>(bar) % style_.progression.size()];
        const double inBar = beat - static_cast<double>(bar) * bpb;
        // A bar's chords share it equally. In a four-beat bar with two chords, beat 6.5 lies 2.5
        // into bar 1, and 2.5 / 4 * 2 = 1.25 selects chord 1. The min() keeps rounding at the
        // bar's end from indexing past the last chord.
        const std::size_t index = std::min(chords.size() - 1, static_cast<std::size_t>(inBar / bpb * static_cast<double>(chords.size())));
        return chords[index];
    }

    // Strong notes are those on the downbeat, on the third beat of a four-beat bar, or at least
    // 1.5 beats long wherever they start. The tolerance is there because inBar is a running sum of
    // fractional lengths.
    bool isStrong(double inBar, double beats) const {
        const bool downbeat = std::fabs(inBar) < 1e-9;
        const bool middle = style_.beatsPerBar == 4 && std::fabs(inBar - 2.0) < 1e-9;
        return downbeat || middle || beats >= 1.5;
    }

    const std::vector<double>& pickRhythm() {
        return style_.rhythms[static_cast<std::size_t>(random_.below(static_cast<int>(style_.rhythms.size())))];
    }

    const std::vector<double>& pickCadence() {
        return style_.cadences[static_cast<std::size_t>(random_.below(static_cast<int>(style_.cadences.size())))];
    }

    // Searches outward from `from` and returns the first chord tone inside the melody's range.
    // Since -1 is tried before 1, a tie goes to the lower note: from step 3 over root 0, both 2
    // and 4 are one step away and 2 wins. If nothing in range fits within six steps, `from` comes
    // back unchanged.
    int nearestChordTone(int from, int root) const {
        for (int distance = 0; distance < 7; ++distance) {
            for (int sign : {-1, 1}) {
                const int step = from + sign * distance;
                if (step >= style_.melodyLow && step <= style_.melodyHigh && isChordTone(step, root)) return step;
            }
        }
        return from;
    }

    // A full cadence lands on the tonic where the harmony is at home; elsewhere a phrase ends on the
    // chord tone within a fourth of the last note that lies nearest the arch's end.
    int cadenceStep(int previous, int root, Cadence cadence, int end) const {
        if (cadence == Cadence::Full && root == 0) {
            int best = 0;
            for (int home : {-7, 0, 7, 14}) {
                if (home < style_.melodyLow || home > style_.melodyHigh) continue;
                // `best` starts at 0, which may lie outside the melody's range, so the first home
                // inside the range replaces it regardless of distance. After that only a strictly
                // nearer home wins. From step 4, 0 is four steps away and 7 is three, so the line
                // resolves upward to 7.
                if (std::abs(home - previous) < std::abs(best - previous) || best < style_.melodyLow || best > style_.melodyHigh) best = home;
            }
            return best;
        }
        // The nearest chord tone is the fallback; the loop replaces it only with a chord tone
        // strictly closer to `end`. This bounds the final leap to three steps while still leaning
        // toward the arch's goal.
        int best = nearestChordTone(previous, root);
        for (int step = std::max(style_.melodyLow, previous - 3); step <= std::min(style_.melodyHigh, previous + 3); ++step) {
            if (isChordTone(step, root) && std::abs(step - end) < std::abs(best - end)) best = step;
        }
        return best;
    }

    // `pull` weighs how strongly the arch's target draws the line (more so near a phrase's end).
    int chooseStep(int previous, int lastInterval, int root, bool strong, double target, double pull) {
        // Stays in force when no candidate qualifies, as can happen on a strong note if the range
        // holds no chord tone nearby, so the line repeats its last note.
        int best = previous;
        double bestCost = std::numeric_limits<double>::infinity();
        for (int step = std::max(style_.melodyLow, previous - 5); step <= std::min(style_.melodyHigh, previous + 5); ++step) {
            const bool chordTone = isChordTone(step, root);
            if (strong && !chordTone) continue;
            const int interval = step - previous;
            const int size = std::abs(interval);
            double cost = chordTone ? 0.0 : 0.6;
            // Indexed by the size of the move in steps. Moving by one step is free, repeating the
            // note costs 1.2, and larger leaps cost more, reaching 3.5 for the widest move of five
            // steps. For a weak note from step 4 over root 0, with target 6 and pull 0.35, step 5
            // costs 0.6 + 0 + 0.35 = 0.95 and step 6 costs 0.6 + 0.5 = 1.1, before the random
            // part.
            static constexpr std::array<double, 5> kLeapCost = {1.2, 0.0, 0.5, 1.5, 2.5};
            cost += size < 5 ? kLeapCost[static_cast<std::size_t>(size)] : 2.5 + (size - 4);
            cost += pull * std::fabs(step - target);
            // After a leap of three steps or more, going on in the same direction is penalised.
            // The product is positive only when both moves share a sign, so a repeated note
            // escapes the penalty.
            if (std::abs(lastInterval) >= 3 && interval * lastInterval > 0) cost += 1.5;
            // One draw for each candidate that reaches this line. Changing the melody's range or
            // the strong-note filter therefore also shifts every later draw.
            cost += 0.8 * random_.uniform();
            if (cost < bestCost) {
                bestCost = cost;
                best = step;
            }
        }
        return best;
    }

    // A new phrase of four bars from `firstBar`, starting near `previous`, peaking near `peak`.
    // With `fromBar` above 0 only the phrase's later bars are written (an answer to reused bars).
    // The arch rises from `previous` toward `peak` and falls toward `end` (scale steps).
    std::vector<MelodyNote> freshPhrase(int firstBar, int& previous, int peak, int end, Cadence cadence,
                                        const std::vector<std::vector<double>>& rhythms, int fromBar = 0) {
        const int bpb = style_.beatsPerBar;
        const double phraseBeats = 4.0 * bpb;
        std::vector<MelodyNote> notes;
        // `previous` moves with each note, so the arch's starting point has to be saved first.
        const int start = previous;
        int lastInterval = 0;
        for (int bar = fromBar; bar < 4; ++bar) {
            const std::vector<double>& rhythm = rhythms[static_cast<std::size_t>(bar)];
            double inBar = 0.0;
            for (std::size_t k = 0; k < rhythm.size(); ++k) {
                const double length = rhythm[k];
                // A negative entry in a rhythm is a rest: subtracting it advances the time by its
                // length without writing a note. Neither `previous` nor `lastInterval` changes, so
                // the line continues across the gap.
                if (length < 0) {
                    inBar -= length;
                    continue;
                }
                const double beat = static_cast<double>(firstBar + bar) * bpb + inBar;
                const double x = (bar * bpb + inBar) / phraseBeats;
                // x runs from 0 to 1 over the four bars and the peak sits at 0.6, about beat 9.6
                // of 16. When only the last two bars are written, x starts at 0.5, so the target
                // already begins five sixths of the way from `start` to `peak`.
                const double target = x < 0.6 ? start + (peak - start) * x / 0.6 : peak + (end - peak) * (x - 0.6) / 0.4;
                const bool strong = isStrong(inBar, length);
                bool last = bar == 3;
                // The phrase's final note is the last sounding entry of bar 3. Looking ahead for
                // further notes lets a cadence rhythm end in rests and still resolve on the right
                // note.
                for (std::size_t j = k + 1; j < rhythm.size() && last; ++j) last = rhythm[j] < 0;
                const int root = rootAt(beat);
                // The pull grows with the square of x, from 0.35 at the start toward 1.25 at the
                // end, so early notes wander more freely. The final note skips the cost search and
                // goes to cadenceStep().
                const int step = last ? cadenceStep(previous, root, cadence, end) : chooseStep(previous, lastInterval, root, strong, target, 0.35 + 0.9 * x * x);
                lastInterval = step - previous;
                // `previous` is the caller's variable, so the next phrase continues from where
                // this one stopped.
                previous = step;
                notes.push_back({beat, length, step, strong});
                inBar += length;
            }
        }
        return notes;
    }

    // A phrase reusing `reference` (its rhythm and contour) at `firstBar`, its strong notes moved to
    // the nearest chord tone where the harmony there differs.
    std::vector<MelodyNote> refit(const std::vector<MelodyNote>& reference, int fromBar, int toBar, int bars) const {
        const int bpb = style_.beatsPerBar;
        const double begin = static_cast<double>(fromBar) * bpb;
        const double end = begin + static_cast<double>(bars) * bpb;
        const double shift = static_cast<double>(toBar - fromBar) * bpb;
        std::vector<MelodyNote> notes;
        for (const MelodyNote& note : reference) {
            // The tolerance applies at both ends, so a note on a bar line belongs to the bar it
            // opens, even when rounding puts it slightly early.
            if (note.beat < begin - 1e-9 || note.beat >= end - 1e-9) continue;
            MelodyNote moved = note;
            moved.beat += shift;
            const int root = rootAt(moved.beat);
            // Weak notes keep their step even when they clash with the new chord, which preserves
            // the contour. A strong note that already fits is left alone too.
            if (moved.strong && !isChordTone(moved.step, root)) moved.step = nearestChordTone(moved.step, root);
            notes.push_back(moved);
        }
        return notes;
    }

    std::vector<std::vector<double>> phraseRhythms() {
        // A braced list is evaluated left to right, so the four draws have a fixed order. The
        // fourth bar always takes a cadence rhythm.
        return {pickRhythm(), pickRhythm(), pickRhythm(), pickCadence()};
    }

    // Phrases follow the cycle A, A', B, A'. A and A' are composed once, stored from beat 0 and
    // refitted on later turns, while B is written afresh each time. The drawing order is rhythms,
    // first note, then phrase by phrase, with the loudness of the notes last.
    Part melodyPart() {
        std::vector<MelodyNote> melody;
        // Integer division: ten bars give two phrases, so the last two bars carry only the other
        // parts.
        const int phrases = std::max(1, style_.bars / 4);
        std::vector<MelodyNote> phraseA;
        std::vector<MelodyNote> phraseA2;
        std::vector<std::vector<double>> rhythmsA = phraseRhythms();
        // Draws step 0, 2 or 4, a note of the tonic triad, then moves it onto the first chord if
        // that is a different one.
        int previous = nearestChordTone(random_.below(3) * 2, rootAt(0.0));
        for (int p = 0; p < phrases; ++p) {
            const int firstBar = p * 4;
            std::vector<MelodyNote> notes;
            switch (p % 4) {
                case 0:
                    if (phraseA.empty()) {
                        // The peak lies two or three steps below the top of the range, which
                        // leaves room for A' and B to reach higher. The phrase aims for step 4,
                        // the fifth degree, so it sounds open.
                        phraseA = freshPhrase(firstBar, previous, style_.melodyHigh - 3 + random_.below(2), 4, Cadence::Half, rhythmsA);
                        notes = phraseA;
                    } else {
                        notes = refit(phraseA, 0, firstBar, 4);
                    }
                    break;
                case 1:
                case 3:
                    if (phraseA2.empty()) {
                        // The answer: the opening two bars again, then a new ending that comes home.
                        notes = refit(phraseA, 0, firstBar, 2);
                        // refit() doesn't touch `previous`, so the new ending has to be told which
                        // note the reused bars stopped on.
                        previous = notes.empty() ? previous : notes.back().step;
                        // The first two entries only fill their places: with `fromBar` 2,
                        // freshPhrase() starts reading at index 2.
                        std::vector<std::vector<double>> rhythms = {rhythmsA[0], rhythmsA[1], pickRhythm(), pickCadence()};
                        std::vector<MelodyNote> ending = freshPhrase(firstBar, previous, style_.melodyHigh - 2, 0, Cadence::Full, rhythms, 2);
                        notes.insert(notes.end(), ending.begin(), ending.end());
                        phraseA2 = notes;
                        // Stored relative to beat 0, as phraseA is, because refit() is later asked
                        // for bars 0 to 3. Without this shift, an answer written at bar 4 would
                        // have no notes in that window.
                        for (MelodyNote& note : phraseA2) note.beat -= static_cast<double>(firstBar) * style_.beatsPerBar;
                    } else {
                        notes = refit(phraseA2, 0, firstBar, 4);
                    }
                    break;
                case 2:
                    // The contrast: new rhythms, reaching higher, and leading back down to where the tune began.
                    notes = freshPhrase(firstBar, previous, style_.melodyHigh, phraseA.empty() ? 4 : phraseA.front().step,
                                        Cadence::Half, phraseRhythms());
                    break;
            }
            // Needed for the refitted phrases, which leave `previous` as it was; after a fresh
            // phrase it repeats the same value.
            if (!notes.empty()) previous = notes.back().step;
            melody.insert(melody.end(), notes.begin(), notes.end());
        }
        // The loop comes home before it starts again.
        if (!melody.empty() && rootAt(melody.back().beat) == 0) {
            // The loop may stop after an A or B phrase, whose half cadence leaves it open. If the
            // last chord is the tonic, the final note moves to the nearest home step in range.
            // This waits until every phrase is done, so the stored A and A' are unaffected.
            melody.back().step = cadenceStep(melody.back().step, 0, Cadence::Full, 0);
        }
        Part part;
        part.instrument = style_.melody;
        part.gain = style_.melodyGain;
        part.pan = -0.15f;
        part.reverb = 0.25f;
        for (const MelodyNote& note : melody) {
            const float velocity = static_cast<float>((note.strong ? 0.95 : 0.78) + 0.05 * random_.bipolar());
            // Notes sound for 92% of their written length, which leaves a small gap so repeated
            // pitches stay distinct.
            part.notes.push_back({note.beat, note.beats * 0.92, scaleNote(style_.tonic, note.step), velocity});
        }
        return part;
    }

    // The triad on `root` voiced near the previous voicing, within an octave and a half above harmonyLow.
    std::array<int, 3> voice(int root, const std::array<int, 3>& previous) const {
        std::array<int, 3> best{};
        int bestDistance = std::numeric_limits<int>::max();
        // Tries three inversions in five octaves and keeps the one whose notes move least in
        // total. With tonic 60, harmonyLow 55 and previous {59, 62, 67}, the tonic chord {60, 64,
        // 67} costs 1 + 2 + 0 = 3, while {55, 60, 64} costs 9. harmonyLow must lie within reach of
        // these octaves, or `best` stays at zeros.
        for (int inversion = 0; inversion < 3; ++inversion) {
            for (int octave = -2; octave <= 2; ++octave) {
                std::array<int, 3> chord{};
                for (int n = 0; n < 3; ++n) {
                    // Notes that the inversion wraps past the triad's end go up an octave, or
                    // seven steps. Inversion 1 gives root + 2, root + 4 and root + 7.
                    const int step = root + 2 * ((n + inversion) % 3) + ((n + inversion) >= 3 ? 7 : 0);
                    chord[static_cast<std::size_t>(n)] = scaleNote(style_.tonic, step) + 12 * octave;
                }
                std::sort(chord.begin(), chord.end());
                if (chord[0] < style_.harmonyLow || chord[2] > style_.harmonyLow + 17) continue;
                int distance = 0;
                for (int n = 0; n < 3; ++n) distance += std::abs(chord[static_cast<std::size_t>(n)] - previous[static_cast<std::size_t>(n)]);
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = chord;
                }
            }
        }
        return best;
    }

    struct Span {
        double beat;
        double beats;
        int root;
    };

    // Lays the progression out over the loop as timed chords. Each bar is divided equally, just as
    // in rootAt(), and the two must stay in step or the melody would be fitted to chords that the
    // accompaniment doesn't play.
    std::vector<Span> spans() const {
        std::vector<Span> out;
        const int bpb = style_.beatsPerBar;
        for (int bar = 0; bar < style_.bars; ++bar) {
            const auto& chords = style_.progression[static_cast<std::size_t>(bar) % style_.progression.size()];
            const double each = static_cast<double>(bpb) / static_cast<double>(chords.size());
            for (std::size_t c = 0; c < chords.size(); ++c) out.push_back({bar * bpb + each * static_cast<double>(c), each, chords[c]});
        }
        return out;
    }

    Part harmonyPart() {
        Part part;
        part.instrument = style_.harmony;
        part.gain = style_.harmonyGain;
        part.pan = 0.25f;
        part.reverb = 0.35f;
        // An imaginary previous chord that draws the first real voicing toward the lower part of
        // the range.
        std::array<int, 3> voicing = {style_.harmonyLow + 4, style_.harmonyLow + 7, style_.harmonyLow + 12};
        for (const Span& span : spans()) {
            voicing = voice(span.root, voicing);
            // The fourth tone repeats the lowest one an octave up, giving the broken-chord
            // patterns a top note.
            const std::array<int, 4> tones = {voicing[0], voicing[1], voicing[2], voicing[0] + 12};
            switch (style_.harmonyPattern) {
                case HarmonyPattern::Pad:
                    for (int pitch : voicing) part.notes.push_back({span.beat, span.beats, pitch, 0.6f});
                    break;
                case HarmonyPattern::Offbeat:
                    for (double b = 0.5; b < span.beats; b += 1.0) {
                        for (int pitch : voicing) part.notes.push_back({span.beat + b, 0.4, pitch, 0.55f});
                    }
                    break;
                case HarmonyPattern::Strum:
                    for (double b = 0.0; b < span.beats; b += 2.0) {
                        for (int n = 0; n < 3; ++n) {
                            // The three notes enter 0.03 beats apart from low to high, like a hand
                            // crossing the strings.
                            part.notes.push_back({span.beat + b + 0.03 * n, 1.8, voicing[static_cast<std::size_t>(n)], 0.6f});
                        }
                    }
                    break;
                case HarmonyPattern::Arpeggio: {
                    static constexpr std::array<int, 6> kOrder = {0, 1, 2, 3, 2, 1};
                    // The count restarts with each chord, so each begins on its lowest note. Eight
                    // half-beats give 0, 1, 2, 3, 2, 1, 0, 1.
                    int k = 0;
                    for (double b = 0.0; b < span.beats - 1e-9; b += 0.5, ++k) {
                        const int pitch = tones[static_cast<std::size_t>(kOrder[static_cast<std::size_t>(k % 6)])];
                        part.notes.push_back({span.beat + b, 0.9, pitch, k % 2 == 0 ? 0.6f : 0.45f});
                    }
                    break;
                }
                case HarmonyPattern::Roll: {
                    static constexpr std::array<int, 4> kOrder = {0, 2, 1, 3};
                    int k = 0;
                    for (double b = 0.0; b < span.beats - 1e-9; b += 0.5, ++k) {
                        const int pitch = tones[static_cast<std::size_t>(kOrder[static_cast<std::size_t>(k % 4)])];
                        part.notes.push_back({span.beat + b, 0.6, pitch, k % 2 == 0 ? 0.6f : 0.45f});
                    }
                    break;
                }
            }
        }
        return part;
    }

    Part bassPart() {
        Part part;
        part.instrument = style_.bass;
        part.gain = style_.bassGain;
        part.pan = 0.0f;
        part.reverb = 0.08f;
        const std::vector<Span> all = spans();
        const int base = style_.tonic + style_.bassOctave;
        for (std::size_t s = 0; s < all.size(); ++s) {
            const Span& span = all[s];
            int root = scaleNote(base, span.root);
            // Keeps the roots in a low band around `base`. Degree 5 lies 9 semitones up and drops
            // to base - 3, while degree 4, at exactly 7, stays.
            if (root > base + 7) root -= 12;
            const int fifth = root + 7;
            // Reads the third from the scale, so it is major or minor as the chord requires, then
            // lowers it by whatever the root was lowered. For degree 5 that is base + 12 - 12 =
            // base, three semitones above the root at base - 3.
            const int third = scaleNote(base, span.root + 2) - (scaleNote(base, span.root) - root);
            // The walking bass approaches the next chord from the scale step next to its root.
            const Span& next = all[(s + 1) % all.size()];
            const int approachStep = next.root + (next.root > span.root ? -1 : 1);
            int approach = scaleNote(base, approachStep);
            if (approach > base + 7) approach -= 12;
            // Drops hits that would start at or after the chord's end, so patterns written for a
            // full bar also work on short chords. A two-beat chord loses the hit at beat 2, whose
            // length in RootFifth would be zero.
            auto add = [&](double b, double beats, int pitch, float velocity) {
                if (b < span.beats - 1e-9) part.notes.push_back({span.beat + b, beats, pitch, velocity});
            };
            switch (style_.bassPattern) {
                case BassPattern::RootFifth:
                    add(0.0, std::min(2.0, span.beats) * 0.95, root, 0.9f);
                    // Takes the fifth below the root unless that is too deep. With the root on
                    // `base` it plays base - 5; with the root at base - 3 the lower fifth would be
                    // base - 8, so it plays base + 4 instead.
                    add(2.0, (span.beats - 2.0) * 0.95, fifth - 12 >= base - 5 ? fifth - 12 : fifth, 0.75f);
                    break;
                case BassPattern::Bounce: {
                    const std::array<int, 4> walk = {root, fifth, root + 12, fifth};
                    for (int b = 0; b < static_cast<int>(span.beats); ++b) add(b, 0.5, walk[static_cast<std::size_t>(b % 4)], b == 0 ? 0.95f : 0.7f);
                    break;
                }
                case BassPattern::OomPah:
                    add(0.0, 0.6, root, 0.95f);
                    add(2.0, 0.6, fifth - 12 >= base - 7 ? fifth - 12 : fifth, 0.75f);
                    break;
                case BassPattern::Walking: {
                    // The approach note comes fourth, so it is heard only when a chord lasts four
                    // beats or more; a two-beat chord plays root and third. If the chord doesn't
                    // change, the fifth takes its place.
                    const std::array<int, 4> walk = {root, third, fifth, next.root == span.root ? fifth : approach};
                    for (int b = 0; b < static_cast<int>(span.beats); ++b) add(b, 0.8, walk[static_cast<std::size_t>(b % 4)], b == 0 ? 0.9f : 0.7f);
                    break;
                }
                case BassPattern::Pulse: {
                    const std::array<int, 4> walk = {root, root, root + 12, fifth};
                    for (int b = 0; b < static_cast<int>(span.beats); ++b) add(b, 0.7, walk[static_cast<std::size_t>(b % 4)], b == 0 ? 0.95f : 0.75f);
                    break;
                }
                case BassPattern::Downbeat:
                    add(0.0, span.beats * 0.95, root, 0.85f);
                    break;
            }
        }
        return part;
    }

    std::vector<DrumHit> drums() const {
        std::vector<DrumHit> hits;
        const int bpb = style_.beatsPerBar;
        for (int bar = 0; bar < style_.bars; ++bar) {
            const bool fill = bar % 4 == 3;
            for (const DrumLine& line : style_.drums) {
                // Every fourth bar swaps in the fill. A line without one keeps its usual steps, so
                // the groove carries on beneath the others.
                const std::string& steps = fill && !line.fill.empty() ? line.fill : line.steps;
                for (std::size_t k = 0; k < steps.size(); ++k) {
                    const char c = steps[k];
                    // A digit is a hit whose value sets its loudness; any other character is a
                    // silent step. With four steps per beat, a '6' at index 6 lands on beat 1.5 at
                    // 6 / 9, about 0.67.
                    if (c < '1' || c > '9') continue;
                    const double beat = static_cast<double>(bar) * bpb + static_cast<double>(k) / style_.stepsPerBeat;
                    hits.push_back({beat, line.drum, static_cast<float>(c - '0') / 9.0f});
                }
            }
        }
        return hits;
    }

    // Both are references, so the style and the generator must outlive the Composer. compose()
    // ensures this by using it only as a temporary.
    const Style& style_;
    Random& random_;
};

}  // namespace

int scaleNote(int tonic, int step) {
    // Floor rather than truncation, so negative steps fall into the octave below: step -1 gives
    // octave -1 and tonic - 12 + 11, one semitone under the tonic.
    const int octave = static_cast<int>(std::floor(static_cast<double>(step) / 7.0));
    return tonic + 12 * octave + kMajor[static_cast<std::size_t>(degreeOf(step))];
}

Score compose(const Style& style, Random& random) { return Composer(style, random).write(); }

}  // namespace soundgen::music
