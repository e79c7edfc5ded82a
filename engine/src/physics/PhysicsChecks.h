#pragma once
// Conversions between the engine's geometry and Chipmunk's, and the checks that keep bad numbers
// away from Chipmunk (its debug build aborts on them): each check logs one line naming the value
// and answers a safe replacement.

#include <chipmunk/chipmunk.h>

#include <cmath>

#include "engine/base/Geometry.h"
#include "engine/base/Log.h"
#include "engine/physics/PhysicsMaterial.h"

namespace engine::physics {

inline constexpr const char* LogTag = "physics";

// Chipmunk collision types. Shapes that test no contacts are plain: a pair of plain shapes is
// Chipmunk's business alone (its filter applies their collision masks exactly, and nothing is
// reported). Every pair with a shape that tests contacts goes through the world's handlers.
inline constexpr cpCollisionType PlainShapeType = 0;
inline constexpr cpCollisionType ReportingShapeType = 1;

inline cpVect toCp(const Vec2& v) { return cpv(v.x, v.y); }
inline Vec2 toVec2(const cpVect& v) { return Vec2{static_cast<float>(v.x), static_cast<float>(v.y)}; }
inline bool isFinite(const Vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// `value` when finite, else `fallback` (logged).
float finiteOr(float value, float fallback, const char* what);
// `value` when finite and not negative, else `fallback` (logged).
float nonNegativeOr(float value, float fallback, const char* what);
Vec2 finiteOr(const Vec2& value, const Vec2& fallback, const char* what);
// Density, restitution and friction each finite and not negative (else 0, logged).
PhysicsMaterial checkedMaterial(const PhysicsMaterial& material);

}  // namespace engine::physics
