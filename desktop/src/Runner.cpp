/*
 * Turns parsed options into one run and returns its exit code. runGobbleton() parses the arguments
 * and hands them to a Runner, whose run() checks the inputs, builds the engine application,
 * launches it, loops over frames headless or in a window, and tears everything down in a fixed
 * order. Script commands and window events both end in the same methods (touch, sendKey,
 * background, foreground), so the trace records them alike before the engine sees them. Both loops
 * share shouldStop() for the decision to end, and every exit before the loops goes through fail()
 * with a message.
 */
#include "Runner.h"

#include <SDL.h>
#include <signal.h>

#include <algorithm>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <system_error>

#include "CommandLine.h"
#include "SceneDump.h"
#include "Script.h"
#include "ScriptPlayer.h"
#include "Trace.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/platform/WindowView.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/Store.h"

namespace runner {
namespace {

namespace fs = std::filesystem;

constexpr int ExitOk = 0;
constexpr int ExitCannotRun = 1;
constexpr int ExitBadInput = 2;
constexpr const char* Tag = "gobbleton";

// The attribute has the compiler check the arguments against the format, as it does for printf.
void fail(const char* format, ...) __attribute__((format(printf, 1, 2)));
void fail(const char* format, ...) {
    char text[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // The finished text goes through "%s", so a percent sign in a path is not read as a second
    // format. Text beyond the 2048-byte buffer is cut off.
    engine::logTagged(engine::LogLevel::Error, Tag, "%s", text);
}

// The asset directory when --assets is not given: "assets" beside the build's output, then in
// the current directory.
std::string defaultAssetDirectory() {
    std::error_code error;
    std::vector<fs::path> candidates;
    // Two parent steps drop the file name and its directory: /b/bin/gobbleton gives /b/assets. If
    // the link cannot be read, only the current directory is tried.
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (!error) candidates.push_back(exe.parent_path().parent_path() / "assets");
    candidates.emplace_back("assets");
    for (const fs::path& candidate : candidates) {
        // The first candidate that is a directory wins and is made absolute. An empty result means
        // neither exists, which prepare() answers with a warning instead of ending the run.
        if (fs::is_directory(candidate, error)) return fs::absolute(candidate, error).string();
    }
    return {};
}

// True when both name one file: the same path once links and ".." are resolved, or the same inode
// (a hard link).
bool sameFile(const std::string& a, const std::string& b) {
    // An option that was not given is an empty string and matches nothing, so --trace without
    // --script passes this check.
    if (a.empty() || b.empty()) return false;
    std::error_code error;
    // This can say yes only for files that exist. A trace file usually does not exist yet, so the
    // comparison below resolves the part of each path that does and normalises the rest.
    if (fs::equivalent(a, b, error)) return true;
    fs::path left = fs::weakly_canonical(a, error);
    if (error) return false;
    fs::path right = fs::weakly_canonical(b, error);
    return !error && left == right;
}

// Ends a headless run at the next frame, as "quit" does (a window run gets SDL_QUIT instead).
volatile std::sig_atomic_t interrupted = 0;

// A signal handler may do very little, so this one sets a flag and leaves the log and the trace to
// the main loop, which reads the flag between frames.
void onInterrupt(int) { interrupted = 1; }

// Owns everything that lives for one run and acts as the script's hands: the player calls the
// ScriptTarget methods, and the window's events call the same ones. It serves a single run(),
// which moves the script's commands out of it.
class Runner : public ScriptTarget {
public:
    explicit Runner(Options options) : options_(std::move(options)) {}
    int run();

    // ScriptTarget
    void touch(engine::TouchPhase phase, engine::Vec2 location) override;
    void key(engine::KeyCode key) override;
    void background() override;
    void foreground() override;
    void shot(const std::string& path, std::function<void(bool)> done) override;
    void dump(const std::string& path) override;

private:
    int prepare();
    std::string settingsPath() const;
    engine::ApplicationConfig makeConfig() const;
    int launch();
    bool shouldStop() const;
    void runHeadless();
    void runWindow();
    void handleEvent(const SDL_Event& event);
    void handleWindowEvent(const SDL_WindowEvent& event);
    std::optional<engine::Vec2> canvasPoint(int x, int y) const;
    void sendKey(engine::KeyCode key, bool pressed);

    // prepare() fills in the asset directory when none was given; the other fields stay as parsed.
    Options options_;
    Script script_;
    // Null without --trace, so each use tests it first.
    std::unique_ptr<Trace> trace_;
    std::unique_ptr<engine::Application> app_;
    std::unique_ptr<ScriptPlayer> player_;
    // Frames completed so far, compared with --frames and written in "run.end".
    int64_t frames_ = 0;
    bool quit_ = false;
    // True from a mouse press that began a touch until that touch is ended or cancelled. It keeps
    // begins and ends paired. Touches from the script do not change it.
    bool mouseDown_ = false;
    // The last mouse point that could be converted to the canvas; it is where a touch ends when
    // the event itself brings no usable point.
    engine::Vec2 lastMouse_;
};

// The order matters: inputs are checked before any engine object exists, the SDL hints are set
// before the application can open a window, and the trace is attached before launch() so that it
// is in place when the delegate starts.
int Runner::run() {
    if (int code = prepare(); code != ExitOk) return code;
    if (!options_.headless) {
        // Leaving the window while pressed must be seen, so the mouse is not captured.
        SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
        // By default SDL may minimise a fullscreen window that loses focus; this keeps it on
        // screen.
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    }
    app_ = std::make_unique<engine::Application>(makeConfig());
    if (trace_) trace_->attach(*app_);
    if (int code = launch(); code != ExitOk) {
        app_.reset();
        return code;
    }
    // A script of nothing but comments has no commands but still gets a player, so shouldStop()
    // can ask whether it has finished. With no script there is no player, and the run ends for one
    // of the other reasons.
    if (!script_.commands.empty() || !options_.script.empty()) {
        player_ = std::make_unique<ScriptPlayer>(std::move(script_.commands), *this,
                                                 app_->getDirector().getAnimationInterval());
    }
    if (options_.headless) {
        runHeadless();
    } else {
        runWindow();
    }
    if (trace_) {
        trace_->write("run.end", [this](JsonWriter& json) { json.field("frames", static_cast<int64_t>(frames_)); });
    }
    // The player holds a reference to this Runner, whose methods use app_, so it goes first. The
    // trace outlives both, being released with the Runner.
    player_.reset();
    app_.reset();
    return ExitOk;
}

// Settles everything that can be refused as bad input. The script is loaded before the trace file
// is opened, so a script error leaves an earlier trace file as it was, and the file comparisons
// must stay ahead of Trace::open() for the same reason.
int Runner::prepare() {
    std::error_code error;
    if (!options_.assets.empty()) {
        if (!fs::is_directory(options_.assets, error)) {
            fail("--assets %s is not a directory", options_.assets.c_str());
            return ExitBadInput;
        }
        // One clear line here rather than a "not found" for every file the game asks for.
        fs::directory_iterator entries(options_.assets, error);
        if (error) {
            fail("--assets %s cannot be read (%s)", options_.assets.c_str(), error.message().c_str());
            return ExitBadInput;
        }
        // A default-constructed iterator is the end iterator, so being equal to it at once means
        // the directory has no entries.
        if (entries == fs::directory_iterator()) {
            fail("--assets %s is empty: it holds no asset pack", options_.assets.c_str());
            return ExitBadInput;
        }
    } else {
        options_.assets = defaultAssetDirectory();
        if (options_.assets.empty()) engine::logTagged(engine::LogLevel::Warning, Tag, "no asset directory found");
    }
    if (!options_.writable.empty()) {
        fs::create_directories(options_.writable, error);
        // create_directories() returns false for a directory that is already there, so its result
        // cannot tell success from failure. Looking at the path afterwards covers both the
        // existing and the new directory.
        if (!fs::is_directory(options_.writable, error)) {
            fail("--writable %s is not a directory that can be made", options_.writable.c_str());
            return ExitBadInput;
        }
    }
    if (!options_.script.empty()) {
        script_ = loadScript(options_.script);
        if (!script_.error.empty()) {
            // loadScript() sets no line when the file itself cannot be read, and that message
            // already names the path.
            if (script_.errorLine > 0) {
                fail("%s:%d: %s", options_.script.c_str(), script_.errorLine, script_.error.c_str());
            } else {
                fail("%s", script_.error.c_str());
            }
            return ExitBadInput;
        }
    }
    if (!options_.trace.empty()) {
        // The trace file is replaced: never let it be a file the run reads or the player keeps.
        if (sameFile(options_.trace, options_.script)) {
            fail("--trace %s is the script; choose another file", options_.trace.c_str());
            return ExitBadInput;
        }
        if (sameFile(options_.trace, settingsPath())) {
            fail("--trace %s is the settings file; choose another file", options_.trace.c_str());
            return ExitBadInput;
        }
        trace_ = Trace::open(options_.trace);
        if (!trace_) {
            fail("cannot write the trace file %s", options_.trace.c_str());
            return ExitBadInput;
        }
        trace_->recordLog();  // the start-up lines too
    }
    return ExitOk;
}

// Where the application will keep its settings (as Application makes its store).
std::string Runner::settingsPath() const {
    // The application does not exist yet, so a temporary FileUtils with the same writable
    // directory works out the path. The two parts are joined as they are, with no separator added
    // here.
    engine::FileUtils files;
    if (!options_.writable.empty()) files.setWritablePath(options_.writable);
    return files.getWritablePath() + engine::Store::defaultFileName;
}

engine::ApplicationConfig Runner::makeConfig() const {
    engine::ApplicationConfig config;
    config.headless = options_.headless;
    config.scale = options_.scale;
    config.platform = options_.platform;
    config.locale = options_.locale;
    config.assetsDirectory = options_.assets;
    config.writableDirectory = options_.writable;
    config.seed = options_.seed;
    // Scale 0.5 opens a 960x540 window and 1.0 a 1280x720 one. The threshold lies between the two,
    // so no exact float comparison is needed.
    config.windowSize = options_.scale < 0.75f ? engine::Size{960, 540} : engine::Size{1280, 720};
    return config;
}

// The delegate must be set before the application launches, since it does the start-up work. Each
// failure here is logged and gives ExitCannotRun, and run() then releases the application.
int Runner::launch() {
    app_->setDelegate(createApplicationDelegate());
    if (!app_->launch()) {
        // A window run that failed without a view most likely has no display, so the message
        // suggests --headless; other failures get the general one.
        if (!options_.headless && !app_->getView()) {
            fail("no window could be opened (is there a display? --headless runs without one)");
        } else {
            fail("the application did not launch");
        }
        return ExitCannotRun;
    }
    // A delegate that made no view still gets one to draw in.
    if (!app_->getView() && !app_->createView("Gobbleton")) {
        fail(options_.headless ? "no headless surface could be made"
                               : "no window could be opened (is there a display? --headless runs without one)");
        return ExitCannotRun;
    }
    // Headless, only the frames a shot or a capture reads are drawn through OpenGL; the others run
    // the same pass on the null device, so a scripted run goes at the speed of the game's own work.
    if (options_.headless) {
        if (engine::Renderer* renderer = app_->getRenderer()) renderer->setDrawOnlyCapturedFrames(true);
    }
    return ExitOk;
}

// Asked before each frame, after the script has advanced. With --frames 3 the frames counted 0, 1
// and 2 run and the loop ends at 3; with --frames 0 no frame runs.
bool Runner::shouldStop() const {
    if (quit_ || interrupted) return true;
    if (player_ && player_->isFinished()) return true;
    if (options_.frames && frames_ >= *options_.frames) return true;
    return app_->getDirector().isEndRequested();
}

void Runner::runHeadless() {
    // Ctrl-C (or a test harness's SIGINT) ends the run cleanly: the trace still gets "run.end".
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    struct sigaction previous {};
    // The earlier handler is kept and put back after the loop, so SIGINT sets the flag only while
    // there is a loop to read it.
    sigaction(SIGINT, &action, &previous);
    while (true) {
        // Commands that are due act before the frame, so their effect is part of it. A "quit" here
        // ends the run without another frame.
        if (player_) player_->advance(app_->getRunTime());
        if (shouldStop()) break;
        app_->stepFrame();
        ++frames_;
    }
    sigaction(SIGINT, &previous, nullptr);
    if (interrupted) engine::logTagged(engine::LogLevel::Info, Tag, "interrupted: the run ends");
}

void Runner::runWindow() {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    // No frame has been measured yet, so the first one is given exactly one interval.
    double dt = app_->getDirector().getAnimationInterval();
    while (true) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) handleEvent(event);
        if (player_) player_->advance(app_->getRunTime());
        if (shouldStop()) return;

        // The clamp keeps a long stall, such as a dragged window, from reaching the game as one
        // huge time step.
        app_->runFrame(std::min(dt, static_cast<double>(engine::Director::MaxFrameDelta)));
        ++frames_;

        // The rest of the frame interval is slept: a frame left undrawn (the same picture as the
        // last) has no swap to wait on, so the wait alone keeps the pace and the core idle.
        double interval = app_->getDirector().getAnimationInterval();
        // "last" was taken at the end of the previous pass, so this counts events, script and
        // frame together.
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - last) / frequency;
        // The cast drops the fraction: at an interval of 16.67 ms with 10 ms spent, the wait is 6
        // ms, not 6.67. The delta measured below includes the real length of the sleep, so game
        // time does not drift.
        if (spent < interval) SDL_Delay(static_cast<Uint32>((interval - spent) * 1000.0));
        Uint64 now = SDL_GetPerformanceCounter();
        dt = static_cast<double>(now - last) / frequency;
        last = now;
    }
}

