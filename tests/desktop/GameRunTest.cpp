// The real game driven by the runner from launch into a day, in both art profiles: the logo
// scene, the push of the game scene, the menu track, a day button, a monster, and the day's start
// (its track, and the first activity's turn-on when the stage has that activity).

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "JsonReader.h"
#include "Program.h"
#include "support/TempDir.h"

#ifdef GOBBLETON_GAME

namespace desktoptest {
namespace {

struct Profile {
    const char* scale;
    float width;
    float height;
};

void PrintTo(const Profile& profile, std::ostream* out) { *out << "scale " << profile.scale; }

class GameRunTest : public ::testing::TestWithParam<Profile> {
protected:
    std::vector<JsonValue> play(const std::string& script) {
        dir_.write("script.txt", script);
        ProgramOptions options;
        options.workingDirectory = dir_.path();
        options.environment = {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}};
        ProgramRun run = runProgram(GOBBLETON_GAME,
                                    {"--headless", "--scale", GetParam().scale, "--assets", GOBBLETON_TEST_ASSETS,
                                     "--script", "script.txt", "--trace", "trace.jsonl", "--writable", "writable"},
                                    options);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        std::vector<JsonValue> events;
        std::istringstream lines(testsupport::TempDir::read(dir_.file("trace.jsonl")));
        std::string line;
        while (std::getline(lines, line))
            if (std::optional<JsonValue> event = parseJson(line)) events.push_back(*event);
        return events;
    }

    static std::vector<JsonValue> named(const std::vector<JsonValue>& events, const std::string& name,
                                        const std::string& field = "", const std::string& value = "") {
        std::vector<JsonValue> out;
        for (const JsonValue& e : events)
            if (e.str("event") == name && (field.empty() || e.str(field) == value)) out.push_back(e);
        return out;
    }

    testsupport::TempDir dir_;
};

TEST_P(GameRunTest, FromLaunchThroughBothMenusIntoTheDay) {
    const float vW = GetParam().width, vH = GetParam().height;
    std::ostringstream script;
    // The logos (2 s and 1.25 s) and the 1 s fade, then the school button, then the monster
    // in the second column of the upper row.
    script << "wait 4.4\n"
           << "tap " << 0.17f * vW << " " << 0.38f * vH << "\n"
           << "wait 0.8\n"
           << "tap " << 2 * vW / 7.1f + 0.07f * vW << " " << 0.72f * vH << "\n"
           << "wait 4\n";
    std::vector<JsonValue> events = play(script.str());

    ASSERT_EQ(named(events, "scene.run").size(), 1u) << "the logo scene";
    ASSERT_EQ(named(events, "scene.push").size(), 1u) << "the game scene";
    EXPECT_DOUBLE_EQ(named(events, "scene.push")[0].num("t"), 3.25);

    const auto menuTrack = named(events, "audio.play", "file", "bg.mp3");
    ASSERT_EQ(menuTrack.size(), 1u);
    EXPECT_DOUBLE_EQ(menuTrack[0].num("t"), 4.25) << "when the fade is over";
    EXPECT_TRUE(menuTrack[0].flag("loop"));

    // The pick makes the monster react at once: one of its reaction sounds.
    const auto touches = named(events, "touch", "phase", "ended");
    ASSERT_EQ(touches.size(), 2u);
    const double pickedAt = touches[1].num("t");
    bool reacted = false;
    for (const JsonValue& e : named(events, "audio.play"))
        reacted = reacted || (e.num("t") == pickedAt && e.str("file") != "bg.mp3");
    EXPECT_TRUE(reacted);

    // 1.5 s later the curtain closes, the day loads and its track loops at 0.7 while bg.mp3 fades.
    const auto dayTrack = named(events, "audio.play", "file", "school.mp3");
    ASSERT_EQ(dayTrack.size(), 1u);
    EXPECT_NEAR(dayTrack[0].num("t"), pickedAt + 1.5 + 0.575, 0.02);
    EXPECT_DOUBLE_EQ(dayTrack[0].num("volume"), 0.7);
    bool menuTrackStopped = false;
    for (const JsonValue& e : named(events, "audio.stop")) {
        menuTrackStopped = menuTrackStopped || (e.num("id") == menuTrack[0].num("id") &&
                                                std::abs(e.num("t") - (dayTrack[0].num("t") + 1.0)) < 0.05);
    }
    EXPECT_TRUE(menuTrackStopped) << "the menu track fades out over 1 s and stops";

    // The day's first activity, the wake-up, is turned on once.
    size_t turnedOn = 0;
    for (const JsonValue& e : named(events, "log")) turnedOn += e.str("text") == "turn on WakeUp";
    EXPECT_EQ(turnedOn, 1u);
}

INSTANTIATE_TEST_SUITE_P(Profiles, GameRunTest,
                         ::testing::Values(Profile{"1.0", 1920, 1080}, Profile{"0.5", 960, 540}),
                         [](const ::testing::TestParamInfo<Profile>& info) {
                             return std::string(info.param.width == 1920 ? "Full" : "Reduced");
                         });

}  // namespace
}  // namespace desktoptest

#endif
