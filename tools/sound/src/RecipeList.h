#pragma once
// Every recipe function, grouped by the file that defines it (internal to the recipe book).

#include "Recipes.h"

namespace soundgen::recipes {

// Voices (RecipesVoice.cpp)
Audio voice(const RecipeInput& in);
Audio giggle(const RecipeInput& in);
Audio yawn(const RecipeInput& in);
Audio snore(const RecipeInput& in);
Audio baa(const RecipeInput& in);
Audio crowd(const RecipeInput& in);

// Struck and mechanical things (RecipesImpact.cpp)
Audio knock(const RecipeInput& in);
Audio piano(const RecipeInput& in);
Audio crunch(const RecipeInput& in);
Audio ratchet(const RecipeInput& in);
Audio lever(const RecipeInput& in);
Audio latch(const RecipeInput& in);
Audio snap(const RecipeInput& in);
Audio shutter(const RecipeInput& in);
Audio click(const RecipeInput& in);

// Water (RecipesWater.cpp)
Audio pop(const RecipeInput& in);
Audio plop(const RecipeInput& in);
Audio splash(const RecipeInput& in);
Audio slurp(const RecipeInput& in);
Audio gulp(const RecipeInput& in);
Audio pour(const RecipeInput& in);
Audio spray(const RecipeInput& in);

// Air, friction and rumble (RecipesAir.cpp)
Audio whoosh(const RecipeInput& in);
Audio hiss(const RecipeInput& in);
Audio rustle(const RecipeInput& in);
Audio poof(const RecipeInput& in);
Audio shaker(const RecipeInput& in);
Audio brush(const RecipeInput& in);
Audio rub(const RecipeInput& in);
Audio rumble(const RecipeInput& in);
Audio eruption(const RecipeInput& in);
Audio rocket(const RecipeInput& in);

// Tones: machines, bells, magic (RecipesTone.cpp)
Audio beep(const RecipeInput& in);
Audio hum(const RecipeInput& in);
Audio bell(const RecipeInput& in);
Audio buzz(const RecipeInput& in);
Audio horn(const RecipeInput& in);
Audio boing(const RecipeInput& in);
Audio squeak(const RecipeInput& in);
Audio sparkle(const RecipeInput& in);
Audio chime(const RecipeInput& in);
Audio fanfare(const RecipeInput& in);

// Music (music/MusicRecipe.cpp, music/LullabyRecipe.cpp)
Audio music(const RecipeInput& in);
Audio lullaby(const RecipeInput& in);

}  // namespace soundgen::recipes
