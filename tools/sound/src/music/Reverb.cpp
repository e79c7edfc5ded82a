/*
 * Builds a stereo room from a mono send. Each side sums six parallel combs, runs the sum through
 * three all-passes in series and adds the scaled result to its dry channel. The delay lines keep
 * their contents from one pass to the next, which carries a loop's tail into its start.
 */
#include "Reverb.h"

#include <array>
#include <vector>

namespace soundgen::music {
namespace {

class Comb {
public:
    Comb(std::size_t length, float feedback, float damping) : buffer_(length, 0.0f), feedback_(feedback), damping_(damping) {}

    float process(float input) {
        const float output = buffer_[index_];
        // A one-pole low-pass inside the feedback path, so high frequencies die away faster than
        // low ones with every trip.
        store_ = output * (1.0f - damping_) + store_ * damping_;
        buffer_[index_] = input + store_ * feedback_;
        if (++index_ == buffer_.size()) index_ = 0;
        return output;
    }

private:
    std::vector<float> buffer_;
    float feedback_;
    float damping_;
    float store_ = 0.0f;
    std::size_t index_ = 0;
};

class AllPass {
public:
    explicit AllPass(std::size_t length) : buffer_(length, 0.0f) {}

    // A single 1 comes out as -1 at once, then 1, 0.5, 0.25 and so on, one buffer length apart.
    float process(float input) {
        const float delayed = buffer_[index_];
        buffer_[index_] = input + delayed * 0.5f;
        if (++index_ == buffer_.size()) index_ = 0;
        return delayed - input;
    }

private:
    std::vector<float> buffer_;
    std::size_t index_ = 0;
};

class Channel {
public:
    // The spread lengthens every delay, so two channels fed the same input ring differently.
    explicit Channel(std::size_t spread) {
        static constexpr std::array<std::size_t, 6> kCombs = {1116, 1188, 1277, 1356, 1422, 1491};
        static constexpr std::array<std::size_t, 3> kAllPasses = {556, 441, 341};
        for (std::size_t length : kCombs) combs_.emplace_back(length + spread, 0.8f, 0.3f);
        for (std::size_t length : kAllPasses) allPasses_.emplace_back(length + spread);
    }

    float process(float input) {
        float sum = 0.0f;
        for (Comb& comb : combs_) sum += comb.process(input);
        for (AllPass& pass : allPasses_) sum = pass.process(sum);
        return sum;
    }

private:
    std::vector<Comb> combs_;
    std::vector<AllPass> allPasses_;
};

// Feeds `send` through the room `passes` times and adds the last pass.
void addRoom(const Samples& send, Samples& left, Samples& right, float level, int passes) {
    Channel l(0);
    Channel r(23);
    // A steady input of 1 settles at 1 / (1 - 0.8) = 5 per comb, 30 for six; 0.03 brings that to
    // 0.9 times the level.
    const float gain = level * 0.03f;
    for (int pass = 0; pass < passes; ++pass) {
        for (std::size_t i = 0; i < send.size(); ++i) {
            // Runs in every pass, even when the result is dropped, because it fills the delay
            // lines.
            const float wetL = l.process(send[i]);
            const float wetR = r.process(send[i]);
            if (pass + 1 == passes) {
                left[i] += wetL * gain;
                right[i] += wetR * gain;
            }
        }
    }
}

}  // namespace

void addLoopReverb(const Samples& send, Samples& left, Samples& right, float level) {
    addRoom(send, left, right, level, 2);
}

void addReverb(const Samples& send, Samples& left, Samples& right, float level) { addRoom(send, left, right, level, 1); }

}  // namespace soundgen::music
