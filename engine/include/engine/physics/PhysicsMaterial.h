#pragma once
// What a physics shape is made of. Density is mass per square point (a shape's mass is density x
// area); restitution is bounciness (0 = none, 1 = full) and friction the Coulomb coefficient. When
// two shapes touch, their restitutions multiply, and so do their frictions.

#include <cstdint>

namespace engine {

struct PhysicsMaterial {
    float density = 0.1f;
    float restitution = 0.5f;
    float friction = 0.5f;

    constexpr PhysicsMaterial() = default;
    constexpr PhysicsMaterial(float density_, float restitution_, float friction_)
        : density(density_), restitution(restitution_), friction(friction_) {}
    constexpr bool operator==(const PhysicsMaterial&) const = default;
};

// Bitmask values for the category, collision and contact-test masks of shapes and bodies.
inline constexpr std::uint32_t PhysicsBitmaskAll = 0xffffffffu;

}  // namespace engine
