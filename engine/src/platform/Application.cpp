/*
 * Ties one running game together: storage, audio, the host bridge, the window view and the
 * delegate, all wired to the shared Director. The constructor sets up paths, sizes and subsystems,
 * launch() hands control to the delegate, and runFrame() or stepFrame() advance time and the
 * Director. A view arrives separately through createView() or setView(), and both finish in
 * attachView(). Teardown order matters, because the Director and the clock hold pointers into what
 * this class owns.
 */
#include "engine/platform/Application.h"

#include "engine/audio/AudioBackendFactory.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/WindowView.h"
#include "engine/platform/desktop/DesktopHost.h"
#include "engine/render/AnimationCache.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/Store.h"
#include "engine/ui/MessageBox.h"

namespace engine {
namespace {

// The newest application wins. A destructor clears this only when it still points to itself, so
// destroying a replaced application leaves the newer one current.
Application* currentApplication = nullptr;

void describeAttributes(const SurfaceAttributes& a) {
    if (a == SurfaceAttributes{}) return;
    logTagged(LogLevel::Warning, "platform",
              "surface asked for RGBA %d%d%d%d, depth %d, stencil %d, %d samples; this engine's surfaces are "
              "RGBA 8888, depth 24, stencil 8, no multisampling",
              a.redBits, a.greenBits, a.blueBits, a.alphaBits, a.depthBits, a.stencilBits, a.multisamples);
}

}  // namespace

void ApplicationDelegate::applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();
    if (AudioEngine* audio = AudioEngine::current()) audio->pauseAll();
}

void ApplicationDelegate::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
    if (AudioEngine* audio = AudioEngine::current()) audio->resumeAll();
}

// A scale of 0.5 gives 960x540, while 0.75 itself already gives 1920x1080; both are 16:9.
Size Application::canvasSizeForScale(float scale) {
    return scale < 0.75f ? Size{960, 540} : Size{1920, 1080};
}

Application::Application(ApplicationConfig config) : config_(std::move(config)) {
    if (currentApplication) {
        logTagged(LogLevel::Error, "platform", "a second application was made while one exists; it takes over");
    }
    currentApplication = this;

    // Paths come first because the store below builds its file name from the writable path. An
    // empty directory leaves the current setting alone.
    FileUtils& files = FileUtils::shared();
    if (!config_.assetsDirectory.empty()) files.setSearchPaths({config_.assetsDirectory});
    if (!config_.writableDirectory.empty()) files.setWritablePath(config_.writableDirectory);

    Director* director = Director::getInstance();
    Size canvas = getCanvasSize();
    director->setAnimationInterval(1.0 / 60.0);
    director->setFrameSize(config_.headless ? canvas : config_.windowSize);
    director->setDesignResolutionSize(canvas, ResolutionPolicy::ShowAll);

    if (config_.headless) {
        // Headless time is runTime_, which moves only when a frame is run, so it does not depend
        // on the machine's speed. The callback holds this, so the destructor has to put the real
        // clock back.
        useVirtualClock([this] { return runTime_.load(); });
        seedPlatformRandom(config_.seed);
    }

    store_ = std::make_unique<Store>(files.getWritablePath() + Store::defaultFileName);
    audio_ = std::make_unique<AudioEngine>(
        makeAudioBackend(config_.headless ? AudioBackendKind::Virtual : AudioBackendKind::Sdl),
        [](const std::string& file) { return FileUtils::shared().fullPathForFilename(file); });
    // The observer reaches audio_ through this; its id is kept so the destructor can remove it
    // before the audio engine goes.
    audioObserverId_ = director->addFrameObserver([this](float dt) { audio_->update(dt); });

    DesktopHostConfig host;
    host.scaleFactor = config_.scale;
    host.platform = config_.platform;
    host.locale = config_.locale;
    host_ = std::make_unique<DesktopHost>(host, files);
}

Application::~Application() {
    // The delegate first, while everything it may touch still exists.
    delegate_.reset();
    Director* director = Director::peekInstance();
    if (director) {
        director->removeFrameObserver(audioObserverId_);
        // The renderer belongs to view_, so the Director must let go of it before the view is
        // destroyed below.
        director->setRenderer(nullptr);
    }
    Director::destroyInstance();
    AnimationCache::resetShared();
    SpriteFrameCache::resetShared();
    FontAtlasCache::resetShared();
    TextureCache::resetShared();
    ProgramCache::resetShared();
    // An SdlMessageBox was given the view's window, so the presenter goes before the view.
    setMessageBoxPresenter(nullptr);
    view_.reset();
    if (audio_) audio_->shutdown();
    audio_.reset();
    host_.reset();
    store_.reset();
    if (config_.headless) {
        useRealClock();
        useSystemRandom();
    }
    if (currentApplication == this) currentApplication = nullptr;
}

Application* Application::current() { return currentApplication; }

