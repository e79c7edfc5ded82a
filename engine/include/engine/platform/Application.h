#pragma once
// The application: the services of one run, and the delegate through which the engine drives the
// game.
//
// Start-up, as the platform glue (the desktop runner's main) does it:
//
//     engine::Application app(config);                  // director, files, store, audio, host, clocks
//     app.setDelegate(createApplicationDelegate());     // the start hook, defined by the game
//     app.launch();                                     // surface attributes, then launching finished
//     while (running) app.runFrame(measuredSeconds);    // or app.stepFrame() on the virtual clock
//     // minimised / restored: app.enterBackground(), app.enterForeground()
//
// The start hook. The game defines
//
//     std::unique_ptr<engine::ApplicationDelegate> createApplicationDelegate();
//
// (global namespace). The glue calls it once per start and hands the delegate to setDelegate; the
// engine itself never calls it, so engine tests link without it. The desktop runner has a default
// definition, a delegate that runs an empty scene, compiled only while the build has no game.
//
// Exactly one delegate is held. Setting a new one installs it first and destroys the old one
// after, so a delegate's destructor runs while its successor is already in place. The delegate is
// destroyed first when the application goes, while every service still exists.
//
// The window view: the delegate asks getView() and, when there is none, createView("Gobbleton").
// A view made by the platform beforehand (setView) is kept, and createView then makes no second
// one. Views are made by the view factory: by default a headless EGL view of the canvas size for
// a headless run and a desktop window of config.windowSize otherwise. The view's renderer becomes
// the director's, and the director's frame size is the view's drawable size.
//
// Headless runs are deterministic: the virtual clock (engine/base/Clock.h) reads the run time, the
// platform random source (engine/base/Random.h) is seeded with config.seed, audio is virtual.
//
// Services are reached through the accessors below, or from anywhere through
// Application::current(), which is null when no application exists.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Random.h"

namespace engine {

class AudioEngine;
class Director;
class FileUtils;
class HostBridge;
class Renderer;
class Store;
class WindowView;

// The drawing surface the delegate asks for.
struct SurfaceAttributes {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
    int multisamples = 0;
    bool operator==(const SurfaceAttributes&) const = default;
};

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;

    // Asked once, before the first view is made. Default: RGBA 8888, depth 24, stencil 8, no
    // multisampling (the surfaces this engine makes offer exactly these).
    virtual SurfaceAttributes initGLContextAttrs() { return SurfaceAttributes{}; }
    // The engine is ready: build the first scene. The answer is reported by launch().
    virtual bool applicationDidFinishLaunching() = 0;
    // Default: stop the director's animation, then pause every sound.
    virtual void applicationDidEnterBackground();
    // Default: start the director's animation, then resume the sounds.
    virtual void applicationWillEnterForeground();
};

struct ApplicationConfig {
    // Virtual clock, seeded random source, virtual audio, headless view.
    bool headless = false;
    // The host's art profile: 1.0 (full art, 1920x1080 canvas) or 0.5 ("_sd" art, 960x540).
    float scale = 1.0f;
    // What the host answers for the platform kind and the locale (no answer when unset).
    std::optional<std::string> platform;
    std::optional<std::string> locale;
    // The asset directory (empty: none); the writable directory (empty: FileUtils' default).
    std::string assetsDirectory;
    std::string writableDirectory;
    // The platform random source's seed in headless runs.
    uint32_t seed = DefaultRandomSeed;
    // A desktop window's first size in pixels.
    Size windowSize{1280, 720};
};

class Application {
public:
    using ViewFactory = std::function<std::unique_ptr<WindowView>(const std::string& title,
                                                                 const SurfaceAttributes& attributes)>;

    // The canvas of an art profile: 1920x1080 for 1.0, 960x540 for 0.5.
    static Size canvasSizeForScale(float scale);

    // Sets up the director (1/60 s frames, canvas design resolution), the files, the store
    // ("settings.txt" in the writable directory), the audio engine, the desktop host and, when
    // headless, the virtual clock and the seeded random source. Only one application at a time.
    explicit Application(ApplicationConfig config);
    // Destroys the delegate, the director and its scenes, the render caches, the view, the audio
    // engine, the host and the store, in that order; restores the real clock and random source.
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* current();

    const ApplicationConfig& getConfig() const { return config_; }
    Size getCanvasSize() const { return canvasSizeForScale(config_.scale); }

    // --- Services ----------------------------------------------------------------------------
    Director& getDirector() const;
    FileUtils& getFileUtils() const;
    Store& getStore() { return *store_; }
    AudioEngine& getAudio() { return *audio_; }
    HostBridge& getHost() { return *host_; }
    // Replaces the host (tests, other platforms); the old one is destroyed. Null is ignored.
    void setHost(std::unique_ptr<HostBridge> host);
    // The view's renderer, or null without a view.
    Renderer* getRenderer() const;

    // --- The window view ---------------------------------------------------------------------
    WindowView* getView() const { return view_.get(); }
    // Makes the view with the factory and gives it to the director; with a view already there,
    // keeps it and returns it. Null (with one log line) when the factory makes none.
    WindowView* createView(const std::string& title);
    // A view made by the platform; replaces any view there was.
    void setView(std::unique_ptr<WindowView> view);
    void setViewFactory(ViewFactory factory) { viewFactory_ = std::move(factory); }
    // After the window changed size: reads the drawable size again and gives it to the director.
    void refreshViewSize();
    // What the delegate asked for (the defaults until launch()).
    const SurfaceAttributes& getSurfaceAttributes() const { return surfaceAttributes_; }

    // --- The delegate and the life cycle -----------------------------------------------------
    void setDelegate(std::unique_ptr<ApplicationDelegate> delegate);
    ApplicationDelegate* getDelegate() const { return delegate_.get(); }
    // Asks the delegate for its surface attributes, then calls applicationDidFinishLaunching and
    // returns its answer. Without a delegate: false with a log line. Launches once.
    bool launch();
    bool isLaunched() const { return launched_; }
    // The delegate's background / foreground callbacks, each once per change of state (a second
    // background before a foreground does nothing). Nothing happens before launch().
    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return inBackground_; }

    // --- Frames ------------------------------------------------------------------------------
    // One frame of `seconds` (a window's measured time): the run time advances by it, the
    // director runs a frame (none while its animation is stopped).
    void runFrame(double seconds);
    // One frame of the director's interval (the virtual clock).
    void stepFrame();
    // Seconds and frames of the run so far, counted also while the animation is stopped.
    double getRunTime() const { return runTime_.load(); }
    uint64_t getRunFrames() const { return runFrames_; }

private:
    void attachView();
    std::unique_ptr<WindowView> makeDefaultView(const std::string& title) const;

    ApplicationConfig config_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<AudioEngine> audio_;
    std::unique_ptr<HostBridge> host_;
    std::unique_ptr<WindowView> view_;
    ViewFactory viewFactory_;
    std::unique_ptr<ApplicationDelegate> delegate_;
    SurfaceAttributes surfaceAttributes_;
    bool launched_ = false;
    bool inBackground_ = false;
    std::atomic<double> runTime_{0.0};
    uint64_t runFrames_ = 0;
    int audioObserverId_ = 0;
};

}  // namespace engine

// The start hook: defined by the game (see above), called by the platform glue.
std::unique_ptr<engine::ApplicationDelegate> createApplicationDelegate();
