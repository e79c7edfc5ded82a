// Mp3Info against streams made by LAME in every MPEG version, and against damaged data.

#include "engine/audio/Mp3Info.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "Mp3Maker.h"

using audiotest::makeMp3;
using audiotest::Mp3Spec;
using engine::readMp3Info;

namespace {

// One row of the format table, with the bitrate in kbit/s. The same three values go into the
// encoder and are expected back from readMp3Info, so a row has to be a combination LAME can encode
// at a constant bitrate.
struct FormatCase {
    int sampleRate;
    int channels;
    int bitrate;
};

// MPEG-1 (32 to 48 kHz), MPEG-2 (16 to 24 kHz) and MPEG-2.5 (8 to 12 kHz), mono and stereo. The
// bitrates are high enough for a frame to hold LAME's Info tag (LAME leaves the tag out otherwise).
const FormatCase kFormats[] = {
    {44100, 2, 128}, {48000, 1, 64}, {32000, 2, 320}, {22050, 1, 64}, {24000, 2, 64},
    {16000, 1, 40},  {11025, 2, 32}, {12000, 1, 32},  {8000, 1, 24},
};

// A Layer III frame holds 1152 samples per channel in MPEG-1 and 576 in the two lower versions.
// 32000 is the lowest MPEG-1 rate, hence the limit: a 24000 Hz frame has 576 samples and lasts 24
// ms.
int samplesPerFrame(int sampleRate) { return sampleRate >= 32000 ? 1152 : 576; }

class Mp3InfoFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(Mp3InfoFormats, WithInfoTagTheDurationIsTheToneExactly) {
    const FormatCase format = GetParam();
    Mp3Spec spec{format.sampleRate, format.channels, format.bitrate, 0.3, true};
    auto bytes = makeMp3(spec);
    ASSERT_FALSE(bytes.empty());
    auto info = readMp3Info(bytes);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->sampleRate, format.sampleRate);
    EXPECT_EQ(info->channels, format.channels);
    EXPECT_EQ(info->bitrate, format.bitrate);
    // Half a sample of tolerance rules out a plain frame count. At 44100 Hz the tone is 13230
    // samples, while whole frames give 12672 (11 frames) or 13824 (12), so the delay and padding
    // stored in the Info tag have to be taken off.
    EXPECT_NEAR(info->duration, static_cast<double>(audiotest::toneSamples(spec)) / format.sampleRate,
                0.5 / format.sampleRate);
}

TEST_P(Mp3InfoFormats, WithoutTagTheDurationCountsWholeFrames) {
    const FormatCase format = GetParam();
    Mp3Spec spec{format.sampleRate, format.channels, format.bitrate, 0.3, false};
    auto bytes = makeMp3(spec);
    ASSERT_FALSE(bytes.empty());
    auto info = readMp3Info(bytes);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->sampleRate, format.sampleRate);
    EXPECT_EQ(info->channels, format.channels);
    EXPECT_EQ(info->bitrate, format.bitrate);
    const int frameSamples = samplesPerFrame(format.sampleRate);
    EXPECT_DOUBLE_EQ(info->duration, static_cast<double>(info->frames * frameSamples) / format.sampleRate);
    // The encoder adds its delay and fills the last frame: never shorter than the tone, at most three frames more.
    const double tone = static_cast<double>(audiotest::toneSamples(spec)) / format.sampleRate;
    EXPECT_GE(info->duration, tone);
    // The slack is counted in frames because a frame's length varies with the rate: three frames
    // are about 78 ms at 44100 Hz but 216 ms at 8000 Hz.
    EXPECT_LE(info->duration, tone + 3.0 * frameSamples / format.sampleRate);
}

