// The sound pack as the build made it: every manifest row is a file that decodes (with LAME's own
// decoder, trimmed as a gapless player trims it) to exactly its planned length, effects start and
// end softly at one common loudness, the music loops seamlessly for at least 20 s, the lullaby
// fades out to silence within its few seconds, and the radio's beat pulses on its 0.645 s grid.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "Filter.h"
#include "Generator.h"
#include "LameTag.h"
#include "Manifest.h"
#include "Mix.h"
#include "Mp3Decoder.h"
#include "Mp3Encoder.h"

namespace {

using namespace soundgen;

// A file that cannot be opened gives an empty vector, not an error.
std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class SoundPack : public ::testing::Test {
protected:
    void SetUp() override {
        const char* dir = std::getenv("GOBBLETON_ASSETS");
        ASSERT_NE(dir, nullptr) << "GOBBLETON_ASSETS names no asset pack";
        assets_ = dir;
        const auto manifest = loadManifest(GOBBLETON_SOUND_MANIFEST);
        // The order matters: the manifest must exist before its errors can be read, and a fatal
        // failure here keeps the test body from running on a partial manifest.
        ASSERT_TRUE(manifest.has_value()) << "cannot read " << GOBBLETON_SOUND_MANIFEST;
        ASSERT_TRUE(manifest->errors.empty()) << manifest->errors.front();
        manifest_ = *manifest;
    }

    std::vector<std::uint8_t> bytesOf(const ManifestRow& row) const { return readFile(assets_ / row.file); }

    // Decodes a file at first use. A failed decode is stored as a default DecodedMp3, so the
    // checks in the tests report it. References stay valid while more files are decoded, because a
    // std::map does not move its elements; tests that hold one sound while they fetch another need
    // this.
    const DecodedMp3& decoded(const ManifestRow& row) {
        auto it = decoded_.find(row.file);
        if (it == decoded_.end()) {
            std::optional<DecodedMp3> mp3 = decodeMp3(bytesOf(row), true);
            it = decoded_.emplace(row.file, mp3.value_or(DecodedMp3{})).first;
        }
        return it->second;
    }

    // Plans the row afresh on each call. A planning error marks the test as failed but does not
    // stop it, since the fatal googletest assertions work only in functions that return void.
    SoundPlan planOf(const ManifestRow& row) const {
        std::vector<std::string> errors;
        const SoundPlan plan = planSound(row, errors);
        EXPECT_TRUE(errors.empty()) << row.file << ": " << (errors.empty() ? "" : errors.front());
        return plan;
    }

    std::vector<const ManifestRow*> rows(bool wantMusic, bool wantLoops) const {
        std::vector<const ManifestRow*> out;
        for (const ManifestRow& row : manifest_.rows) {
            const SoundPlan plan = planOf(row);
            if (plan.music == wantMusic && plan.loop == wantLoops) out.push_back(&row);
        }
        return out;
    }

    std::filesystem::path assets_;
    Manifest manifest_;
    std::map<std::string, DecodedMp3> decoded_;
};

// A count beyond the end is cut to the length of the signal, and an empty signal gives 0.
double peakOfFirst(const Samples& samples, std::size_t count) {
    double peak = 0.0;
    for (std::size_t i = 0; i < std::min(count, samples.size()); ++i) peak = std::max(peak, static_cast<double>(std::fabs(samples[i])));
    return peak;
}

// The min keeps the unsigned subtraction from wrapping: with 5 samples and a count of 11, the loop
// starts at 0 and covers them all.
double peakOfLast(const Samples& samples, std::size_t count) {
    double peak = 0.0;
    for (std::size_t i = samples.size() - std::min(count, samples.size()); i < samples.size(); ++i) {
        peak = std::max(peak, static_cast<double>(std::fabs(samples[i])));
    }
    return peak;
}

// The range is half-open, and the caller must keep end within the signal and not before begin. An
// empty range gives 0, because the divisor is at least 1.
double rmsOf(const Samples& samples, std::size_t begin, std::size_t end) {
    double sum = 0.0;
    for (std::size_t i = begin; i < end; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / static_cast<double>(std::max<std::size_t>(1, end - begin)));
}

// Averages the channels, so the mix cannot get louder than the loudest one: 0.5 and 0.3 give 0.4.
Samples monoMix(const Audio& audio) {
    Samples out(audio.frames(), 0.0f);
    for (const Samples& channel : audio.channels) {
        for (std::size_t i = 0; i < out.size(); ++i) out[i] += channel[i] / static_cast<float>(audio.channels.size());
    }
    return out;
}

// Onsets of the low band (the kick drum): the 30 ms energy below 200 Hz, its rise over 20 ms, and the
// strongest rise within 100 ms either side, keeping those at least a third as strong as the strongest.
std::vector<double> lowBandOnsets(const Samples& signal) {
    // Two filters in series fall off twice as steeply above 200 Hz as one would. Each remembers
    // its own past samples, so one object cannot serve as both stages.
    Biquad low1(Biquad::Type::LowPass, 200.0, 0.7);
    Biquad low2(Biquad::Type::LowPass, 200.0, 0.7);
    const std::size_t hop = samplesFor(0.005);
    const std::size_t window = samplesFor(0.03);
    Samples filtered(signal.size());
    for (std::size_t i = 0; i < signal.size(); ++i) filtered[i] = low2.process(low1.process(signal[i]));
    std::vector<double> energy;
    // Entry k is the level of the window that starts at k * hop. Windows that would run past the
    // end are left out.
    for (std::size_t start = 0; start + window <= filtered.size(); start += hop) energy.push_back(rmsOf(filtered, start, start + window));
    // Counted in hops of 5 ms, so 4 makes the 20 ms.
    const std::size_t lag = 4;
    std::vector<double> rise(energy.size(), 0.0);
    // A window starting at t is compared with one 20 ms earlier, which ends at t + 10 ms. A hit
    // that begins at t + 10 ms is absent from the earlier window and fills 20 ms of the later one,
    // which gives the greatest rise. Falling levels count as 0, and the first four entries stay 0
    // for want of an earlier window.
    for (std::size_t k = lag; k < energy.size(); ++k) rise[k] = std::max(0.0, energy[k] - energy[k - lag]);
    // The signal must be at least one window long, or there is no element to dereference.
    const double strongest = *std::max_element(rise.begin(), rise.end());
    // 20 hops of 5 ms are the 100 ms on either side.
    const std::size_t reach = 20;
    std::vector<double> onsets;
    for (std::size_t k = 0; k < rise.size(); ++k) {
        if (rise[k] < strongest / 3.0) continue;
        bool peak = true;
        // The test on k keeps the unsigned start from wrapping below 0 near the beginning of the
        // signal.
        for (std::size_t j = k >= reach ? k - reach : 0; j < std::min(rise.size(), k + reach + 1) && peak; ++j) {
            // Of equal rises within reach, the first wins: with the same value at 10 and 12, entry
            // 10 is kept, and 12 is dropped because an equal one comes before it. A flat top thus
            // gives one onset, not several.
            peak = j == k || rise[j] < rise[k] || (rise[j] == rise[k] && j > k);
        }
        // The steepest rise comes when the window has just taken in the hit, 10 ms past its start.
        if (peak) onsets.push_back(secondsOf(k * hop) + 0.01);
    }
    return onsets;
}

TEST_F(SoundPack, EveryManifestRowIsAFileOfThePack) {
    // Collecting the names gives one message with a count in place of one failure per row.
    std::vector<std::string> missing;
    for (const ManifestRow& row : manifest_.rows) {
        // file_size throws for a missing file, so the existence test has to come first.
        if (!std::filesystem::is_regular_file(assets_ / row.file) || std::filesystem::file_size(assets_ / row.file) == 0) {
            missing.push_back(row.file);
        }
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " missing, first " << (missing.empty() ? "" : missing.front());
}

TEST_F(SoundPack, EverySoundDecodesToItsPlannedLength) {
    for (const ManifestRow& row : manifest_.rows) {
        const SoundPlan plan = planOf(row);
        const DecodedMp3& mp3 = decoded(row);
        ASSERT_EQ(mp3.sampleRate, kSampleRate) << row.file << " does not decode at 44.1 kHz";
        EXPECT_EQ(mp3.audio.channels.size(), static_cast<std::size_t>(plan.channels)) << row.file;
        // The LAME tag trims exactly: not a sample of encoder delay or padding is left.
        EXPECT_EQ(mp3.audio.frames(), plan.frames) << row.file;
    }
}

TEST_F(SoundPack, EveryInfoTagIsIntactAndLoopsCarryTheirContext) {
    for (const ManifestRow& row : manifest_.rows) {
        const std::vector<std::uint8_t> bytes = bytesOf(row);
        const std::optional<LameTag> tag = findLameTag(bytes);
        ASSERT_TRUE(tag.has_value()) << row.file << " has no LAME info tag";
        // The checksum fills the last two bytes of the 36-byte LAME extension and covers the file
        // from its first byte up to the checksum itself.
        const std::size_t crcAt = tag->extension + 34;
        const std::uint16_t crc = tagCrc(std::span<const std::uint8_t>(bytes.data(), crcAt));
        // Stored high byte first: a checksum of 0x12AB is the bytes 12 and AB.
        EXPECT_EQ(bytes[crcAt], crc >> 8) << row.file;
        EXPECT_EQ(bytes[crcAt + 1], crc & 0xFF) << row.file;
        const int encoderDelay = 576;
        // A loop has kLoopContext extra samples ahead of its start. They are declared as part of
        // the delay, so a player that trims the delay drops them along with the encoder's own.
        EXPECT_EQ(tag->delay, planOf(row).loop ? encoderDelay + kLoopContext : encoderDelay) << row.file;
    }
}

TEST_F(SoundPack, MusicIsStereoAndLoopsForAtLeastTwentySeconds) {
    const auto music = rows(true, true);
    ASSERT_EQ(music.size(), 5u);
    for (const ManifestRow* row : music) {
        const DecodedMp3& mp3 = decoded(*row);
        EXPECT_EQ(mp3.audio.channels.size(), 2u) << row->file;
        EXPECT_GE(mp3.audio.seconds(), 20.0) << row->file;
    }
}

// The lullaby is heard once and must be over before the night turns the track back up: a few
// seconds that start softly and fade out to silence, not a cut.
TEST_F(SoundPack, TheLullabyFadesOutToSilenceWithinItsLength) {
    const auto pieces = rows(true, false);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces.front()->file, "lullaby.mp3");
    const DecodedMp3& mp3 = decoded(*pieces.front());
    ASSERT_EQ(mp3.audio.channels.size(), 2u);
    EXPECT_LE(mp3.audio.seconds(), 4.0);
    const double peak = peakOf(mp3.audio);
    ASSERT_GT(peak, 0.05) << "the lullaby is silent";
    const std::size_t tenth = samplesFor(0.1);
    for (const Samples& channel : mp3.audio.channels) {
        EXPECT_LT(peakOfFirst(channel, 11), 0.1 * peak) << "the lullaby starts with a click";
        EXPECT_LT(peakOfLast(channel, tenth), 0.01 * peak) << "the lullaby's last tenth of a second is not 40 dB down";
    }
}

TEST_F(SoundPack, EffectsStartAndEndSoftly) {
    // Looping effects are left out, because a loop may begin and end in the middle of its sound.
    for (const ManifestRow* row : rows(false, false)) {
        const DecodedMp3& mp3 = decoded(*row);
        ASSERT_EQ(mp3.audio.channels.size(), 1u) << row->file;
        const Samples& samples = mp3.audio.channels[0];
        const double peak = peakOf(mp3.audio);
        // The limits below scale with the peak, so a file that is almost silent has to be caught
        // separately.
        ASSERT_GT(peak, 0.1) << row->file << " is silent";
        // No step at the very start or end (a click): the first and last quarter millisecond stay
        // 20 dB under the sound's peak.
        EXPECT_LT(peakOfFirst(samples, 11), 0.1 * peak) << row->file << " starts with a click";
        // 11 samples at 44.1 kHz last 0.249 ms.
        EXPECT_LT(peakOfLast(samples, 11), 0.1 * peak) << row->file << " ends with a click";
    }
}

TEST_F(SoundPack, EffectsShareOneLoudness) {
    for (const ManifestRow* row : rows(false, false)) {
        // A row's gain moves its target level, and a row without one uses 0. A gain of -4 allows
        // levels from kEffectLevelDb - 7 to kEffectLevelDb - 1.
        const double gain = row->params.number("gain", 0.0);
        EXPECT_NEAR(activeLevelDb(decoded(*row).audio), kEffectLevelDb + gain, 3.0) << row->file;
    }
    // Looping effects answer to the same target; music is not measured here.
    for (const ManifestRow* row : rows(false, true)) {
        EXPECT_NEAR(activeLevelDb(decoded(*row).audio), kEffectLevelDb + row->params.number("gain", 0.0), 3.0) << row->file;
    }
}

TEST_F(SoundPack, LoopsJoinWithoutAGapOrAJump) {
    // Looping effects and music are checked together, since both must join without a seam.
    std::vector<const ManifestRow*> loops = rows(false, true);
    const auto music = rows(true, true);
    loops.insert(loops.end(), music.begin(), music.end());
    ASSERT_GE(loops.size(), 12u);
    for (const ManifestRow* row : loops) {
        const DecodedMp3& mp3 = decoded(*row);
        for (const Samples& channel : mp3.audio.channels) {
            // Sound right up to the loop point on both sides: no stretch of silence that the encoder
            // put there while the music next to it plays.
            const std::size_t edge = samplesFor(0.01);
            // The outer 10 ms at each end are compared with the 50 ms next to them. A channel must
            // be longer than these 60 ms, or the unsigned subtractions below wrap.
            const std::size_t next = samplesFor(0.05);
            const double head = rmsOf(channel, 0, edge);
            const double afterHead = rmsOf(channel, edge, edge + next);
            const double tail = rmsOf(channel, channel.size() - edge, channel.size());
            const double beforeTail = rmsOf(channel, channel.size() - edge - next, channel.size() - edge);
            // The comparison is skipped where the neighbouring stretch is itself almost silent,
            // because a quiet edge is then part of the sound. Otherwise the edge may be up to 20
            // dB quieter.
            if (afterHead > 1e-3) {
                EXPECT_GT(head, 0.1 * afterHead) << row->file << " starts with a gap";
            }
            if (beforeTail > 1e-3) {
                EXPECT_GT(tail, 0.1 * beforeTail) << row->file << " ends with a gap";
            }
            // Across the loop point the wave moves no more than it does anywhere inside the loop.
            double largestStep = 0.0;
            // The loop's own largest step between neighbouring samples sets the limit, so bright
            // sounds may jump further than dull ones. An end at 0.30 and a start at 0.32 pass if
            // some step inside is at least 0.02.
            for (std::size_t i = 1; i < channel.size(); ++i) largestStep = std::max(largestStep, static_cast<double>(std::fabs(channel[i] - channel[i - 1])));
            EXPECT_LE(std::fabs(channel.front() - channel.back()), largestStep) << row->file;
        }
    }
}

TEST_F(SoundPack, BeatPulsesLandOnTheRadioGrid) {
    const ManifestRow* row = manifest_.find("beat.mp3");
    ASSERT_NE(row, nullptr);
    const DecodedMp3& mp3 = decoded(*row);
    const double pulse = 2 * 0.32258064;  // the radio's scale cycle
    const double loop = mp3.audio.seconds();
    const double pulses = loop / pulse;
    // The tolerance is a hundredth of a pulse, about 6.5 ms. A loop of 32 pulses lasts about
    // 20.645 s; a leftover fraction would push the beat off the grid at each repeat.
    EXPECT_NEAR(pulses, std::round(pulses), 0.01) << "the loop is not a whole number of pulses";

    const std::vector<double> onsets = lowBandOnsets(monoMix(mp3.audio));
    // With 32 pulses this asks for at least 28 onsets, as 28.8 is cut to 28. It stops the test
    // early when detection has failed as a whole.
    ASSERT_GE(onsets.size(), static_cast<std::size_t>(pulses * 0.9));
    // The extra slot takes an onset close to the end of the loop, which rounds to the pulse after
    // the last: 32 pulses need the indices 0 to 32.
    std::vector<bool> hit(static_cast<std::size_t>(std::round(pulses)) + 1, false);
    for (double onset : onsets) {
        const double nearest = std::round(onset / pulse);
        // An onset may lie up to 25 ms from its nearest pulse, either early or late.
        EXPECT_NEAR(onset, nearest * pulse, 0.025) << "an energy peak off the grid at " << onset << " s";
        hit[static_cast<std::size_t>(nearest)] = true;
    }
    // Counts slots, not onsets, so two onsets at the same pulse count once.
    const auto pulsesHeard = std::count(hit.begin(), hit.end(), true);
    // With 32 pulses the limit is 30.4, so 31 slots must be hit.
    EXPECT_GE(static_cast<double>(pulsesHeard), pulses * 0.95) << "pulses without a beat";
}

// The families the game picks from at random ("laugh" + 1..9 and the like) come from one recipe and
// sound alike, yet no two of their files are the same.
TEST_F(SoundPack, RandomVariantsAreAlikeButNotIdentical) {
    // Each entry is a prefix and a count, numbered from 1. A zero that belongs to the file name is
    // part of the prefix: "bubble_0" with 3 stands for bubble_01.mp3 to bubble_03.mp3.
    const std::vector<std::pair<std::string, int>> families = {
        {"yawn", 3}, {"laugh", 9}, {"uh", 6}, {"mh1_", 3}, {"mh2_", 2}, {"disappointment", 2}, {"bubble_0", 3},
        {"rubberduck", 4}, {"ball", 3}, {"boing", 2}, {"piano", 3}, {"Sheep_bleat_0", 2},
    };
    for (const auto& [prefix, count] : families) {
        std::vector<const ManifestRow*> members;
        for (int n = 1; n <= count; ++n) {
            const ManifestRow* row = manifest_.find(prefix + std::to_string(n) + ".mp3");
            ASSERT_NE(row, nullptr) << prefix << n << ".mp3 is not in the manifest";
            members.push_back(row);
        }
        for (std::size_t a = 0; a < members.size(); ++a) {
            EXPECT_EQ(members[a]->recipe, members[0]->recipe) << members[a]->file;
            const double length = decoded(*members[a]).audio.seconds();
            // The tolerance is half the member's own length: if it lasts 2 s, the first member
            // must last between 1 and 3 s.
            EXPECT_NEAR(length, decoded(*members[0]).audio.seconds(), 0.5 * length) << members[a]->file;
            for (std::size_t b = a + 1; b < members.size(); ++b) {
                // Compares the encoded files, not the decoded sound, and takes each pair once.
                EXPECT_NE(bytesOf(*members[a]), bytesOf(*members[b])) << members[a]->file << " and " << members[b]->file;
            }
        }
    }
}

}  // namespace
