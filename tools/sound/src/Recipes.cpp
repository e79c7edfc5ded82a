/*
 * Ties each recipe name to its default length and render function in one constant table, which
 * lookup by name scans from the top, so a new recipe needs a row here as well as its declaration.
 */
#include "Recipes.h"

#include "RecipeList.h"

namespace soundgen {

const std::vector<Recipe>& allRecipes() {
    using namespace recipes;
    // Built on the first call and never changed, so pointers to its rows stay valid. Trailing
    // flags are positional, music then composedLoop: "lullaby" sets just the first, while "music"
    // sets both and has length 0.0 because its parameters decide it.
    static const std::vector<Recipe> kRecipes = {
        {"voice", 0.5, voice},       {"giggle", 0.8, giggle},     {"yawn", 1.4, yawn},
        {"snore", 0.9, snore},       {"baa", 0.9, baa},           {"crowd", 2.0, crowd},
        {"knock", 0.3, knock},       {"piano", 1.2, piano},       {"crunch", 0.45, crunch},
        {"ratchet", 0.2, ratchet},   {"lever", 0.45, lever},      {"latch", 0.4, latch},
        {"snap", 0.6, snap},         {"shutter", 0.5, shutter},   {"click", 0.12, click},
        {"pop", 0.15, pop},          {"plop", 0.2, plop},         {"splash", 0.9, splash},
        {"slurp", 0.6, slurp},       {"gulp", 1.2, gulp},         {"pour", 1.6, pour},
        {"spray", 1.5, spray},       {"whoosh", 0.45, whoosh},    {"hiss", 0.6, hiss},
        {"rustle", 0.7, rustle},     {"poof", 0.6, poof},         {"shaker", 0.55, shaker},
        {"brush", 1.2, brush},       {"rub", 1.2, rub},           {"rumble", 2.0, rumble},
        {"eruption", 3.0, eruption}, {"rocket", 2.5, rocket},     {"beep", 0.35, beep},
        {"hum", 2.0, hum},           {"bell", 1.5, bell},         {"buzz", 1.2, buzz},
        {"horn", 0.85, horn},        {"boing", 0.6, boing},       {"squeak", 0.3, squeak},
        {"sparkle", 1.0, sparkle},   {"chime", 1.5, chime},       {"fanfare", 1.0, fanfare},
        {"music", 0.0, music, true, true}, {"lullaby", 4.0, lullaby, true},
    };
    return kRecipes;
}

// Matches the whole name, case included, so "Bell" finds nothing; callers must check for null.
const Recipe* findRecipe(std::string_view name) {
    for (const Recipe& recipe : allRecipes()) {
        if (recipe.name == name) return &recipe;
    }
    return nullptr;
}

}  // namespace soundgen
