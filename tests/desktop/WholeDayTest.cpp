// Whole days played on the real game by the runner, for each day kind and both art profiles: from
// launch through a day button and a monster, every activity of the plan with a few touches and drags
// a child would make (harmless wherever they land, since the afternoon's order is known only to the
// game), the bar's next button, both part crossings with the day's vehicle, the night and the next
// morning's wake-up. The trace must show the plan turned on in order, the day's track over every part,
// no two pieces of music at full volume together, the horn at each crossing, a sound for the
// interactions in every activity and no warning or error; the dumps must hold no placeholder image.
//
// GOBBLETON_WHOLE_DAY_DIR=DIR keeps each run's script, trace, dumps and screenshots in DIR/<run>
// (a screenshot per activity) instead of a temporary folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <iostream>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "JsonReader.h"
#include "Program.h"
#include "engine/audio/Mp3Info.h"
#include "support/TempDir.h"

#ifdef GOBBLETON_GAME

namespace desktoptest {
namespace {

using Kinds = std::vector<std::string>;

struct DayKind {
    const char* name;
    float buttonX;  // the day button's place, in shares of the canvas width (at 0.38 of its height)
    int monster;    // the monster picked: columns of two from the left, upper one first
    const char* track;
    const char* vehicleFrame;
    Kinds afternoonFixed;     // the afternoon's kinds in their fixed order
    Kinds afternoonShuffled;  // then these, in an order drawn for each day
};

struct Profile {
    const char* scale;
    float width;
    float height;
};

struct WholeDayCase {
    DayKind day;
    Profile profile;
};

void PrintTo(const WholeDayCase& c, std::ostream* out) { *out << c.day.name << " at scale " << c.profile.scale; }

const Kinds morning{"WakeUp", "Breakfast", "BrushTeeth", "DressUp"};
const Kinds evening{"Dinner", "Bathtub", "BrushTeeth", "GoToSleep"};

const DayKind school{"school",
                     0.17f,
                     0,
                     "school.mp3",
                     "loadingbus.png",
                     {"SchoolMinerals", "SchoolPlant", "SchoolHotAir", "SchoolChemistry", "Cafeteria"},
                     {"AfterSchoolBasketball", "AfterSchoolKarate", "AfterSchoolFair"}};
const DayKind farm{"farm",
                   0.5f,
                   3,
                   "farm.mp3",
                   "loadingtractor1.png",
                   {},
                   {"FarmFruitCatcher", "FarmApplePie", "Cafeteria", "FarmSheep", "FarmFireFlies"}};
const DayKind museum{"museum",
                     0.83f,
                     4,
                     "museum.mp3",
                     "loadingsubway1.png",
                     {},
                     {"MuseumFossil", "MuseumPaint", "Cafeteria", "MuseumRocket", "MuseumPlanetarium"}};

size_t afternoonLength(const DayKind& day) { return day.afternoonFixed.size() + day.afternoonShuffled.size(); }
size_t planLength(const DayKind& day) { return morning.size() + afternoonLength(day) + evening.size(); }

// What the script does in every activity, in canvas shares: two taps on the monster's lower body
// (they wake it and make it react), a brush stroke from the table's right corner scrubbing the mouth,
// drags from the table's corners and the sides to the mouth (food, dress, soap and seasoning are
// picked up there), strokes up and down the middle (a wheel, a pump), and sweeps of taps over the
// scene (rocks, moles, bricks, paint pots, rocket parts, falling stars). The bar's buttons at the top
// are left alone but for the next button.
struct Stroke {
    float x1, y1, x2, y2;
    float seconds;  // 0: a tap
};
const std::vector<Stroke> drags{
    {0.15f, 0.22f, 0.5f, 0.5f, 0.5f}, {0.85f, 0.22f, 0.5f, 0.5f, 0.5f}, {0.3f, 0.15f, 0.5f, 0.45f, 0.5f},
    {0.7f, 0.15f, 0.5f, 0.45f, 0.5f}, {0.25f, 0.6f, 0.5f, 0.55f, 0.5f}, {0.6f, 0.2f, 0.6f, 0.65f, 0.6f},
    {0.5f, 0.7f, 0.5f, 0.2f, 0.6f},
};
const std::vector<float> sweepXs{0.1f, 0.2f, 0.37f, 0.5f, 0.62f, 0.8f, 0.9f};
const std::vector<float> sweepYs{0.12f, 0.22f, 0.35f, 0.5f, 0.65f};
constexpr int sweeps = 3;

// The script lines of one activity's interactions; `at` turns canvas shares into points.
std::string interactionScript(const std::function<std::string(float, float)>& at) {
    std::ostringstream s;
    s << "tap " << at(0.5f, 0.3f) << "\nwait 0.6\ntap " << at(0.5f, 0.3f) << "\nwait 0.6\n";
    // A prop picked up at (x, y), carried to a, then moved from a to b and back, a frame a move.
    auto carryAndShake = [&](float x, float y, float ax, float ay, float bx, float by) {
        s << "press " << at(x, y) << "\n";
        for (int k = 1; k <= 10; ++k) {
            const float f = static_cast<float>(k) / 10.0f;
            s << "wait 0.02\nmove " << at(x + f * (ax - x), y + f * (ay - y)) << "\n";
        }
        for (int k = 0; k < 16; ++k) s << "wait 0.02\nmove " << (k % 2 ? at(ax, ay) : at(bx, by)) << "\n";
        s << "release " << at(ax, ay) << "\nwait 0.3\n";
    };
    // The brush scrubbing the mouth from side to side; a shaker from the table's left shaken over the plate.
    carryAndShake(0.85f, 0.16f, 0.55f, 0.52f, 0.46f, 0.52f);
    carryAndShake(0.1f, 0.3f, 0.4f, 0.7f, 0.4f, 0.55f);
    for (const Stroke& d : drags)
        s << "drag " << at(d.x1, d.y1) << " " << at(d.x2, d.y2) << " " << d.seconds << "\nwait 0.3\n";
    for (int round = 0; round < sweeps; ++round)
        for (float y : sweepYs)
            for (float x : sweepXs) s << "tap " << at(x, y) << "\nwait 0.05\n";
    return s.str();
}

// How many touches end in one activity's interactions.
size_t touchesPerActivity() {
    std::istringstream lines(interactionScript([](float, float) { return std::string("0 0"); }));
    size_t touches = 0;
    for (std::string line; std::getline(lines, line);)
        touches += line.rfind("tap ", 0) == 0 || line.rfind("drag ", 0) == 0 || line.rfind("release ", 0) == 0;
    return touches;
}
constexpr float nextX = 0.915f, nextY = 0.88f;
// After a step inside a part, across parts (the curtain, the vehicle, the bar a second after the
// turn-on), and over the night to the next monster's wake-up.
constexpr float stepWait = 2.5f, crossingWait = 5.8f, nightWait = 20.0f;
// When the vehicle is on its way after a crossing's step.
constexpr float vehicleDumpAt = 1.5f;

std::string slotName(size_t slot) {
    std::string name = std::to_string(slot);
    if (name.size() < 2) name.insert(name.begin(), '0');
    return name;
}

// The files the game plays as music, the volume at which a track is at full volume (the game's music
// volume; the radio's beat and the lullaby play at 1), and the overlap a cross-fade leaves: the new
// track starts in the frame before the old one's fade takes its first step.
const Kinds musicFiles{"bg.mp3", "school.mp3", "farm.mp3", "museum.mp3", "beat.mp3", "lullaby.mp3"};
constexpr double fullMusicVolume = 0.7;
constexpr double musicOverlapAllowed = 1.5 / 60.0;

// A stretch of time in which one play of a piece of music was at full volume.
struct MusicSpan {
    int id;
    std::string file;
    double from, to;
};

// Seconds of a file of the pack, as the audio engine plays it.
double durationOf(const std::string& file) {
    const std::string path = std::string(GOBBLETON_TEST_ASSETS) + "/" + file;
    const std::optional<engine::Mp3Info> info = engine::readMp3InfoFromFile(path);
    return info ? info->duration : 0.0;
}

// From the trace's plays, volume changes, stops and ends: when each play of music was at full volume.
std::vector<MusicSpan> musicAtFullVolume(const std::vector<JsonValue>& events) {
    struct Voice {
        std::string file;
        double ends;  // by itself: a one-shot's length after its start; never for a loop
        double fullSince = -1;
    };
    std::map<int, Voice> voices;
    std::vector<MusicSpan> spans;
    auto close = [&](int id, Voice& voice, double t) {
        if (voice.fullSince >= 0) spans.push_back({id, voice.file, voice.fullSince, std::min(t, voice.ends)});
        voice.fullSince = -1;
    };
    double end = 0;
    for (const JsonValue& e : events) {
        const std::string kind = e.str("event");
        const double t = e.num("t");
        const int id = static_cast<int>(e.num("id"));
        end = std::max(end, t);
        const bool music = std::find(musicFiles.begin(), musicFiles.end(), e.str("file")) != musicFiles.end();
        if (kind == "audio.play" && music) {
            Voice voice{e.str("file"), e.flag("loop") ? 1e9 : t + durationOf(e.str("file"))};
            if (e.num("volume") >= fullMusicVolume) voice.fullSince = t;
            voices[id] = voice;
        } else if (kind == "audio.volume" && voices.count(id)) {
            Voice& voice = voices[id];
            if (e.num("volume") < fullMusicVolume) close(id, voice, t);
            else if (voice.fullSince < 0) voice.fullSince = t;
        } else if ((kind == "audio.stop" || kind == "audio.finish") && voices.count(id)) {
            close(id, voices[id], t);
            voices.erase(id);
        } else if (kind == "audio.stop_all") {
            for (auto& [which, voice] : voices) close(which, voice, t);
            voices.clear();
        }
    }
    for (auto& [id, voice] : voices) close(id, voice, end);
    return spans;
}

class WholeDayTest : public ::testing::TestWithParam<WholeDayCase> {
protected:
    void SetUp() override {
        const WholeDayCase& c = GetParam();
        if (const char* keep = std::getenv("GOBBLETON_WHOLE_DAY_DIR"); keep && *keep) {
            dir_ = std::string(keep) + "/" + c.day.name + "-" + c.profile.scale;
            std::filesystem::remove_all(dir_);
            std::filesystem::create_directories(dir_);
        } else {
            dir_ = temp_.path();
        }
    }

