#pragma once
// The point, size and rectangle strings of sprite-sheet and shape plists: "{x,y}", "{w,h}" and
// "{{x,y},{w,h}}". Spaces around numbers and braces are allowed. Anything else (a missing brace, a
// wrong count, trailing text, a number that is not finite) answers false and leaves the output alone.

#include <string_view>

#include "engine/base/Geometry.h"

namespace engine {

bool parseVec2String(std::string_view text, Vec2& out);
bool parseSizeString(std::string_view text, Size& out);
bool parseRectString(std::string_view text, Rect& out);

}  // namespace engine
