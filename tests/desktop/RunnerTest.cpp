// The desktop runner driven from outside, as end-to-end tests drive the game: the command line,
// scripts, the trace, screenshots and scene dumps. The testbed's scene is described in
// TestbedDelegate.cpp: a 200x80 switch at the canvas centre, off at first.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "JsonReader.h"
#include "Program.h"
#include "engine/render/Image.h"
#include "support/TempDir.h"

namespace desktoptest {
namespace {

using testsupport::TempDir;

// Googletest builds a new fixture for each test, so each one has its own directory. The programs
// run with that directory as their working directory, which is why the tests can pass relative
// names such as "trace.jsonl" and then read the same files through dir_.
class RunnerTest : public ::testing::Test {
protected:
    // Runs the testbed in the test's directory, with no display.
    ProgramRun testbed(const std::vector<std::string>& arguments,
                       std::map<std::string, std::optional<std::string>> env = {}) {
        ProgramOptions options;
        options.workingDirectory = dir_.path();
        options.environment = {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}};
        // The caller's variables go in last, so they can replace the two removals above as well as
        // add to them.
        for (auto& [name, value] : env) options.environment[name] = value;
        return runProgram(GOBBLETON_TESTBED, arguments, options);
    }

    // A headless run of a script with a fresh writable directory; the trace goes to trace.jsonl.
    ProgramRun play(const std::string& script, std::vector<std::string> extra = {}) {
        // A second call in the same test writes script.txt again and keeps the same writable
        // directory, so whatever an earlier run stored there is still present.
        dir_.write("script.txt", script);
        std::vector<std::string> arguments{"--headless", "--script", "script.txt", "--trace", "trace.jsonl",
                                           "--writable", "writable"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return testbed(arguments);
    }

    // Every trace line, each checked to be one JSON object with "t" and "event".
    std::vector<JsonValue> trace(const std::string& name = "trace.jsonl") {
        std::vector<JsonValue> events;
        std::istringstream lines(TempDir::read(dir_.file(name)));
        std::string line;
        while (std::getline(lines, line)) {
            std::optional<JsonValue> event = parseJson(line);
            EXPECT_TRUE(event && event->kind == JsonValue::Kind::Object) << "not a JSON object: " << line;
            // A line that does not parse has already failed the test through the EXPECT above.
            // Skipping it avoids dereferencing an empty optional and lets the remaining lines be
            // checked.
            if (!event) continue;
            EXPECT_TRUE(event->has("t") && event->has("event")) << line;
            events.push_back(*event);
        }
        return events;
    }

    // Keeps the order of the trace, so index 0 is the earliest match. An empty "also" accepts
    // every event of that name; it has to be tested first, since calling an empty std::function
    // throws.
    static std::vector<JsonValue> named(const std::vector<JsonValue>& events, const std::string& event,
                                        const std::function<bool(const JsonValue&)>& also = {}) {
        std::vector<JsonValue> out;
        for (const JsonValue& e : events) {
            if (e.str("event") == event && (!also || also(e))) out.push_back(e);
        }
        return out;
    }

    // Compares the whole text and not a part of it: "switch on" does not match a longer message
    // that contains it.
    static std::vector<JsonValue> logs(const std::vector<JsonValue>& events, const std::string& text) {
        return named(events, "log", [&](const JsonValue& e) { return e.str("text") == text; });
    }

    engine::Image png(const std::string& name) {
        std::string bytes = TempDir::read(dir_.file(name));
        engine::Image image;
        std::string error;
        image.loadPng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), name, &error);
        return image;
    }

    TempDir dir_;
};

// The node with this name among the children of a dumped node.
const JsonValue* child(const JsonValue& node, const std::string& name) {
    // Looks at direct children only and returns the first match. The pointer leads into the given
    // node, so the parsed dump must outlive it.
    const JsonValue* children = node.find("children");
    if (!children) return nullptr;
    for (const JsonValue& c : children->items) {
        if (c.str("name") == name) return &c;
    }
    return nullptr;
}

// A missing array gives an empty vector, so a field absent from a dump fails the comparison in the
// test instead of crashing it.
std::vector<double> numbers(const JsonValue* array) {
    std::vector<double> out;
    if (array) {
        for (const JsonValue& item : array->items) out.push_back(item.number);
    }
    return out;
}

