/*
 * Supplies the plain float value types for 2D layout and hit tests. Rect is built from a Vec2
 * origin and a Size, and derives its far edges and centre on demand, so nothing cached can go
 * stale. AffineTransform maps points, directions and whole rectangles, and transforms chain by
 * multiplication. Apart from the compound assignment operators, operations return new values.
 */
#pragma once
// Points, sizes, rectangles and 2D affine transforms in canvas points (origin bottom left, y up).

#include <algorithm>
#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Exact comparison of both floats with no tolerance, so results of different calculations may
    // differ by rounding.
    constexpr bool operator==(const Vec2&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    constexpr float lengthSquared() const { return x * x + y * y; }
    float distance(Vec2 o) const { return (*this - o).length(); }
    constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
    // Positive when o lies counter-clockwise from this vector: (1,0) cross (0,1) is 1, and
    // swapping them gives -1.
    constexpr float cross(Vec2 o) const { return x * o.y - y * o.x; }
    // Unit vector, or zero for a zero vector (never NaN).
    Vec2 normalized() const {
        float l = length();
        // A NaN length also fails this test and gives the zero vector.
        return l > 0 ? Vec2{x / l, y / l} : Vec2{};
    }
    // Angle in radians from the x axis, counter-clockwise.
    float angle() const { return std::atan2(y, x); }
    // t is not clamped: from x 10 to x 20, t = 1.5 gives 25.
    static Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};

constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr bool operator==(const Size&) const = default;
    // No positive area (a NaN side counts as none).
    constexpr bool isEmpty() const { return !(width > 0) || !(height > 0); }
};

// Sides are kept as given. A negative width puts getMaxX() left of getMinX(), and containsPoint
// then matches nothing.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    constexpr bool operator==(const Rect&) const = default;

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidY() const { return origin.y + size.height * 0.5f; }
    constexpr Vec2 center() const { return {getMidX(), getMidY()}; }

    // Edges count as inside.
    constexpr bool containsPoint(Vec2 p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Touching edges count: boxes spanning x 0 to 10 and 10 to 15 intersect if their y ranges
    // meet.
    constexpr bool intersectsRect(const Rect& r) const {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    // Empty rectangles still count: a default Rect joined with (5,5,10,10) gives (0,0,15,15).
    Rect unionWith(const Rect& r) const {
        float minX = std::min(getMinX(), r.getMinX()), minY = std::min(getMinY(), r.getMinY());
        float maxX = std::max(getMaxX(), r.getMaxX()), maxY = std::max(getMaxY(), r.getMaxY());
        return {minX, minY, maxX - minX, maxY - minY};
    }
};

// x' = a*x + c*y + tx ; y' = b*x + d*y + ty
struct AffineTransform {
    // These defaults form the identity, which identity() and inverse() rely on when they return
    // {}.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Leaves out tx and ty, since a direction or offset must not move with the translation.
    constexpr Vec2 applyToVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // The axis-aligned box of a rectangle under this transform.
    Rect apply(const Rect& r) const {
        // All four corners are needed because rotation or mirroring can make any of them the
        // extreme. A quarter turn (a=0, b=1, c=-1, d=0) takes (0,0,2,1) to (-1,0,1,2).
        Vec2 p0 = apply(Vec2{r.getMinX(), r.getMinY()}), p1 = apply(Vec2{r.getMaxX(), r.getMinY()});
        Vec2 p2 = apply(Vec2{r.getMinX(), r.getMaxY()}), p3 = apply(Vec2{r.getMaxX(), r.getMaxY()});
        float minX = std::min({p0.x, p1.x, p2.x, p3.x}), maxX = std::max({p0.x, p1.x, p2.x, p3.x});
        float minY = std::min({p0.y, p1.y, p2.y, p3.y}), maxY = std::max({p0.y, p1.y, p2.y, p3.y});
        return {minX, minY, maxX - minX, maxY - minY};
    }
    // (this * other): apply `other` first, then this.
    constexpr AffineTransform operator*(const AffineTransform& o) const {
        // Order matters: translation by 10 times a scale of 2 sends x=1 to 12, the reverse product
        // to 22.
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    AffineTransform inverse() const {
        float det = a * d - b * c;
        // A transform that flattens the plane has no inverse; the caller gets the identity, with
        // no other sign of failure.
        if (det == 0) return {};
        float inv = 1.0f / det;
        // The translation is undone through the inverted matrix: scale 2 with tx=10 gives scale
        // 0.5 with tx=-5, so 12 returns to 1.
        return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }
    constexpr bool operator==(const AffineTransform&) const = default;
};

constexpr float degreesToRadians(float degrees) { return degrees * 0.017453292519943295f; }
constexpr float radiansToDegrees(float radians) { return radians * 57.29577951308232f; }

}  // namespace engine
