#pragma once
// A small formant voice for the monster's noises: a glottal pulse (band-limited saw, softened) plus
// breath noise, shaped by three resonances that glide from vowel to vowel. Letters name the sounds:
// a e i o u, 'A' (as in "cat"), '@' (as in "uh"), 'm' (a closed-mouth hum), 'h' (breath only) and
// '-' (silence).

#include <string>

#include "Audio.h"
#include "Envelope.h"
#include "Random.h"

namespace soundgen {

struct VoiceSpec {
    double length = 0.5;
    Contour pitch{300.0};         // fundamental in Hz over the length
    std::string vowels = "a";      // spread evenly over the length
    double breath = 0.06;          // share of noise in the voiced source
    double vibratoRate = 5.5;      // Hz
    double vibratoDepth = 0.01;    // fraction of the pitch
    double rough = 0.0;            // 0..1: growl (sub-harmonic and jitter), for burps and grumbles
    double formantScale = 1.2;     // above 1: a small creature's short throat
    Envelope envelope = Envelope::swell(0.02, 0.08, 0.5);
    Contour loudness{1.0};         // extra level curve over the length
};

Samples speak(const VoiceSpec& spec, Random& random);

}  // namespace soundgen
