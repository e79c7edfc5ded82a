/*
 * Lets a settings screen on the host side call into the game from another thread. The game
 * registers its handlers and a main-thread queue; button calls are posted to that queue, while the
 * music question is answered at once from the store. A single mutex guards the registration.
 */
#include "engine/platform/SettingsScreen.h"

#include <mutex>

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/storage/Store.h"

namespace engine {
namespace {

struct Registration {
    std::mutex mutex;
    // Null means nothing is registered. The queue is not owned, so clearSettingsScreenHandlers()
    // must run before it is destroyed.
    MainThreadQueue* queue = nullptr;
    SettingsScreenHandlers handlers;
};

Registration& registration() {
    static Registration instance;
    return instance;
}

using Member = std::function<void()> SettingsScreenHandlers::*;

// Posts work that runs the handler registered when the main thread gets to it: a registration
// cleared in between (the game going away) drops the call instead of running into what it left.
void post(Member member, const char* what) {
    Registration& r = registration();
    std::lock_guard lock(r.mutex);
    if (!r.queue || !(r.handlers.*member)) {
        logTagged(LogLevel::Warning, "settings", "host settings screen: %s ignored, no handler registered", what);
        return;
    }
    r.queue->post([member, what] {
        // The handler is copied under the lock and called after it is released, so it may itself
        // set or clear the registration without deadlocking on the mutex.
        std::function<void()> handler;
        {
            Registration& now = registration();
            std::lock_guard lock(now.mutex);
            if (now.queue) handler = now.handlers.*member;
        }
        if (handler) {
            handler();
        } else {
            logTagged(LogLevel::Warning, "settings", "host settings screen: %s dropped, the handlers were cleared", what);
        }
    });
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

// Reads on the caller's thread with the lock held, so clearing the handlers waits until the store
// is no longer in use here. Without a store the answer is musicDefault.
bool settingsScreenIsMusicOn() {
    Registration& r = registration();
    std::lock_guard lock(r.mutex);
    if (!r.queue || !r.handlers.store) {
        logTagged(LogLevel::Warning, "settings", "host settings screen: is music on asked, no store registered");
        return r.handlers.musicDefault;
    }
    return r.handlers.store->getBool(r.handlers.musicKey, r.handlers.musicDefault);
}

}  // namespace engine
