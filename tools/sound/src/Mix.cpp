/*
 * Works on sample buffers in place: mixing one into another, shaping edges, closing loops, and
 * measuring and setting loudness. The two mixing functions only add, so the destination must
 * already have its size. normaliseLoudness takes both its measurements, activeLevelDb and peakOf,
 * before it changes a sample, and applies one gain to all channels so that their balance holds
 * below the limiter's knee.
 */
#include "Mix.h"

#include <algorithm>
#include <cmath>

#include "Envelope.h"
#include "Filter.h"

namespace soundgen {

void addAt(Samples& dst, const Samples& src, long offset, float gain) {
    const long size = static_cast<long>(dst.size());
    const long count = static_cast<long>(src.size());
    // The range is clipped once, up front, so the loop needs no bounds test. With offset -100 it
    // starts at source sample 100; with 1000 samples in dst and offset 900 it stops after 100.
    const long begin = std::max(0L, -offset);
    const long end = std::min(count, size - offset);
    for (long i = begin; i < end; ++i) dst[static_cast<std::size_t>(i + offset)] += src[static_cast<std::size_t>(i)] * gain;
}

void addWrapped(Samples& dst, const Samples& src, std::size_t offset, float gain) {
    if (dst.empty()) return;
    // The modulo brings an offset of several loop lengths back into range, and a source longer
    // than the loop wraps as often as needed.
    std::size_t position = offset % dst.size();
    for (float value : src) {
        dst[position] += value * gain;
        if (++position == dst.size()) position = 0;
    }
}

void fadeEdges(Samples& samples, double fadeIn, double fadeOut) {
    const std::size_t count = samples.size();
    const std::size_t in = std::min(count, samplesFor(fadeIn));
    const std::size_t out = std::min(count, samplesFor(fadeOut));
    // The very first sample is multiplied by 0, as is the very last below. If the sound is shorter
    // than both fades together, they overlap and their factors multiply.
    for (std::size_t i = 0; i < in; ++i) samples[i] *= static_cast<float>(smoothStep(static_cast<double>(i) / in));
    for (std::size_t i = 0; i < out; ++i) {
        samples[count - 1 - i] *= static_cast<float>(smoothStep(static_cast<double>(i) / out));
    }
}

void crossfadeLoop(Samples& samples, std::size_t length) {
    // Nothing is left over to blend, so a short buffer is only padded with silence.
    if (samples.size() <= length) {
        samples.resize(length, 0.0f);
        return;
    }
    // With 1300 samples and length 1000, samples 1000 to 1299 fade out over 0 to 299. The loop
    // then begins with what originally followed sample 999, which is why the seam continues
    // smoothly. The squares of the two weights add up to 1.
    const std::size_t overlap = std::min(samples.size() - length, length);
    for (std::size_t i = 0; i < overlap; ++i) {
        const double x = (static_cast<double>(i) + 0.5) / overlap;
        const double in = std::sin(0.5 * kPi * x);
        const double out = std::cos(0.5 * kPi * x);
        samples[i] = static_cast<float>(samples[i] * in + samples[length + i] * out);
    }
    samples.resize(length);
}

void removeDc(Samples& samples, bool loop) {
    if (samples.empty()) return;
    OnePole filter(20.0);
    if (loop) {
        // Around the loop twice, keeping the second pass: the filter's state at the loop point is
        // the one the loop's end leaves, so the seam stays whole.
        for (float v : samples) filter.highpass(v);
    }
    for (float& v : samples) v = filter.highpass(v);
}

double activeLevelDb(const Audio& audio) {
    const std::size_t block = samplesFor(0.01);
    const std::size_t frames = audio.frames();
    if (frames == 0 || audio.channels.empty()) return -240.0;
    std::vector<double> powers;
    for (std::size_t start = 0; start < frames; start += block) {
        const std::size_t end = std::min(frames, start + block);
        double sum = 0.0;
        for (const Samples& channel : audio.channels) {
            for (std::size_t i = start; i < end; ++i) sum += static_cast<double>(channel[i]) * channel[i];
        }
        // Dividing by the real block size keeps a short last block comparable with the full ones.
        powers.push_back(sum / static_cast<double>((end - start) * audio.channels.size()));
    }
    const double loudest = *std::max_element(powers.begin(), powers.end());
    if (loudest <= 0.0) return -240.0;
    const double gate = loudest * 0.01;  // -20 dB
    double sum = 0.0;
    int count = 0;
    for (double p : powers) {
        // The loudest block always passes its own gate, so count is at least 1. Powers 0.1, 0.05
        // and 0.0001 have a gate of 0.001, and the mean of the first two is about -11.2 dB.
        if (p >= gate) {
            sum += p;
            ++count;
        }
    }
    return 10.0 * std::log10(sum / count);
}

double peakOf(const Audio& audio) {
    double peak = 0.0;
    for (const Samples& channel : audio.channels) {
        for (float v : channel) peak = std::max(peak, static_cast<double>(std::fabs(v)));
    }
    return peak;
}

void normaliseLoudness(Audio& audio, double targetDb, double ceiling) {
    const double level = activeLevelDb(audio);
    const double peak = peakOf(audio);
    // Silence is left alone: activeLevelDb reports it as -240, and the peak is divided by below.
    if (level < -200.0 || peak <= 0.0) return;
    double gain = dbToGain(targetDb - level);
    gain = std::min(gain, 2.0 * ceiling / peak);
    const double knee = 0.6 * ceiling;
    const double room = ceiling - knee;
    for (Samples& channel : audio.channels) {
        for (float& v : channel) {
            const double x = v * gain;
            const double magnitude = std::fabs(x);
            double y = x;
            // Below the knee the signal passes unchanged; above it, tanh starts with slope 1 and
            // flattens towards the ceiling. With ceiling 0.93 the knee is 0.558, and the largest
            // possible input, 1.86, comes out at about 0.929.
            if (magnitude > knee) y = std::copysign(knee + room * std::tanh((magnitude - knee) / room), x);
            v = static_cast<float>(y);
        }
    }
}

}  // namespace soundgen