// One script exercises most commands in a single run, and the checks then follow the trace, the
// screenshot and the scene dump in turn. The last line, a tap after quit, is a sentinel: it must
// leave no touch behind.
TEST_F(RunnerTest, ScriptedRunRecordsWhatThePlayerDidAndWhatTheGameAnswered) {
    ProgramRun run = play(
        "# the switch starts off\n"
        "wait 0.1\n"
        "tap 960 540      # toggles it on\n"
        "wait 0.5\n"
        "shot switch.png\n"
        "dump scene.json\n"
        "key back\n"
        "background\n"
        "wait 0.2\n"
        "foreground\n"
        "quit\n"
        "tap 1 1\n",
        {"--locale", "de"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<JsonValue> events = trace();

    ASSERT_EQ(named(events, "scene.run").size(), 1u);
    EXPECT_EQ(named(events, "scene.run")[0].str("scene"), "Scene");

    // The testbed delegate makes this host call once at launch; the answer has to be the value
    // given with --locale.
    auto host = named(events, "host.call", [](const JsonValue& e) { return e.str("method") == "getLocaleJNI"; });
    ASSERT_EQ(host.size(), 1u);
    EXPECT_TRUE(host[0].flag("answered"));
    EXPECT_EQ(host[0].str("answer"), "de");

    auto touches = named(events, "touch");
    // A tap makes two touch events, began and ended. Had the tap after quit run as well, there
    // would be four.
    ASSERT_EQ(touches.size(), 2u) << "the tap after quit must not run";
    EXPECT_EQ(touches[0].str("phase"), "began");
    EXPECT_EQ(touches[1].str("phase"), "ended");
    // At 60 frames a second the opening wait of 0.1 s is six whole frames, so the tap falls on 0.1
    // and is not rounded to a neighbouring frame.
    EXPECT_DOUBLE_EQ(touches[0].num("t"), 0.1);
    EXPECT_DOUBLE_EQ(touches[0].num("x"), 960);
    EXPECT_DOUBLE_EQ(touches[0].num("y"), 540);

    // From here to the flush, the checks follow the delegate's value-changed callback: it logs,
    // plays the click, stores the new state and flushes. Exactly one of each shows that a single
    // tap fired the callback once.
    ASSERT_EQ(logs(events, "switch on").size(), 1u);
    auto plays = named(events, "audio.play");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].str("file"), "click.mp3");
    EXPECT_EQ(plays[0].num("id"), -1);  // not among the assets
    EXPECT_FALSE(plays[0].flag("loop"));
    EXPECT_DOUBLE_EQ(plays[0].num("volume"), 1);
    auto sets = named(events, "store.set");
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].str("key"), "switch");
    EXPECT_EQ(sets[0].str("value"), "true");
    ASSERT_EQ(named(events, "store.flush").size(), 1u);
    EXPECT_TRUE(named(events, "store.flush")[0].flag("ok"));

    auto shots = named(events, "shot");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_TRUE(shots[0].flag("ok"));
    EXPECT_EQ(shots[0].str("path"), dir_.file("switch.png"));

    auto keys = named(events, "key");
    // The key command sends a press and a release. The delegate reacts to the release alone, so
    // one key command must give one alert.
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].str("key"), "back");
    EXPECT_EQ(keys[0].str("phase"), "pressed");
    EXPECT_EQ(keys[1].str("phase"), "released");
    auto alerts = named(events, "alert");
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].str("title"), "Back");
    // The quotes and the line break in this message test the escaping of the trace: a raw line
    // break would cut the event in two, and trace() would report both halves as bad JSON.
    EXPECT_EQ(alerts[0].str("message"), "the \"back\" key\nwas pressed");

    auto away = named(events, "app.background"), back = named(events, "app.foreground");
    ASSERT_EQ(away.size(), 1u);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_NEAR(back[0].num("t") - away[0].num("t"), 0.2, 1e-9) << "time passes in the background";
    EXPECT_EQ(named(events, "audio.pause_all").size(), 1u);
    EXPECT_EQ(named(events, "audio.resume_all").size(), 1u);

    double previous = 0;
    for (const JsonValue& e : events) {
        // Equal times are allowed because several events can fall in one frame; only a step
        // backwards is an error.
        EXPECT_GE(e.num("t"), previous) << e.str("event");
        previous = e.num("t");
    }

    // The screenshot: the canvas, with the switch on (green left of the thumb, the thumb at the right).
    engine::Image shot = png("switch.png");
    // These are ASSERTs because the pixel reads below use fixed coordinates that need an image of
    // the full size.
    ASSERT_EQ(shot.width(), 1920);
    ASSERT_EQ(shot.height(), 1080);
    // The switch spans x 860 to 1060 and its 80 wide thumb, when on, 980 to 1060. So x 920 lies in
    // the green part and x 1020 at the middle of the thumb. Subtracting from 1080 turns a canvas y
    // into an image row; at mid-height both are 540.
    engine::Color4B onPart = shot.pixel(920, 1080 - 540), thumb = shot.pixel(1020, 1080 - 540);
    EXPECT_LT(onPart.r, 30);
    EXPECT_GT(onPart.g, 170);
    EXPECT_GT(thumb.r, 230);
    EXPECT_GT(thumb.g, 230);
    engine::Color4B background = shot.pixel(100, 100);
    // The point (100, 100) is clear of the switch and the title, so it shows the blue value, 60,
    // of the delegate's background layer.
    EXPECT_EQ(background.b, 60);

    // The dump: the scene graph at that moment.
    std::optional<JsonValue> scene = parseJson(TempDir::read(dir_.file("scene.json")));
    ASSERT_TRUE(scene) << TempDir::read(dir_.file("scene.json"));
    EXPECT_EQ(scene->str("type"), "Scene");
    const JsonValue* control = child(*scene, "switch");
    ASSERT_TRUE(control);
    EXPECT_EQ(control->str("type"), "ControlSwitch");
    EXPECT_EQ(numbers(control->find("position")), (std::vector<double>{960, 540}));
    EXPECT_EQ(numbers(control->find("contentSize")), (std::vector<double>{200, 80}));
    // The box is given as left, bottom, width and height. With the centre at (960, 540) and a size
    // of 200x80, the left is 960 - 100 = 860 and the bottom 540 - 40 = 500.
    EXPECT_EQ(numbers(control->find("boundingBox")), (std::vector<double>{860, 500, 200, 80}));
    EXPECT_TRUE(control->flag("visible"));
    EXPECT_EQ(control->num("opacity"), 255);
    EXPECT_EQ(control->num("zOrder"), 1);
    // The dump is taken half a second after the tap, when no action may still be running on the
    // switch. The thumb position checked below relies on that too.
    EXPECT_EQ(control->num("actions"), 0);
    const JsonValue* children = control->find("children");
    // The size is asserted before the children are indexed. Their order matters: the clipping node
    // comes first and the thumb second.
    ASSERT_TRUE(children && children->items.size() == 2);
    EXPECT_EQ(children->items[0].str("type"), "ClippingNode");
    ASSERT_TRUE(children->items[0].has("stencil"));
    const JsonValue* stencil = children->items[0].find("stencil");
    EXPECT_EQ(stencil->str("type"), "Sprite");
    EXPECT_EQ(numbers(stencil->find("boundingBox")), (std::vector<double>{860, 500, 200, 80}))
        << "a stencil sits in its clipping node's space";
    const JsonValue& thumbNode = children->items[1];
    // The thumb's centre stays half its width inside the switch: 860 + 40 = 900 when off and 1060
    // - 40 = 1020 when on.
    EXPECT_EQ(numbers(thumbNode.find("position")), (std::vector<double>{1020, 540})) << "the thumb at the on end";
    const JsonValue* title = child(*scene, "title");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->str("type"), "Label");
    EXPECT_EQ(title->str("text"), "testbed");
    ASSERT_TRUE(child(*scene, "background"));
    EXPECT_EQ(child(*scene, "background")->str("type"), "LayerColor");
}

