// Mouths: three mouth types, each with the same set of animations (eat, laugh, yawn, burp, ...). One
// parametric mouth is posed per frame, so a sequence really opens, chews and closes. The teeth are the
// only near-white pixels: the teeth shader tints exactly them.
#include <algorithm>
#include <functional>

#include "recipes/Common.h"

namespace art {
namespace {

const Rgba kInside = rgb(140, 34, 54);
const Rgba kLip = rgb(96, 24, 44);
const Rgba kTongue = rgb(242, 118, 136);
const Rgba kTeeth = rgb(255, 255, 255);
const Rgba kTeethLine = rgb(196, 180, 186);

// The default values are the idle mouth. poseFor starts from them and changes only what an
// animation needs, so a new default shows up in every pose that does not set that field.
struct Pose {
    double width = 80;    // half-width of the mouth
    double open = 0;      // height of the opening; 0 is a closed line
    double smile = 18;    // corner lift (negative frowns)
    double round = 0;     // 0 smile-shaped opening, 1 round 'o'
    double teethTop = 1;  // how much of the upper teeth shows (0..1)
    double teethBottom = 0;
    double tongue = 0.6;  // tongue inside
    double tongueOut = 0; // tongue out over the lower lip (0..1)
    double tongueX = 0;   // where the tongue is out (-1 left .. 1 right)
    double wavy = 0;      // grimace
    double tremble = 0;
    // Applies to the outline of an open mouth; closedLine uses a fixed width.
    double lipWidth = 7;
    // Takes effect only while open is below 4, because closedLine is what draws the cheeks.
    bool puffed = false;
    // 0 for none, 1 for the left side, 2 for the right.
    int sparkle = 0;
};

// k counts frames from 1 and n is their number. t runs from 0 to 1 over the sequence and is 1 for
// a single frame; s runs from 1/n to 1, so the first frame already shows some movement. For k = 2,
// n = 5 they are 0.25 and 0.4. Some animations use k alone and do not stretch with n.
Pose poseFor(const std::string& anim, int k, int n) {
    Pose p;
    double t = n > 1 ? (k - 1.0) / (n - 1.0) : 1.0;
    double s = static_cast<double>(k) / n;
    if (anim == "idle") return p;
    if (anim == "eat") {
        switch (k) {
            case 1: p.width = 84; p.open = 36; p.smile = 12; p.round = 0.25; p.tongue = 0.5; break;
            case 2: p.width = 96; p.open = 92; p.smile = 8; p.round = 0.35; p.tongue = 1; p.teethBottom = 0.6; break;
            case 3: p.width = 66; p.open = 0; p.smile = 8; p.puffed = true; break;
            default: p.width = 78; p.open = 30; p.smile = 4; p.round = 0.45; p.tongue = 0.6; break;
        }
        return p;
    }
    if (anim == "brushteeth") {
        // Both tables are indexed with k - 1, so this animation needs k from 1 to 7. A longer
        // sequence needs more entries in both.
        const double w[] = {90, 100, 110, 120, 120, 120, 96};
        const double o[] = {12, 24, 36, 44, 44, 44, 20};
        p.width = w[k - 1];
        p.open = o[k - 1];
        // The smile grows from 24.5 to 32 over the first four frames and then holds while the
        // teeth are shown.
        p.smile = 22 + std::min(k, 4) * 2.5;
        p.teethTop = k == 1 ? 0.6 : 1;
        p.teethBottom = (k >= 3 && k <= 6) ? 1 : 0;
        p.tongue = 0;
        p.sparkle = k == 5 ? 1 : (k == 6 ? 2 : 0);
        return p;
    }
    if (anim == "lol") {
        p.width = 86 + 26 * s;
        p.open = 14 + 74 * s;
        p.smile = 30;
        p.round = 0.15;
        p.tongue = s > 0.4 ? 1 : 0.3;
        p.teethBottom = s > 0.7 ? 0.5 : 0;
        return p;
    }
    if (anim == "yawn") {
        // The growth depends on s and so on n. With 9 frames the sixth has s = 0.67 and an opening
        // of about 107, after which the fixed poses close the mouth to 44 and then 12.
        if (k <= 6) {
            p.width = 52 + 22 * s;
            p.open = 20 + 130 * s;
            p.round = 0.3 + 0.6 * s;
            p.smile = 2;
            p.teethTop = 0.6;
            p.tongue = 1;
        } else if (k == 7) {
            p.width = 70; p.open = 44; p.round = 0.6; p.smile = 0; p.teethTop = 0.5; p.tongue = 0.8;
        } else if (k == 8) {
            p.width = 56; p.open = 12; p.round = 0.5; p.smile = 6; p.teethTop = 0; p.tongue = 0;
        } else {
            p.width = 24; p.open = 24; p.round = 1; p.smile = 0; p.teethTop = 0; p.tongue = 0.3;
        }
        return p;
    }
    // Grows with k alone: frame 3 is 48 in half-width and 49 in height whatever n is.
    if (anim == "burp") {
        p.round = 1;
        p.width = 18 + 10 * k;
        p.open = 16 + 11 * k;
        p.smile = 0;
        p.teethTop = 0;
        p.tongue = 0.4;
        p.lipWidth = 13;
        return p;
    }
    if (anim == "wow") {
        p.round = 1;
        p.width = 26 + 10 * k;
        p.open = 36 + 20 * k;
        p.smile = 0;
        p.teethTop = 0.8;
        p.tongue = 0.7;
        return p;
    }
    if (anim == "ohh") {
        p.round = 1;
        p.width = 24 + 3 * k;
        p.open = 20 + 11 * k;
        p.smile = 0;
        p.teethTop = 0.4;
        p.tongue = 0.5;
        return p;
    }
    // Puckers from 46 to 24 in half-width while the opening gets rounder and the lip thicker. A
    // single frame has t = 1 and shows the finished pucker.
    if (anim == "drink") {
        p.round = 0.5 + 0.5 * t;
        p.width = 46 - 22 * t;
        p.open = 16 + 12 * t;
        p.smile = 6 - 6 * t;
        p.teethTop = 0;
        p.tongue = 0;
        p.lipWidth = 8 + 6 * t;
        return p;
    }
    if (anim == "disgust") {
        p.wavy = 0.35 + 0.22 * k;
        p.width = 76 + 6 * k;
        p.open = k == 1 ? 0 : 8 + 8 * k;
        p.smile = -4 - 4 * k;
        p.teethTop = 1;
        p.teethBottom = k >= 2 ? 1 : 0;
        p.tongue = 0;
        // The lower teeth are hidden again here because the tongue comes out over the place where
        // they would be.
        if (k == 4) {
            p.tongueOut = 1;
            p.teethBottom = 0;
        }
        return p;
    }
    if (anim == "disappointment") {
        p.width = 72 - 4 * k;
        p.open = 0;
        // Gives -20, -28 and -36 for frames 1 to 3. drawMouth shows the buck teeth on a closed
        // mouth only above -20, so they stay hidden throughout.
        p.smile = -12 - 8 * k;
        p.tremble = k == 3 ? 1 : 0;
        return p;
    }
    if (anim == "idlesmile") {
        p.width = k == 1 ? 94 : 106;
        p.open = k == 1 ? 0 : 16;
        p.smile = k == 1 ? 28 : 32;
        p.tongue = 0;
        return p;
    }
    if (anim == "lick") {
        p.width = 86;
        p.open = 22;
        p.smile = 16;
        p.tongueOut = 1;
        // The tongue sweeps from left to right; with five frames it stands at -1, -0.5, 0, 0.5 and
        // 1.
        p.tongueX = -1 + 2 * t;
        p.tongue = 0;
        return p;
    }
    if (anim == "sur") {
        p.round = 0.85;
        p.width = 30 + 11 * k;
        p.open = 16 + 15 * k;
        p.smile = 0;
        p.teethTop = 0.8;
        p.tongue = 0.6;
        return p;
    }
    if (anim == "sleepy") {
        switch (k) {
            case 1: p.width = 70; p.open = 16; p.smile = 4; p.round = 0.3; p.teethTop = 0.3; p.tongue = 0.3; break;
            case 2: p.width = 64; p.open = 8; p.smile = -4; p.round = 0.2; p.teethTop = 0; p.tongue = 0; break;
            default: p.width = 38; p.open = 28; p.smile = 0; p.round = 0.8; p.teethTop = 0.3; p.tongue = 0.5; break;
        }
        return p;
    }
    // An unknown name gives the idle mouth and no error.
    return p;
}

struct Geometry {
    double cx, cy;
    Pose pose;
    // Corner height, upper and lower edge heights at the centre.
    double cornerY() const { return cy + pose.smile * (1 - pose.round); }
    // The shares of open in topY and bottomY add up to 1: 0.2 and 0.8 for a smile shape, 0.5 each
    // when round. The smile fades out as round nears 1. Eat frame 2 (open 92, smile 8, round 0.35)
    // reaches about 29 above cy and 67 below.
    double topY() const { return cy + pose.open * (0.2 + 0.3 * pose.round) + pose.smile * 0.25 * (1 - pose.round); }
    double bottomY() const { return cy - pose.open * (0.8 - 0.3 * pose.round) - pose.smile * 0.55 * (1 - pose.round); }
};

// The opening's outline: a smile shape blended towards an ellipse as the mouth rounds.
void openingPath(Painter& p, const Geometry& g) {
    const Pose& m = g.pose;
    const double w = m.width, cx = g.cx;
    const double corner = g.cornerY(), top = g.topY(), bottom = g.bottomY();
    std::vector<Pt> pts;
    const int n = 40;
    for (int i = 0; i < n; ++i) {
        double u = static_cast<double>(i) / n;  // 0..1 around: upper edge right to left, then lower edge left to right
        double ang = 2 * kPi * u;
        double ey = (top + bottom) / 2 + (top - bottom) / 2 * std::sin(ang);
        // Smile point: corners at `corner`, edges bowed through top and bottom.
        double x = cx + w * std::cos(ang);
        double f = std::sin(ang);
        double edge = f >= 0 ? top : bottom;
        // This is 0 at the corners and 1 in the middle, so each edge starts at corner height and
        // bends out to top or bottom. At 45 degrees it is 0.5, halfway between the two.
        double across = 1 - std::pow(std::fabs(std::cos(ang)), 2.0);
        double sy = corner + (edge - corner) * across;
        // Three full waves fit across the mouth and are zero at both corners, so the edges still
        // meet there. Both edges get the same shift; the tremble, with five waves, moves only the
        // lower one.
        double wave = m.wavy * 7 * std::sin(6 * kPi * (x - cx) / (2 * w));
        double trem = m.tremble * 3 * std::sin(10 * kPi * (x - cx) / (2 * w));
        pts.push_back({x, ey * m.round + sy * (1 - m.round) + wave + (f < 0 ? trem : 0)});
    }
    p.blob(pts);
}

void closedLine(Painter& p, const Geometry& g) {
    const Pose& m = g.pose;
    std::vector<Pt> pts;
    const int n = 16;
    for (int i = 0; i <= n; ++i) {
        double u = -1 + 2.0 * i / n;
        double x = g.cx + m.width * u;
        // A parabola from 0.4 of the smile below cy in the middle to 0.6 above it at the ends. For
        // smile = 18 that is -7.2 and +10.8. drawMouth repeats these factors to place teeth and
        // tongue on the line, so change them together.
        double y = g.cy + m.smile * u * u - m.smile * 0.4;
        y += m.wavy * 8 * std::sin(3 * kPi * u);
        y += m.tremble * 3 * std::sin(7 * kPi * u);
        pts.push_back({x, y});
    }
    p.begin();
    p.curve(pts);
    p.stroke(kLip, 11);
    // Little dimples at the corners of a smile, or puffed cheeks while chewing.
    double cl = g.cy + m.smile * 0.6;
    if (m.smile > 10 || m.puffed) {
        for (int side : {-1, 1}) {
            double x = g.cx + side * (m.width + 6);
            p.begin();
            p.arc(x, cl, 12, side > 0 ? 110 : -70, side > 0 ? 250 : 70);
            p.stroke(kLip, 6);
        }
    }
    if (m.puffed) {
        for (int side : {-1, 1}) {
            p.begin();
            // These arcs bulge away from the mouth, while the smaller ones above curve towards it.
            // Their outermost point lies 64 beyond the corner.
            p.arc(g.cx + side * (m.width + 34), g.cy + 4, 30, side > 0 ? -60 : 120, side > 0 ? 60 : 240);
            p.stroke(withAlpha(kLip, 0.5), 5);
        }
    }
}

// Must be called with the clip set to the opening, as drawMouth does. The shapes run past the lips
// on purpose, so that the clip gives them the curve of the edge. Tooth length grows with the gap
// up to a limit, which keeps upper and lower teeth apart in a small mouth.
void teeth(Painter& p, const Geometry& g, int type) {
    const Pose& m = g.pose;
    const double top = g.topY(), bottom = g.bottomY(), cx = g.cx, w = m.width;
    const double gap = top - bottom;
    if (m.teethTop > 0) {
        if (type == 2) {
            // Two small pointed fangs.
            double fh = std::min(34.0, gap * 0.55) * m.teethTop + 4;
            for (int side : {-1, 1}) {
                double x = cx + side * w * 0.42;
                p.begin();
                p.moveTo(x - 15, top + 10);
                p.lineTo(x + 15, top + 10);
                p.lineTo(x + side * 3, top - fh);
                p.close();
                p.fill(kTeeth);
            }
        } else if (type == 3) {
            // Two big buck teeth at the centre.
            double th = std::min(46.0, gap * 0.6) * m.teethTop + 6;
            for (int side : {-1, 1}) {
                p.begin();
                // The teeth reach 12 above the edge, where the clip hides their rounded upper
                // corners; only the lower ones show. They leave a gap of 4 at the centre for the
                // line.
                p.roundRect(cx + (side < 0 ? -33 : 2), top - th, 31, th + 12, 7);
                p.fill(kTeeth);
            }
            p.line(cx, top + 4, cx, top - th + 4, kTeethLine, 3);
        } else {
            // One row of upper teeth with separations.
            double th = std::min(30.0, gap * 0.42) * m.teethTop + 3;
            p.begin();
            p.roundRect(cx - w, top - th, 2 * w, th + 30, 8);
            p.fill(kTeeth);
            for (int i = -3; i <= 3; ++i) {
                double x = cx + i * w * 0.24;
                p.line(x, top + 2, x, top - th + 6, kTeethLine, 3);
            }
        }
    }
    if (m.teethBottom > 0) {
        // Same lower row for the three types. Eat frame 2 has a gap of about 96, so the limit of
        // 24 applies and the height is 24 * 0.6 + 2 = 16.4.
        double th = std::min(24.0, gap * 0.3) * m.teethBottom + 2;
        p.begin();
        p.roundRect(cx - w, bottom - 30, 2 * w, th + 30, 8);
        p.fill(kTeeth);
        for (int i = -3; i <= 3; ++i) {
            // Shifted by half a tooth against the upper row, so the separations do not line up.
            double x = cx + (i + 0.5) * w * 0.24;
            p.line(x, bottom - 2, x, bottom + th - 4, kTeethLine, 3);
        }
    }
}

void sparkle(Painter& p, double x, double y) {
    p.begin();
    p.star(x, y, 22, 5, 4, 90, 0);
    p.fill(kTeeth);
}

void drawMouth(Painter& p, const DrawArgs& a) {
    const int type = a.integer("type", 1);
    const std::string anim = a.get("anim", "idle");
    const int k = a.integer("frame", 1), n = a.integer("of", 1);
    Geometry g{a.w / 2, a.h / 2 + 6, poseFor(anim, k, n)};
    const Pose& m = g.pose;
    // Openings under 4 are drawn as a line, since the outline's two edges would run into each
    // other.
    if (m.open < 4) {
        closedLine(p, g);
        // Buck teeth peek out under the closed lips of type 3; fangs under type 2.
        if (type == 3 && m.smile > -20) {
            double y = g.cy - m.smile * 0.4 + 2;
            for (int side : {-1, 1}) {
                p.begin();
                p.roundRect(g.cx + (side < 0 ? -27 : 1), y - 26, 26, 26, 6);
                p.shapeWith(kTeeth, kTeethLine, 3);
            }
        } else if (type == 2) {
            double y = g.cy - m.smile * 0.4 + 2;
            for (int side : {-1, 1}) {
                double x = g.cx + side * m.width * 0.42;
                // The fangs sit at 0.42 of the half-width, and 0.42 squared is about 0.18, so this
                // is the height of closedLine's parabola at that place. For smile = 18 it is about
                // 4 below cy.
                double yy = y + m.smile * 0.18 - 2;
                p.begin();
                p.moveTo(x - 10, yy);
                p.lineTo(x + 10, yy);
                p.lineTo(x, yy - 20);
                p.close();
                p.shapeWith(kTeeth, kTeethLine, 2.5);
            }
        }
    } else {
        p.begin();
        openingPath(p, g);
        p.fillKeep(kInside);
        p.save();
        p.clipKeep();
        p.begin();
        // Throat shadow.
        p.ellipse(g.cx, (g.topY() + g.bottomY()) / 2 + 6, m.width * 0.5, (g.topY() - g.bottomY()) * 0.32);
        p.fill(withAlpha(darker(kInside, 0.35), 0.8));
        if (m.tongue > 0) {
            double ty = g.bottomY();
            p.begin();
            // The tongue rises with the opening up to a height of 50, so it does not fill a barely
            // open mouth. Eat frame 1 (open 36, tongue 0.5) gives 14 + 26 * 0.5 * 0.72, about 23.
            p.ellipse(g.cx + 6, ty + 4, m.width * 0.62, 14 + 26 * m.tongue * std::min(1.0, m.open / 50));
            p.fill(kTongue);
            p.line(g.cx + 6, ty + 2, g.cx + 6, ty + 10 + 14 * m.tongue, darker(kTongue, 0.2), 4);
        }
        teeth(p, g, type);
        p.restore();
        // The lip goes on after the restore, at full width, and hides the hard edge of everything
        // clipped. The path is built again because the inner parts replaced it.
        p.begin();
        openingPath(p, g);
        p.stroke(kLip, m.lipWidth);
    }
    // Drawn outside the clip so that the tongue can hang over the lip. The value is only tested
    // for being above 0 and does not scale the tongue.
    if (m.tongueOut > 0) {
        double x = g.cx + m.tongueX * m.width * 0.7;
        double y = m.open < 4 ? g.cy - m.smile * 0.4 : g.bottomY();
        p.save();
        // The origin moves to the tongue's root before the rotation, so the tongue swings about
        // the lip and not about the canvas corner.
        p.translate(x, y + 4);
        p.rotate(-m.tongueX * 18);
        p.begin();
        p.moveTo(-26, 6);
        p.curveTo(-30, -30, -16, -52, 0, -52);
        p.curveTo(16, -52, 30, -30, 26, 6);
        p.close();
        p.shapeWith(kTongue, darker(kTongue, 0.35), 5);
        p.line(0, -6, 0, -34, darker(kTongue, 0.2), 4);
        p.restore();
    }
    if (m.sparkle) {
        double sx = m.sparkle == 1 ? g.cx - m.width * 0.45 : g.cx + m.width * 0.5;
        sparkle(p, sx, g.topY() + 12);
        // The second star is set higher and towards the middle from the first, on whichever side
        // the pair is.
        sparkle(p, sx + (m.sparkle == 1 ? 34 : -30), g.topY() + 32);
    }
}

}  // namespace

void registerMouthRecipes(Registry& r) { r.add("mouth", drawMouth); }

}  // namespace art
