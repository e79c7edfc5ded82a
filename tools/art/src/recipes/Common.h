// Small drawing helpers shared by the recipe files.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "core/Recipes.h"

namespace art {

constexpr double kPi = 3.14159265358979323846;
inline double rad(double deg) { return deg * kPi / 180.0; }

// The one highlight a shape may carry: a soft white ellipse.
void highlight(Painter& p, double cx, double cy, double rx, double ry, double opacity = 0.45, double rotationDeg = 0);
// The one shadow shape: a translucent darker ellipse under an object.
void groundShadow(Painter& p, double cx, double cy, double rx, double ry, double opacity = 0.18);
// A soft round glow (radial fade from colour to transparent).
void glow(Painter& p, double cx, double cy, double r, const Rgba& c, double opacity = 0.6);
// A wavy closed outline around an ellipse: fur, clouds, wool, bushes.
std::vector<Pt> bumpyEllipse(double cx, double cy, double rx, double ry, int bumps, double depth, double phase = 0);
// Points on an ellipse, starting at angle `startDeg`, counter-clockwise.
std::vector<Pt> ellipsePoints(double cx, double cy, double rx, double ry, int count, double startDeg = 0);
// Convex hull of points (counter-clockwise), for collision outlines.
std::vector<Pt> convexHull(std::vector<Pt> points);
// A convex polygon approximating an ellipse, for outlines.
std::vector<Pt> ellipsePolygon(double cx, double cy, double rx, double ry, int count = 12);

// Dense points along a smooth open curve through the control points (Catmull-Rom).
std::vector<Pt> sampleCurve(const std::vector<Pt>& control, int perSegment = 16);
// A band along a curve whose width goes from w0 at the start to w1 at the end (horns, stalks, tails).
std::vector<Pt> taperedBand(const std::vector<Pt>& control, double w0, double w1);
// Mirror points left-right around x = cx.
std::vector<Pt> mirrored(const std::vector<Pt>& points, double cx);

// Materials of the three day kinds: the school's painted walls, the farm's barn wood, the museum's marble.
enum class Day { School, Farm, Museum };
Day dayOf(const DrawArgs& a);
Rgba wallColor(Day d);
Rgba trimColor(Day d);
Rgba floorColor(Day d);
Rgba furnitureColor(Day d);
// Wood grain lines, barn planks or marble veins over a rectangle.
void material(Painter& p, Day d, double x, double y, double w, double h, std::uint64_t seed, double opacity = 1.0);

}  // namespace art
