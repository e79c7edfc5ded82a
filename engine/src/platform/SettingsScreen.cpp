#include "engine/platform/SettingsScreen.h"

#include <mutex>

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/storage/Store.h"

namespace engine {
namespace {

struct Registration {
    std::mutex mutex;
    MainThreadQueue* queue = nullptr;
    SettingsScreenHandlers handlers;
};

Registration& registration() {
    static Registration instance;
    return instance;
}

// Posts the chosen handler while holding the registration, so clearing waits for a post in flight.
void post(std::function<void()> SettingsScreenHandlers::*member, const char* what) {
    Registration& r = registration();
    std::lock_guard lock(r.mutex);
    const std::function<void()>& handler = r.handlers.*member;
    if (!r.queue || !handler) {
        logTagged(LogLevel::Warning, "settings", "host settings screen: %s ignored, no handler registered", what);
        return;
    }
    r.queue->post(handler);
}

}  // namespace

void setSettingsScreenHandlers(MainThreadQueue& queue, SettingsScreenHandlers handlers) {
    Registration& r = registration();
    std::lock_guard lock(r.mutex);
    r.queue = &queue;
    r.handlers = std::move(handlers);
}

void clearSettingsScreenHandlers() {
    Registration& r = registration();
    std::lock_guard lock(r.mutex);
    r.queue = nullptr;
    r.handlers = SettingsScreenHandlers{};
}

void settingsScreenToggleMusic() { post(&SettingsScreenHandlers::toggleMusic, "toggle music"); }
void settingsScreenResetGame() { post(&SettingsScreenHandlers::resetGame, "reset game"); }
void settingsScreenClose() { post(&SettingsScreenHandlers::closeSettings, "close settings"); }

bool settingsScreenIsMusicOn() {
    Registration& r = registration();
    std::lock_guard lock(r.mutex);
    if (!r.queue || !r.handlers.store) {
        logTagged(LogLevel::Warning, "settings", "host settings screen: is music on asked, no store registered");
        return false;
    }
    return r.handlers.store->getBool(r.handlers.musicKey, r.handlers.musicDefault);
}

}  // namespace engine