void Runner::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_APP_WILLENTERBACKGROUND: background(); break;
        case SDL_APP_DIDENTERFOREGROUND: foreground(); break;
        case SDL_WINDOWEVENT: handleWindowEvent(event.window); break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
                // A press that cannot be placed on the canvas starts no touch, and its later moves
                // and release are then ignored because mouseDown_ stays false.
                if (auto point = canvasPoint(event.button.x, event.button.y)) {
                    mouseDown_ = true;
                    lastMouse_ = *point;
                    touch(engine::TouchPhase::Began, *point);
                }
            }
            break;
        case SDL_MOUSEMOTION:
            if (mouseDown_) {
                if (auto point = canvasPoint(event.motion.x, event.motion.y)) {
                    lastMouse_ = *point;
                    touch(engine::TouchPhase::Moved, *point);
                }
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                mouseDown_ = false;
                // The touch must end even if the point cannot be converted; it then ends where the
                // mouse was last seen.
                if (auto point = canvasPoint(event.button.x, event.button.y)) lastMouse_ = *point;
                touch(engine::TouchPhase::Ended, lastMouse_);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A held key sends repeated key-down events; skipping them gives the game one press
            // and one release.
            if (!event.key.repeat &&
                (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)) {
                sendKey(engine::KeyCode::Back, event.type == SDL_KEYDOWN);
            }
            break;
        default: break;
    }
}

