#pragma once
// Run scripts: one command a line, '#' starts a comment, blank lines are skipped.
//
//   wait SECONDS                  let the time pass
//   tap X Y                       a touch that begins and ends at once at a canvas point
//   press X Y / move X Y / release X Y
//                                 the three phases of a touch, one at a time
//   drag X1 Y1 X2 Y2 SECONDS      press at the first point, moves spread over the frames of
//                                 SECONDS, release at the second point
//   key NAME                      a key pressed and released ("key back": the back key)
//   background / foreground       the application leaves / comes back
//   shot FILE.png                 a screenshot of the next frame drawn
//   dump FILE.json                the scene graph as it is now
//   quit                          end the run (as the end of the script does)
//
// Coordinates are canvas points (origin bottom left) within -1e6..1e6, seconds lie within 0..3600.
// File names have no spaces; relative ones are taken from the current directory. A line holding a
// control character (a NUL byte, say) and a script over 16 MiB are refused.

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/input/KeyCode.h"

namespace runner {

struct ScriptCommand {
    enum class Kind { Wait, Tap, Press, Move, Release, Drag, Key, Background, Foreground, Shot, Dump, Quit };

    Kind kind = Kind::Quit;
    int line = 0;
    engine::Vec2 point;   // tap, press, move, release; drag: the start
    engine::Vec2 point2;  // drag: the end
    double seconds = 0;   // wait, drag
    engine::KeyCode key = engine::KeyCode::Unknown;
    std::string file;     // shot, dump
};

struct Script {
    std::vector<ScriptCommand> commands;
    // Empty when every line is good; otherwise the first bad line's number (0: the file itself)
    // and what is wrong with it.
    std::string error;
    int errorLine = 0;
};

Script parseScript(std::string_view text);
Script loadScript(const std::string& path);

}  // namespace runner
