#pragma once
// The recipe book: every recipe a manifest row may name, with its default length. A recipe turns
// parameters and a seeded random source into audio; the generator then trims it to the planned
// length, makes it loop or fades its edges, and normalises it.

#include <string_view>
#include <vector>

#include "Audio.h"
#include "Params.h"
#include "Random.h"

namespace soundgen {

struct RecipeInput {
    const Params& params;
    Random& random;
    double length;   // the planned length in seconds
    double overlap;  // loops: extra seconds to render past the end, cross-faded into the start
};

struct Recipe {
    std::string_view name;
    double defaultLength;              // seconds, when the row gives no len=
    Audio (*render)(const RecipeInput&);
    bool music = false;                // stereo, at the music's loudness and bit rate
    bool composedLoop = false;         // makes its own seamless loop; length from its params
};

const std::vector<Recipe>& allRecipes();
const Recipe* findRecipe(std::string_view name);

}  // namespace soundgen
