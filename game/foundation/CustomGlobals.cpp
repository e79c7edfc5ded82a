/*
 * Fills the launch state that the rest of the game reads and builds resource file names from it.
 * initSettings takes the stored switches and then lets AppSettings ask the host.
 * initResolutionSize settles the scale factor, from which the canvas size and the "_sd" suffix
 * both follow. It must run before initResources, because the atlas names depend on that factor.
 */
#include "game/foundation/CustomGlobals.h"

#include <cmath>
#include <cstdlib>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/WindowView.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/storage/Store.h"
#include "game/day/ContextManager.h"
#include "game/foundation/AppSettings.h"

engine::Size CustomGlobals::canvasSize{0, 0};
engine::Size CustomGlobals::visibleSize{0, 0};
// Zero until initResolutionSize runs. Zero is not 0.5, so a name built earlier would get no "_sd"
// suffix.
float CustomGlobals::deviceScaleFactor = 0.0f;
int CustomGlobals::deviceType = 0;
std::string CustomGlobals::currentLanguage;
int CustomGlobals::musicId = engine::AudioEngine::InvalidId;
int CustomGlobals::fadeingMusicId = engine::AudioEngine::InvalidId;
const float CustomGlobals::musicVolume = 0.7f;
bool CustomGlobals::isMusicOn = false;
bool CustomGlobals::isCameraOn = false;
bool CustomGlobals::isCrossPromoOn = false;
bool CustomGlobals::isParentPageOn = false;

namespace {

void seedShakeGenerator() { std::srand(static_cast<unsigned>(engine::wallClockSeconds())); }

}  // namespace

void CustomGlobals::initSettings() {
    seedShakeGenerator();
    if (engine::Application* app = engine::Application::current()) {
        const engine::Store& store = app->getStore();
        isMusicOn = store.getBool(musicKey, true);
        isCameraOn = store.getBool(cameraKey, true);
    } else {
        engine::logTagged(engine::LogLevel::Warning, "game", "no application: settings take their defaults");
        isMusicOn = true;
        isCameraOn = true;
    }
    AppSettings::initSettings();
}

float CustomGlobals::profileForScaleFactor(float reported) {
    // Exact comparison works here because 1.0 and 0.5 have exact float forms. A reported 0.5
    // passes silently, while 0.75 logs the warning and also becomes 0.5.
    if (reported == fullScaleFactor) return fullScaleFactor;
    if (reported != reducedScaleFactor)
        engine::logTagged(engine::LogLevel::Warning, "game",
                          "scale factor %g matches no art profile; using the reduced art (0.5)",
                          static_cast<double>(reported));
    return reducedScaleFactor;
}

void CustomGlobals::initResolutionSize(engine::WindowView* view) {
    deviceScaleFactor = profileForScaleFactor(AppSettings::profileDevice());
    canvasSize = deviceScaleFactor == fullScaleFactor ? fullCanvas : reducedCanvas;

    engine::Director* director = engine::Director::getInstance();
    director->setDesignResolutionSize(canvasSize, engine::ResolutionPolicy::ShowAll);
    // Read after the design resolution is set, since the visible size follows from it.
    visibleSize = director->getVisibleSize();

    float frameHeight = view ? view->getFrameSize().height : director->getFrameSize().height;
    deviceType = (frameHeight == 768.0f || frameHeight == 1536.0f) ? 1 : 0;
}

void CustomGlobals::initVariables() { seedShakeGenerator(); }

void CustomGlobals::initResources() {
    // Without an audio engine only the preloading is skipped; the atlases below still load.
    if (engine::AudioEngine* audio = engine::AudioEngine::current()) {
        for (const char* sound : sharedSounds) audio->preload(sound);
    }
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
    for (const char* atlas : sharedAtlases) frames.addSpriteFramesWithFile(getProfiledResourceName(atlas, "plist"));
}

std::string CustomGlobals::getProfiledResourceName(std::string name, std::string ext) {
    if (ext.empty()) ext = AppSettings::getPlatformPreferredExtension();
    // The suffix goes between name and extension: "farm_morning3" with "plist" at 0.5 gives
    // "farm_morning3_sd.plist".
    if (deviceScaleFactor == reducedScaleFactor) name += "_sd";
    return name + "." + ext;
}

std::string CustomGlobals::getSelectedDayResourceName(std::string name) {
    // The day is read at each call, so the same name can resolve differently once selectedDay
    // changes.
    switch (ContextManager::selectedDay) {
        case 1: return "farm_" + name;
        case 2: return "museum_" + name;
        default: return name;
    }
}

std::string CustomGlobals::getLocalizedResource(std::string name, std::string ext) {
    // Uses the language held at the time of the call, so initSettings has to come first: "title"
    // and "png" under "en" give "title_en.png".
    return name + "_" + currentLanguage + "." + ext;
}