void Runner::handleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_LEAVE:
            // Clearing the flag means that moving back in with the button still down does nothing
            // until the next press.
            if (mouseDown_) {
                mouseDown_ = false;
                touch(engine::TouchPhase::Cancelled, lastMouse_);
            }
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        // Minimising can bring both events. background() ignores the second, and foreground() does
        // the same for the matching pair below.
        case SDL_WINDOWEVENT_FOCUS_LOST: background(); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED: foreground(); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: app_->refreshViewSize(); break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
            // The window system may have lost what the window showed: draw it again.
            if (engine::Renderer* renderer = app_->getRenderer()) renderer->requestRedraw();
            break;
        case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
        default: break;
    }
}

std::optional<engine::Vec2> Runner::canvasPoint(int x, int y) const {
    engine::WindowView* view = app_->getView();
    if (!view || !view->getSdlWindow()) return std::nullopt;
    int width = 0, height = 0;
    SDL_GetWindowSize(view->getSdlWindow(), &width, &height);
    // Both sizes are divisors below.
    if (width <= 0 || height <= 0) return std::nullopt;
    // Window points to drawable pixels (they differ on high-density screens).
    engine::Size frame = view->getFrameSize();
    // For a window of 1280x720 points with a frame of 2560x1440 pixels, x = 100 becomes 100 * 2560
    // / 1280 = 200.
    engine::Vec2 pixel{static_cast<float>(x) * frame.width / static_cast<float>(width),
                       static_cast<float>(y) * frame.height / static_cast<float>(height)};
    return app_->getDirector().convertWindowToCanvas(pixel);
}

