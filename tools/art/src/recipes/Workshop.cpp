// Props of the farm kitchen, the fair booth and the museum: microwave, bowl, flour, shears, booth
// walls, rock faces with rifts and fossils, the rocket hangar's gantry and monitor, planetarium seats.
#include <algorithm>

#include "recipes/Common.h"

namespace art {
namespace {

void drawMicrowave(Painter& p, const DrawArgs& a) {
    const std::string state = a.get("state", "off");
    const double h = a.h, bodyW = 360;
    p.begin();
    p.roundRect(6, 6, bodyW, h - 12, 26);
    p.shape(rgb(236, 238, 244), 5);
    p.begin();
    p.roundRect(280, 30, 70, h - 60, 14);
    p.fill(rgb(210, 214, 224));
    for (int i = 0; i < 3; ++i) {
        p.begin();
        p.circle(315, h - 70 - i * 50, 14);
        p.shape(i == 0 && state == "on" ? pal::tomato : rgb(170, 176, 190), 3);
    }
    if (state == "open") {
        p.begin();
        p.roundRect(30, 30, 236, h - 60, 14);
        p.fill(rgb(255, 246, 210));
        // The door swung open to the right side, within the frame.
        p.begin();
        p.polygon({{bodyW + 6, 20}, {a.w - 6, 40}, {a.w - 6, h - 40}, {bodyW + 6, h - 20}});
        p.shape(rgb(226, 228, 236), 5);
        return;
    }
    p.begin();
    p.roundRect(30, 30, 236, h - 60, 14);
    p.shape(state == "on" ? rgb(255, 214, 110) : rgb(70, 76, 96), 5);
    if (state == "on") glow(p, 148, h / 2, 110, rgb(255, 240, 160), 0.6);
    highlight(p, 90, h - 70, 30, 10, 0.3, 20);
}

void drawMixingBowl(Painter& p, const DrawArgs& a) {
    const double w = a.w, h = a.h;
    p.begin();
    p.ellipse(w / 2, h * 0.72, w / 2 - 8, h * 0.2);
    p.fill(rgb(190, 210, 230));
    p.begin();
    p.moveTo(8, h * 0.72);
    p.curveTo(12, 10, w - 12, 10, w - 8, h * 0.72);
    p.curveTo(w - 30, h * 0.6, 30, h * 0.6, 8, h * 0.72);
    p.close();
    p.shape(pal::sky, 5);
    p.begin();
    p.ellipse(w / 2, h * 0.72, w / 2 - 8, h * 0.2);
    p.stroke(darker(pal::sky, 0.35), 5);
    highlight(p, w * 0.28, h * 0.4, 18, 10, 0.5, 20);
}

void drawFlourSack(Painter& p, const DrawArgs& a) {
    const double w = a.w, h = a.h;
    p.begin();
    p.blob({{20, 10}, {w - 20, 10}, {w - 14, h * 0.75}, {w - 40, h - 20}, {60, h - 6}, {14, h * 0.78}}, 0.6);
    p.shape(rgb(240, 226, 196), 5);
    // The open corner at the top left, white flour showing.
    p.begin();
    p.ellipse(54, h - 30, 40, 18);
    p.fill(pal::white);
    // Label: a wheat ear on a round badge.
    p.begin();
    p.circle(w / 2, h * 0.42, 56);
    p.shape(pal::sky, 4);
    p.line(w / 2, h * 0.42 - 36, w / 2, h * 0.42 + 36, pal::sun, 6);
    for (int i = 0; i < 3; ++i)
        for (int side : {-1, 1}) {
            p.begin();
            p.ellipse(w / 2 + side * 12, h * 0.42 + 20 - i * 16, 9, 5);
            p.fill(pal::sun);
        }
}

void drawShears(Painter& p, const DrawArgs& a) {
    const double w = a.w, h = a.h;
    p.begin();
    p.roundRect(40, 60, w - 80, h * 0.62, 110);
    p.shape(pal::tangerine, 6);
    p.begin();
    p.roundRect(100, 110, w * 0.45, h * 0.3, 40);
    p.fill(withAlpha(pal::white, 0.3));
    // Cutting comb along the top edge.
    p.begin();
    p.roundRect(70, h * 0.68, w - 140, 40, 10);
    p.shape(pal::silver, 5);
    for (double x = 86; x < w - 80; x += 28) {
        p.begin();
        p.polygon({{x, h * 0.68 + 38}, {x + 14, h * 0.68 + 38}, {x + 7, h - 10}});
        p.shape(pal::silver, 3);
    }
    p.begin();
    p.circle(w - 130, 150, 26);
    p.shape(pal::leaf, 4);
}

// The whack-a-mole booth. The moles rise out of holes in the back shelf (in the wall picture) and
// in the counter; each overlay is its picture again, cut to what lies in front of the moles: all of it
// below the holes' middle line except the holes' front halves inside their rims. So a mole at home is
// hidden and a raised mole shows above the front rim of its hole.
struct BoothHole {
    double x, y, rx, ry;
};
constexpr double kHoleRim = 14;

void boothHole(Painter& p, const BoothHole& hole) {
    const Rgba dark = rgb(52, 36, 44), rimColour = rgb(156, 98, 58);
    p.begin();
    p.ellipse(hole.x, hole.y, hole.rx, hole.ry);
    p.fill(dark);
    // The far inside wall of the hole catches a little light.
    p.withClip([&] { p.ellipse(hole.x, hole.y, hole.rx, hole.ry); },
               [&] {
                   p.begin();
                   p.ellipse(hole.x, hole.y + hole.ry * 0.9, hole.rx * 0.92, hole.ry * 0.7);
                   p.fill(rgb(84, 60, 66));
               });
    p.begin();
    p.ellipse(hole.x, hole.y, hole.rx, hole.ry);
    p.stroke(rimColour, kHoleRim);
    p.begin();
    p.ellipse(hole.x, hole.y, hole.rx + kHoleRim / 2, hole.ry + kHoleRim / 2);
    p.stroke(darker(rimColour, 0.35), 3);
}

// The clip of an overlay: below each hole's middle line within `reach` of it, less the hole's front
// half inside the rim.
void overlayClip(Painter& p, const std::vector<BoothHole>& holes, double reach, double w) {
    p.evenOdd(true);
    for (const BoothHole& hole : holes) {
        const double left = reach > 0 ? hole.x - reach : 0, right = reach > 0 ? hole.x + reach : w;
        if (reach > 0 || &hole == &holes.front()) p.roundRect(left, -1, right - left, hole.y + 1, 0);
        const double rx = hole.rx - kHoleRim / 2, ry = hole.ry - kHoleRim / 2;
        std::vector<Pt> half;
        for (int i = 0; i <= 48; ++i) {
            double t = kPi + kPi * i / 48.0;
            half.push_back({hole.x + rx * std::cos(t), hole.y + ry * std::sin(t)});
        }
        p.polygon(half);
    }
}

void boothWall(Painter& p, double w, double h, const std::vector<BoothHole>& holes) {
    const Rgba panel = rgb(255, 234, 186), shelf = pal::tomato, top = rgb(226, 176, 116);
    p.begin();
    p.roundRect(0, 0, w, h, 0);
    p.fill(panel);
    for (double x = 60; x < w; x += 120) p.line(x, 0, x, h, darker(panel, 0.06), 4);
    // Marquee lights under the awning.
    for (double x = 40; x < w; x += 80) {
        p.begin();
        p.circle(x, h - 128, 13);
        p.shapeWith(rgb(255, 214, 90), rgb(214, 150, 40), 3);
        p.begin();
        p.circle(x - 3, h - 125, 4.5);
        p.fill(withAlpha(pal::white, 0.9));
    }
    // Striped awning with a scalloped edge.
    const double awningBottom = h - 80;
    for (int i = 0; i * 80.0 < w; ++i) {
        const double x = i * 80.0;
        const Rgba c = i % 2 == 0 ? pal::tomato : pal::white;
        p.begin();
        p.roundRect(x, awningBottom, 80, 80, 0);
        p.fill(c);
        p.begin();
        p.arc(x + 40, awningBottom, 40, 180, 360);
        p.close();
        p.fill(c);
        p.begin();
        p.arc(x + 40, awningBottom, 40, 180, 360);
        p.stroke(withAlpha(darker(pal::tomato, 0.3), 0.6), 3);
    }
    p.line(0, awningBottom + 2, w, awningBottom + 2, withAlpha(darker(pal::tomato, 0.3), 0.4), 4);
    // The back shelf: a red front face and a wooden top that holds the holes.
    const double surface = holes.front().y - 44, shelfTop = holes.front().y + 46;
    p.begin();
    p.roundRect(0, surface, w, shelfTop - surface, 0);
    p.fill(top);
    p.line(0, shelfTop, w, shelfTop, darker(top, 0.3), 5);
    p.begin();
    p.roundRect(0, 0, w, surface, 0);
    p.fill(shelf);
    p.begin();
    p.roundRect(0, surface - 22, w, 14, 0);
    p.fill(withAlpha(pal::white, 0.85));
    p.line(0, surface, w, surface, darker(shelf, 0.3), 5);
    for (const BoothHole& hole : holes) boothHole(p, hole);
}

void boothCounter(Painter& p, double w, double h, const std::vector<BoothHole>& holes) {
    const Rgba board = rgb(232, 182, 120);
    const double face = holes.front().y - 46, back = holes.front().y + 74;
    // The counter top, seen from slightly above, with a raised back edge.
    p.begin();
    p.roundRect(0, face, w, back - face, 0);
    p.fill(board);
    for (double y = face + 30; y < back - 10; y += 34) p.line(0, y, w, y, withAlpha(darker(board, 0.12), 0.6), 3);
    p.begin();
    p.roundRect(0, back - 4, w, std::min(18.0, h - back), 6);
    p.shape(darker(board, 0.2), 4);
    // The front face: sunny and red stripes under a white trim.
    for (int i = 0; i * 60.0 < w; ++i) {
        p.begin();
        p.roundRect(i * 60.0, 0, 60, face, 0);
        p.fill(i % 2 == 0 ? pal::sun : pal::tangerine);
    }
    p.begin();
    p.roundRect(0, face - 14, w, 14, 0);
    p.fill(pal::white);
    p.line(0, face, w, face, darker(board, 0.35), 5);
    for (const BoothHole& hole : holes) boothHole(p, hole);
}

void drawFairBooth(Painter& p, const DrawArgs& a) {
    const std::string part = a.get("part");
    const double w = a.w, h = a.h;
    if (part == "wall" || part == "wall_front") {
        const std::vector<BoothHole> holes{{211, 306, 136, 34}, {1690, 306, 136, 34}};
        if (part == "wall")
            boothWall(p, w, h, holes);
        else
            p.withClip([&] { overlayClip(p, holes, 160, w); }, [&] { boothWall(p, w, h, holes); });
        return;
    }
    std::vector<BoothHole> holes;
    for (double x : {211.0, 710.0, 1190.0, 1690.0}) holes.push_back({x, 132, 128, 32});
    if (part == "counter_front")
        p.withClip([&] { overlayClip(p, holes, 0, w); }, [&] { boothCounter(p, w, h, holes); });
    else
        boothCounter(p, w, h, holes);
}

const Rgba kRockColours[] = {rgb(180, 150, 120), rgb(150, 140, 160), rgb(190, 130, 100)};

void fossilMark(Painter& p, int kind, double cx, double cy, double s) {
    const Rgba bone = rgb(250, 240, 214), line = rgb(150, 120, 90);
    if (kind == 1) {
        // Ammonite: a spiral shell.
        std::vector<Pt> spiral;
        for (int i = 0; i <= 40; ++i) {
            double t = i / 40.0, ang = rad(720 * t), r = s * (1 - 0.85 * t);
            spiral.push_back({cx + r * std::cos(ang), cy + r * std::sin(ang)});
        }
        p.begin();
        p.circle(cx, cy, s);
        p.shapeWith(bone, line, 4);
        p.begin();
        p.curve(spiral);
        p.stroke(line, 5);
    } else if (kind == 2) {
        // A dinosaur bone with knobbly ends.
        p.begin();
        p.roundRect(cx - s, cy - s * 0.22, 2 * s, s * 0.44, s * 0.2);
        for (int side : {-1, 1})
            for (int up : {-1, 1}) p.circle(cx + side * s, cy + up * s * 0.24, s * 0.3);
        p.shapeWith(bone, line, 4);
    } else {
        // Trilobite: an oval body with segments.
        p.begin();
        p.ellipse(cx, cy, s * 0.7, s);
        p.shapeWith(bone, line, 4);
        for (int i = -3; i <= 3; ++i) p.line(cx - s * 0.6, cy + i * s * 0.22, cx + s * 0.6, cy + i * s * 0.22, line, 3);
        p.line(cx, cy - s, cx, cy + s, line, 3);
    }
}

void drawRift(Painter& p, const DrawArgs& a) {
    const int kind = a.integer("kind", 1), stage = a.integer("stage", 1);
    const Rgba c = kRockColours[(kind - 1) % 3];
    const double w = a.w, h = a.h;
    p.begin();
    p.blob({{20, 30}, {w * 0.5, 10}, {w - 20, 40}, {w - 10, h * 0.6}, {w * 0.7, h - 16}, {w * 0.3, h - 10}, {10, h * 0.6}}, 0.6);
    p.shape(c, 5);
    if (stage >= 2) {
        p.begin();
        p.moveTo(w * 0.5, h - 20);
        p.lineTo(w * 0.46, h * 0.7);
        p.lineTo(w * 0.56, h * 0.5);
        p.lineTo(w * 0.48, h * 0.3);
        p.stroke(darker(c, 0.45), stage >= 3 ? 12 : 7);
    }
    if (stage >= 3) {
        p.begin();
        p.polygon({{w * 0.8, h * 0.7}, {w - 14, h * 0.62}, {w * 0.86, h * 0.5}});
        p.fill(darker(c, 0.3));
        p.line(w * 0.2, h * 0.4, w * 0.46, h * 0.5, darker(c, 0.45), 8);
    }
    if (stage >= 4) {
        p.begin();
        p.ellipse(w / 2, h / 2, w * 0.3, h * 0.28);
        p.shape(darker(c, 0.35), 5);
        fossilMark(p, kind, w / 2, h / 2, std::min(w, h) * 0.18);
    }
}

// The loose fossil's body is a box of 0.7 x its picture, 50 px below the picture's centre (x 0.15-0.85 w,
// y 0.15 h - 50 to 0.85 h - 50). The stone chunk is drawn over that box, centred on it, and as far from its
// top as from its bottom (the box runs 20 px below the picture), so that the chunk rests the same way up or
// upside down and no part of the picture hangs below what the fossil lies on.
void drawFossil(Painter& p, const DrawArgs& a) {
    const int kind = a.integer("kind", 1);
    const bool lookB = a.get("look") == "b";
    const Rgba c = kRockColours[(kind - 1) % 3];
    const double w = a.w, h = a.h;
    const double boxBottom = 0.15 * h - 50, boxTop = 0.85 * h - 50;
    const double cx = w / 2, cy = (boxBottom + boxTop) / 2;
    const double inset = std::max(0.0, -boxBottom) + 4;  // room for the outline above the picture's bottom
    const double rx = 0.35 * w - 6, ry = (boxTop - boxBottom) / 2 - inset;
    // A rounded slab with a few knobbly corners: a superellipse whose radius dips at every other point.
    Rng rng = a.rng();
    std::vector<Pt> rim;
    const int points = lookB ? 14 : 16;
    for (int i = 0; i < points; ++i) {
        const double t = 2 * kPi * i / points + (lookB ? 0.2 : 0.05);
        const double co = std::cos(t), si = std::sin(t);
        const double k = i % 2 ? 1.0 - rng.range(0.02, 0.07) : 1.0;
        rim.push_back({cx + k * rx * std::copysign(std::pow(std::abs(co), 0.6), co),
                       cy + k * ry * std::copysign(std::pow(std::abs(si), 0.6), si)});
    }
    p.begin();
    p.blob(rim, 0.7);
    p.shape(lighter(c, 0.1), 5);
    highlight(p, cx - rx * 0.55, cy + ry * 0.55, rx * 0.18, ry * 0.12, 0.35, 10);
    p.save();
    p.translate(cx + (lookB ? 6 : -6), cy);
    p.rotate(lookB ? 25 : -10);
    fossilMark(p, kind, 0, 0, ry * 0.8);
    p.restore();
}

void drawRockFace(Painter& p, const DrawArgs& a) {
    const bool left = a.get("side") == "left";
    const double w = a.w, h = a.h;
    const Rgba c = rgb(170, 146, 120);
    p.begin();
    if (left)
        p.blob({{0, 0}, {w - 10, 0}, {w - 40, h * 0.4}, {w * 0.7, h * 0.8}, {w * 0.3, h - 10}, {0, h * 0.9}}, 0.5);
    else
        p.blob({{w, 0}, {10, 0}, {40, h * 0.5}, {w * 0.25, h * 0.9}, {w * 0.7, h - 10}, {w, h * 0.95}}, 0.5);
    p.shape(c, 6);
    p.begin();
    p.ellipse(w * (left ? 0.5 : 0.52), h * (left ? 0.45 : 0.6), w * 0.3, h * 0.2);
    p.fill(withAlpha(lighter(c, 0.25), 0.8));
}

// The hangar's ceiling truss: two steel chords joined by a zigzag of struts, a hazard stripe along its
// underside, and lamps hanging from it that throw soft cones of light.
void drawGantry(Painter& p, const DrawArgs& a) {
    const double w = a.w, h = a.h;
    const Rgba steel = rgb(132, 146, 172), steelDark = darker(steel, 0.35);
    const double top = h - 10, bottom = h - 96;
    for (double x = -60; x < w + 60; x += 120) {
        p.line(x, bottom + 8, x + 60, top - 8, steel, 12);
        p.line(x + 60, top - 8, x + 120, bottom + 8, steel, 12);
    }
    for (double y : {top, bottom}) {
        p.begin();
        p.roundRect(-10, y - 14, w + 20, 22, 6);
        p.shapeWith(steel, steelDark, 4);
        for (double x = 30; x < w; x += 60) {
            p.begin();
            p.circle(x, y - 3, 3.5);
            p.fill(steelDark);
        }
    }
    // Hazard stripes under the bottom chord.
    p.withClip([&] { p.roundRect(-10, bottom - 30, w + 20, 16, 0); },
               [&] {
                   p.begin();
                   p.roundRect(-10, bottom - 30, w + 20, 16, 0);
                   p.fill(pal::sun);
                   for (double x = -20; x < w + 20; x += 40) {
                       p.begin();
                       p.polygon({{x, bottom - 30}, {x + 18, bottom - 30}, {x + 34, bottom - 14}, {x + 16, bottom - 14}});
                       p.fill(rgb(70, 60, 80));
                   }
               });
    for (double x = 200; x < w; x += 380) {
        const double lampY = bottom - 96;
        // The light first, then the cable and the shade over it.
        p.begin();
        p.polygon({{x - 40, lampY}, {x + 40, lampY}, {x + 110, 0}, {x - 110, 0}});
        p.fillLinear(x, lampY, withAlpha(rgb(255, 244, 190), 0.55), x, 0, withAlpha(rgb(255, 244, 190), 0), false);
        p.line(x, bottom - 30, x, lampY + 30, rgb(90, 90, 110), 5);
        p.begin();
        p.moveTo(x - 50, lampY);
        p.curveTo(x - 48, lampY + 44, x + 48, lampY + 44, x + 50, lampY);
        p.close();
        p.shape(pal::tomato, 4);
        p.begin();
        p.ellipse(x, lampY - 2, 22, 10);
        p.fill(rgb(255, 246, 200));
    }
}

// The mission-control monitor: a screen with a launch pad, a dashed flight path and the rocket on it,
// a row of buttons and a knob under it, on a stand.
void drawMonitor(Painter& p, const DrawArgs& a) {
    const double w = a.w, h = a.h;
    const Rgba casing = rgb(96, 104, 128);
    p.begin();
    p.roundRect(w / 2 - 20, 6, 40, 80, 8);
    p.shape(rgb(120, 126, 140), 4);
    p.begin();
    p.roundRect(w / 2 - 90, 6, 180, 24, 10);
    p.shape(rgb(120, 126, 140), 4);
    p.begin();
    p.roundRect(10, 80, w - 20, h - 90, 24);
    p.shape(casing, 5);
    const double sx = 34, sy = 130, sw = w - 68, sh = h - 164;
    p.withClip([&] { p.roundRect(sx, sy, sw, sh, 12); },
               [&] {
                   p.begin();
                   p.roundRect(sx, sy, sw, sh, 0);
                   p.fill(rgb(28, 48, 82));
                   for (double x = sx + 30; x < sx + sw; x += 40) p.line(x, sy, x, sy + sh, withAlpha(pal::sky, 0.18), 2);
                   for (double y = sy + 20; y < sy + sh; y += 40) p.line(sx, y, sx + sw, y, withAlpha(pal::sky, 0.18), 2);
                   // The ground and the launch pad.
                   p.begin();
                   p.ellipse(sx + sw / 2, sy - 120, sw * 0.9, 150);
                   p.fill(rgb(70, 150, 80));
                   p.begin();
                   p.roundRect(sx + 30, sy + 24, 50, 10, 3);
                   p.fill(pal::silver);
                   for (const Pt& st : {Pt{sx + 250, sy + 150}, Pt{sx + 120, sy + 160}, Pt{sx + 300, sy + 80}}) {
                       p.begin();
                       p.star(st.x, st.y, 7, 3, 4, 90, 0);
                       p.fill(pal::sun);
                   }
               });
    p.dashed(14, 10);
    p.begin();
    p.curve({{sx + 56, sy + 40}, {sx + 110, sy + 96}, {sx + 200, sy + 136}, {sx + 290, sy + 150}});
    p.stroke(pal::sun, 6);
    p.solid();
    // The little rocket at the head of the path, pointing along it.
    p.save();
    p.translate(sx + 310, sy + 152);
    p.rotate(-72);
    p.begin();
    p.polygon({{-12, -10}, {-20, -24}, {-4, -18}});
    p.polygon({{12, -10}, {20, -24}, {4, -18}});
    p.fill(pal::tomato);
    p.begin();
    p.moveTo(0, 30);
    p.curveTo(14, 16, 12, -8, 9, -20);
    p.lineTo(-9, -20);
    p.curveTo(-12, -8, -14, 16, 0, 30);
    p.close();
    p.shapeWith(pal::white, pal::silver, 3);
    p.begin();
    p.circle(0, 6, 5);
    p.fill(pal::sky);
    p.restore();
    for (int i = 0; i < 4; ++i) {
        p.begin();
        p.circle(70 + i * 44, 104, 11);
        p.shape(paletteColor(static_cast<std::uint64_t>(i)), 3);
    }
    p.begin();
    p.circle(w - 70, 104, 14);
    p.shape(pal::silver, 3);
    p.line(w - 70, 104, w - 62, 114, rgb(90, 96, 116), 4);
    highlight(p, sx + 60, sy + sh - 24, 40, 9, 0.2, 0);
}

// Planetarium seats seen from behind in the dark: rows of chair backs with armrests, the star projector
// (two starry globes on a pedestal) in the middle and a railing; a faint rim light picks out the shapes.
void drawPlanetariumSeats(Painter& p, const DrawArgs& a) {
    const double w = a.w;
    const Rgba dark = rgb(24, 24, 56), rim = rgb(92, 96, 160);
    // The railing behind the seats.
    p.line(0, 200, w, 200, dark, 12);
    p.line(0, 206, w, 206, withAlpha(rim, 0.6), 3);
    for (double x = 60; x < w; x += 240) p.line(x, 0, x, 200, dark, 10);
    // The star projector: pedestal, a bar and two globes with light dots.
    const double c = w / 2;
    p.begin();
    p.polygon({{c - 40, 0}, {c + 40, 0}, {c + 22, 170}, {c - 22, 170}});
    p.fill(dark);
    p.save();
    p.translate(c, 200);
    p.rotate(12);
    p.begin();
    p.roundRect(-90, -18, 180, 36, 18);
    p.fill(dark);
    Rng rng(a.seed);
    for (double gx : {-86.0, 86.0}) {
        p.begin();
        p.circle(gx, 0, 52);
        p.fillKeep(dark);
        p.stroke(rim, 4);
        for (int i = 0; i < 14; ++i) {
            const double ang = rng.range(0, 2 * kPi), r = 42 * std::sqrt(rng.unit());
            p.begin();
            p.circle(gx + r * std::cos(ang), r * std::sin(ang), rng.range(2.5, 4.5));
            p.fill(withAlpha(rgb(255, 240, 180), 0.85));
        }
    }
    p.restore();
    // Chair backs with rounded tops and armrests between them.
    for (double x = 30; x < w; x += 150) {
        if (x + 120 > c - 110 && x < c + 110) continue;
        p.begin();
        p.roundRect(x, 0, 124, 150, 44);
        p.fillKeep(dark);
        p.stroke(rim, 4);
        p.begin();
        p.roundRect(x + 18, 100, 88, 28, 14);
        p.fill(withAlpha(rim, 0.25));
        p.begin();
        p.roundRect(x + 128, 0, 18, 84, 9);
        p.fill(dark);
    }
    p.begin();
    p.roundRect(0, 0, w, 40, 0);
    p.fill(dark);
}

}  // namespace

void registerWorkshopRecipes(Registry& r) {
    r.add("microwave", drawMicrowave);
    r.add("mixing_bowl", drawMixingBowl);
    r.add("flour_sack", drawFlourSack);
    r.add("shears", drawShears);
    r.add("fair_booth", drawFairBooth);
    r.add("rift", drawRift);
    r.add("fossil", drawFossil);
    r.add("rock_face", drawRockFace);
    r.add("gantry", drawGantry);
    r.add("monitor", drawMonitor);
    r.add("planetarium_seats", drawPlanetariumSeats);
}

}  // namespace art
