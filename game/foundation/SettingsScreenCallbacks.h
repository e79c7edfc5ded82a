#pragma once
// The game's work behind the host's own settings screen. The host calls four native functions on
// a thread of its own (Java_brovia_SettingsActivity_toogleMusic, _isMusicOn, _resetGame and
// _closeSettingsCallback, exported by the engine); the engine posts the toggle, the reset and the
// close to the main thread, where the functions below run in the order the host called, and
// answers "is music on" at once from the settings store, which is safe to read from any thread.
//
// registerHandlers() is called once at launch, unregisterHandlers() before the application goes.

class SettingsScreenCallbacks {
public:
    SettingsScreenCallbacks() = delete;

    static void registerHandlers();
    static void unregisterHandlers();

    // Main thread. Flips music on or off through its volume only:
    //   1. "button.mp3" once at volume 1.0;
    //   2. reads the stored "isMusicOn" (on when never stored);
    //   3. on: "music is on, turning it off", stores false, music volume 0;
    //      off: "music is off, turning it on", stores true, music volume 0.7 (and the audio engine
    //      is enabled again if the in-game switch had disabled it, so the setting and the sound agree);
    //   4. flushes;
    //   5. when the music id no longer plays, "bg.mp3" starts looping at the music volume (0 while
    //      off) and becomes the music id;
    //   6. the main menu's sound icon is refreshed.
    static void toogleMusic();
    // Main thread: the selected day kind's plan starts again from its first activity.
    static void resetGame();
    // Main thread: the main menu takes input again.
    static void closeSettingsCallback();

    // The main menu's turnOn and forceSetSoundIcon (nothing when there is no main menu).
    static void mainMenuTurnOn();
    static void mainMenuForceSetSoundIcon();
};