    std::string file(const std::string& name) const { return dir_ + "/" + name; }

    // The script of a whole day: the menus, then every activity of the plan, the night and the wake-up.
    std::string script() const {
        const WholeDayCase& c = GetParam();
        const float W = c.profile.width, H = c.profile.height;
        std::ostringstream s;
        auto at = [&](float x, float y) {
            std::ostringstream p;
            p << x * W << " " << y * H;
            return p.str();
        };
        // The logos and the fade; the day button; the monster; the curtain and the wake-up's entry.
        s << "wait 4.4\n"
          << "tap " << at(c.day.buttonX, 0.38f) << "\n"
          << "wait 0.8\n"
          << "tap " << at(0.07f + 2.0f * static_cast<float>(c.day.monster / 2) / 7.1f, c.day.monster % 2 ? 0.22f : 0.72f)
          << "\n"
          << "wait 4\n";
        const size_t length = planLength(c.day);
        const size_t lastMorning = morning.size() - 1, lastAfternoon = morning.size() + afternoonLength(c.day) - 1;
        for (size_t slot = 0; slot < length; ++slot) {
            const std::string name = slotName(slot);
            s << interactionScript(at);
            s << "wait 0.5\n"
              << "dump activity" << name << ".json\n"
              << "shot activity" << name << ".png\n"
              << "tap " << at(nextX, nextY) << "\n";
            if (slot == lastMorning || slot == lastAfternoon) {
                s << "wait " << vehicleDumpAt << "\n"
                  << "dump crossing" << name << ".json\n"
                  << "wait " << crossingWait - vehicleDumpAt << "\n";
            } else {
                s << "wait " << (slot + 1 == length ? nightWait : stepWait) << "\n";
            }
        }
        s << "dump nextmorning.json\n"
          << "shot nextmorning.png\n";
        return s.str();
    }

