#pragma once
// The host's own settings screen calls four native functions on a thread of its own
// (Java_brovia_SettingsActivity_toogleMusic, _isMusicOn, _resetGame, _closeSettingsCallback, exported
// by the engine's JNI glue). They land here:
//
// - toggle music, reset game, close settings: the call is posted to the main-thread queue and runs
//   there at the start of the next frame, in the order the host called, with the handler registered
//   then (a call still queued when the handlers are cleared is dropped with a log line). The
//   director drains the queue on every main-loop call, also while it is stopped in the background
//   (as the game is while the host's screen covers it);
// - is music on: answered at once on the host's thread from the store (which is thread-safe).
//
// With nothing registered (or a handler left empty) a call logs and does nothing, and "is music on"
// answers the default (true). The game registers at start-up and clears before the queue or the store goes away.

#include <functional>
#include <string>

namespace engine {

class MainThreadQueue;
class Store;

struct SettingsScreenHandlers {
    std::function<void()> toggleMusic;    // main thread
    std::function<void()> resetGame;      // main thread
    std::function<void()> closeSettings;  // main thread
    const Store* store = nullptr;         // read on the host's thread by "is music on"
    std::string musicKey = "isMusicOn";
    bool musicDefault = true;
};

// queue and handlers.store must outlive the registration.
void setSettingsScreenHandlers(MainThreadQueue& queue, SettingsScreenHandlers handlers);
void clearSettingsScreenHandlers();

// What the exported natives do; callable from any thread (tests call them without a Java VM).
void settingsScreenToggleMusic();
bool settingsScreenIsMusicOn();
void settingsScreenResetGame();
void settingsScreenClose();

}  // namespace engine
