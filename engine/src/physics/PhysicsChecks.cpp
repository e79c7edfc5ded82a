/*
 * Tests a value and hands back either it or the fallback, after a warning that shows both. The
 * fallback itself is not tested, so callers must pass a usable one. checkedMaterial treats its
 * three fields one by one, so a bad friction leaves a good density alone.
 */
#include "physics/PhysicsChecks.h"

namespace engine::physics {

float finiteOr(float value, float fallback, const char* what) {
    if (std::isfinite(value)) return value;
    logTagged(LogLevel::Warning, LogTag, "%s is not a finite number (%g); %g is used", what, static_cast<double>(value),
              static_cast<double>(fallback));
    return fallback;
}

float nonNegativeOr(float value, float fallback, const char* what) {
    if (std::isfinite(value) && value >= 0) return value;
    logTagged(LogLevel::Warning, LogTag, "%s must be a finite number >= 0 (got %g); %g is used", what,
              static_cast<double>(value), static_cast<double>(fallback));
    return fallback;
}

Vec2 finiteOr(const Vec2& value, const Vec2& fallback, const char* what) {
    // One bad coordinate replaces the whole point: (NaN, 5) with fallback (0, 0) gives (0, 0), not
    // (0, 5).
    if (isFinite(value)) return value;
    logTagged(LogLevel::Warning, LogTag, "%s is not a finite point (%g, %g); (%g, %g) is used", what,
              static_cast<double>(value.x), static_cast<double>(value.y), static_cast<double>(fallback.x),
              static_cast<double>(fallback.y));
    return fallback;
}

PhysicsMaterial checkedMaterial(const PhysicsMaterial& material) {
    return PhysicsMaterial{nonNegativeOr(material.density, 0, "material density"),
                           nonNegativeOr(material.restitution, 0, "material restitution"),
                           nonNegativeOr(material.friction, 0, "material friction")};
}

}  // namespace engine::physics