    std::vector<JsonValue> play() {
        const WholeDayCase& c = GetParam();
        {
            std::ofstream out(file("script.txt"), std::ios::binary | std::ios::trunc);
            out << script();
        }
        ProgramOptions options;
        options.workingDirectory = dir_;
        options.environment = {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}};
        ProgramRun run = runProgram(GOBBLETON_GAME,
                                    {"--headless", "--scale", c.profile.scale, "--seed", "7", "--assets",
                                     GOBBLETON_TEST_ASSETS, "--script", "script.txt", "--trace", "trace.jsonl",
                                     "--writable", "writable"},
                                    options);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        std::vector<JsonValue> events;
        std::istringstream lines(testsupport::TempDir::read(file("trace.jsonl")));
        std::string line;
        while (std::getline(lines, line))
            if (std::optional<JsonValue> event = parseJson(line)) events.push_back(*event);
        return events;
    }

    std::optional<JsonValue> dump(const std::string& name) const {
        return parseJson(testsupport::TempDir::read(file(name)));
    }

    static void eachNode(const JsonValue& node, const std::function<void(const JsonValue&)>& visit) {
        visit(node);
        if (const JsonValue* children = node.find("children"))
            for (const JsonValue& child : children->items) eachNode(child, visit);
    }

    testsupport::TempDir temp_;
    std::string dir_;
};

TEST_P(WholeDayTest, PlaysTheWholeDayIntoTheNextMorning) {
    const WholeDayCase& c = GetParam();
    const DayKind& day = c.day;
    const std::vector<JsonValue> events = play();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().str("event"), "run.end");

