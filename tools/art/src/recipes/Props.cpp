// Props of the activities: the toaster and toothbrush of the morning, the school's experiments, the
// fair and sports props, the farm and museum tools.
#include "recipes/Common.h"

namespace art {
namespace {

// The parts are painted back to front, so a later shape covers the earlier ones. The body ends at
// y h - 26 and the slot spans h - 42 to h - 18, so the slot sits across the body's top edge and
// stands 8 units above it.
void drawToaster(Painter& p, const DrawArgs& a) {
    const double w = a.w, h = a.h;
    p.begin();
    p.roundRect(10, 4, w - 20, h - 30, 60);
    p.shape(rgb(150, 200, 230), 6);
    p.begin();
    p.roundRect(40, 30, w - 80, h - 90, 40);
    p.fill(withAlpha(pal::white, 0.35));
    // The slot on top at the frame's centre.
    p.begin();
    p.roundRect(w / 2 - 80, h - 42, 160, 24, 12);
    p.shape(rgb(70, 70, 86), 4);
    // Lever slot on the left side, a dial on the front.
    p.begin();
    p.roundRect(6, h * 0.25, 30, h * 0.5, 10);
    p.fill(rgb(90, 110, 130));
    p.begin();
    p.circle(w / 2, 70, 22);
    p.shape(pal::tomato, 4);
    // The feet come after the body because they overlap it: they reach y 14 and the body starts at
    // y 4.
    for (double x : {60.0, w - 60}) {
        p.begin();
        p.roundRect(x - 20, 0, 40, 14, 6);
        p.shape(rgb(80, 86, 100), 3);
    }
    highlight(p, 70, h - 80, 26, 12, 0.5, 20);
}

// The bar is centred on half the frame height and runs to the right edge with no margin. The knob
// is painted second, so it hides the bar's left end.
void drawToasterLever(Painter& p, const DrawArgs& a) {
    p.begin();
    p.roundRect(4, a.h / 2 - 12, a.w - 4, 24, 10);
    p.shape(rgb(120, 126, 140), 4);
    p.begin();
    p.roundRect(4, 6, 50, a.h - 12, 18);
    p.shape(pal::tomato, 4);
}

void drawToothbrush(Painter& p, const DrawArgs& a) {
    const double w = a.w;
    // Foam shows only when the argument is exactly 1; a missing argument counts as 0.
    const bool foam = a.integer("foam", 0) == 1;
    // Handle on the left 70 %, head on the right 30 % with bristles pointing up.
    p.begin();
    p.roundRect(6, 14, w * 0.72, 40, 20);
    p.shape(pal::grape, 4);
    p.begin();
    p.roundRect(w * 0.1, 24, w * 0.3, 18, 9);
    p.fill(withAlpha(pal::white, 0.35));
    p.begin();
    // The head starts at 0.66 w while the handle ends at 0.72 w + 6, so the two overlap and the
    // head covers the joint.
    p.roundRect(w * 0.66, 18, w * 0.32, 26, 12);
    p.shape(pal::grape, 4);
    // The step is fixed at 14 for bristles 10 wide, so a wider frame gets more bristles, not
    // thicker ones. At w 400 x runs from 280 to 378, which gives eight: four blue ones below 328,
    // then four white. Their roots start at y 40, inside the head, which ends at y 44.
    for (double x = w * 0.7; x < w * 0.97; x += 14) {
        p.begin();
        p.roundRect(x, 40, 10, 36, 4);
        p.fill(x < w * 0.82 ? pal::sky : pal::white);
    }
    if (foam) {
        for (int i = 0; i < 7; ++i) {
            p.begin();
            // Centres are 18 apart and radii cycle through 16, 19 and 22, so neighbouring blobs
            // merge into one lump. The row is 108 long whatever the width, starting where the
            // bristles start.
            p.circle(w * 0.7 + i * 18, 80 + (i % 2) * 10, 16 + (i % 3) * 3);
            p.shapeWith(pal::white, rgb(190, 220, 240), 3);
        }
    }
}

// Only the x positions follow the frame; the heights are fixed and reach y 262 at the top of the
// pump head, so the frame has to be at least that tall.
void drawDispenser(Painter& p, const DrawArgs& a) {
    const double w = a.w;
    p.begin();
    p.roundRect(30, 6, w - 60, 190, 40);
    p.shape(pal::bubblegum, 5);
    p.begin();
    p.roundRect(54, 40, w - 108, 90, 20);
    p.fill(withAlpha(pal::white, 0.5));
    p.begin();
    p.roundRect(w / 2 - 18, 190, 36, 50, 8);
    p.shape(pal::white, 4);
    // Pump head with the spout reaching the left edge at 80 % height.
    p.begin();
    p.roundRect(w / 2 - 40, 236, 80, 26, 10);
    p.shape(pal::white, 4);
    p.begin();
    // The spout ends at w / 2 - 16, which is 24 units inside the pump head, so no gap shows
    // between them.
    p.roundRect(4, 232, w / 2 - 20, 16, 8);
    p.shape(pal::white, 4);
    highlight(p, 60, 150, 10, 30, 0.5);
}

void drawBubble(Painter& p, const DrawArgs& a) {
    // The radius comes from the width alone and c serves as both x and y, so the frame is expected
    // to be square. The 6 units of margin leave room for the rim's stroke.
    const double c = a.w / 2, r = c - 6;
    p.begin();
    p.circle(c, c, r);
    // The fill is faint out to half the radius and grows denser towards the rim, which makes the
    // middle look hollow.
    p.fillRadial(c, c, r * 0.5, withAlpha(rgb(220, 240, 255), 0.15), r, withAlpha(rgb(200, 230, 255), 0.5));
    p.begin();
    p.circle(c, c, r);
    p.stroke(withAlpha(rgb(190, 160, 240), 0.8), 5);
    p.begin();
    p.arc(c, c, r - 5, 200, 300);
    p.stroke(withAlpha(rgb(140, 220, 230), 0.8), 4);
    highlight(p, c - r * 0.4, c + r * 0.4, r * 0.18, r * 0.11, 0.9, 40);
}

// The rubber duck: body low, tail at the left, head at the upper right. Its outline is the pair of
// convex polygons that the game also uses when no shape file is loaded.
const std::vector<Pt> kDuckBody{{182, 100}, {174, 50}, {124, 8}, {62, 12}, {26, 44}, {6, 102}, {34, 118}, {94, 118}};
// The head shares the edge from (94, 118) to (182, 100) with the body, so the two polygons touch
// without overlapping. Both run clockwise. Move a shared corner in both lists or a gap opens at
// the neck.
const std::vector<Pt> kDuckHead{{94, 118}, {96, 150}, {134, 176}, {180, 154}, {182, 100}};

void drawRubberDuck(Painter& p, const DrawArgs& a) {
    (void)a;
    // All coordinates here are fixed, as they are in the two outline polygons. The picture is not
    // built from those polygons, so a change to the drawn shape needs a matching change there.
    const Rgba c = pal::sun;
    p.begin();
    p.blob({{178, 84}, {150, 22}, {90, 12}, {40, 28}, {12, 96}, {40, 100}, {96, 112}, {150, 110}}, 0.8);
    p.shape(c, 4);
    p.begin();
    // The head circle reaches down to y 98, below the body's top, so it hides the line where the
    // two meet.
    p.circle(138, 138, 40);
    p.shape(c, 4);
    p.begin();
    p.blob({{166, 138}, {186, 130}, {182, 118}, {160, 122}}, 0.6);
    p.shape(pal::tangerine, 3);
    p.begin();
    p.circle(146, 150, 7);
    p.fill(pal::ink);
    p.begin();
    p.blob({{60, 70}, {110, 86}, {124, 60}, {80, 46}}, 0.8);
    p.shape(darker(c, 0.08), 3);
    highlight(p, 124, 160, 10, 6, 0.7, 20);
}

// The two parts stay separate polygons because their union is not convex: it has an inward corner
// at (94, 118), behind the neck. The arguments are ignored, so the outline is the same for any
// request.
Outline duckOutline(const DrawArgs&) {
    Outline o;
    o.polygons.push_back(kDuckBody);
    o.polygons.push_back(kDuckHead);
    return o;
}

void drawFlowerPot(Painter& p, const DrawArgs& a) {
    const Rgba terracotta = rgb(214, 112, 70);
    p.begin();
    p.polygon({{52, 214}, {388, 214}, {362, 6}, {72, 6}});
    p.shape(terracotta, 5);
    p.begin();
    // The rim starts at y 210 and the pot's wall ends at 214, so the rim covers the wall's top
    // edge. The rim follows a.w but the wall is fixed around x 220, so they line up at a frame
    // width of 440.
    p.roundRect(6, 210, a.w - 12, 104, 20);
    p.shape(lighter(terracotta, 0.1), 5);
    highlight(p, 120, 120, 20, 60, 0.25);
}

void drawPlantSegment(Painter& p, const DrawArgs& a) {
    const double cx = a.w / 2;
    // The stalk runs the full height with no margin, so segments stacked on each other join
    // without a gap.
    p.line(cx, 0, cx, a.h, rgb(80, 150, 60), 16);
    for (int side : {-1, 1}) {
        p.save();
        p.translate(cx, a.h * 0.5);
        // A scale of -1 mirrors the left leaf. It comes after the move to the stalk, so the mirror
        // axis is the stalk, and before the rotation, so the tilt is mirrored as well and both
        // leaves rise alike. The save and restore keep one leaf's transforms from adding to the
        // next.
        p.scaleBy(side, 1);
        p.rotate(20);
        p.begin();
        p.moveTo(0, 0);
        p.curveTo(30, 40, 80, 36, 96, 4);
        p.curveTo(70, -24, 28, -20, 0, 0);
        p.close();
        p.shape(pal::leaf, 4);
        p.restore();
    }
}

void drawSeed(Painter& p, const DrawArgs& a) {
    const Rgba c = a.color("color", pal::tomato);
    // Flat left side at x 6, pointed bottom at (134, 0), round right side.
    p.begin();
    p.moveTo(10, 40);
    p.lineTo(10, 150);
    p.curveTo(10, 210, 100, 214, 140, 190);
    p.curveTo(170, 170, 166, 80, 134, 4);
    p.curveTo(100, 20, 40, 20, 10, 40);
    p.close();
    p.shape(lighter(c, 0.15), 5);
    p.begin();
    p.moveTo(40, 60);
    p.curveTo(60, 140, 110, 170, 140, 150);
    // This path is left open and only stroked, so it reads as a crease along the seed and not as a
    // second shape.
    p.stroke(withAlpha(darker(c, 0.2), 0.6), 6);
    highlight(p, 50, 170, 16, 10, 0.5, 20);
}

void drawWateringCan(Painter& p, const DrawArgs&) {
    const Rgba c = pal::leaf;
    // Spout from the body to the tip at the upper left (x 8-144, y 326-422).
    p.begin();
    // The band narrows from 60 at the body to 34 at the tip. It is painted before the body, which
    // starts at x 232 and so hides the wide end at (300, 120).
    p.polygon(taperedBand({{300, 120}, {180, 260}, {60, 380}}, 60, 34));
    p.shape(c, 5);
    p.begin();
    p.roundRect(10, 340, 80, 80, 24);
    p.shape(darker(c, 0.1), 5);
    p.begin();
    p.roundRect(232, 8, 392 - 8, 290, 60);
    p.shape(c, 5);
    p.begin();
    p.arc(520, 280, 90, -30, 110);
    p.stroke(darker(c, 0.3), 26);
    highlight(p, 320, 220, 50, 18, 0.4);
}

// Rock with crack stages; debris pieces are drawn where they lay.
void drawRock(Painter& p, const DrawArgs& a) {
    // Stage 1 is the whole rock, 2 adds a short crack, 3 a full one, and 4a, 4b and 4c are the
    // three broken pieces. An unknown value draws the whole rock.
    const std::string stage = a.get("stage", "1");
    const std::vector<Pt> outline{{96, 6}, {14, 218}, {54, 308}, {242, 376}, {448, 320}, {514, 132}, {344, 6}};
    const Rgba c = rgb(160, 140, 124);
    // This only builds the path, so the caller still has to paint it. The pieces and the whole
    // rock use the same path, which keeps their edges identical.
    auto rock = [&] {
        p.begin();
        p.blob(outline, 0.55);
    };
    if (stage == "4a" || stage == "4b" || stage == "4c") {
        // The three clip areas meet at (240, 210) and share their cut lines, so the pieces drawn
        // in the same place make up the whole rock again. A cut point has to be changed in each
        // area that uses it. The cut edges get no dark outline, since the outline follows the
        // whole rock.
        p.withClip(
            [&] {
                if (stage == "4a")
                    p.polygon({{0, 200}, {240, 210}, {300, 382}, {0, 382}});
                else if (stage == "4b")
                    p.polygon({{0, 0}, {260, 0}, {240, 210}, {0, 200}});
                else
                    p.polygon({{260, 0}, {528, 0}, {528, 382}, {300, 382}, {240, 210}});
            },
            [&] {
                rock();
                p.shape(c, 5);
            });
        // Leaving here means the pieces carry neither the light patch nor the crack.
        return;
    }
    rock();
    p.shape(c, 5);
    p.begin();
    p.blob({{150, 250}, {260, 320}, {380, 290}, {300, 240}}, 0.7);
    p.fill(withAlpha(pal::white, 0.2));
    if (stage == "2" || stage == "3") {
        p.begin();
        p.moveTo(260, 372);
        p.lineTo(280, 300);
        p.lineTo(240, 240);
        p.lineTo(270, 160);
        // Stage 3 continues the same path from (270, 160) to the rock's bottom edge, so the stage
        // 2 crack seems to grow and does not jump to a new place.
        if (stage == "3") {
            p.lineTo(250, 60);
            p.lineTo(262, 6);
        }
        p.stroke(rgb(90, 76, 66), stage == "3" ? 14 : 8);
    }
    if (stage == "3") {
        p.begin();
        p.star(255, 200, 18, 6, 4, 90, 0);
        p.fill(rgb(255, 240, 160));
    }
}

// The gems, in units of s about their centre (y up). The cut stone of kinds 1 and 2 has a flat
// table, a crown, a short girdle and a pavilion that bends once on each side; its facet lines
// part it into the seven pieces of its outline (game/objects/Gem.cpp): the table facet, a small
// bezel on each side, the two girdle facets and the two main pavilion facets. Kind 3 is a column
// with a pointed top and a bevelled foot, kind 4 a shield with cut top corners, kind 5 a round
// stone.
void gemShape(Painter& p, int kind, double cx, double cy, double s) {
    static const Rgba colours[] = {rgb(230, 50, 80), rgb(60, 190, 110), rgb(160, 90, 210), rgb(60, 120, 230), rgb(255, 180, 40)};
    // Kinds count from 1. A kind above 5 wraps round for its colour, so 6 takes the first one,
    // while its shape falls to the default cut stone.
    const Rgba c = colours[(kind - 1) % 5];
    // Maps gem units to the frame: with cx 100, cy 100 and s 50, the point (0.4, 0.5) lands at
    // (120, 125).
    auto at = [&](double x, double y) { return Pt{cx + x * s, cy + y * s}; };
    // Strokes an open line through the points without closing it. The table's line can therefore
    // start and end at the top corners, where the gem's own outline already draws the edge between
    // them.
    auto facet = [&](std::initializer_list<Pt> points) {
        p.begin();
        bool first = true;
        for (const Pt& q : points) {
            const Pt point = at(q.x, q.y);
            if (first) p.moveTo(point.x, point.y);
            else p.lineTo(point.x, point.y);
            first = false;
        }
        p.stroke(lighter(c, 0.3), 4);
    };
    p.begin();
    switch (kind) {
        case 3:
            p.polygon({at(0, 1), at(0.4, 0.5), at(0.4, -0.6), at(0.25, -0.8), at(-0.25, -0.8), at(-0.4, -0.6), at(-0.4, 0.5)});
            break;
        case 4:
            p.polygon({at(-0.6, 0.7), at(0.6, 0.7), at(0.8, 0.5), at(0.7, -0.2), at(0, -0.9), at(-0.7, -0.2), at(-0.8, 0.5)});
            break;
        case 5: p.ellipse(cx, cy, 0.86 * s, 0.8 * s); break;
        default:
            p.polygon({at(-0.5, 0.75), at(0.5, 0.75), at(0.9, 0.35), at(0.9, 0.25), at(0.5, -0.35), at(0, -0.9),
                       at(-0.5, -0.35), at(-0.9, 0.25), at(-0.9, 0.35)});
    }
    p.shape(c, 4);
    // A kind that reached the default shape by being out of range gets no facet lines, as only 1
    // and 2 are tested here.
    if (kind == 1 || kind == 2) {
        // The table facet's edge, the bezels' and the girdle's tops, the pavilion's facet lines.
        facet({{-0.5, 0.75}, {-0.6, 0.35}, {-0.35, 0}, {0, -0.1}, {0.35, 0}, {0.6, 0.35}, {0.5, 0.75}});
        facet({{-0.9, 0.35}, {-0.6, 0.35}});
        facet({{0.6, 0.35}, {0.9, 0.35}});
        // The end point is the middle of the outline edge from (-0.9, 0.25) to (-0.5, -0.35).
        // Moving either corner means moving this point too, and its mirror on the right, or the
        // line stops short of the edge.
        facet({{-0.35, 0}, {-0.7, -0.05}});
        facet({{0.35, 0}, {0.7, -0.05}});
        facet({{0, -0.1}, {0, -0.9}});
    } else if (kind == 3) {
        // The ridge runs from the tip at 1 to the foot at -0.8, the same heights as in the polygon
        // above.
        p.line(cx, cy + s, cx, cy - 0.8 * s, lighter(c, 0.3), 4);
    }
    highlight(p, cx - 0.3 * s, cy + 0.45 * s, 0.16 * s, 0.08 * s, 0.7, 20);
}

void drawGem(Painter& p, const DrawArgs& a) {
    const int kind = a.integer("kind", 1);
    const double c = a.w / 2;
    // Only the presence of the argument counts, not its value. At a.w 200 the disc has radius 94
    // and the gem a scale of 60, so its corners stay well inside the disc; without the badge the
    // scale is 86.
    if (a.has("badge")) {
        p.begin();
        p.circle(c, c, c - 6);
        p.shape(pal::cream, 5);
        gemShape(p, kind, c, c, c * 0.6);
        return;
    }
    // The highest point of any kind is 1 unit from the centre, so 14 units stay free for the
    // outline.
    gemShape(p, kind, c, c, c - 14);
}

void drawGlowStar(Painter& p, const DrawArgs& a) {
    const Rgba c = a.color("color", pal::sun);
    const double m = a.w / 2;
    // The glow comes first so that it lies behind the star. The star's points reach only 0.72 of
    // the half width, which leaves a ring where the glow shows.
    glow(p, m, m, m, c, 0.5);
    p.begin();
    p.star(m, m, m * 0.72, m * 0.34, 5, 90, 0.45);
    p.shape(c, 5);
    // The eyes and mouth use fixed offsets from the centre, so the face keeps its size when the
    // star is drawn larger.
    for (int side : {-1, 1}) {
        p.begin();
        p.circle(m + side * 14, m + 6, 5);
        p.fill(pal::ink);
    }
    p.begin();
    // With y up, the angles 200 to 340 trace the lower part of the circle, which makes a smile.
    p.arc(m, m - 6, 10, 200, 340);
    p.stroke(pal::ink, 4);
}

void drawScoreBoard(Painter& p, const DrawArgs& a) {
    const std::string style = a.get("style");
    const double w = a.w, h = a.h;
    // Night and farm boards share the wooden frame and differ in the panel colour. A style not
    // named here gets the same frame and panel as the farm, but without the post.
    Rgba frame = style == "space" ? rgb(60, 70, 140) : (style == "sport" ? pal::tangerine : pal::wood);
    // The sports board's digits are olive (120, 120, 60), so its display is light: a navy bezel around
    // a cream face keeps the look of a score board and gives the digits over 4:1.
    Rgba panel = style == "space" ? rgb(24, 30, 80) : (style == "night" ? rgb(60, 44, 40) : (style == "sport" ? rgb(50, 60, 80) : rgb(110, 70, 44)));
    if (style == "farm") {
        p.begin();
        p.roundRect(w / 2 - 20, 4, 40, h * 0.5, 8);
        p.shape(pal::wood, 4);
    }
    // The farm board is raised to show its post, while the top stays at h - 10 in each style. At h
    // 400 the post spans y 4 to 204 and the board 140 to 390, so the board, painted later, hides
    // the post's upper end.
    double y0 = style == "farm" ? h * 0.35 : 10;
    p.begin();
    p.roundRect(10, y0, w - 20, h - y0 - 10, 40);
    p.shape(frame, 6);
    p.begin();
    p.roundRect(40, y0 + 30, w - 80, h - y0 - 70, 24);
    p.fill(panel);
    if (style == "sport") {
        p.begin();
        // The cream face is inset by 14 on all four sides of the panel, and the strip left over
        // forms the bezel.
        p.roundRect(54, y0 + 44, w - 108, h - y0 - 98, 14);
        p.fill(rgb(252, 248, 232));
    }
    if (style == "space") {
        Rng rng = a.rng();
        for (int i = 0; i < 10; ++i) {
            p.begin();
            // The ranges keep the stars' 7-unit points inside the panel, which starts at x 40 and
            // ends at y h - 40.
            p.star(rng.range(60, w - 60), rng.range(y0 + 40, h - 50), 7, 3, 4, 90, 0);
            p.fill(withAlpha(pal::white, 0.7));
        }
    }
    if (style == "sport") {
        p.begin();
        p.circle(w * 0.45, h - 24, 18);
        p.shape(pal::tangerine, 3);
    }
    if (style == "night") {
        glow(p, w - 70, h - 60, 30, rgb(220, 255, 120), 0.9);
    }
}

void drawBasketball(Painter& p, const DrawArgs& a) {
    const double c = a.w / 2, r = c - 6;
    p.begin();
    p.circle(c, c, r);
    p.shape(pal::tangerine, 5);
    p.line(c - r, c, c + r, c, rgb(120, 60, 30), 5);
    p.line(c, c - r, c, c + r, rgb(120, 60, 30), 5);
    p.begin();
    p.arc(c - r * 1.1, c, r * 0.8, -50, 50);
    p.stroke(rgb(120, 60, 30), 5);
    p.begin();
    p.arc(c + r * 1.1, c, r * 0.8, 130, 230);
    p.stroke(rgb(120, 60, 30), 5);
    highlight(p, c - r * 0.4, c + r * 0.45, r * 0.2, r * 0.1, 0.4, 30);
}

void drawBoombox(Painter& p, const DrawArgs& a) {
    const double w = a.w, h = a.h;
    p.begin();
    p.arc(w / 2, h - 66, 48, 20, 160);
    p.stroke(rgb(80, 80, 96), 14);
    p.begin();
    p.roundRect(6, 6, w - 12, h - 60, 26);
    p.shape(pal::sky, 5);
    // Both speakers use the same sizes and sit at a quarter and three quarters of the width, so
    // they stay symmetrical at any width.
    for (double x : {w * 0.25, w * 0.75}) {
        p.begin();
        p.circle(x, h * 0.38, 48);
        p.shape(rgb(70, 70, 86), 4);
        p.begin();
        p.circle(x, h * 0.38, 20);
        p.fill(rgb(130, 130, 150));
    }
    p.begin();
    p.roundRect(w / 2 - 30, h * 0.5, 60, 26, 6);
    p.fill(pal::cream);
}

void drawHoop(Painter& p, const DrawArgs& a) {
    const double w = a.w, h = a.h;
    // The net is a separate picture from the pole, board and rim, so it can be placed apart from
    // them. Any other value of the part draws the latter.
    if (a.get("part") == "net") {
        for (int i = 0; i <= 8; ++i) {
            // Dividing by 8.0 keeps the fraction; an integer division would give 0 for all but the
            // last strand.
            double t = i / 8.0;
            p.line(20 + t * (w - 40), h - 6, w * 0.25 + t * w * 0.5, 10, pal::white, 6);
            // Each top point also gets a line to the mirrored bottom point, and the crossings make
            // the mesh. For i 0 the two lines from x 20 end at 0.25 w and 0.75 w.
            p.line(20 + t * (w - 40), h - 6, w * 0.25 + (1 - t) * w * 0.5, 10, withAlpha(pal::white, 0.8), 5);
        }
        p.line(20, h - 6, w - 20, h - 6, pal::white, 8);
        return;
    }
    p.begin();
    p.roundRect(0.05 * w, 0, 0.1 * w, h, 10);
    p.shape(rgb(120, 126, 140), 5);
    p.begin();
    p.roundRect(0.15 * w, 0.6 * h, 0.1 * w, 0.4 * h - 4, 10);
    p.shape(pal::white, 5);
    // The bracket stops at 0.9 w - 30, exactly where the rim ellipse has its left end.
    p.line(0.25 * w, 0.73 * h, 0.9 * w - 30, 0.73 * h, pal::tomato, 14);
    p.begin();
    p.ellipse(0.9 * w, 0.73 * h, 30, 10);
    p.stroke(pal::tomato, 10);
}

// A plump pillow: a cushion whose sides dip in between four puffed corners, a seam around it, a soft
// shade at the bottom and little tassels on the corners.
void drawPillow(Painter& p, const DrawArgs& a) {
    const double w = a.w, h = a.h, m = 20;
    const Rgba cloth = rgb(252, 250, 255), rim = rgb(170, 176, 200);
    // Builds the path only. A larger inset moves the sides in and also flattens the dips and
    // corners: at 0 the dip is 9 and k is 10, at 9 they are 5.4 and 5.5. The seam thus follows the
    // edge but is a little straighter.
    auto cushion = [&](double inset) {
        const double l = m + inset, r = w - m - inset, b = m + inset, t = h - m - inset, dip = 9 - inset * 0.4;
        const double cx = w / 2, cy = h / 2, k = 10 - inset * 0.5;
        p.blob({{l + k, b + k * 0.6}, {cx, b + dip}, {r - k, b + k * 0.6}, {r - dip * 0.6, cy}, {r - k, t - k * 0.6}, {cx, t - dip}, {l + k, t - k * 0.6},
                {l + dip * 0.6, cy}},
               0.9);
    };
    // Tassels first, so the cushion's corners cover their roots.
    for (double x : {m + 10, w - m - 10})
        for (double y : {m + 6, h - m - 6}) {
            // The signs point away from the pillow's centre, so one set of offsets serves all four
            // corners.
            const double dx = x < w / 2 ? -1 : 1, dy = y < h / 2 ? -1 : 1;
            p.line(x, y, x + dx * 18, y + dy * 14, pal::bubblegum, 5);
            p.begin();
            p.circle(x + dx * 20, y + dy * 16, 6);
            p.shape(pal::bubblegum, 2.5);
        }
    p.begin();
    cushion(0);
    p.fillKeep(cloth);
    p.save();
    p.clipKeep();
    p.begin();
    // The shade's centre lies below the cushion, so only its upper part falls on the cloth. The
    // clip cuts off the rest.
    p.ellipse(w / 2 + 30, m - 10, w * 0.55, h * 0.32);
    p.fill(withAlpha(rgb(214, 220, 240), 0.8));
    p.restore();
    p.stroke(rim, 5);
    p.begin();
    cushion(9);
    // The dash pattern stays set on the painter, so solid() has to follow the seam's stroke or
    // later lines would be dashed too.
    p.dashed(8, 7);
    p.stroke(withAlpha(rim, 0.7), 2.5);
    p.solid();
    highlight(p, w * 0.36, h * 0.66, 36, 12, 0.9, 8);
}

void drawPiano(Painter& p, const DrawArgs& a) {
    const double w = a.w, h = a.h;
    p.begin();
    p.roundRect(6, 6, w - 12, h - 12, 16);
    p.shape(rgb(120, 70, 50), 5);
    p.begin();
    p.roundRect(20, h * 0.3, w - 40, h * 0.22, 4);
    p.fill(pal::white);
    for (double x = 20; x < w - 30; x += 22) {
        p.line(x, h * 0.3, x, h * 0.52, rgb(180, 180, 190), 2);
        p.begin();
        // The black key ends at 0.52 h, level with the top of the white strip. It spans x + 15 to
        // x + 27 and so straddles the line between two white keys at x + 22.
        p.roundRect(x + 15, h * 0.4, 12, h * 0.12, 2);
        p.fill(pal::ink);
    }
}

void drawBarrel(Painter& p, const DrawArgs& a) {
    const double w = a.w, h = a.h;
    p.begin();
    // The points at half height lie 14 units further out than those near the ends, which gives the
    // staves their bulge.
    p.blob({{10, h / 2}, {24, h - 10}, {w / 2, h - 6}, {w - 24, h - 10}, {w - 10, h / 2}, {w - 24, 10}, {w / 2, 6}, {24, 10}}, 0.7);
    p.shape(pal::wood, 5);
    for (double y : {h * 0.22, h * 0.78}) p.line(14, y, w - 14, y, rgb(130, 136, 150), 10);
}

void drawBushes(Painter& p, const DrawArgs& a) {
    // One generator serves all the bushes in turn, so an extra draw for one bush changes the look
    // of those after it.
    Rng rng = a.rng();
    // Bushes stand 150 apart with a half width of 120, so neighbours overlap and no gap shows. The
    // loop runs past the right edge so that the last one can cover it.
    for (double x = 40; x < a.w + 60; x += 150) {
        // Bushes in the last 520 units are lower. At a.w 1000 the centres run 40, 190, 340, 490
        // and so on, and those from 490 on get 140 instead of 240.
        double top = x > a.w - 520 ? 140 : 240;
        p.begin();
        p.blob(bumpyEllipse(x, 0, 120, top, 7, 0.08, rng.unit()));
        p.shape(rng.unit() < 0.5 ? rgb(90, 170, 70) : rgb(110, 186, 80), 5);
        for (int i = 0; i < 2; ++i) {
            p.begin();
            p.circle(x + rng.range(-60, 60), rng.range(30, top * 0.7), 14);
            p.shape(pal::tomato, 3);
        }
    }
}

void drawSoftDisc(Painter& p, const DrawArgs& a) {
    const double c = a.w / 2;
    p.begin();
    p.circle(c, c, c - 1);
    // White is solid up to c - 5 and fades to nothing at c - 1, which is the circle's own edge, so
    // no hard rim is left. The inner radius stays positive only for a width above 10.
    p.fillRadial(c, c, c - 5, pal::white, c - 1, withAlpha(pal::white, 0));
}

void drawEraser(Painter& p, const DrawArgs& a) {
    p.save();
    // Moving the origin to the centre first lets the eraser tilt about its own middle. The two
    // halves then meet at x 0.
    p.translate(a.w / 2, a.h / 2);
    p.rotate(-10);
    p.begin();
    p.roundRect(-70, -36, 70, 72, 12);
    p.shape(pal::bubblegum, 4);
    p.begin();
    p.roundRect(0, -36, 70, 72, 12);
    p.shape(pal::sky, 4);
    p.restore();
}

void drawPaintPot(Painter& p, const DrawArgs& a) {
    const std::string colour = a.get("color", "red");
    const bool on = a.integer("on", 0) == 1;
    // Red has no case of its own: it and any unknown name end in tomato.
    Rgba c = colour == "cyan" ? rgb(60, 200, 220) : (colour == "orange" ? pal::tangerine : (colour == "green" ? pal::leaf : pal::tomato));
    const double w = a.w;
    // The glow is painted before the pot so that it shows only around it.
    if (on) glow(p, w / 2, 110, 100, c, 0.55);
    Rgba body = on ? pal::white : rgb(226, 228, 234);
    p.begin();
    p.polygon({{30, 150}, {w - 30, 150}, {w - 44, 14}, {44, 14}});
    p.shape(body, 5);
    p.line(34, 90, w - 34, 90, on ? c : darker(c, 0.2), 16);
    p.begin();
    // The paint's surface has the same centre height and width as the pot's top edge, so it covers
    // that edge and gives the pot its round opening.
    p.ellipse(w / 2, 150, w / 2 - 30, 20);
    p.shape(on ? c : darker(c, 0.2), 4);
    // A brush leaning in the pot.
    p.line(w / 2 + 10, 150, w / 2 + 50, 210, pal::wood, 10);
    if (on) {
        p.begin();
        p.roundRect(8, 8, w - 16, 204, 30);
        p.stroke(withAlpha(c, 0.8), 6);
    }
}

void drawCrankWheel(Painter& p, const DrawArgs& a) {
    const double c = a.w / 2, r = c - 10;
    p.begin();
    p.circle(c, c, r);
    p.circle(c, c, r - 22);
    // Both circles are in one path, and the even-odd rule leaves the inner one empty, which makes
    // a ring. The rule stays set on the painter, so it is switched back straight after.
    p.evenOdd(true);
    p.shape(pal::tomato, 5);
    p.evenOdd(false);
    for (int i = 0; i < 6; ++i) {
        double ang = rad(i * 60);
        // The ring's inner edge lies at r - 22 and the spokes go to r - 16, so they reach 6 units
        // into it and leave no gap.
        p.line(c, c, c + std::cos(ang) * (r - 16), c + std::sin(ang) * (r - 16), darker(pal::tomato, 0.2), 12);
    }
    p.begin();
    p.circle(c, c, 24);
    p.shape(pal::sun, 4);
    p.begin();
    p.circle(c + r - 10, c, 20);
    p.shape(pal::sun, 4);
}

void drawWheelStand(Painter& p, const DrawArgs& a) {
    const double w = a.w, h = a.h;
    p.begin();
    p.roundRect(10, 6, w - 20, 60, 14);
    p.shape(pal::wood, 5);
    p.begin();
    // The post starts at y 60, while the base reaches 66, so the two are joined. The cap at the
    // end hides the post's top corners.
    p.polygon({{w / 2 - 50, 60}, {w / 2 + 50, 60}, {w / 2 + 22, h - 20}, {w / 2 - 22, h - 20}});
    p.shape(rgb(150, 156, 170), 5);
    p.begin();
    p.circle(w / 2, h - 26, 18);
    p.shape(rgb(120, 126, 140), 4);
}

void drawVolcano(Painter& p, const DrawArgs& a) {
    const double w = a.w, h = a.h;
    p.begin();
    p.blob({{8, 8}, {w - 8, 8}, {w * 0.62, h - 30}, {w * 0.5, h - 20}, {w * 0.38, h - 30}}, 0.35);
    p.shape(rgb(170, 120, 80), 5);
    p.begin();
    p.ellipse(w / 2, h - 30, 56, 16);
    p.shape(rgb(230, 90, 50), 4);
    p.begin();
    // The lava starts inside the crater ellipse and has the same colour, so it seems to spill over
    // the rim.
    p.blob({{w * 0.42, h - 40}, {w * 0.58, h - 40}, {w * 0.62, h * 0.6}, {w * 0.5, h * 0.66}, {w * 0.4, h * 0.56}}, 0.6);
    p.fill(withAlpha(rgb(230, 90, 50), 0.9));
    p.begin();
    p.ellipse(w / 2, 20, w * 0.44, 16);
    p.fill(withAlpha(pal::leaf, 0.9));
}

void drawDrop(Painter& p, const DrawArgs& a) {
    const Rgba c = a.color("color", pal::sky);
    const double w = a.w, h = a.h;
    p.begin();
    // The path starts and ends at the tip, and the right and left sides mirror each other. A curve
    // does not reach its control points, so the bottom lies above their y of 10: at h 60 it is at
    // about 12.5.
    p.moveTo(w / 2, h - 4);
    p.curveTo(w / 2 + 10, h - 30, w - 6, h * 0.45, w - 6, h * 0.33);
    p.curveTo(w - 6, 10, 6, 10, 6, h * 0.33);
    p.curveTo(6, h * 0.45, w / 2 - 10, h - 30, w / 2, h - 4);
    p.close();
    p.shape(c, 4);
    highlight(p, w * 0.36, h * 0.36, 6, 10, 0.6);
}

void drawDropCounter(Painter& p, const DrawArgs& a) {
    const double w = a.w, h = a.h;
    p.begin();
    // The box starts 40 units left of the frame, which is also its corner radius, so the rounded
    // corners fall outside and the box seems to come in from the edge. Its right side is at 0.9 w.
    p.roundRect(-40, 20, w * 0.9 + 40, h - 40, 40);
    p.shape(pal::cream, 6);
    // Sugar-water bottle at the left.
    p.begin();
    p.roundRect(30, 50, 130, 190, 30);
    p.shape(withAlpha(rgb(200, 230, 250), 0.9), 5);
    p.begin();
    p.roundRect(36, 56, 118, 110, 26);
    p.fill(withAlpha(pal::sky, 0.6));
    // Number window centred at (0.775 w, 0.6 h).
    p.begin();
    p.roundRect(w * 0.775 - 90, h * 0.6 - 60, 180, 120, 20);
    p.shape(rgb(250, 250, 230), 5);
    // Dropper nozzle ending at the bottom edge at x 0.78 w.
    p.begin();
    p.polygon({{w * 0.78 - 24, h * 0.4}, {w * 0.78 + 24, h * 0.4}, {w * 0.78 + 8, 2}, {w * 0.78 - 8, 2}});
    p.shape(rgb(180, 186, 200), 4);
    // The tube runs from the bottle's right side at x 160 to the top of the nozzle, so it has to
    // move with either of them.
    p.line(160, 160, w * 0.78, h * 0.4, withAlpha(pal::sky, 0.8), 14);
}

void drawBalloon(Painter& p, const DrawArgs& a) {
    const Rgba c = a.color("color", pal::tomato);
    const double w = a.w, h = a.h;
    // The ropes come first because their upper ends, at y 80, are covered by the envelope and the
    // collar.
    for (int side : {-1, 1}) p.line(w / 2 + side * 30, 4, w / 2 + side * 50, 80, rgb(140, 110, 80), 4);
    p.begin();
    p.moveTo(w / 2 - 40, 70);
    p.curveTo(w / 2 - 160, 150, 10, h - 30, w / 2, h - 6);
    p.curveTo(w - 10, h - 30, w / 2 + 160, 150, w / 2 + 40, 70);
    p.close();
    p.fillKeep(c);
    p.save();
    // The stripes are taller than the envelope, reaching 1.05 h, so they need the clip to follow
    // its curve.
    p.clipKeep();
    for (double x : {w * 0.3, w * 0.7}) {
        p.begin();
        p.ellipse(x, h * 0.55, 22, h * 0.5);
        // A yellow or very light envelope gets red stripes, since white ones would hardly show on
        // it. For example, red 1.0 and green 0.78 passes both tests.
        p.fill(c.r > 0.9 && c.g > 0.7 ? pal::tomato : pal::white);
    }
    p.restore();
    p.begin();
    // The stripes replaced the current path, so the envelope is built again for its outline. These
    // points have to match the first set, or the outline leaves the fill. Stroking after the
    // stripes keeps the line unbroken.
    p.moveTo(w / 2 - 40, 70);
    p.curveTo(w / 2 - 160, 150, 10, h - 30, w / 2, h - 6);
    p.curveTo(w - 10, h - 30, w / 2 + 160, 150, w / 2 + 40, 70);
    p.close();
    p.stroke(darker(c, 0.4), 5);
    p.begin();
    p.roundRect(w / 2 - 40, 60, 80, 20, 6);
    p.shape(pal::wood, 4);
    highlight(p, w * 0.32, h * 0.72, 18, 34, 0.35, -20);
}

void drawBalloonBasket(Painter& p, const DrawArgs& a) {
    // The default is the same as the envelope's, so the two match when neither is given a colour.
    const Rgba c = a.color("color", pal::tomato);
    const double w = a.w, h = a.h;
    p.begin();
    p.polygon({{10, h - 24}, {w - 10, h - 24}, {w - 24, 6}, {24, 6}});
    p.shape(rgb(210, 160, 100), 5);
    for (double y = 24; y < h - 24; y += 18) p.line(18, y, w - 18, y, rgb(170, 120, 70), 3);
    p.begin();
    // The band is painted last and covers both the basket's top edge at h - 24 and the end of the
    // weave.
    p.roundRect(4, h - 30, w - 8, 26, 10);
    p.shape(c, 4);
}

void drawPumpHandle(Painter& p, const DrawArgs& a) {
    const double w = a.w, h = a.h;
    p.begin();
    // The rod starts at y 0 with no margin below. Its top reaches 10 units into the grip, which is
    // painted over it.
    p.roundRect(w / 2 - 12, 0, 24, h - 40, 8);
    p.shape(rgb(170, 176, 190), 4);
    p.begin();
    p.roundRect(10, h - 50, w - 20, 44, 22);
    p.shape(pal::tomato, 5);
}

void drawPumpTank(Painter& p, const DrawArgs& a) {
    const double w = a.w, h = a.h;
    p.begin();
    p.roundRect(30, 10, w - 60, h - 30, 40);
    p.shape(pal::sky, 5);
    p.begin();
    p.roundRect(w / 2 - 24, h - 30, 48, 24, 8);
    p.shape(rgb(150, 156, 170), 4);
    p.begin();
    p.circle(w / 2, h * 0.55, 44);
    p.shape(pal::white, 4);
    // The needle is about 33 units long, so it stays within the dial's radius of 44.
    p.line(w / 2, h * 0.55, w / 2 + 26, h * 0.55 + 20, pal::tomato, 5);
    p.begin();
    p.roundRect(4, 40, 40, 30, 10);
    p.shape(rgb(150, 156, 170), 4);
}

void drawHoseNozzle(Painter& p, const DrawArgs& a) {
    const double w = a.w, h = a.h;
    p.begin();
    p.polygon({{6, h / 2 - 10}, {6, h / 2 + 10}, {w * 0.4, h / 2 + 24}, {w * 0.4, h / 2 - 24}});
    p.shape(pal::silver, 4);
    p.begin();
    // The three pieces overlap by a few hundredths of the width, and each later one covers the
    // joint before it: the cone ends at 0.4 w and the grip starts at 0.38 w.
    p.roundRect(w * 0.38, 10, w * 0.44, h - 20, 14);
    p.shape(pal::leaf, 4);
    p.begin();
    p.roundRect(w * 0.78, 16, w * 0.2, h - 32, 8);
    p.shape(rgb(60, 70, 80), 4);
}

void drawRopeLink(Painter& p, const DrawArgs& a) {
    // Tiles along x: the band runs edge to edge with square ends.
    p.begin();
    p.roundRect(0, 3, a.w, a.h - 6, 0);
    p.fill(rgb(80, 150, 70));
    p.line(0, a.h / 2 + 2, a.w, a.h / 2 + 2, withAlpha(pal::white, 0.35), 2);
}

void drawCrumb(Painter& p, const DrawArgs& a) {
    const Rgba c = a.color("color", pal::soil);
    p.begin();
    // The half axes are 0.38 and 0.32 of the frame, which leaves a margin for the bumps and the
    // outline.
    p.blob(bumpyEllipse(a.w / 2, a.h / 2, a.w * 0.38, a.h * 0.32, 4, 0.12));
    p.shape(c, 3);
}

void drawSpeck(Painter& p, const DrawArgs&) {
    p.begin();
    // The points are fixed between 3 and 13 and do not scale with the frame.
    p.blob({{3, 7}, {8, 13}, {13, 9}, {11, 3}, {5, 3}}, 0.8);
    p.shapeWith(pal::white, rgb(226, 226, 230), 1);
}

}  // namespace

// The draw functions are private to this file, so a prop can be reached only through the name
// given here. A new prop needs its function and a line in this list. The duck alone passes a
// second function, which supplies its outline.
void registerPropRecipes(Registry& r) {
    r.add("toaster", drawToaster);
    r.add("toaster_lever", drawToasterLever);
    r.add("toothbrush", drawToothbrush);
    r.add("dispenser", drawDispenser);
    r.add("bubble", drawBubble);
    r.add("rubber_duck", drawRubberDuck, duckOutline);
    r.add("flower_pot", drawFlowerPot);
    r.add("plant_segment", drawPlantSegment);
    r.add("seed", drawSeed);
    r.add("watering_can", drawWateringCan);
    r.add("rock", drawRock);
    r.add("gem", drawGem);
    r.add("glow_star", drawGlowStar);
    r.add("score_board", drawScoreBoard);
    r.add("basketball", drawBasketball);
    r.add("boombox", drawBoombox);
    r.add("hoop", drawHoop);
    r.add("pillow", drawPillow);
    r.add("piano", drawPiano);
    r.add("barrel", drawBarrel);
    r.add("bushes", drawBushes);
    r.add("soft_disc", drawSoftDisc);
    r.add("eraser", drawEraser);
    r.add("paint_pot", drawPaintPot);
    r.add("crank_wheel", drawCrankWheel);
    r.add("wheel_stand", drawWheelStand);
    r.add("volcano", drawVolcano);
    r.add("drop", drawDrop);
    r.add("drop_counter", drawDropCounter);
    r.add("balloon", drawBalloon);
    r.add("balloon_basket", drawBalloonBasket);
    r.add("pump_handle", drawPumpHandle);
    r.add("pump_tank", drawPumpTank);
    r.add("hose_nozzle", drawHoseNozzle);
    r.add("rope_link", drawRopeLink);
    r.add("crumb", drawCrumb);
    r.add("speck", drawSpeck);
}

}  // namespace art
