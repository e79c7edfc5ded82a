// Recipes: named, parametrised drawing functions. A picture is a pure function of its asset row (name,
// size, recipe parameters) and the seed derived from its name.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/Manifest.h"
#include "core/Painter.h"
#include "core/Random.h"

namespace art {

struct Tools {
    std::string displayFont;  // rounded display face (logo letters, digits)
    std::string boldFont;
};

struct DrawArgs {
    const Asset& asset;
    const Recipe& recipe;
    double w, h;  // full-resolution size
    std::uint64_t seed;
    const Tools& tools;

    Rng rng() const { return Rng(seed); }
    std::string get(const std::string& key, const std::string& fallback = "") const { return recipe.get(key, fallback); }
    bool has(const std::string& key) const { return recipe.has(key); }
    double num(const std::string& key, double fallback = 0) const { return recipe.number(key, fallback); }
    int integer(const std::string& key, int fallback = 0) const { return recipe.integer(key, fallback); }
    Rgba color(const std::string& key, const Rgba& fallback) const {
        return recipe.has(key) ? namedColor(recipe.get(key), fallback) : fallback;
    }
};

// Collision outline of a picture: convex polygons and circles in full-resolution pixels from the
// bottom-left corner.
struct Circle {
    Pt centre;
    double radius = 0;
};
struct Outline {
    std::vector<std::vector<Pt>> polygons;
    std::vector<Circle> circles;
};

using DrawFn = void (*)(Painter&, const DrawArgs&);
using OutlineFn = Outline (*)(const DrawArgs&);

struct RecipeEntry {
    DrawFn draw = nullptr;
    OutlineFn outline = nullptr;
};

class Registry {
public:
    static const Registry& instance();
    void add(const std::string& name, DrawFn draw, OutlineFn outline = nullptr);
    // The recipe of that name, or the fallback when none is registered.
    const RecipeEntry& find(const std::string& name) const;
    bool has(const std::string& name) const { return entries_.count(name) != 0; }

private:
    std::map<std::string, RecipeEntry> entries_;
    RecipeEntry fallback_;
};

// Draws one picture of an asset at the given profile scale (1.0 or 0.5) into a new surface.
void drawAsset(Surface& surface, const Asset& asset, double scale, const Tools& tools);
Outline outlineOf(const Asset& asset, const Tools& tools);

// Each recipe file registers its recipes.
void registerFallback(Registry& r);
void registerMonsterRecipes(Registry& r);
void registerMouthRecipes(Registry& r);
void registerUiRecipes(Registry& r);
void registerFoodRecipes(Registry& r);
void registerDressRecipes(Registry& r);
void registerFurnitureRecipes(Registry& r);
void registerPropRecipes(Registry& r);
void registerCreatureRecipes(Registry& r);
void registerVehicleRecipes(Registry& r);
void registerBackgroundRecipes(Registry& r);
void registerParticleTextureRecipes(Registry& r);
void registerWorkshopRecipes(Registry& r);

// The generic pleasant placeholder: a rounded shape in a palette colour chosen by the seed.
void drawFallback(Painter& p, const DrawArgs& a);

}  // namespace art