    // No warning or error from anything the day did.
    for (const JsonValue& e : events) {
        if (e.str("event") != "log") continue;
        EXPECT_TRUE(e.str("level") != "warning" && e.str("level") != "error")
            << "t " << e.num("t") << ": " << e.str("tag") << ": " << e.str("text");
    }

    // Every activity of the plan turned on in the plan's order, then the next morning's wake-up.
    std::vector<std::string> turnedOn;
    std::vector<double> turnedOnAt;
    for (const JsonValue& e : events) {
        const std::string text = e.str("text");
        if (e.str("event") == "log" && e.str("tag") == "day" && text.rfind("turn on ", 0) == 0) {
            turnedOn.push_back(text.substr(8));
            turnedOnAt.push_back(e.num("t"));
        }
    }
    const size_t length = planLength(day);
    ASSERT_EQ(turnedOn.size(), length + 1) << ::testing::PrintToString(turnedOn);
    std::ostringstream order;
    for (size_t k = 0; k < length; ++k) order << (k ? ", " : "") << turnedOn[k];
    std::cout << "[ plan     ] " << day.name << " at " << c.profile.scale << ": " << order.str() << "\n";

    const size_t afternoonStart = morning.size(), eveningStart = morning.size() + afternoonLength(day);
    EXPECT_EQ(Kinds(turnedOn.begin(), turnedOn.begin() + afternoonStart), morning);
    const Kinds fixed(turnedOn.begin() + afternoonStart,
                      turnedOn.begin() + afternoonStart + static_cast<long>(day.afternoonFixed.size()));
    EXPECT_EQ(fixed, day.afternoonFixed);
    Kinds shuffled(turnedOn.begin() + afternoonStart + static_cast<long>(day.afternoonFixed.size()),
                   turnedOn.begin() + eveningStart);
    Kinds expected = day.afternoonShuffled;
    std::sort(shuffled.begin(), shuffled.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shuffled, expected) << "the afternoon holds each of the day's kinds once";
    EXPECT_EQ(Kinds(turnedOn.begin() + eveningStart, turnedOn.begin() + length), evening);
    EXPECT_EQ(turnedOn[length], "WakeUp") << "the next monster wakes up after the night";
    bool finished = false;
    for (const JsonValue& e : events)
        finished = finished || (e.str("event") == "log" && e.str("text").rfind("day finished", 0) == 0);
    EXPECT_TRUE(finished);

