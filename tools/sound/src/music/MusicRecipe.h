#pragma once
// The "music" recipe's parameters: style=NAME (one of the built-in styles), and optionally bpm= and
// bars= to change the style's tempo and length.

#include <optional>

#include "../Params.h"
#include "Style.h"

namespace soundgen::music {

// The style a row asks for, with its overrides; nothing (and a reported error) for an unknown style.
std::optional<Style> styleFor(const Params& params);

// The loop's length in seconds: a whole number of bars at the tempo.
double loopSeconds(const Style& style);

}  // namespace soundgen::music