TEST_F(RunnerTest, DragSpreadsItsMovesOverTheFramesOfItsTime) {
    // The drag starts at x 900, the centre of the thumb while the switch is off, and ends to the
    // right of the switch's middle at 960. Its 140 units over 18 frames make steps of about 7.8
    // each.
    ProgramRun run = play("drag 900 540 1040 540 0.3\nwait 0.1\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<JsonValue> events = trace();
    auto touches = named(events, "touch");
    ASSERT_EQ(touches.size(), 20u) << "began, 18 moves (0.3 s at 60 frames a second), ended";
    EXPECT_EQ(touches.front().str("phase"), "began");
    EXPECT_EQ(touches.back().str("phase"), "ended");
    EXPECT_DOUBLE_EQ(touches.back().num("x"), 1040);
    // The moves fall on frames 1 to 18 after the touch began, so the last one is at 18/60 = 0.3 s,
    // and the end of the touch shares that time.
    EXPECT_NEAR(touches.back().num("t"), 0.3, 1e-9);
    for (size_t i = 1; i + 1 < touches.size(); ++i) {
        EXPECT_EQ(touches[i].str("phase"), "moved");
        // The small tolerance forgives rounding in the interpolated positions; a real step to the
        // left would still fail.
        EXPECT_GT(touches[i].num("x"), touches[i - 1].num("x") - 1e-3);
        EXPECT_GT(touches[i].num("t"), touches[i - 1].num("t")) << "one move a frame";
    }
    EXPECT_EQ(logs(events, "switch on").size(), 1u) << "dragging the thumb across switches it on";
}

TEST_F(RunnerTest, HalfScaleCanvasGivesAHalfSizeScreenshot) {
    ProgramRun run = play("wait 0.05\nshot small.png\n", {"--scale", "0.5"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    engine::Image shot = png("small.png");
    EXPECT_EQ(shot.width(), 960);
    EXPECT_EQ(shot.height(), 540);
}

TEST_F(RunnerTest, SameScriptAndSeedGiveTheSameTrace) {
    // The tap turns the switch on and the drag from 1040 to 880 takes the thumb back towards the
    // off end, so the compared traces cover touches, stored values, sounds and an alert and not
    // just idle frames.
    const std::string script = "wait 0.2\ntap 960 540\nwait 0.3\ndrag 1040 540 880 540 0.2\nkey back\nwait 1.5\n";
    auto runWith = [&](const std::string& seed, const std::string& traceName) {
        // Toggling the switch stores its state in this directory. Removing it makes each run start
        // with no settings, so that the seed is the only input that differs. On the first call
        // there is nothing to remove, which is no error.
        std::filesystem::remove_all(dir_.file("writable"));
        dir_.write("script.txt", script);
        ProgramRun run = testbed(
            {"--headless", "--script", "script.txt", "--trace", traceName, "--writable", "writable", "--seed", seed});
        // An ASSERT would not compile here, since it returns without a value and this lambda
        // returns a string.
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return TempDir::read(dir_.file(traceName));
    };
    std::string first = runWith("7", "first.jsonl");
    std::string second = runWith("7", "second.jsonl");
    std::string other = runWith("8", "other.jsonl");
    // Without this check two empty traces would compare equal and the test would pass with nothing
    // recorded.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);

    std::vector<JsonValue> a = trace("first.jsonl"), c = trace("other.jsonl");
    auto randomLine = [](const std::vector<JsonValue>& events) {
        for (const JsonValue& e : events) {
            // rfind with position 0 can match only at the start of the text, so this is a prefix
            // test. Events without such a text are passed over, and the first random draw is
            // returned.
            if (e.str("text").rfind("random ", 0) == 0) return e.str("text");
        }
        return std::string();
    };
    // The search returns an empty string when it finds nothing, so a missing line has to be ruled
    // out before the two runs are compared.
    ASSERT_FALSE(randomLine(a).empty());
    EXPECT_NE(randomLine(a), randomLine(c)) << "the seed drives the platform random source";
    EXPECT_EQ(logs(a, "clock 1767225600").size(), 1u) << "the virtual clock starts on 2026-01-01";
}

// The line number counts from 1 and includes blank and comment lines. The message needs to be only
// a part of what the program prints.
struct BadLine {
    std::string script;
    int line;
    const char* message;
};

TEST_F(RunnerTest, BadScriptLineStopsTheRunWithItsNumber) {
    const BadLine cases[] = {
        {"wait 1\n# fine\ntapp 1 2\n", 3, "unknown command \"tapp\""},
        {"tap 1\n", 1, "takes 2 arguments"},
        {"\n\ndrag 1 2 3 4 soon\n", 3, "\"soon\" is not a number"},
        {"wait -1\n", 1, "0 seconds or more"},
        {"wait nan\n", 1, "not a number"},
        {"key nosuchkey\n", 1, "unknown key"},
        {"shot picture.jpg\n", 1, ".png"},
        {"dump scene.txt\n", 1, ".json"},
        {"quit now\n", 1, "takes 0 arguments"},
        {"tap 1e39 540\n", 1, "too far off the canvas"},
        {"wait 0.1\ndrag 0 0 960 -2e6 1\n", 2, "too far off the canvas"},
        {"wait 1e300\n", 1, "up to 3600"},
        {"drag 1 2 3 4 1e9\n", 1, "up to 3600"},
        {std::string("wait 1\nshot a\0.png\n", 19), 2, "control character (byte 0x00)"},
        {"key back\x7f\n", 1, "control character (byte 0x7f)"},
    };
    for (const BadLine& bad : cases) {
        ProgramRun run = play(bad.script);
        SCOPED_TRACE(bad.script);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find("script.txt:" + std::to_string(bad.line) + ":"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(bad.message), std::string::npos) << run.err;
        // A rejected script must leave no settings file. The cases share one directory, so a file
        // left by an earlier case would fail the later ones too.
        EXPECT_FALSE(std::filesystem::exists(dir_.file("writable/settings.txt")));
    }
}

TEST_F(RunnerTest, BadArgumentsAreNamedAndExitWithTwo) {
    // The numeric cases sit just past their limits: 4294967296 is one more than the largest 32-bit
    // value, and 1000000000001 one more than the frame limit. The 23-digit count does not even fit
    // 64 bits, yet must give the same "too large" message. /dev/zero never ends, so the script
    // reader has to stop at its size limit and not wait for an end of file.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--scale", "2"}, "--scale must be 1.0 or 0.5"},
        {{"--frames", "-1"}, "--frames needs a whole number of frames, not \"-1\""},
        {{"--frames", "2.5"}, "--frames needs a whole number of frames, not \"2.5\""},
        {{"--frames", "1000000000001"}, "--frames 1000000000001 is too large: at most 1000000000000"},
        {{"--frames", "99999999999999999999999"},
         "--frames 99999999999999999999999 is too large: at most 1000000000000"},
        {{"--frames"}, "--frames needs a value"},
        {{"--seed", "x"}, "--seed needs a whole number from 0 to 4294967295, not \"x\""},
        {{"--seed", "4294967296"}, "--seed 4294967296 is too large: at most 4294967295"},
        {{"--colour", "red"}, "unknown argument \"--colour\""},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--script", "missing.txt"}, "cannot read the script missing.txt"},
        {{"--assets", "no/such/dir"}, "--assets no/such/dir is not a directory"},
        {{"--script", "/dev/zero"}, "cannot read the script /dev/zero (larger than 16 MiB)"},
    };
    for (const auto& [arguments, message] : cases) {
        // Valid arguments come first and the tested ones last. That order makes the lone
        // "--frames" case work: nothing follows it that could be taken as its value.
        std::vector<std::string> all{"--headless", "--frames", "1"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        ProgramRun run = testbed(all);
        SCOPED_TRACE(message);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    }
}

TEST_F(RunnerTest, HeadlessRunsItsFramesWithNoDisplayAndNoSoundCard) {
    // Two options are written with '=' here and the others with a space, so both forms are covered
    // by a run that must succeed.
    ProgramRun run = testbed({"--headless", "--frames", "60", "--writable", "writable", "--trace", "t.jsonl",
                              "--platform=amazon", "--scale=0.5"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(run.timedOut);
    std::vector<JsonValue> events = trace("t.jsonl");
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(named(events, "log", [](const JsonValue& e) {
                  return e.str("tag") == "render" && e.str("text").find("on egl-headless") != std::string::npos;
              }).size(),
              1u)
        << "drawn on the headless EGL surface, not in a window";
    EXPECT_TRUE(named(events, "log", [](const JsonValue& e) { return e.str("tag") == "audio"; }).empty())
        << "no sound device is opened";
    EXPECT_EQ(events.back().str("event"), "run.end");
    EXPECT_EQ(events.back().num("frames"), 60);
    EXPECT_NEAR(events.back().num("t"), 1.0, 1e-9) << "60 frames of 1/60 s";
}

TEST_F(RunnerTest, InterruptingAHeadlessRunEndsItLikeQuit) {
    // Headless frames that no shot reads are not drawn: an hour of them passes in well under a
    // second, so the script waits longer than any interrupt could take to come.
    std::string script;
    // A single wait may be at most 3600 seconds, as the bad script cases show, so a long script
    // needs many of them: 100 make 360000 seconds of virtual time, or 21.6 million frames.
    for (int i = 0; i < 100; ++i) script += "wait 3600\n";
    dir_.write("script.txt", script);
    ProgramOptions options;
    options.workingDirectory = dir_.path();
    const std::string tracePath = dir_.file("trace.jsonl");
    // A zero time point stands for "the scene has not been seen yet"; the callback below replaces
    // it once.
    auto started = std::chrono::steady_clock::time_point{};
    // runProgram calls this between its 10 ms sleeps until it first answers true, so it must
    // return quickly and not wait by itself. The 300 ms are real time, unlike the virtual seconds
    // of the script.
    options.interruptWhen = [&] {
        // Once the scene runs (the trace says so), let it draw a few frames, then Ctrl-C.
        if (TempDir::read(tracePath).find("\"scene.run\"") == std::string::npos) return false;
        if (started == std::chrono::steady_clock::time_point{}) started = std::chrono::steady_clock::now();
        return std::chrono::steady_clock::now() - started > std::chrono::milliseconds(300);
    };
    ProgramRun run = runProgram(GOBBLETON_TESTBED,
                                {"--headless", "--script", "script.txt", "--trace", "trace.jsonl", "--writable", "w"},
                                options);
    // Exit code 0 means that the program caught SIGINT and ended by itself; if the signal had
    // killed it, exitCode would still be -1.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<JsonValue> events = trace();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().str("event"), "run.end");
    EXPECT_GT(events.back().num("frames"), 0);
    EXPECT_LT(events.back().num("t"), 100 * 3600) << "the wait was cut short";
    EXPECT_NE(run.err.find("interrupted"), std::string::npos) << run.err;
}

TEST_F(RunnerTest, AScriptSavedWithAByteOrderMarkRuns) {
    // The last hex escape ends at the 't' because that is no hex digit. A command starting with a
    // letter from a to f, such as "drag", would be read as part of the escape and would need a
    // separate string literal.
    ProgramRun run = play("\xEF\xBB\xBFtap 960 540\nwait 0.1\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(logs(trace(), "switch on").size(), 1u);
}

TEST_F(RunnerTest, ATraceThatWouldReplaceTheScriptOrTheSettingsIsRefused) {
    const std::string script = "tap 960 540\nwait 0.1\n";
    dir_.write("script.txt", script);
    const std::string settings = "# gobbleton settings 1\nb switch=false\nend\n";
    dir_.write("writable/settings.txt", settings);
    std::filesystem::create_symlink(dir_.file("script.txt"), dir_.file("link.txt"));
    // The same two files are named in different ways: plainly, through a subfolder and back,
    // through a symbolic link and by full path. A comparison of the path strings alone would miss
    // some of them.
    const std::pair<std::string, const char*> cases[] = {
        {"script.txt", "is the script"},
        {"./sub/../script.txt", "is the script"},
        {"link.txt", "is the script"},
        {"writable/settings.txt", "is the settings file"},
        {dir_.file("writable/settings.txt"), "is the settings file"},
    };
    // "./sub/../script.txt" can be resolved by the system only if "sub" exists.
    std::filesystem::create_directories(dir_.file("sub"));
    for (const auto& [trace, message] : cases) {
        SCOPED_TRACE(trace);
        ProgramRun run =
            testbed({"--headless", "--script", "script.txt", "--trace", trace, "--writable", "writable"});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
        // Reading both files back shows that the refusal came before the trace was opened for
        // writing, which would have emptied them.
        EXPECT_EQ(TempDir::read(dir_.file("script.txt")), script);
        EXPECT_EQ(TempDir::read(dir_.file("writable/settings.txt")), settings);
    }
}

TEST_F(RunnerTest, AnEmptyAssetFolderIsOneClearError) {
    std::filesystem::create_directories(dir_.file("empty"));
    ProgramRun run = testbed({"--headless", "--frames", "1", "--assets", "empty"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("--assets empty is empty"), std::string::npos) << run.err;
    // One line break means one line of output, so no follow-up errors are printed after the first.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

TEST_F(RunnerTest, HelpGoesToStandardOutput) {
    ProgramRun run = testbed({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.rfind("usage: gobbleton", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("--trace FILE"), std::string::npos);
    EXPECT_EQ(run.err, "");
}

#ifdef GOBBLETON_PROGRAM
TEST_F(RunnerTest, TheGameInAWindowEndsCleanlyWithLeakReportsOn) {
    // In the sanitizer build this is the sanitizer's gobbleton: what the system's graphics and
    // font libraries keep must not be reported as the game's leaks.
    ProgramOptions options;
    options.workingDirectory = dir_.path();
    // The sanitizer options are removed so that a setting inherited from the calling shell cannot
    // turn leak detection off and hide a leak.
    options.environment = {{"DISPLAY", std::nullopt},
                           {"WAYLAND_DISPLAY", std::nullopt},
                           {"SDL_VIDEODRIVER", "offscreen"},
                           {"SDL_AUDIODRIVER", "dummy"},
                           {"ASAN_OPTIONS", std::nullopt},
                           {"LSAN_OPTIONS", std::nullopt}};
    ProgramRun run =
        runProgram(GOBBLETON_PROGRAM, {"--frames", "30", "--assets", GOBBLETON_TEST_ASSETS, "--writable", "w"}, options);
    // Prints at most the last 4000 characters. The size is compared first because the unsigned
    // subtraction would wrap round for shorter output.
    EXPECT_EQ(run.exitCode, 0) << run.err.substr(run.err.size() > 4000 ? run.err.size() - 4000 : 0);
    EXPECT_EQ(run.err.find("LeakSanitizer"), std::string::npos);
}

TEST_F(RunnerTest, WithNoDisplayAWindowRunStopsAtOnceWithTheReason) {
    // SDL would fall back to its invisible offscreen driver and the game would play to no one.
    ProgramOptions options;
    options.workingDirectory = dir_.path();
    // SDL_VIDEODRIVER is removed too: an inherited "offscreen" would let the window open and the
    // run go on.
    options.environment = {{"DISPLAY", std::nullopt},
                           {"WAYLAND_DISPLAY", std::nullopt},
                           {"SDL_VIDEODRIVER", std::nullopt},
                           {"SDL_AUDIODRIVER", "dummy"}};
    // No --frames is given, so a run that wrongly starts would not stop by itself; the shorter
    // limit ends it sooner and timedOut then shows the cause.
    options.timeoutSeconds = 60;
    ProgramRun run = runProgram(GOBBLETON_PROGRAM, {"--writable", "w"}, options);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("no window could be opened (is there a display? --headless runs without one)"),
              std::string::npos)
        << run.err;
}
#endif

TEST_F(RunnerTest, WindowRunTakesTheSameScript) {
    // A real SDL window on the offscreen driver (no display server needed). SDL loads and unloads
    // its own copy of the GL driver for the window, and what that driver keeps can no longer be
    // attributed to a library: leak reports are off for this run only.
    dir_.write("script.txt", "tap 960 540\nwait 0.3\nshot window.png\n");
    // The frame limit is only a backstop: the script needs about 0.3 s, while 600 frames are 10 s
    // at 60 frames a second.
    ProgramRun run = testbed({"--script", "script.txt", "--trace", "trace.jsonl", "--writable", "writable",
                              "--frames", "600"},
                             {{"SDL_VIDEODRIVER", "offscreen"},
                              {"SDL_AUDIODRIVER", "dummy"},
                              {"ASAN_OPTIONS", "detect_leaks=0"}});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<JsonValue> events = trace();
    // The tap is in canvas units, so (960, 540) must still hit the centred switch although the
    // window is only 1280x720.
    EXPECT_EQ(logs(events, "switch on").size(), 1u);
    auto shots = named(events, "shot");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_TRUE(shots[0].flag("ok"));
    engine::Image shot = png("window.png");
    EXPECT_EQ(shot.width(), 1280) << "the canvas area of the 1280x720 window";
    EXPECT_EQ(shot.height(), 720);
}

}  // namespace
}  // namespace desktoptest
