#pragma once
// Sample buffers shared by the whole generator: mono 44.1 kHz float signals in -1..1, and a
// multi-channel clip (one buffer per channel, all of one length).

#include <cmath>
#include <cstddef>
#include <vector>

namespace soundgen {

constexpr int kSampleRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

using Samples = std::vector<float>;

// The number of samples closest to a duration.
inline std::size_t samplesFor(double seconds) {
    return seconds <= 0.0 ? 0 : static_cast<std::size_t>(std::llround(seconds * kSampleRate));
}

inline double secondsOf(std::size_t samples) { return static_cast<double>(samples) / kSampleRate; }

struct Audio {
    std::vector<Samples> channels;  // 1 (effects) or 2 (music: left, right)

    std::size_t frames() const { return channels.empty() ? 0 : channels.front().size(); }
    double seconds() const { return secondsOf(frames()); }
};

inline double dbToGain(double db) { return std::pow(10.0, db / 20.0); }
inline double midiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

}  // namespace soundgen