// --- What the script and the window do -------------------------------------------------------

void Runner::touch(engine::TouchPhase phase, engine::Vec2 location) {
    // The trace entry comes first, so whatever the game logs in response follows its cause. The 0
    // below is the finger, shared by mouse and script.
    if (trace_) trace_->touch(phase, location);
    app_->getDirector().getEventDispatcher().dispatchTouch(phase, 0, location);
}

void Runner::sendKey(engine::KeyCode key, bool pressed) {
    if (trace_) trace_->key(key, pressed);
    app_->getDirector().getEventDispatcher().dispatchKey(key, pressed);
}

// A script key is a press and a release in one call, with no frame between them.
void Runner::key(engine::KeyCode key) {
    sendKey(key, true);
    sendKey(key, false);
}

void Runner::background() {
    // The release may happen where the window cannot see it, so a pressed mouse is cancelled
    // first, while the application is still in the foreground.
    if (mouseDown_) {
        mouseDown_ = false;
        touch(engine::TouchPhase::Cancelled, lastMouse_);
    }
    if (app_->isInBackground()) return;
    if (trace_) trace_->event("app.background");
    app_->enterBackground();
}

void Runner::foreground() {
    // Gaining focus without having been in the background, as a new window may, leaves no trace
    // entry.
    if (!app_->isInBackground()) return;
    if (trace_) trace_->event("app.foreground");
    app_->enterForeground();
}

