// Furniture and room props: tables and counters, the bed, blanket and curtain, clocks, shelves, cups.
#include "recipes/Common.h"

namespace art {
namespace {

// A table seen slightly from above: top plane from `top` (fraction of h) up to the top edge, a front
// edge band under it and, for counters, a front face down to the bottom.
void drawTable(Painter& p, const DrawArgs& a) {
    // drawTable is registered under both "table" and "conveyor", so a recipe named "conveyor" gets
    // the belt whatever its style parameter says.
    const std::string style = a.recipe.name == "conveyor" ? "conveyor" : a.get("style");
    const Day d = dayOf(a);
    const double w = a.w, h = a.h;
    Rgba wood = furnitureColor(d);
    if (style == "lab") wood = rgb(236, 240, 246);
    if (style == "dinner") wood = rgb(250, 246, 236);
    if (style == "display") wood = rgb(120, 96, 80);
    if (style == "art") wood = rgb(230, 200, 150);
    // Kept as a fraction of the height, with y counted upwards. Kitchen and lab replace the
    // recipe's "edge" with a fixed value, while workbench reads "top" instead, 0.3 if it isn't
    // given.
    double edge = a.num("edge", 0.5);  // the front edge line where things rest
    if (style == "kitchen") edge = 0.5;
    if (style == "lab") edge = 0.45;
    if (style == "workbench") edge = a.num("top", 0.3);
    if (style == "garden") edge = 0.36;
    if (style == "sink") edge = 0.0;
    const double edgeY = edge * h;
    if (style == "sink") {
        // Counter with ledges at 54-70 px and a basin between x 610 and 1306, faucet at the back.
        const Rgba c = d == Day::Museum ? rgb(236, 234, 240) : (d == Day::Farm ? rgb(190, 130, 80) : rgb(240, 244, 250));
        p.begin();
        p.roundRect(4, 4, w - 8, 62, 10);
        p.shape(c, 5);
        p.begin();
        p.roundRect(4, 60, w - 8, h * 0.7 - 60, 16);
        p.shape(lighter(c, 0.2), 5);
        // The texture goes on before the basin and faucet, so those keep flat colours. Its box
        // runs from 4 to h * 0.7 - 4 and so spans both counter pieces.
        material(p, d, 4, 4, w - 8, h * 0.7 - 8, a.seed, 0.6);
        p.begin();
        // Basin, faucet and drain share the centre x = 958 in fixed pixels; they don't follow w,
        // so a change of canvas width leaves them where they are. The ellipse covers x 628 to
        // 1288.
        p.ellipse(958, 120, 330, 70);
        p.shape(rgb(200, 226, 240), 5);
        p.begin();
        p.roundRect(930, 150, 56, 110, 20);
        p.shape(rgb(200, 206, 216), 4);
        p.begin();
        p.roundRect(900, 240, 120, 30, 12);
        p.shape(rgb(200, 206, 216), 4);
        p.begin();
        p.circle(958, 120, 16);
        p.fill(rgb(150, 160, 176));
        return;
    }
    if (style == "garden") {
        p.begin();
        p.roundRect(0, 0, w, 0.36 * h, 0);
        p.shape(pal::wood, 5);
        p.begin();
        // Soil starts at 0.35 h, slightly below the front plank's top at 0.36 h, so it laps over
        // that plank's upper outline and leaves no gap.
        p.roundRect(0, 0.35 * h, w, 0.29 * h, 0);
        p.fill(pal::soil);
        Rng rng(a.seed);
        for (int i = 0; i < 40; ++i) {
            p.begin();
            p.circle(rng.range(0, w), rng.range(0.38, 0.6) * h, rng.range(4, 10));
            p.fill(darker(pal::soil, 0.2));
        }
        p.begin();
        p.roundRect(0, 0.64 * h, w, 0.36 * h - 4, 0);
        p.shape(pal::wood, 5);
        // Grooves split each plank in thirds: 0.12 and 0.24 in the front one (0 to 0.36), 0.76 and
        // 0.88 in the back one (0.64 to 1).
        for (double y : {0.12, 0.24, 0.76, 0.88}) p.line(0, y * h, w, y * h, darker(pal::wood, 0.25), 3);
        return;
    }
    if (style == "conveyor") {
        p.begin();
        p.roundRect(0, 90, w, h - 94, 0);
        p.fill(rgb(200, 206, 216));
        p.begin();
        // The belt sits at a fixed height, y 36 to 92. The rollers below it have centre 20 and
        // radius 16, so their tops just touch the belt at 36, and the slanted marks stay inside it
        // at 38 to 90. Moving one of these means moving the others.
        p.roundRect(0, 36, w, 56, 0);
        p.fill(rgb(90, 96, 110));
        for (double x = 0; x < w; x += 60) p.line(x, 38, x + 20, 90, withAlpha(rgb(130, 136, 150), 0.8), 4);
        for (double x = 30; x < w; x += 120) {
            p.begin();
            p.circle(x, 20, 16);
            p.shape(rgb(160, 166, 180), 3);
        }
        return;
    }
    // The top plane, then the front edge and apron.
    p.begin();
    p.roundRect(2, edgeY, w - 4, h - edgeY - 2, 18);
    p.shape(style == "dinner" ? pal::white : lighter(wood, 0.12), 5);
    if (style == "dinner") {
        p.begin();
        p.roundRect(2, edgeY, w - 4, h - edgeY - 2, 18);
        // A faint wash of the day's cloth colour over white. The apron further down picks the same
        // colour at full strength, so the two choices must stay in step.
        p.fill(withAlpha(d == Day::Farm ? pal::tomato : (d == Day::Museum ? pal::grape : pal::sky), 0.18));
        for (double x = 60; x < w; x += 120) p.line(x, edgeY, x + 30, h - 4, withAlpha(pal::white, 0.6), 10);
    } else {
        material(p, d, 2, edgeY, w - 4, h - edgeY - 2, a.seed, 1.0);
    }
    // The front band hangs down from the edge line but is capped at 0.3 h + 20. With h = 400 and
    // edge 0.5, edgeY is 200 and the cap 140, so the band covers y 60 to 210. With edge 0.3, edgeY
    // is 120 and it reaches the bottom. The extra 10 above edgeY laps over the top plane's lower
    // outline.
    const double apron = std::min(edgeY, 0.3 * h + 20);
    p.begin();
    p.roundRect(2, edgeY - apron, w - 4, apron + 10, 10);
    p.shape(style == "dinner" ? (d == Day::Farm ? pal::tomato : (d == Day::Museum ? pal::grape : pal::sky)) : wood, 5);
    if (style == "art") {
        Rng rng(a.seed);
        for (int i = 0; i < 8; ++i) {
            p.begin();
            // Paint splats land on the front face, below the edge line. The max keeps the upper
            // limit above the lower one of 10 when the edge is very low: edgeY = 15 gives the
            // range 10 to 12.
            p.blob(bumpyEllipse(rng.range(60, w - 60), rng.range(10, std::max(12.0, edgeY - 10)), 26, 16, 5, 0.2, rng.unit()));
            p.fill(paletteColor(rng.next()));
        }
    }
    if (style == "display") {
        p.begin();
        p.roundRect(10, 2, w - 20, edgeY - 10, 10);
        p.fill(withAlpha(pal::sun, 0.25));
    }
}

// Painted from back to front: headboard, posts, mattress, pillow. Heights are mostly fixed pixels,
// so the canvas must be well over 420 tall for the inner panel (h - 420) to have any height.
void drawBed(Painter& p, const DrawArgs& a) {
    const double w = a.w, h = a.h;
    // Headboard with two posts, pillow, mattress edge.
    p.begin();
    p.roundRect(80, 300, w - 160, h - 310, 120);
    p.shape(pal::wood, 6);
    p.begin();
    p.roundRect(140, 340, w - 280, h - 420, 90);
    p.fill(lighter(pal::wood, 0.2));
    // Each post is 70 wide, so starting at 40 and at w - 110 leaves the same 40 pixel margin on
    // both sides.
    for (double x : {40.0, w - 110}) {
        p.begin();
        p.roundRect(x, 0, 70, h - 60, 30);
        p.shape(darker(pal::wood, 0.1), 6);
        p.begin();
        p.circle(x + 35, h - 52, 40);
        p.shape(darker(pal::wood, 0.1), 6);
    }
    p.begin();
    // The mattress reaches up to 340 and hides the foot of the headboard, which starts at 300. The
    // pillow, centred at 420 with a half height near 90, then overlaps the mattress by about 10.
    p.roundRect(110, 0, w - 220, 340, 40);
    p.shape(pal::white, 6);
    p.begin();
    p.blob(bumpyEllipse(w / 2, 420, 330, 90, 6, 0.05));
    p.shape(pal::cream, 6);
    highlight(p, w / 2 - 120, 460, 90, 20, 0.6);
}

void drawBlanket(Painter& p, const DrawArgs& a) {
    const double w = a.w, h = a.h;
    p.begin();
    p.roundRect(6, 6, w - 12, h - 12, 40);
    p.shape(pal::sky, 6);
    // The first lambda gives the clip path, the second draws inside it. The path repeats the
    // blanket's own rectangle, so stars and seams stop at its rounded edge; change both together.
    p.withClip([&] { p.roundRect(6, 6, w - 12, h - 12, 40); },
               [&] {
                   for (double x = 90; x < w; x += 160)
                       for (double y = 30; y < h; y += 120) {
                           p.begin();
                           p.star(x, y, 22, 10, 5, 90, 0.5);
                           p.fill(withAlpha(pal::white, 0.6));
                       }
                   for (double x = 0; x < w; x += 160) p.line(x, 0, x, h, withAlpha(darker(pal::sky, 0.2), 0.5), 4);
               });
    // Folded hem along the top.
    p.begin();
    // The hem comes after the pattern and covers any stars and seams beneath it. Its top, h - 6,
    // lines up with the blanket's top.
    p.roundRect(6, h - 70, w - 12, 64, 30);
    p.shape(pal::white, 6);
}

// Left half of a window curtain; frame k of n draws it from closed (1) to open (n).
void drawCurtain(Painter& p, const DrawArgs& a) {
    const double w = a.w, h = a.h;
    const int k = a.integer("frame", 1), n = a.integer("of", 7);
    // Opening runs from 0 at the first frame to 1 at the last: with n = 7, frame 4 gives 0.5. A
    // single-frame curtain stays closed, which also avoids dividing by zero.
    const double t = n > 1 ? (k - 1.0) / (n - 1.0) : 0;
    // The cloth narrows to 22% of its closed width. For w = 408 it goes from 400 when closed
    // through 244 halfway to 88 when open.
    const double clothW = (w - 8) * (1 - 0.78 * t);
    const int folds = 5;
    const Rgba c = pal::tomato;
    std::vector<Pt> edge;
    p.begin();
    p.moveTo(4, h - 30);
    for (int i = 0; i <= folds * 2; ++i) {
        double x = 4 + clothW * i / (folds * 2);
        edge.push_back({x, h - 30 - ((i % 2) ? 8 : 0)});
    }
    p.lineTo(4 + clothW, h - 30);
    // The free edge sways inwards as it gathers.
    p.curveTo(4 + clothW + 10 * (1 - t), h * 0.6, 4 + clothW - 30 * t, h * 0.25, 4 + clothW * (1 - 0.1 * t), 8);
    p.lineTo(4, 8);
    p.close();
    p.shape(c, 5);
    // Skips both outer edges, so five folds give four shadow lines. They draw closer together as
    // clothW shrinks.
    for (int i = 1; i < folds; ++i) {
        double x = 4 + clothW * i / folds;
        p.line(x, h - 40, x - 6 * t, 16, withAlpha(darker(c, 0.2), 0.7), 8);
    }
    // With seven frames the band is absent at frame 1 and present from frame 2, where t is about
    // 0.17. Its width follows clothW, so it tightens with the cloth.
    if (t > 0.1) {
        // A tie-back holding the gathered cloth.
        p.begin();
        p.roundRect(0, h * 0.42, clothW + 10, 26, 12);
        p.shape(pal::sun, 4);
    }
    // Rod and valance.
    p.begin();
    // Painted last to cover the cloth's upper edge at h - 30 and the tops of the fold lines at h -
    // 40.
    p.roundRect(0, h - 40, w, 40, 16);
    p.shape(darker(c, 0.1), 5);
    p.line(0, h - 14, w, h - 14, pal::wood, 10);
}

void drawAlarmClock(Painter& p, const DrawArgs& a) {
    const double cx = a.w / 2, cy = a.h / 2;
    // Mirrors one leg and one bell to each side. They precede the body so that its disc, radius
    // 102, hides the inner part of the bells.
    for (int side : {-1, 1}) {
        p.line(cx + side * 60, cy - 90, cx + side * 80, cy - 128, darker(pal::tomato, 0.4), 14);
        p.begin();
        p.circle(cx + side * 64, cy + 96, 36);
        p.shape(pal::sun, 5);
    }
    p.line(cx - 40, cy + 124, cx + 40, cy + 124, darker(pal::tomato, 0.4), 10);
    p.begin();
    p.circle(cx, cy, 102);
    p.shape(pal::tomato, 6);
    p.begin();
    p.circle(cx, cy, 82);
    p.shape(pal::cream, 5);
    for (int i = 0; i < 12; ++i) {
        double ang = rad(i * 30);
        // Every third tick, at 12, 3, 6 and 9, starts nearer the centre and is thicker. This face
        // has no hands; drawClockHand paints one as a separate image.
        double r0 = i % 3 == 0 ? 60 : 66;
        p.line(cx + std::cos(ang) * r0, cy + std::sin(ang) * r0, cx + std::cos(ang) * 74, cy + std::sin(ang) * 74, pal::ink, i % 3 == 0 ? 7 : 4);
    }
    highlight(p, cx - 40, cy + 46, 22, 10, 0.5, 30);
}

void drawClockHand(Painter& p, const DrawArgs& a) {
    const double cx = a.w / 2, cy = a.h / 2;
    // The hand points straight up from the canvas centre, so turning the image about its centre
    // swings the hand around its hub. The alarm length of 70 stays inside that clock's cream face,
    // radius 82.
    const double len = a.get("kind") == "alarm" ? 70 : 85;
    p.begin();
    p.polygon(taperedBand({{cx, cy}, {cx, cy + len}}, 12, 5));
    p.fill(pal::ink);
    p.begin();
    p.circle(cx, cy, 11);
    p.fill(pal::tomato);
}

void drawWallClock(Painter& p, const DrawArgs& a) {
    const std::string part = a.get("part", "face");
    // The one centre value serves both axes and the height isn't read, so the clock is centred
    // only on a square canvas.
    const double c = a.w / 2;
    if (part == "face") {
        p.begin();
        p.circle(c, c, 94);
        p.shape(pal::sky, 6);
        p.begin();
        p.circle(c, c, 78);
        p.shape(pal::white, 4);
        for (int i = 0; i < 12; ++i) {
            double ang = rad(i * 30);
            double r0 = i % 3 == 0 ? 58 : 64;
            p.line(c + std::cos(ang) * r0, c + std::sin(ang) * r0, c + std::cos(ang) * 72, c + std::sin(ang) * 72, pal::ink, i % 3 == 0 ? 7 : 4);
        }
    } else if (part == "hands") {
        // Ten past ten.
        p.begin();
        // Angles run anticlockwise from 3 o'clock, so 150 degrees is the 10 and 30 degrees is the
        // 2. The shorter, thicker hand shows the hour.
        p.polygon(taperedBand({{c, c}, {c + 48 * std::cos(rad(150)), c + 48 * std::sin(rad(150))}}, 12, 6));
        p.fill(pal::ink);
        p.begin();
        p.polygon(taperedBand({{c, c}, {c + 66 * std::cos(rad(30)), c + 66 * std::sin(rad(30))}}, 10, 5));
        p.fill(pal::ink);
        p.begin();
        p.circle(c, c, 9);
        p.fill(pal::ink);
    } else {
        // Any part other than "face" or "hands" gives this thin red hand, with a 14 pixel tail
        // beyond the pivot.
        p.line(c, c - 14, c, c + 85, pal::tomato, 4);
        p.begin();
        p.circle(c, c, 7);
        p.fill(pal::tomato);
    }
}

void drawShelf(Painter& p, const DrawArgs& a) {
    const double w = a.w, h = a.h;
    p.begin();
    p.polygon({{w - 120, 4}, {w - 40, 4}, {w - 40, h * 0.5}});
    p.shape(darker(pal::wood, 0.15), 4);
    p.begin();
    // The front board covers the bracket's upper end, and the lighter top board then overlaps the
    // front board between 0.6 h and 0.7 h.
    p.roundRect(4, h * 0.3, w - 4, h * 0.4, 8);
    p.shape(darker(pal::wood, 0.1), 4);
    p.begin();
    p.roundRect(8, h * 0.6, w - 8, h * 0.36, 8);
    p.shape(lighter(pal::wood, 0.15), 4);
}

void drawPaperCup(Painter& p, const DrawArgs& a) {
    const double w = a.w, h = a.h;
    // With even-odd filling, the lower half of the ellipse overlaps the cup body and becomes a
    // hole, the opening, while the upper half lies outside the body and is filled as the back of
    // the cup. The rule is reset afterwards so that it doesn't affect later shapes.
    p.evenOdd(true);
    p.begin();
    p.polygon({{8, h - 18}, {w - 8, h - 18}, {w - 22, 6}, {22, 6}});
    p.ellipse(w / 2, h - 18, w / 2 - 12, 8);
    p.shape(pal::white, 4);
    p.evenOdd(false);
    p.line(16, h * 0.55, w - 16, h * 0.55, pal::sky, 10);
    p.line(18, h * 0.4, w - 18, h * 0.4, pal::sky, 6);
    p.begin();
    p.ellipse(w / 2, h - 18, w / 2 - 8, 11);
    p.stroke(rgb(200, 206, 216), 4);
}

// The jug pouring into the cup: frame 1 closed, then the level rises in the cup's opening.
void drawWaterPour(Painter& p, const DrawArgs& a) {
    const int k = a.integer("frame", 1), n = a.integer("of", 9);
    // With n = 9, frame 2 gives 0.125, frame 5 gives 0.5 and frame 9 gives 1.
    const double level = k <= 1 ? 0 : (k - 1.0) / (n - 1.0);
    const double h = a.h;
    const Rgba water = withAlpha(rgb(120, 200, 240), 0.9);
    if (k > 1) {
        // Stream from the spout down into the cup's opening (x 294-394, y 109-124).
        p.begin();
        // The stream begins behind the tilted jug, which is painted afterwards, so its start is
        // covered by the jug's body.
        p.curve({{176, h - 96}, {262, h - 120}, {334, 200}, {340, 118}});
        p.stroke(water, 16);
        // Water surface in the opening, rising with the level.
        p.begin();
        // The surface both climbs and widens vertically: its centre goes from 100 towards 120 and
        // its half height from 6 towards 10, while x stays at 298 to 390, within the opening.
        p.ellipse(344, 100 + 20 * level, 46, 6 + 4 * level);
        p.fill(water);
    }
    // Jug at the upper left, far enough in that its handle stays inside the frame.
    p.save();
    // Moving the origin to the jug's middle first makes the tilt turn the jug about itself. The
    // spout tip at (90, 46) drops to about (101, -2) relative to that point.
    p.translate(118, h - 84);
    p.rotate(k > 1 ? -28 : 0);
    p.begin();
    p.roundRect(-60, -70, 120, 130, 30);
    p.shape(withAlpha(pal::sky, 0.9), 5);
    p.begin();
    p.polygon({{50, 30}, {90, 46}, {54, 60}});
    p.shape(withAlpha(pal::sky, 0.9), 4);
    p.begin();
    p.arc(-64, 0, 36, 90, 270);
    p.stroke(darker(pal::sky, 0.3), 10);
    p.restore();
}

void drawPlate(Painter& p, const DrawArgs& a) {
    const double cx = a.w / 2, cy = a.h / 2;
    p.begin();
    p.ellipse(cx, cy, a.w / 2 - 8, a.h / 2 - 10);
    p.shape(pal::sky, 5);
    p.begin();
    // Shifting the white centre up by 6 leaves a rim of 30 at the near side and 18 at the far
    // side, which suggests a view from above.
    p.ellipse(cx, cy + 6, a.w / 2 - 40, a.h / 2 - 34);
    p.fill(pal::white);
    highlight(p, cx - 160, cy + 24, 60, 10, 0.6);
}

void drawShaker(Painter& p, const DrawArgs& a) {
    // Any kind other than "salt" gets the dark body and the weaker highlight.
    const bool salt = a.get("kind") == "salt";
    // The shared outline: (46,22),(8,66),(6,276),(62,352),(134,352),(182,298),(184,164),(178,52),(144,18).
    std::vector<Pt> outline{{46, 22}, {8, 66}, {6, 276}, {62, 352}, {134, 352}, {182, 298}, {184, 164}, {178, 52}, {144, 18}};
    p.begin();
    p.blob(outline, 0.5);
    p.shape(salt ? rgb(246, 248, 252) : rgb(80, 78, 88), 5);
    p.begin();
    // The cap reaches 360 and hides the top of the outline at 352. Its six holes are centred on x
    // = 96, the cap's middle. The whole shaker uses fixed pixels and ignores the canvas size.
    p.roundRect(40, 290, 112, 70, 26);
    p.shape(pal::silver, 5);
    for (double x : {72.0, 96.0, 120.0})
        for (double y : {318.0, 340.0}) {
            p.begin();
            p.circle(x, y, 5);
            p.fill(rgb(110, 116, 130));
        }
    highlight(p, 50, 160, 12, 60, salt ? 0.9 : 0.25);
}

void drawGoodnightSign(Painter& p, const DrawArgs& a) {
    // Each call paints a single layer: 1 is the post and board, 2 the moon, 3 the glow, stars and
    // sleep marks, and any other number a white puffy shape.
    const int layer = a.integer("layer", 1);
    const double w = a.w;
    if (layer == 1) {
        p.line(w / 2, 8, w / 2, 180, pal::wood, 22);
        p.begin();
        p.roundRect(w / 2 - 90, 4, 180, 30, 12);
        p.shape(pal::wood, 5);
        p.begin();
        // The board starts at 150, below the post's top at 180, and so hides the joint.
        p.roundRect(20, 150, w - 40, 220, 60);
        p.shape(rgb(60, 80, 150), 6);
        for (int i = 0; i < 6; ++i) {
            p.begin();
            p.star(70 + i * 48, 320 - (i % 2) * 30, 12, 5, 5, 90, 0.3);
            p.fill(withAlpha(pal::sun, 0.6));
        }
    } else if (layer == 2) {
        p.evenOdd(true);
        p.begin();
        p.circle(w / 2, 230, 90);
        p.circle(w / 2 + 44, 262, 76);
        p.shape(rgb(255, 230, 120), 5);
        p.evenOdd(false);
    } else if (layer == 3) {
        glow(p, w / 2, 260, 170, rgb(255, 240, 160), 0.45);
        Rng rng = a.rng();
        for (int i = 0; i < 7; ++i) {
            double x = rng.range(40, w - 40), y = rng.range(180, 380);
            p.begin();
            p.star(x, y, rng.range(12, 22), 6, 4, 90, 0.4);
            p.fill(rgb(255, 236, 140));
        }
        // "Z z z" marks for sleep, drawn as strokes.
        for (int i = 0; i < 3; ++i) {
            // Each mark is larger than the last and further up and to the right: half sizes 16, 24
            // and 32, with centres from (250, 300) to (322, 368).
            double s = 16 + i * 8, x = 250 + i * 36, y = 300 + i * 34;
            p.begin();
            p.moveTo(x - s, y + s);
            p.lineTo(x + s, y + s);
            p.lineTo(x - s, y - s);
            p.lineTo(x + s, y - s);
            p.stroke(pal::white, 6);
        }
    } else {
        p.begin();
        p.blob(bumpyEllipse(w / 2, 160, w / 2 - 20, 70, 6, 0.08));
        p.shape(pal::white, 5);
    }
}

}  // namespace

// These strings are the recipe names that select a drawing function. drawTable also compares the
// name with "conveyor", so renaming that entry here requires the same change there.
void registerFurnitureRecipes(Registry& r) {
    r.add("table", drawTable);
    r.add("conveyor", drawTable);
    r.add("bed", drawBed);
    r.add("blanket", drawBlanket);
    r.add("curtain", drawCurtain);
    r.add("alarm_clock", drawAlarmClock);
    r.add("clock_hand", drawClockHand);
    r.add("wall_clock", drawWallClock);
    r.add("shelf", drawShelf);
    r.add("paper_cup", drawPaperCup);
    r.add("water_pour", drawWaterPour);
    r.add("plate", drawPlate);
    r.add("shaker", drawShaker);
    r.add("goodnight_sign", drawGoodnightSign);
}

}  // namespace art
