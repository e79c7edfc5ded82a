/*
 * Builds the outlines and paint steps that recipes share, in pictures where y grows upwards. The
 * point functions paint nothing and partly rest on each other: ellipsePolygon shrinks and calls
 * ellipsePoints, and taperedBand widens the points of sampleCurve. The painting helpers start a
 * path of their own with begin(), so a caller must finish filling or stroking its current path
 * before it calls one. The Day that dayOf picks selects the colours and the texture of material,
 * which seeds its own random numbers and so repeats for equal arguments.
 */
#include "recipes/Common.h"

#include <algorithm>

namespace art {

void highlight(Painter& p, double cx, double cy, double rx, double ry, double opacity, double rotationDeg) {
    // The origin moves to the centre before the turn, so the ellipse rotates about itself and not
    // about the picture's corner. The restore keeps both changes away from the caller.
    p.save();
    p.translate(cx, cy);
    p.rotate(rotationDeg);
    p.begin();
    p.ellipse(0, 0, rx, ry);
    p.fill(withAlpha(pal::white, opacity));
    p.restore();
}

void groundShadow(Painter& p, double cx, double cy, double rx, double ry, double opacity) {
    p.begin();
    p.ellipse(cx, cy, rx, ry);
    p.fill(withAlpha(pal::ink, opacity));
}

void glow(Painter& p, double cx, double cy, double r, const Rgba& c, double opacity) {
    p.begin();
    p.circle(cx, cy, r);
    // Both stops share one colour and only alpha falls to 0 at r, so the rim of the circle does
    // not show.
    p.fillRadial(cx, cy, 0, withAlpha(c, opacity), r, withAlpha(c, 0));
}

std::vector<Pt> bumpyEllipse(double cx, double cy, double rx, double ry, int bumps, double depth, double phase) {
    std::vector<Pt> pts;
    // Two points per bump, one at full radius and one pulled in by depth. The count is even, so
    // the alternation also holds where the outline closes: 6 bumps with depth 0.12 give 12 points,
    // 30 degrees apart, at 1.0 and 0.88 of the radius.
    int n = bumps * 2;
    for (int i = 0; i < n; ++i) {
        double a = 2 * kPi * i / n + phase;
        double k = (i % 2 == 0) ? 1.0 : 1.0 - depth;
        pts.push_back({cx + rx * k * std::cos(a), cy + ry * k * std::sin(a)});
    }
    return pts;
}

std::vector<Pt> ellipsePoints(double cx, double cy, double rx, double ry, int count, double startDeg) {
    std::vector<Pt> pts;
    for (int i = 0; i < count; ++i) {
        // The last point stops one step short of the first, so closing the outline adds no
        // duplicate: 12 points from 90 degrees end at 420, not 450.
        double a = rad(startDeg) + 2 * kPi * i / count;
        pts.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return pts;
}

std::vector<Pt> convexHull(std::vector<Pt> pts) {
    // The scan below needs points ordered by x and then y. Fewer than three come back sorted but
    // otherwise unchanged.
    std::sort(pts.begin(), pts.end(), [](const Pt& a, const Pt& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (pts.size() < 3) return pts;
    auto cross = [](const Pt& o, const Pt& a, const Pt& b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    std::vector<Pt> hull(2 * pts.size());
    std::size_t k = 0;
    // Builds the lower chain from left to right. A turn that is not strictly left drops the middle
    // point, which also removes collinear points and repeats.
    for (std::size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // Walks back for the upper chain. The bound t stops the pops from eating into the finished
    // lower chain.
    for (std::size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
        hull[k++] = pts[i - 1];
    }
    // The way back ends on the starting point again, so the last entry is cut. A unit square
    // leaves k at 5 and returns 4 corners.
    hull.resize(k - 1);
    return hull;
}

std::vector<Pt> ellipsePolygon(double cx, double cy, double rx, double ry, int count) {
    // Slightly inside the drawn ellipse so that the outline never sticks out of the picture.
    return ellipsePoints(cx, cy, rx * 0.98, ry * 0.98, count, 90);
}

std::vector<Pt> sampleCurve(const std::vector<Pt>& p, int perSegment) {
    std::vector<Pt> out;
    const std::size_t n = p.size();
    if (n < 2) return p;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // The end points stand in for their missing neighbours, so the curve starts and ends
        // exactly on the first and last control points.
        const Pt& p0 = p[i == 0 ? 0 : i - 1];
        const Pt& p1 = p[i];
        const Pt& p2 = p[i + 1];
        const Pt& p3 = p[i + 2 < n ? i + 2 : n - 1];
        // Here t stays below 1, since the next segment supplies the shared point. Three control
        // points with perSegment 20 give 2 * 20 + 1 = 41 points, the last pushed after the loop.
        for (int s = 0; s < perSegment; ++s) {
            double t = static_cast<double>(s) / perSegment, t2 = t * t, t3 = t2 * t;
            auto f = [&](double a, double b, double c, double d) {
                return 0.5 * ((2 * b) + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3);
            };
            out.push_back({f(p0.x, p1.x, p2.x, p3.x), f(p0.y, p1.y, p2.y, p3.y)});
        }
    }
    out.push_back(p.back());
    return out;
}

std::vector<Pt> taperedBand(const std::vector<Pt>& control, double w0, double w1) {
    std::vector<Pt> c = sampleCurve(control, 20);
    std::vector<Pt> left, right;
    const std::size_t n = c.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Pt& a = c[i == 0 ? 0 : i - 1];
        const Pt& b = c[i + 1 < n ? i + 1 : n - 1];
        double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        // Coinciding neighbours have no direction. Dividing by 1 leaves an offset of almost zero
        // instead of dividing by zero.
        if (len < 1e-9) len = 1;
        // The width follows the sample index, not the distance along the curve, so unevenly spaced
        // control points taper unevenly.
        double t = n > 1 ? static_cast<double>(i) / (n - 1) : 0;
        double half = (w0 + (w1 - w0) * t) / 2;
        left.push_back({c[i].x - dy / len * half, c[i].y + dx / len * half});
        right.push_back({c[i].x + dy / len * half, c[i].y - dx / len * half});
    }
    std::vector<Pt> out = left;
    // A round cap at the far end.
    const Pt& tip = c.back();
    const Pt& before = c[n >= 2 ? n - 2 : 0];
    double ang = std::atan2(tip.y - before.y, tip.x - before.x);
    // Seven points, 22.5 degrees apart, sweep from the left side round to the right. Steps 0 and 8
    // are left out because the two edges already end there.
    for (int k = 1; k < 8; ++k) {
        double a = ang + kPi / 2 - kPi * k / 8;
        out.push_back({tip.x + std::cos(a) * w1 / 2, tip.y + std::sin(a) * w1 / 2});
    }
    // The right edge runs backwards so that the outline goes round once without crossing itself.
    for (std::size_t i = right.size(); i-- > 0;) out.push_back(right[i]);
    return out;
}

std::vector<Pt> mirrored(const std::vector<Pt>& points, double cx) {
    std::vector<Pt> out;
    // A reflection reverses the winding, and reading the points backwards restores it. With cx =
    // 100, x = 30 becomes 170.
    for (auto it = points.rbegin(); it != points.rend(); ++it) out.push_back({2 * cx - it->x, it->y});
    return out;
}

Day dayOf(const DrawArgs& a) {
    // A missing or unknown day counts as school.
    std::string d = a.get("day", "school");
    if (d == "farm") return Day::Farm;
    if (d == "museum") return Day::Museum;
    return Day::School;
}

Rgba wallColor(Day d) {
    switch (d) {
        case Day::Farm: return rgb(222, 178, 128);
        case Day::Museum: return rgb(236, 232, 226);
        case Day::School: break;
    }
    return rgb(250, 236, 200);
}

Rgba trimColor(Day d) {
    switch (d) {
        case Day::Farm: return rgb(176, 72, 58);
        case Day::Museum: return rgb(170, 160, 190);
        case Day::School: break;
    }
    return rgb(120, 190, 220);
}

Rgba floorColor(Day d) {
    switch (d) {
        case Day::Farm: return rgb(170, 116, 70);
        case Day::Museum: return rgb(200, 196, 204);
        case Day::School: break;
    }
    return rgb(214, 160, 104);
}

Rgba furnitureColor(Day d) {
    switch (d) {
        case Day::Farm: return rgb(170, 104, 60);
        case Day::Museum: return rgb(228, 226, 232);
        case Day::School: break;
    }
    return pal::wood;
}

void material(Painter& p, Day d, double x, double y, double w, double h, std::uint64_t seed, double opacity) {
    Rng rng(seed);
    p.save();
    p.begin();
    p.roundRect(x, y, w, h, 0);
    p.clip();
    if (d == Day::Museum) {
        // Marble: a few soft grey veins.
        int veins = std::max(2, static_cast<int>(w * h / 90000));
        // Large areas get more veins, at least two: 600 by 600 gives 4.
        for (int i = 0; i < veins; ++i) {
            double sx = x + rng.unit() * w, sy = y + rng.unit() * h;
            std::vector<Pt> pts;
            // Each x is k times a fresh draw, so the spacing is uneven and a vein may leave the
            // rectangle, where the clip cuts it.
            for (int k = 0; k < 5; ++k) pts.push_back({sx + k * rng.range(30, 90), sy + rng.range(-40, 40)});
            p.begin();
            p.curve(pts);
            p.stroke(withAlpha(rgb(150, 146, 160), 0.35 * opacity), rng.range(2, 5));
        }
    } else if (d == Day::Farm) {
        // Barn planks: vertical boards with a darker seam.
        double plank = 90;
        for (double px = x; px < x + w; px += plank) p.line(px, y, px, y + h, withAlpha(rgb(110, 66, 40), 0.45 * opacity), 4);
        for (int i = 0; i < static_cast<int>(w / 60); ++i) {
            double kx = x + rng.unit() * w, ky = y + rng.unit() * h;
            p.begin();
            p.ellipse(kx, ky, 10, 6);
            p.fill(withAlpha(rgb(120, 72, 44), 0.25 * opacity));
        }
    } else {
        // Wood grain: long thin streaks.
        int lines = std::max(3, static_cast<int>(h / 26));
        for (int i = 0; i < lines; ++i) {
            double ly = y + (i + 0.5) * h / lines + rng.range(-4, 4);
            // A streak starts in the left 30% and spans 55% of the width, so it ends by 85%.
            double lx = x + rng.unit() * w * 0.3;
            p.begin();
            p.curve({{lx, ly}, {lx + w * 0.25, ly + rng.range(-3, 3)}, {lx + w * 0.55, ly + rng.range(-3, 3)}});
            p.stroke(withAlpha(rgb(140, 90, 50), 0.22 * opacity), 3);
        }
    }
    p.restore();
}

}  // namespace art