TEST_P(Mp3InfoFormats, AnId3v2TagInFrontIsSkipped) {
    const FormatCase format = GetParam();
    auto stream = makeMp3({format.sampleRate, format.channels, format.bitrate, 0.2, true});
    auto plain = readMp3Info(stream);
    // The tag body is 15 bytes of text frame plus 300 of padding. 315 needs two of the 7-bit size
    // bytes (2 and 59), so reading them as ordinary 8-bit bytes would give 571 and land at the
    // wrong place in the stream.
    auto tagged = audiotest::makeId3v2Tag(300);
    tagged.insert(tagged.end(), stream.begin(), stream.end());
    auto info = readMp3Info(tagged);
    ASSERT_TRUE(plain && info);
    EXPECT_EQ(info->frames, plain->frames);
    EXPECT_DOUBLE_EQ(info->duration, plain->duration);
    EXPECT_EQ(info->sampleRate, format.sampleRate);
}

INSTANTIATE_TEST_SUITE_P(AllVersions, Mp3InfoFormats, ::testing::ValuesIn(kFormats),
                         [](const auto& param) {
                             // Test names must be unique and may hold only letters, digits and
                             // underscores, so the name is built from all three fields, for
                             // example 44100Hz_stereo_128k.
                             return std::to_string(param.param.sampleRate) + "Hz_" +
                                    (param.param.channels == 1 ? "mono_" : "stereo_") +
                                    std::to_string(param.param.bitrate) + "k";
                         });

// The generator's sequence is fixed by the C++ standard, so a seed gives the same bytes on every
// run and platform, and a case built on noise cannot fail only now and then.
std::vector<std::uint8_t> noise(std::size_t size, unsigned seed) {
    std::minstd_rand random(seed);
    std::vector<std::uint8_t> bytes(size);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random() & 0xFF);
    return bytes;
}

std::vector<std::uint8_t> text(const std::string& s) { return {s.begin(), s.end()}; }

TEST(Mp3Info, DataWithoutAudioIsRefused) {
    const auto stream = makeMp3({44100, 2, 128, 0.3, true});
    // The whole stream must be readable first; otherwise the refusals below could come from the
    // format and not from the damage.
    auto info = readMp3Info(stream);
    ASSERT_TRUE(info);
    const std::size_t firstFrame = 0;
    // An MPEG-1 Layer III frame without a padding byte takes 144 * bitrate / sampleRate bytes. The
    // integer division gives 417 here, so the first audio frame's header starts at that offset.
    const std::size_t tagFrame = 144 * 128000 / 44100;  // the Info frame, which holds no audio

    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<std::uint8_t> loneHeader(stream.begin(), stream.begin() + 4);
    auto headerInNoise = noise(4000, 7);
    // The four bytes are a real frame header, but the noise behind it has no second header at the
    // distance the first one implies. One matching header must not be enough to accept the data.
    std::copy(stream.begin() + static_cast<long>(tagFrame), stream.begin() + static_cast<long>(tagFrame) + 4,
              headerInNoise.begin() + 100);
    auto tagWithoutStream = audiotest::makeId3v2Tag(50);
    auto tagLongerThanData = audiotest::makeId3v2Tag(5000);
    // The tag still declares 5015 bytes after its ten-byte header, but only 800 bytes remain in
    // all. The real frames appended at 600 lie inside the declared tag, so they must not be taken
    // for the start of a stream.
    tagLongerThanData.resize(600);
    tagLongerThanData.insert(tagLongerThanData.end(), stream.begin(), stream.begin() + 200);

    const Case cases[] = {
        {"empty", {}},
        {"text", text("this is not a sound, just some words in a file named .mp3\n")},
        {"wave header", text("RIFF\x24\x08\x00\x00WAVEfmt ")},
        {"noise", noise(8192, 1)},
        {"a lone frame header", loneHeader},
        {"a frame header in noise", headerInNoise},
        {"cut inside the first header", std::vector<std::uint8_t>(stream.begin(), stream.begin() + 3)},
        {"only the info frame", std::vector<std::uint8_t>(stream.begin() + static_cast<long>(firstFrame),
                                                          stream.begin() + static_cast<long>(tagFrame))},
        {"only an ID3v2 tag", tagWithoutStream},
        {"an ID3v2 tag longer than the data", tagLongerThanData},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(readMp3Info(c.bytes)) << c.what;
    }
}