Director& Application::getDirector() const { return *Director::getInstance(); }

FileUtils& Application::getFileUtils() const { return FileUtils::shared(); }

void Application::setHost(std::unique_ptr<HostBridge> host) {
    if (host) host_ = std::move(host);
}

Renderer* Application::getRenderer() const { return view_ ? &view_->getRenderer() : nullptr; }

// --- The window view -------------------------------------------------------------------------

std::unique_ptr<WindowView> Application::makeDefaultView(const std::string& title) const {
    if (config_.headless) return WindowView::createHeadless(title, getCanvasSize());
    return WindowView::createWindow(title, config_.windowSize);
}

// With a view in place, the call returns it and ignores the new title. A factory also receives
// surfaceAttributes_, which launch() fills before applicationDidFinishLaunching(), so a view
// created in that callback gets the delegate's values.
WindowView* Application::createView(const std::string& title) {
    if (view_) {
        logTagged(LogLevel::Info, "platform", "the window view \"%s\" exists; no second view is made",
                  view_->getTitle().c_str());
        return view_.get();
    }
    std::unique_ptr<WindowView> view =
        viewFactory_ ? viewFactory_(title, surfaceAttributes_) : makeDefaultView(title);
    if (!view) {
        logTagged(LogLevel::Error, "platform", "no window view \"%s\" could be made", title.c_str());
        return nullptr;
    }
    view_ = std::move(view);
    attachView();
    return view_.get();
}

void Application::setView(std::unique_ptr<WindowView> view) {
    if (!view) return;
    // Replacing view_ destroys the old view and its renderer, so the Director is detached first
    // and attachView() then gives it the new one.
    Director::getInstance()->setRenderer(nullptr);
    view_ = std::move(view);
    attachView();
}

// Needs a non-null view_. An empty frame size is not passed on, so the Director keeps the one it
// had.
void Application::attachView() {
    Director* director = Director::getInstance();
    director->setRenderer(&view_->getRenderer());
    Size frame = view_->getFrameSize();
    if (!frame.isEmpty()) director->setFrameSize(frame);
    if (view_->getSdlWindow()) {
        setMessageBoxPresenter(std::make_unique<SdlMessageBox>(view_->getSdlWindow()));
    } else {
        setMessageBoxPresenter(std::make_unique<LogMessageBox>());
    }
}

void Application::refreshViewSize() {
    if (!view_) return;
    Size frame = view_->refreshFrameSize();
    if (!frame.isEmpty()) Director::getInstance()->setFrameSize(frame);
}

// --- The delegate and the life cycle ---------------------------------------------------------

void Application::setDelegate(std::unique_ptr<ApplicationDelegate> delegate) {
    // The new delegate is in place before the old one's destructor runs.
    std::unique_ptr<ApplicationDelegate> old = std::move(delegate_);
    delegate_ = std::move(delegate);
    old.reset();
}

bool Application::launch() {
    if (launched_) {
        logTagged(LogLevel::Warning, "platform", "the application has already launched");
        return true;
    }
    if (!delegate_) {
        logTagged(LogLevel::Error, "platform", "no application delegate to launch");
        return false;
    }
    // Set before the delegate is called, so a launch() from inside its callbacks takes the early
    // return instead of starting it twice.
    launched_ = true;
    surfaceAttributes_ = delegate_->initGLContextAttrs();
    describeAttributes(surfaceAttributes_);
    return delegate_->applicationDidFinishLaunching();
}

// inBackground_ pairs this with enterForeground(): repeated events, and events before launch,
// never reach the delegate.
void Application::enterBackground() {
    if (!launched_ || inBackground_ || !delegate_) return;
    inBackground_ = true;
    delegate_->applicationDidEnterBackground();
}

void Application::enterForeground() {
    if (!launched_ || !inBackground_ || !delegate_) return;
    inBackground_ = false;
    // A surface may come back without the frame it showed, whatever the delegate does.
    if (Renderer* renderer = getRenderer()) renderer->requestRedraw();
    delegate_->applicationWillEnterForeground();
}

// --- Frames ----------------------------------------------------------------------------------

void Application::runFrame(double seconds) {
    // Written as a negated test so that NaN, which fails every comparison, becomes 0 just like a
    // negative step.
    if (!(seconds >= 0)) seconds = 0;
    // Time advances before mainLoop(), so code running in this frame already reads the new time
    // from the virtual clock.
    runTime_.store(runTime_.load() + seconds);
    ++runFrames_;
    Director::getInstance()->mainLoop(static_cast<float>(seconds));
}

// Advances by the Director's interval instead of a measured time: at the constructor's 1/60, sixty
// calls add about one second to runTime_.
void Application::stepFrame() {
    Director* director = Director::getInstance();
    ++runFrames_;
    runTime_.store(runTime_.load() + director->getAnimationInterval());
    director->stepFrame();
}

}  // namespace engine
