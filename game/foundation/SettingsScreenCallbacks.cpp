/*
 * Connects the host's settings screen to the running game by handing the engine a set of handlers
 * together with the settings store and the music key. The music toggle keeps the stored setting,
 * the flag in CustomGlobals and the volume of the background track in step, then has the menu
 * redraw its icon. Reset goes to ContextManager, and close gives input back to the main menu. The
 * menu is looked up through the shared GameScene on each call, so both menu calls cope with its
 * absence.
 */
#include "game/foundation/SettingsScreenCallbacks.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioState.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/SettingsScreen.h"
#include "engine/scene/Director.h"
#include "engine/storage/Store.h"
#include "game/day/ContextManager.h"
#include "game/day/GameScene.h"
#include "game/foundation/CustomGlobals.h"
#include "game/menus/MenuLayer.h"

void SettingsScreenCallbacks::registerHandlers() {
    engine::Application* app = engine::Application::current();
    if (!app) {
        engine::logTagged(engine::LogLevel::Warning, "game", "no application: the host's settings screen is not wired");
        return;
    }
    engine::SettingsScreenHandlers handlers;
    handlers.toggleMusic = &SettingsScreenCallbacks::toogleMusic;
    handlers.resetGame = &SettingsScreenCallbacks::resetGame;
    handlers.closeSettings = &SettingsScreenCallbacks::closeSettingsCallback;
    // The default of true must match the one toogleMusic passes to getBool, or a setting that was
    // never stored would read differently in the two places.
    handlers.store = &app->getStore();
    handlers.musicKey = CustomGlobals::musicKey;
    handlers.musicDefault = true;
    engine::setSettingsScreenHandlers(app->getDirector().getMainThreadQueue(), std::move(handlers));
}

void SettingsScreenCallbacks::unregisterHandlers() { engine::clearSettingsScreenHandlers(); }

void SettingsScreenCallbacks::toogleMusic() {
    engine::Application* app = engine::Application::current();
    engine::AudioEngine* audio = engine::AudioEngine::current();
    if (!app || !audio) {
        engine::logTagged(engine::LogLevel::Warning, "game", "music toggle ignored: the application is not running");
        return;
    }
    engine::Store& store = app->getStore();

    audio->play("button.mp3", false, 1.0f);
    if (store.getBool(CustomGlobals::musicKey, true)) {
        engine::logTagged(engine::LogLevel::Info, "game", "music is on, turning it off");
        store.setBool(CustomGlobals::musicKey, false);
        CustomGlobals::isMusicOn = false;
        audio->setVolume(CustomGlobals::musicId, 0.0f);
    } else {
        engine::logTagged(engine::LogLevel::Info, "game", "music is off, turning it on");
        store.setBool(CustomGlobals::musicKey, true);
        CustomGlobals::isMusicOn = true;
        if (!audio->isEnabled()) audio->setEnabled(true);
        audio->setVolume(CustomGlobals::musicId, CustomGlobals::musicVolume);
    }
    store.flush();
    // This comes after isMusicOn has its new value, so a restarted track gets musicVolume when
    // music was just turned on and 0 when it was just turned off. A silent track is started too,
    // which lets the next toggle work through the volume alone.
    if (audio->getState(CustomGlobals::musicId) == engine::AudioState::Error) {
        CustomGlobals::musicId =
            audio->play("bg.mp3", true, CustomGlobals::isMusicOn ? CustomGlobals::musicVolume : 0.0f);
    }
    mainMenuForceSetSoundIcon();
}

void SettingsScreenCallbacks::resetGame() { ContextManager::resetCurrentDay(); }

void SettingsScreenCallbacks::closeSettingsCallback() { mainMenuTurnOn(); }

// --- The main menu -------------------------------------------------------------------------------

namespace {

// Null while there is no shared scene or the scene has no menu, so callers test the result before
// using it.
MenuLayer* mainMenu() {
    GameScene* scene = GameScene::sharedInstance();
    return scene ? scene->menuLayer : nullptr;
}

}  // namespace

void SettingsScreenCallbacks::mainMenuTurnOn() {
    if (MenuLayer* menu = mainMenu()) {
        menu->turnOn();
    } else {
        engine::logTagged(engine::LogLevel::Debug, "game", "close settings: no main menu to turn on");
    }
}

void SettingsScreenCallbacks::mainMenuForceSetSoundIcon() {
    if (MenuLayer* menu = mainMenu()) menu->forceSetSoundIcon();
}