    // The script's next taps, one per activity, after the same number of touches each.
    std::vector<double> touchEnds;
    for (const JsonValue& e : events)
        if (e.str("event") == "touch" && e.str("phase") == "ended") touchEnds.push_back(e.num("t"));
    const size_t perActivity = touchesPerActivity(), perSlot = perActivity + 1;
    ASSERT_EQ(touchEnds.size(), 2 + length * perSlot);
    auto nextTapOf = [&](size_t slot) { return touchEnds[2 + slot * perSlot + perActivity]; };
    auto firstTouchOf = [&](size_t slot) { return touchEnds[2 + slot * perSlot]; };

    // The day's track loops from the day's start over every part and is not stopped before the night.
    int trackId = -1;
    double trackAt = 0;
    for (const JsonValue& e : events) {
        if (e.str("event") == "audio.play" && e.str("file") == day.track) {
            EXPECT_EQ(trackId, -1) << "the day's track starts once";
            EXPECT_TRUE(e.flag("loop"));
            trackId = static_cast<int>(e.num("id"));
            trackAt = e.num("t");
        }
    }
    ASSERT_NE(trackId, -1) << day.track;
    EXPECT_LT(trackAt, turnedOnAt[0]);
    for (const JsonValue& e : events) {
        if (e.str("event") == "audio.stop" && static_cast<int>(e.num("id")) == trackId) {
            EXPECT_GT(e.num("t"), nextTapOf(length - 1)) << "the track stopped during the day";
        }
    }

    // No two pieces of music are heard at full volume together (the day's track, the menu's, the
    // radio's beat, the lullaby); a one-shot piece lasts its file's real length unless stopped.
    {
        const std::vector<MusicSpan> spans = musicAtFullVolume(events);
        for (size_t a = 0; a < spans.size(); ++a)
            for (size_t b = a + 1; b < spans.size(); ++b) {
                const double together = std::min(spans[a].to, spans[b].to) - std::max(spans[a].from, spans[b].from);
                EXPECT_LE(together, musicOverlapAllowed)
                    << std::fixed << std::setprecision(2) << spans[a].file << " (" << spans[a].from << " to "
                    << spans[a].to << " s) and " << spans[b].file << " (" << spans[b].from << " to " << spans[b].to
                    << " s) at full volume together";
            }
    }

    // Each activity answers the interactions with its own sounds: the prop touched, picked up or hit.
    const std::map<std::string, Kinds> interactionSounds{
        {"WakeUp", {"annoy.mp3"}},
        {"Breakfast", {"openMouth.mp3"}},
        {"BrushTeeth", {"brushteeth.mp3"}},
        {"DressUp", {"woosh.mp3"}},
        {"SchoolMinerals", {"rocktap.mp3"}},
        {"SchoolPlant", {"seed.mp3"}},
        {"SchoolHotAir", {"inflate.mp3"}},
        {"SchoolChemistry", {"wheelsingle.mp3"}},
        {"Cafeteria", {"openMouth.mp3"}},
        {"AfterSchoolBasketball", {"ball1.mp3", "ball2.mp3", "ball3.mp3"}},
        {"AfterSchoolKarate", {"pillow.mp3", "piano1.mp3", "piano2.mp3", "piano3.mp3"}},
        {"AfterSchoolFair", {"boing1.mp3", "boing2.mp3"}},
        {"FarmFruitCatcher", {"Tap_on_fruit.mp3"}},
        {"FarmApplePie", {"bowl.mp3", "egg.mp3"}},
        {"FarmSheep", {"razor.mp3"}},
        {"FarmFireFlies", {"Fur_particle.mp3"}},
        {"MuseumFossil", {"rocktap.mp3"}},
        {"MuseumPaint", {"button.mp3"}},  // a paint pot picked up clicks
        {"MuseumRocket", {"rocketPiece.mp3"}},
        {"MuseumPlanetarium", {"Star_caught.mp3"}},
        {"Dinner", {"salt.mp3"}},
        {"Bathtub", {"bubble_01.mp3", "bubble_02.mp3", "bubble_03.mp3"}},
        {"GoToSleep", {"blanket.mp3"}},
    };
    for (size_t slot = 0; slot < length; ++slot) {
        const auto wanted = interactionSounds.find(turnedOn[slot]);
        ASSERT_NE(wanted, interactionSounds.end()) << turnedOn[slot];
        size_t sounds = 0;
        for (const JsonValue& e : events) {
            if (e.str("event") != "audio.play" || e.num("t") < firstTouchOf(slot) || e.num("t") >= nextTapOf(slot))
                continue;
            const Kinds& files = wanted->second;
            sounds += std::find(files.begin(), files.end(), e.str("file")) != files.end();
        }
        EXPECT_GT(sounds, 0u) << "no " << wanted->second.front() << " in " << turnedOn[slot];
    }

