#pragma once
// Struck objects by modal synthesis: a short excitation (a click of filtered noise) rings a handful
// of damped resonances whose frequency ratios and decay times give the material.

#include <string>

#include "Audio.h"
#include "Random.h"

namespace soundgen {

enum class Material { Wood, Metal, Glass, Plastic, Stone, Ceramic, Rubber, Soft, Ball, Shell, Paper };

// Nothing for an unknown name.
bool materialFromName(const std::string& name, Material& out);

struct StrikeSpec {
    Material material = Material::Wood;
    double pitch = 400.0;     // Hz of the lowest mode
    double length = 0.4;      // seconds rendered
    double hardness = 0.6;    // 0 soft mallet (dull) .. 1 hard (bright, clicky)
    double ring = 1.0;        // multiplies every decay time
};

Samples strike(const StrikeSpec& spec, Random& random);

}  // namespace soundgen