void Runner::shot(const std::string& path, std::function<void(bool)> done) {
    std::error_code error;
    // The path is made absolute and tidied, so the log and the trace name the file in full:
    // "a/../b.png" run from /tmp becomes "/tmp/b.png".
    std::string full = fs::absolute(path, error).lexically_normal().string();
    engine::Director& director = app_->getDirector();
    // A capture needs a drawn frame. With none coming, the request is answered with false at once
    // instead of being left open.
    if (!director.isAnimating() || !director.getRunningScene()) {
        fail("no frame is drawn now (the application is in the background or shows no scene); no shot %s",
             full.c_str());
        if (trace_) trace_->shot(full, false);
        done(false);
        return;
    }
    // The result arrives later through this callback, which holds a plain pointer to the Runner,
    // so the Runner must outlive the request.
    engine::captureScreen(full, [this, done = std::move(done)](bool ok, const std::string& written) {
        if (!ok) fail("the shot %s could not be written", written.c_str());
        if (trace_) trace_->shot(written, ok);
        done(ok);
    });
}

// Unlike a shot, a dump needs no frame: it writes the scene graph as it stands at the call. A
// failure is logged and the run goes on.
void Runner::dump(const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << dumpSceneGraph(app_->getDirector().getRunningScene());
    if (!out) fail("the dump %s could not be written", path.c_str());
}

}  // namespace

int runGobbleton(const std::vector<std::string>& arguments) {
    ParseResult parsed = parseCommandLine(arguments);
    // Errors are tested before help, so a bad argument next to --help still gives ExitBadInput.
    if (!parsed.error.empty()) {
        fail("%s", parsed.error.c_str());
        return ExitBadInput;
    }
    if (parsed.options.help) {
        for (const std::string& line : usageLines()) std::printf("%s\n", line.c_str());
        std::fflush(stdout);
        return ExitOk;
    }
    Runner runner(std::move(parsed.options));
    return runner.run();
}

}  // namespace runner
