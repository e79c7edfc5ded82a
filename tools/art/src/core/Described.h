// Non-picture descriptions in the pack: particle systems (particle-designer plists) and physics shapes
// (PhysicsEditor plists).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/Manifest.h"
#include "core/Recipes.h"

namespace art {

// The particle-designer plist of a "particle" row (recipe: particle <style> key=value...).
std::string particlePlist(const Asset& asset);

// The PhysicsEditor plist of a "physics" row: one body per key=value parameter naming a frame of the
// recipe's atlas; the outlines are the frames' recipe outlines.
std::string physicsPlist(const Asset& asset, const Manifest& manifest, const Tools& tools, std::string& error);

}  // namespace art
