// Props of the farm kitchen, the fair booth and the museum: microwave, bowl, flour, shears, booth
// walls, rock faces with rifts and fossils, the rocket hangar's gantry and monitor, planetarium seats.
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

void drawFairBooth(Painter& p, const DrawArgs& a) {
    const std::string part = a.get("part");
    const double w = a.w, h = a.h;
    const Rgba wall = rgb(230, 120, 90), rim = rgb(120, 60, 50), hole = rgb(40, 30, 40);
    if (part == "wall" || part == "wall_front") {
        const bool front = part == "wall_front";
        if (!front) {
            p.begin();
            p.roundRect(0, 0, w, h, 0);
            p.fill(wall);
            for (double x = 0; x < w; x += 120) {
                p.begin();
                p.roundRect(x, h - 110, 60, 110, 0);
                p.fill(pal::white);
            }
            p.begin();
            p.roundRect(0, h - 120, w, 16, 0);
            p.fill(darker(wall, 0.2));
        }
        for (double x : {211.0, 1690.0}) {
            if (front) {
                p.begin();
                p.roundRect(x - 150, 0, 300, 270, 0);
                p.fill(wall);
                p.withClip([&] { p.roundRect(x - 150, 0, 300, 270, 0); },
                           [&] {
                               p.begin();
                               p.ellipse(x, 270, 140, 40);
                               p.fill(withAlpha(wall, 0));
                           });
                p.begin();
                p.arc(x, 270, 140, 180, 360);
                p.stroke(rim, 24);
            } else {
                p.begin();
                p.ellipse(x, 270, 140, 40);
                p.fill(hole);
                p.begin();
                p.arc(x, 270, 140, 0, 180);
                p.stroke(rim, 24);
            }
        }
        return;
    }
    const bool front = part == "counter_front";
    for (double x : {211.0, 710.0, 1190.0, 1690.0}) {
        if (!front) {
            p.begin();
            p.roundRect(x - 170, 0, 340, h, 0);
            p.fill(rgb(250, 210, 120));
            p.begin();
            p.ellipse(x, 100, 130, 36);
            p.fill(hole);
            p.begin();
            p.arc(x, 100, 130, 0, 180);
            p.stroke(rim, 20);
        }
    }
    if (front) {
        p.begin();
        p.roundRect(0, 0, w, 100, 0);
        p.fill(rgb(240, 180, 80));
        for (double x = 0; x < w; x += 100) {
            p.begin();
            p.roundRect(x, 0, 50, 100, 0);
            p.fill(withAlpha(pal::tomato, 0.7));
        }
        for (double x : {211.0, 710.0, 1190.0, 1690.0}) {
            p.begin();
            p.arc(x, 100, 130, 180, 360);
            p.stroke(rim, 20);
        }
    } else {
        p.begin();
        p.roundRect(0, h - 24, w, 24, 0);
        p.fill(darker(rgb(250, 210, 120), 0.2));
    }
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

void drawFossil(Painter& p, const DrawArgs& a) {
    const int kind = a.integer("kind", 1);
    const bool lookB = a.get("look") == "b";
    const Rgba c = kRockColours[(kind - 1) % 3];
    const double w = a.w, h = a.h;
    p.begin();
    p.blob(bumpyEllipse(w / 2, h / 2, w / 2 - 12, h / 2 - 12, lookB ? 5 : 6, 0.08, lookB ? 0.5 : 0.1));
    p.shape(lighter(c, 0.1), 5);
    p.save();
    p.translate(w / 2, h / 2);
    p.rotate(lookB ? 25 : -10);
    fossilMark(p, kind, 0, 0, std::min(w, h) * 0.3);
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

void drawGantry(Painter& p, const DrawArgs& a) {
    const double w = a.w, h = a.h;
    p.begin();
    p.roundRect(0, h - 90, w, 90, 0);
    p.shape(rgb(150, 160, 180), 5);
    for (double x = 0; x < w; x += 80) {
        p.line(x, h - 86, x + 80, h - 4, rgb(120, 130, 150), 6);
    }
    for (double x = 160; x < w; x += 400) {
        p.line(x, h - 90, x, 80, rgb(120, 130, 150), 8);
        p.begin();
        p.moveTo(x - 50, 80);
        p.lineTo(x + 50, 80);
        p.lineTo(x + 26, 120);
        p.lineTo(x - 26, 120);
        p.close();
        p.shape(pal::sun, 4);
        glow(p, x, 60, 70, rgb(255, 240, 170), 0.5);
    }
}

void drawMonitor(Painter& p, const DrawArgs& a) {
    const double w = a.w, h = a.h;
    p.begin();
    p.roundRect(w / 2 - 20, 6, 40, 80, 8);
    p.shape(rgb(120, 126, 140), 4);
    p.begin();
    p.roundRect(w / 2 - 90, 6, 180, 24, 10);
    p.shape(rgb(120, 126, 140), 4);
    p.begin();
    p.roundRect(10, 80, w - 20, h - 90, 24);
    p.shape(rgb(90, 96, 116), 5);
    p.begin();
    p.roundRect(34, 130, w - 68, h - 164, 12);
    p.fill(rgb(30, 50, 80));
    p.dashed(14, 10);
    p.begin();
    p.curve({{60, 150}, {160, 220}, {260, 270}, {360, 290}});
    p.stroke(pal::leaf, 6);
    p.solid();
    p.begin();
    p.star(360, 290, 16, 7, 5, 90, 0);
    p.fill(pal::sun);
    for (int i = 0; i < 4; ++i) {
        p.begin();
        p.circle(70 + i * 40, 104, 10);
        p.fill(paletteColor(static_cast<std::uint64_t>(i)));
    }
}

void drawPlanetariumSeats(Painter& p, const DrawArgs& a) {
    const double w = a.w;
    const Rgba dark = rgb(20, 22, 50);
    for (double x = 40; x < w; x += 150) {
        p.begin();
        p.roundRect(x, 0, 120, 150, 40);
        p.fill(dark);
    }
    p.begin();
    p.roundRect(0, 0, w, 60, 0);
    p.fill(dark);
    p.line(0, 200, w, 200, dark, 10);
    for (double x = 60; x < w; x += 240) p.line(x, 0, x, 200, dark, 8);
    // Star projector in the middle.
    p.begin();
    p.roundRect(w / 2 - 30, 0, 60, 190, 20);
    p.fill(dark);
    p.begin();
    p.circle(w / 2, 210, 60);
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
