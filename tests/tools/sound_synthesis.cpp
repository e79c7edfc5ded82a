// The sound generator: the same row always gives the same bytes (and the bytes in the pack), the
// file name seeds the sound, and bad rows are refused with a reason instead of producing a file.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Generator.h"
#include "Manifest.h"
#include "Mp3Decoder.h"

namespace {

using namespace soundgen;

// Runs manifest lines through the parser and the synthesizer and compares the resulting MP3 bytes,
// lengths and error messages. Problems come back as strings in a vector, so a test can demand
// either none or a particular one. The two helpers serve the tests with good rows and turn any
// reported error into a test failure. The refusal tests go round them and call the parser
// directly, because there an error is the expected result.
ManifestRow rowOf(const std::string& line) {
    Manifest manifest = parseManifest(line);
    EXPECT_TRUE(manifest.errors.empty()) << line << ": " << (manifest.errors.empty() ? "" : manifest.errors.front());
    EXPECT_EQ(manifest.rows.size(), 1u) << line;
    // EXPECT lets execution continue after a failure, so an empty row is returned here; calling
    // front() on an empty vector would be undefined.
    return manifest.rows.empty() ? ManifestRow{} : manifest.rows.front();
}

// Uses EXPECT because GoogleTest's ASSERT macros only work in functions returning void. A caller
// therefore gets whatever bytes there are, even after an error.
std::vector<std::uint8_t> synthesizeBytes(const ManifestRow& row) {
    std::vector<std::string> errors;
    Synthesized sound = synthesize(row, errors);
    EXPECT_TRUE(errors.empty()) << row.file << ": " << (errors.empty() ? "" : errors.front());
    return sound.mp3;
}

// One row per kind of recipe: a voice, an impact, water, a noise loop, an event loop, a short
// piece of music (four bars of the radio's beat) and the lullaby heard once.
const std::vector<std::string> kRows = {
    "laugh3.mp3\tgiggle pitch=480 syllables=4 fall=0.8 vowels=ae len=0.7\tMonster",
    "rock.mp3\tknock material=stone pitch=300 hard=0.6 len=0.35\tRock",
    "splash.mp3\tsplash drops=18 len=0.9\tWaterToy",
    "soap.mp3\trub strokes=4 loop=1 len=1.2\tSoap",
    "drink.mp3\tgulp gulps=3 pitch=220 loop=1 len=1.2\tMonster",
    "beat.mp3\tmusic style=beat bpm=93 bars=4\tRadio",
    "lullaby.mp3\tlullaby len=4 gain=-3\tActivityGoToSleep",
};

TEST(SoundSynthesis, SameRowGivesTheSameBytes) {
    for (const std::string& line : kRows) {
        const ManifestRow row = rowOf(line);
        const std::vector<std::uint8_t> first = synthesizeBytes(row);
        // Two empty results would compare equal, so a synthesis that produced nothing has to be
        // ruled out first.
        ASSERT_FALSE(first.empty()) << row.file;
        // The second run happens in the same process, so state left over from the first would show
        // up as a difference.
        EXPECT_EQ(first, synthesizeBytes(row)) << row.file;
    }
}

// The pack on disk was made by a different build (an optimised generator) and must be the same bytes.
TEST(SoundSynthesis, PackFilesAreReproducible) {
    const char* dir = std::getenv("GOBBLETON_ASSETS");
    // Must precede the loop, since a filesystem path cannot be built from a null pointer.
    ASSERT_NE(dir, nullptr);
    const auto manifest = loadManifest(GOBBLETON_SOUND_MANIFEST);
    ASSERT_TRUE(manifest.has_value());
    for (const char* file : {"crunch.mp3", "rubberduck2.mp3", "volcano2.mp3", "alarmclock.mp3", "Sheep_bleat_01.mp3"}) {
        const ManifestRow* row = manifest->find(file);
        ASSERT_NE(row, nullptr) << file;
        std::ifstream stream(std::filesystem::path(dir) / file, std::ios::binary);
        // A file that cannot be opened reads as an empty vector and so fails the comparison with
        // real MP3 bytes.
        const std::vector<std::uint8_t> onDisk{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
        EXPECT_EQ(synthesizeBytes(*row), onDisk) << file;
    }
}

TEST(SoundSynthesis, TheFileNameSeedsTheSound) {
    const ManifestRow a = rowOf("bubble_01.mp3\tpop pitch=880 len=0.15\tBubble");
    const ManifestRow b = rowOf("bubble_02.mp3\tpop pitch=880 len=0.15\tBubble");
    const ManifestRow c = rowOf("bubble_02.mp3\tpop pitch=880 len=0.15 seed=1\tBubble");
    // These two rows differ in nothing but the file name.
    EXPECT_NE(synthesizeBytes(a), synthesizeBytes(b));
    // Here the name is the same and only the seed parameter differs, so seed must change the sound
    // as well.
    EXPECT_NE(synthesizeBytes(b), synthesizeBytes(c));
}

TEST(SoundSynthesis, LengthIsExactAndLoopsAreWholeBars) {
    std::vector<std::string> errors;
    const Synthesized effect = synthesize(rowOf("x.mp3\tknock material=wood pitch=300 len=0.37\tPot"), errors);
    EXPECT_EQ(effect.audio.frames(), samplesFor(0.37));
    const Synthesized music = synthesize(rowOf("m.mp3\tmusic style=lullaby bars=4\tActivityGoToSleep"), errors);
    // Four bars of three beats at 66 beats a minute last about 10.91 s. The row states only the
    // bars; metre and tempo come with the style.
    EXPECT_EQ(music.audio.frames(), samplesFor(4 * 3 * 60.0 / 66.0));
    EXPECT_EQ(music.audio.channels.size(), 2u);
    EXPECT_TRUE(errors.empty());
    const auto decoded = decodeMp3(music.mp3, true);
    ASSERT_TRUE(decoded.has_value());
    // The frame count must survive encoding and decoding, so no encoder delay or padding may
    // remain in the decoded loop.
    EXPECT_EQ(decoded->audio.frames(), music.audio.frames());
}

struct BadRow {
    const char* line;
    const char* reason;  // a word the error names
};

TEST(SoundSynthesis, BadRowsAreRefusedWithAReason) {
    const BadRow cases[] = {
        {"a.mp3\tpurr len=0.3\tMonster", "unknown recipe"},
        {"a.mp3\tpop pich=880\tBubble", "pich"},
        {"a.mp3\tpop pitch=high\tBubble", "not a number"},
        {"a.mp3\tknock material=jelly\tPot", "jelly"},
        {"a.mp3\tmusic style=disco\tMenuLayer", "disco"},
        {"a.mp3\tmusic style=bg bars=6\tMenuLayer", "bars"},
        {"a.mp3\tlullaby len=2\tActivityGoToSleep", "len"},
        {"a.mp3\tpop len=30\tBubble", "len"},
        {"a.mp3\tgiggle syllables=2.5\tMonster", "whole number"},
    };
    for (const BadRow& bad : cases) {
        Manifest manifest = parseManifest(bad.line);
        // Starts from the parser's errors, so a row may be refused at either stage and the
        // earliest complaint stays in front.
        std::vector<std::string> errors = manifest.errors;
        Synthesized sound;
        // A line the parser rejected may leave no row; the default sound then stands in, with no
        // bytes.
        if (!manifest.rows.empty()) sound = synthesize(manifest.rows.front(), errors);
        // Reporting an error is not enough: a refused row must not yield any MP3 data either.
        EXPECT_TRUE(sound.mp3.empty()) << bad.line;
        ASSERT_FALSE(errors.empty()) << bad.line;
        // Only the first error is searched, so the expected reason has to come before any
        // follow-up complaint.
        EXPECT_NE(errors.front().find(bad.reason), std::string::npos) << bad.line << " gave: " << errors.front();
    }
}

TEST(SoundSynthesis, MalformedManifestLinesAreReported) {
    const BadRow cases[] = {
        {"a.mp3\tpop len=0.2", "3 tab-separated fields"},
        {"a.wav\tpop\tBubble", "not a plain .mp3"},
        {"a.mp3\tpop\t", "no class"},
        {"a.mp3\tpop\tBubble\na.mp3\tpop\tBubble", "twice"},
        {"a.mp3\tpop len\tBubble", "key=value"},
    };
    for (const BadRow& bad : cases) {
        // Synthesis is not run here, so the parser alone has to notice these faults.
        const Manifest manifest = parseManifest(bad.line);
        ASSERT_FALSE(manifest.errors.empty()) << bad.line;
        EXPECT_NE(manifest.errors.front().find(bad.reason), std::string::npos) << manifest.errors.front();
    }
    const Manifest fine = parseManifest("# comment\n\nbutton.mp3\tclick pitch=1400\tMenuLayer, ParentGateLayer\n");
    EXPECT_TRUE(fine.errors.empty());
    ASSERT_EQ(fine.rows.size(), 1u);
    EXPECT_EQ(fine.rows[0].users, (std::vector<std::string>{"MenuLayer", "ParentGateLayer"}));
    EXPECT_EQ(fine.rows[0].line, 3);
}

}  // namespace