TEST(Mp3Info, AStreamCutShortGivesTheLengthOfItsWholeFrames) {
    // The Info frame survives each cut and still describes the full stream, so the length has to
    // follow the bytes that are present and not the totals in the tag.
    const auto stream = makeMp3({44100, 2, 128, 1.0, true});
    auto full = readMp3Info(stream);
    ASSERT_TRUE(full);
    for (double fraction : {0.25, 0.5, 0.9}) {
        std::vector<std::uint8_t> cut(stream.begin(), stream.begin() + static_cast<long>(stream.size() * fraction));
        auto info = readMp3Info(cut);
        ASSERT_TRUE(info) << fraction;
        EXPECT_LT(info->frames, full->frames);
        EXPECT_LT(info->duration, full->duration);
        // The tolerance is two frames (about 52 ms) plus 30 ms, since a cut rarely falls on a
        // frame border and the Info frame takes up bytes without adding sound.
        EXPECT_NEAR(info->duration, full->duration * fraction, 2.0 * 1152 / 44100 + 0.03) << fraction;
        EXPECT_EQ(info->sampleRate, 44100);
    }
}

TEST(Mp3Info, DamageInsideTheStreamIsSteppedOver) {
    auto stream = makeMp3({22050, 1, 32, 1.0, false});
    auto intact = readMp3Info(stream);
    ASSERT_TRUE(intact);
    const std::size_t middle = stream.size() / 2;
    // Frames here are 104 or 105 bytes long (72 * 32000 / 22050), so 150 zero bytes wipe out at
    // least one header and touch at most three frames. That gives both bounds below: fewer frames
    // than before, but no more than three lost.
    std::fill(stream.begin() + static_cast<long>(middle), stream.begin() + static_cast<long>(middle) + 150, 0);
    auto info = readMp3Info(stream);
    ASSERT_TRUE(info);
    EXPECT_LT(info->frames, intact->frames);
    EXPECT_GE(info->frames, intact->frames - 3);
}

TEST(Mp3Info, FramesTooSmallForAnInfoTagAreCountedOneByOne) {
    // A frame at this rate and bitrate is only 72 bytes long. The tag is requested but does not
    // fit, so the duration is a whole number of 576-sample frames and includes the encoder's delay
    // and padding.
    Mp3Spec spec{8000, 1, 8, 0.3, true};
    auto info = readMp3Info(makeMp3(spec));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->bitrate, 8);
    EXPECT_DOUBLE_EQ(info->duration, static_cast<double>(info->frames * 576) / 8000);
    EXPECT_GE(info->duration, 0.3);
}

TEST(Mp3Info, TrailingId3v1TagIsNotAudio) {
    auto stream = makeMp3({44100, 2, 128, 0.3, false});
    auto plain = readMp3Info(stream);
    // An ID3v1 tag is exactly 128 bytes at the very end and starts with "TAG"; the spaces fill its
    // fields. The stream is made without an Info tag, so the frame count has to come from the
    // frames themselves.
    auto tag = text("TAG");
    tag.resize(128, ' ');
    stream.insert(stream.end(), tag.begin(), tag.end());
    auto info = readMp3Info(stream);
    ASSERT_TRUE(plain && info);
    EXPECT_EQ(info->frames, plain->frames);
}

TEST(Mp3Info, MissingFileIsRefused) {
    EXPECT_FALSE(engine::readMp3InfoFromFile("/nonexistent/dir/sound.mp3"));
    // The directory must outlive the read below, because its destructor deletes the file. Reading
    // a real file through the same function shows that the refusal above is due to the missing
    // path.
    audiotest::TempDir dir;
    auto path = dir.write("tone.mp3", makeMp3({}));
    auto info = engine::readMp3InfoFromFile(path);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->sampleRate, 44100);
}

}  // namespace
