#pragma once
// The desktop runner: sets the application up from the command line, starts the game's delegate
// through the start hook, and runs frames until the script ends, the frame count is reached, the
// game ends the director or the window is closed (or, headless, SIGINT arrives: the run ends as
// "quit" does).
//
// Exit codes: 0 for a normal end, 1 when the run cannot start (no window, a failed launch), 2 for
// bad arguments or a bad script line.
//
// Headless (--headless): an EGL surface of the canvas size, virtual audio, and the virtual clock:
// every frame is exactly the director's interval, so the same script and seed give the same trace.
// In a window: SDL events, frames at the director's interval with the measured time (clamped);
// the mouse is finger 0 (press = began, drag = moved, release = ended, leaving the window while
// pressed = cancelled), Escape is the back key, minimising or losing focus sends the application
// to the background and restoring or regaining focus brings it back, resizing letterboxes.

#include <string>
#include <vector>

namespace runner {

int runGobbleton(const std::vector<std::string>& arguments);

}  // namespace runner
