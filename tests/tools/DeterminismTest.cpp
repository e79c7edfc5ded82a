// Generating a target twice gives the same bytes, the same as the pack the build made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "tools/PackReader.h"

namespace {

using namespace packtest;

// Builds one shell command and runs it. Paths and the target are single-quoted so that spaces
// survive, while the flag goes in bare as an option word. The result is the raw status of
// std::system, so callers compare it with 0 and read nothing else from it.
int generate(const std::string& out, const std::string& flag, const std::string& target) {
    std::string cmd = std::string("'") + GOBBLETON_ART_GENERATOR + "' --manifest '" + GOBBLETON_ART_MANIFEST_DIR + "' --root '" +
                      GOBBLETON_ART_ROOT + "' --display-font '" + GOBBLETON_DISPLAY_FONT + "' --bold-font '" + GOBBLETON_BOLD_FONT +
                      "' --out '" + out + "' " + flag + " '" + target + "'";
    return std::system(cmd.c_str());
}

// The flag and target go to generate(); files lists what that run must write, by names that hold
// both in the output directory and in the pack.
struct Sample {
    std::string flag, target;
    std::vector<std::string> files;
};

TEST(Determinism, TwoGenerationsAreByteIdenticalAndMatchThePack) {
    const std::vector<Sample> samples = {
        {"--atlas", "face4", {"face4.png", "face4.plist", "face4_sd.png", "face4_sd.plist"}},
        {"--atlas", "morning2", {"morning2.png", "morning2.plist", "morning2_sd.png", "morning2_sd.plist"}},
        {"--file", "bg_home.png", {"bg_home.png", "bg_home_sd.png"}},
        {"--file", "confettiBig.plist", {"confettiBig.plist"}},
        {"--file", "farm_evening1_physics.plist", {"farm_evening1_physics.plist"}},
    };
    // Two directories keep the second run from seeing or overwriting the output of the first.
    testsupport::TempDir first, second;
    for (const auto& s : samples) {
        ASSERT_EQ(generate(first.path(), s.flag, s.target), 0) << s.target;
        ASSERT_EQ(generate(second.path(), s.flag, s.target), 0) << s.target;
        for (const auto& f : s.files) {
            std::string a = readAll(first.file(f)), b = readAll(second.file(f)), pack = readAll(assetsDir() + "/" + f);
            // readAll() gives an empty string for a file it cannot open, so files missing
            // everywhere would compare equal without this check.
            ASSERT_FALSE(a.empty()) << f;
            // A plain bool comparison keeps binary file contents out of the failure message.
            EXPECT_TRUE(a == b) << f << " differs between two generations";
            EXPECT_TRUE(a == pack) << f << " differs from the pack";
        }
    }
}

// No chunk that records a time or the machine ends up in the pictures.
TEST(Determinism, PngsCarryNoTimeStamp) {
    for (const char* f : {"body.png", "bg_home.png", "buttons_sd.png", "particle_confetti.png"}) {
        std::string s = readAll(assetsDir() + "/" + f);
        ASSERT_GT(s.size(), 8u) << f;
        // A PNG chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, hence the step
        // of 12 + len. IHDR has 13 data bytes, so the walk goes from 8 to 33.
        for (std::size_t pos = 8; pos + 8 <= s.size();) {
            // Where char is signed, a byte of 0x80 or more would otherwise turn negative and
            // corrupt the length.
            auto u = [&](std::size_t o) { return static_cast<unsigned char>(s[o]); };
            std::size_t len = (u(pos) << 24) | (u(pos + 1) << 16) | (u(pos + 2) << 8) | u(pos + 3);
            std::string type = s.substr(pos + 4, 4);
            EXPECT_NE(type, "tIME") << f;
            EXPECT_NE(type, "tEXt") << f;
            pos += 12 + len;
        }
    }
}

}  // namespace
