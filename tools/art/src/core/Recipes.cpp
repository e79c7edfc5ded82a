/*
 * Keeps the table of recipes and runs the right one for an asset. Drawing and outline both build
 * DrawArgs with a seed taken from the asset's name, then look the recipe up; an unknown name gets
 * the fallback entry.
 */
#include "core/Recipes.h"

namespace art {

const Registry& Registry::instance() {
    // Built once on first use, even with several threads, and const from then on, so lookups need
    // no lock.
    static const Registry registry = [] {
        Registry r;
        r.fallback_.draw = drawFallback;
        registerFallback(r);
        registerMonsterRecipes(r);
        registerMouthRecipes(r);
        registerUiRecipes(r);
        registerFoodRecipes(r);
        registerDressRecipes(r);
        registerFurnitureRecipes(r);
        registerPropRecipes(r);
        registerCreatureRecipes(r);
        registerVehicleRecipes(r);
        registerBackgroundRecipes(r);
        registerParticleTextureRecipes(r);
        registerWorkshopRecipes(r);
        return r;
    }();
    return registry;
}

// A repeated name replaces the earlier entry.
void Registry::add(const std::string& name, DrawFn draw, OutlineFn outline) { entries_[name] = RecipeEntry{draw, outline}; }

const RecipeEntry& Registry::find(const std::string& name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? fallback_ : it->second;
}

void drawAsset(Surface& surface, const Asset& asset, double scale, const Tools& tools) {
    Painter painter(surface, scale, asset.width, asset.height);
    DrawArgs args{asset, asset.recipe, static_cast<double>(asset.width), static_cast<double>(asset.height), seedFromName(asset.name),
                  tools};
    Registry::instance().find(asset.recipe.name).draw(painter, args);
}

Outline outlineOf(const Asset& asset, const Tools& tools) {
    DrawArgs args{asset, asset.recipe, static_cast<double>(asset.width), static_cast<double>(asset.height), seedFromName(asset.name),
                  tools};
    const RecipeEntry& entry = Registry::instance().find(asset.recipe.name);
    // The fallback entry has no outline function, so it also takes the box below.
    if (entry.outline) return entry.outline(args);
    // Without a recipe outline: the picture's inset box.
    Outline o;
    // A 100 by 60 picture gives a box from (4, 4) to (96, 56).
    double m = 4;
    o.polygons.push_back({{m, m}, {args.w - m, m}, {args.w - m, args.h - m}, {m, args.h - m}});
    return o;
}

}  // namespace art