    // Each crossing: the horn, and the day's vehicle on its way across the canvas.
    for (size_t slot : {afternoonStart - 1, eveningStart - 1}) {
        size_t horns = 0;
        for (const JsonValue& e : events)
            horns += e.str("event") == "audio.play" && e.str("file") == "bus.mp3" && e.num("t") > nextTapOf(slot) &&
                     e.num("t") < turnedOnAt[slot + 1];
        EXPECT_EQ(horns, 1u) << "crossing after " << turnedOn[slot];
        const std::optional<JsonValue> crossing = dump("crossing" + slotName(slot) + ".json");
        ASSERT_TRUE(crossing.has_value());
        bool vehicleOnCanvas = false;
        eachNode(*crossing, [&](const JsonValue& node) {
            const JsonValue* box = node.find("boundingBox");
            if (node.str("frame") != day.vehicleFrame || !node.flag("visible") || !box || box->items.size() != 4)
                return;
            const double x = box->items[0].number, w = box->items[2].number;
            vehicleOnCanvas = vehicleOnCanvas || (x < c.profile.width && x + w > 0);
        });
        EXPECT_TRUE(vehicleOnCanvas) << day.vehicleFrame << " after " << turnedOn[slot];
    }

    // No placeholder image in any dump, and every screenshot written.
    std::vector<std::string> dumps{"nextmorning.json"};
    for (size_t slot = 0; slot < length; ++slot) dumps.push_back("activity" + slotName(slot) + ".json");
    for (size_t slot : {afternoonStart - 1, eveningStart - 1}) dumps.push_back("crossing" + slotName(slot) + ".json");
    for (const std::string& name : dumps) {
        const std::optional<JsonValue> scene = dump(name);
        ASSERT_TRUE(scene.has_value()) << name;
        eachNode(*scene, [&](const JsonValue& node) {
            EXPECT_FALSE(node.flag("placeholder"))
                << name << ": " << node.str("type") << " " << node.str("name") << " " << node.str("frame")
                << node.str("file");
        });
    }
    size_t shots = 0;
    for (const JsonValue& e : events) {
        if (e.str("event") != "shot") continue;
        EXPECT_TRUE(e.flag("ok")) << e.str("path");
        ++shots;
    }
    EXPECT_EQ(shots, length + 1);
}

std::vector<WholeDayCase> cases() {
    std::vector<WholeDayCase> out;
    for (const Profile& profile : {Profile{"1.0", 1920, 1080}, Profile{"0.5", 960, 540}})
        for (const DayKind& day : {school, farm, museum}) out.push_back({day, profile});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Days, WholeDayTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<WholeDayCase>& info) {
                             return std::string(info.param.day.name) +
                                    (info.param.profile.width == 1920 ? "Full" : "Reduced");
                         });

}  // namespace
}  // namespace desktoptest

#endif
