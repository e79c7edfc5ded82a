/*
 * Creates the delegate and carries the game through launch, pause, resume and shutdown. Launch
 * fills the CustomGlobals state before the first scene is created, since scenes read it. The audio
 * engine is looked up at each use and may be null, in which case the sound steps are skipped.
 */
#include "game/foundation/AppDelegate.h"

#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/platform/WindowView.h"
#include "engine/scene/Director.h"
#include "game/foundation/CustomGlobals.h"
#include "game/foundation/SettingsScreenCallbacks.h"
#include "game/menus/VideoScene.h"

// The start hook: the platform glue calls it once per start and keeps the delegate.
std::unique_ptr<engine::ApplicationDelegate> createApplicationDelegate() {
    engine::logTagged(engine::LogLevel::Debug, "main", "creating the application delegate");
    return std::make_unique<AppDelegate>();
}

namespace {

// Whether another delegate has already taken this one's place.
bool hasSuccessor(const AppDelegate* self) {
    // False when there is no application, when it has no delegate, or when its delegate is still
    // this one; the destructor then does the full clean-up.
    engine::Application* app = engine::Application::current();
    return app && app->getDelegate() && app->getDelegate() != self;
}

}  // namespace

AppDelegate::~AppDelegate() {
    // The handlers and the audio engine are shared, so cleaning up here would take them from a
    // delegate already installed.
    if (hasSuccessor(this)) return;
    SettingsScreenCallbacks::unregisterHandlers();
    if (engine::AudioEngine* audio = engine::AudioEngine::current()) audio->shutdown();
}

engine::SurfaceAttributes AppDelegate::initGLContextAttrs() {
    engine::SurfaceAttributes attributes;
    attributes.redBits = 8;
    attributes.greenBits = 8;
    attributes.blueBits = 8;
    attributes.alphaBits = 8;
    attributes.depthBits = 24;
    attributes.stencilBits = 8;
    attributes.multisamples = 0;
    return attributes;
}

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Application* app = engine::Application::current();
    engine::WindowView* view = nullptr;
    if (app) {
        view = app->getView();
        if (!view) view = app->createView(windowTitle);
    }
    // A missing view is logged but does not stop the launch: initResolutionSize accepts null, the
    // first scene still runs, and the result is false.
    if (!view) engine::logTagged(engine::LogLevel::Error, "main", "launching without a window view");

    CustomGlobals::initSettings();
    CustomGlobals::initResolutionSize(view);
    CustomGlobals::initVariables();
    CustomGlobals::initResources();
    engine::Director::getInstance()->setAnimationInterval(frameInterval);
    SettingsScreenCallbacks::registerHandlers();
    // The logo scene, which builds the game scene at once and pushes it after the logos.
    engine::Director::getInstance()->runWithScene(VideoScene::createScene());
    return view != nullptr;
}

void AppDelegate::applicationDidEnterBackground() {
    // The director and the audio engine are paused separately, so both need their counterpart call
    // on the return to the foreground.
    engine::Director::getInstance()->stopAnimation();
    if (engine::AudioEngine* audio = engine::AudioEngine::current()) audio->pauseAll();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    if (engine::AudioEngine* audio = engine::AudioEngine::current()) audio->resumeAll();
}
