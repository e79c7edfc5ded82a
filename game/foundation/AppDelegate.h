#pragma once
// The game's application delegate: the drawing surface it wants, the launch sequence, and what
// happens when the application goes to the background and comes back.
//
// Launch, in this order: the window view "Gobbleton" (kept when the platform made one already);
// the settings and the host's platform kind and locale; the scale factor and the canvas; the
// shake's random seed; the shared sounds and sprite sheets; frames of 1/60 s; the host's settings
// screen wired to the game; the first scene. The scale factor must be known before the resources
// are named.
//
// The engine holds the one delegate (the start hook createApplicationDelegate() makes it). When a
// delegate is replaced, the successor is installed before the old one is destroyed: the old one
// then leaves the audio engine and the settings-screen wiring to its successor.

#include "engine/platform/Application.h"

class AppDelegate : public engine::ApplicationDelegate {
public:
    static constexpr const char* windowTitle = "Gobbleton";
    static constexpr double frameInterval = 1.0 / 60.0;

    AppDelegate() = default;
    // Shuts the audio engine down (unless a successor delegate is already in place).
    ~AppDelegate() override;

    // RGBA 8888, depth 24, stencil 8 (the clipping nodes), no multisampling.
    engine::SurfaceAttributes initGLContextAttrs() override;
    // The launch sequence; false only when no window view could be made.
    bool applicationDidFinishLaunching() override;
    // Stops the director's animation, then pauses every sound.
    void applicationDidEnterBackground() override;
    // Starts the animation again, then resumes the sounds where they were.
    void applicationWillEnterForeground() override;
};
