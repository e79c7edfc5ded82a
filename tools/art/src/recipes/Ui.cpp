// Buttons, panels, switches, logos and signs of the menus and transitions.
#include "recipes/Common.h"

namespace art {
namespace {

// ---------------------------------------------------------------- icons (white, centred on 0,0, size ~s)

void iconArrow(Painter& p, double s) {
    // Only lays the path and paints nothing; drawBadge calls shapeWith right after, so another
    // caller has to do the same. All coordinates are fractions of s, with the shaft 0.4 s high and
    // the head 1.04 s.
    p.begin();
    p.polygon({{-0.62 * s, 0.2 * s}, {0.05 * s, 0.2 * s}, {0.05 * s, 0.52 * s}, {0.66 * s, 0}, {0.05 * s, -0.52 * s},
               {0.05 * s, -0.2 * s}, {-0.62 * s, -0.2 * s}});
}

// Like the arrow, this leaves the path for the caller to paint. The roof's apex at +0.62 s and the
// feet at -0.56 s show the convention of all the recipes here: y grows upwards.
void iconHouse(Painter& p, double s) {
    p.begin();
    p.polygon({{-0.62 * s, 0.05 * s}, {0, 0.62 * s}, {0.62 * s, 0.05 * s}, {0.44 * s, 0.05 * s}, {0.44 * s, -0.56 * s},
               {0.12 * s, -0.56 * s}, {0.12 * s, -0.18 * s}, {-0.12 * s, -0.18 * s}, {-0.12 * s, -0.56 * s}, {-0.44 * s, -0.56 * s},
               {-0.44 * s, 0.05 * s}});
}

void iconCamera(Painter& p, double s, const Rgba& bg) {
    p.begin();
    p.roundRect(-0.66 * s, -0.44 * s, 1.32 * s, 0.86 * s, 0.16 * s);
    // The viewfinder bump shares one path with the body, so one shapeWith paints both. It starts
    // at 0.3 s while the body ends at 0.42 s, an overlap of 0.12 s that keeps them joined.
    p.roundRect(-0.26 * s, 0.3 * s, 0.52 * s, 0.26 * s, 0.08 * s);
    p.shapeWith(pal::white, darker(bg, 0.35), 4);
    p.begin();
    p.circle(0, -0.02 * s, 0.3 * s);
    p.shapeWith(bg, darker(bg, 0.35), 4);
    p.begin();
    p.circle(0, -0.02 * s, 0.15 * s);
    p.fill(pal::white);
    p.begin();
    p.circle(0.46 * s, 0.24 * s, 0.07 * s);
    p.fill(pal::sun);
}

// Unlike the arrow and the house, this icon paints itself, because it needs the badge's colour for
// the hub and for the darker outline. The same holds for the other icons that take bg.
void iconGear(Painter& p, double s, const Rgba& bg) {
    std::vector<Pt> pts;
    const int teeth = 8;
    for (int i = 0; i < teeth * 4; ++i) {
        double a = rad(i * 360.0 / (teeth * 4) + 6);
        // Four points make one tooth: two on the outer radius, two on the inner. With 32 points
        // the step is 11.25 degrees, so the first tooth has its top from 6 to 17.25 degrees and
        // its gap from 28.5 to 39.75.
        double r = (i % 4 == 0 || i % 4 == 1) ? 0.66 * s : 0.48 * s;
        pts.push_back({r * std::cos(a), r * std::sin(a)});
    }
    p.begin();
    p.polygon(pts);
    p.shapeWith(pal::white, darker(bg, 0.35), 4);
    // The hub is a disc in the badge colour painted over the white gear, not a real hole, so it
    // has to come after the teeth.
    p.begin();
    p.circle(0, 0, 0.22 * s);
    p.shapeWith(bg, darker(bg, 0.35), 4);
}

void iconParents(Painter& p, double s, const Rgba& bg) {
    const Rgba o = darker(bg, 0.35);
    // Grown-up at the left, child at the right holding hands.
    p.begin();
    p.circle(-0.28 * s, 0.42 * s, 0.18 * s);
    p.shapeWith(pal::white, o, 4);
    p.begin();
    p.roundRect(-0.52 * s, -0.62 * s, 0.48 * s, 0.84 * s, 0.2 * s);
    p.shapeWith(pal::white, o, 4);
    p.begin();
    p.circle(0.34 * s, 0.12 * s, 0.14 * s);
    p.shapeWith(pal::white, o, 4);
    p.begin();
    p.roundRect(0.16 * s, -0.62 * s, 0.36 * s, 0.58 * s, 0.16 * s);
    p.shapeWith(pal::white, o, 4);
    // The arm is a plain line without an outline, drawn last so that it covers the outlines of
    // both bodies where it crosses them. It runs from x = -0.06 s inside the adult to 0.18 s
    // inside the child.
    p.line(-0.06 * s, -0.14 * s, 0.18 * s, -0.24 * s, pal::white, 0.1 * s);
}

void iconSpeaker(Painter& p, double s, const Rgba& bg, bool off) {
    const Rgba o = darker(bg, 0.35);
    p.begin();
    p.polygon({{-0.6 * s, 0.2 * s}, {-0.3 * s, 0.2 * s}, {0.08 * s, 0.52 * s}, {0.08 * s, -0.52 * s}, {-0.3 * s, -0.2 * s},
               {-0.6 * s, -0.2 * s}});
    p.shapeWith(pal::white, o, 4);
    // The cone is the same in both states; only the right side changes. Sound on gives two arcs of
    // radius 0.28 s and 0.5 s, opening 45 degrees to each side of the x axis; sound off gives a
    // red cross instead.
    if (!off) {
        for (int i = 1; i <= 2; ++i) {
            p.begin();
            p.arc(0.1 * s, 0, 0.22 * s * i + 0.06 * s, -45, 45);
            p.stroke(pal::white, 0.1 * s);
        }
    } else {
        p.line(0.26 * s, 0.24 * s, 0.66 * s, -0.24 * s, pal::tomato, 0.13 * s);
        p.line(0.26 * s, -0.24 * s, 0.66 * s, 0.24 * s, pal::tomato, 0.13 * s);
    }
}

void iconGames(Painter& p, double s) {
    const Rgba tiles[] = {pal::tomato, pal::sun, pal::leaf, pal::grape};
    int i = 0;
    // The upper row comes first, since y is up: tomato and sun above, leaf and grape below.
    // Centres lie 0.6 s apart and tiles are 0.5 s wide, which leaves a gap of 0.1 s. The four
    // passes must match the four entries of tiles.
    for (double y : {0.3, -0.3})
        for (double x : {-0.3, 0.3}) {
            p.begin();
            p.roundRect((x - 0.25) * s, (y - 0.25) * s, 0.5 * s, 0.5 * s, 0.12 * s);
            p.shapeWith(tiles[i], darker(tiles[i], 0.38), 4);
            highlight(p, (x - 0.08) * s, (y + 0.1) * s, 0.1 * s, 0.05 * s, 0.5);
            ++i;
        }
}

// A round badge: coloured disc with a darker rim, a lighter inner disc, one symmetric highlight.
void badgeBase(Painter& p, double cx, double cy, double r, const Rgba& c) {
    groundShadow(p, cx, cy - r * 0.06, r * 0.98, r * 0.96, 0.16);
    p.begin();
    p.circle(cx, cy + r * 0.02, r * 0.94);
    // The rim grows with the badge but never gets thinner than 4: r = 60 would give 3 and is
    // raised to 4, r = 100 gives 5.
    p.shapeWith(c, darker(c, 0.4), std::max(4.0, r * 0.05));
    p.begin();
    p.circle(cx, cy + r * 0.02, r * 0.76);
    p.fill(lighter(c, 0.16));
    highlight(p, cx, cy + r * 0.56, r * 0.44, r * 0.16, 0.35);
}

// Paints the disc first, then the icon in coordinates moved to the badge's centre. An icon name
// that matches no case raises no error and leaves a bare disc.
void drawBadge(Painter& p, const DrawArgs& a) {
    const Rgba c = a.color("color", pal::leaf);
    // The smaller side sets the radius, so the badge stays round on a canvas that isn't square.
    // The 3 units taken off leave a margin for the rim.
    const double cx = a.w / 2, cy = a.h / 2, r = std::min(a.w, a.h) / 2 - 3;
    const std::string icon = a.get("icon", "arrow");
    if (icon == "games") {
        badgeBase(p, cx, cy, r, c);
        p.save();
        p.translate(cx, cy);
        // The tiles get 0.9 r instead of the 0.62 r of the other icons. Their block reaches 0.55 *
        // 0.9 = 0.495 r along each axis, so even its corners, about 0.7 r out, stay within the
        // inner disc of 0.76 r.
        iconGames(p, r * 0.9);
        p.restore();
        return;
    }
    badgeBase(p, cx, cy, r, c);
    p.save();
    // The lift of 0.02 r matches the one badgeBase gives its discs, so the icon sits in their
    // middle.
    p.translate(cx, cy + r * 0.02);
    const double s = r * 0.62;
    const Rgba o = darker(c, 0.35);
    if (icon == "arrow") {
        iconArrow(p, s);
        p.shapeWith(pal::white, o, 4);
    } else if (icon == "house") {
        iconHouse(p, s);
        p.shapeWith(pal::white, o, 4);
    } else if (icon == "camera") {
        iconCamera(p, s, c);
    } else if (icon == "gear") {
        iconGear(p, s, c);
    } else if (icon == "parents") {
        iconParents(p, s, c);
    } else if (icon == "speaker") {
        iconSpeaker(p, s, c, false);
    } else if (icon == "speaker_off") {
        iconSpeaker(p, s, c, true);
    }
    p.restore();
}

// ---------------------------------------------------------------- day badges

void schoolScene(Painter& p, double cx, double cy, double r) {
    // Building with a bell tower, a book and a pencil in front.
    const Rgba brick = rgb(236, 110, 84);
    // Painted from back to front, so the order of the blocks decides what covers what. Each roof
    // dips 0.02 r into the wall below it (wall top at 0.17 r, roof foot at 0.15 r), which hides
    // the seam.
    p.begin();
    p.roundRect(cx - 0.55 * r, cy - 0.45 * r, 1.1 * r, 0.62 * r, 10);
    p.shape(brick, 5);
    p.begin();
    p.polygon({{cx - 0.64 * r, cy + 0.15 * r}, {cx, cy + 0.42 * r}, {cx + 0.64 * r, cy + 0.15 * r}});
    p.shape(rgb(150, 90, 170), 5);
    p.begin();
    p.roundRect(cx - 0.14 * r, cy + 0.3 * r, 0.28 * r, 0.3 * r, 6);
    p.shape(brick, 5);
    p.begin();
    p.polygon({{cx - 0.2 * r, cy + 0.58 * r}, {cx, cy + 0.78 * r}, {cx + 0.2 * r, cy + 0.58 * r}});
    p.shape(rgb(150, 90, 170), 5);
    p.begin();
    p.circle(cx, cy + 0.44 * r, 0.07 * r);
    p.shape(pal::sun, 4);
    for (double dx : {-0.36, 0.36}) {
        p.begin();
        p.roundRect(cx + dx * r - 0.1 * r, cy - 0.18 * r, 0.2 * r, 0.2 * r, 5);
        p.shape(rgb(190, 230, 250), 4);
    }
    p.begin();
    p.roundRect(cx - 0.1 * r, cy - 0.45 * r, 0.2 * r, 0.3 * r, 8);
    p.shape(pal::wood, 4);
    // Book.
    p.save();
    // Moving the origin to the book's centre first makes the tilt turn it on the spot. The restore
    // afterwards is needed, as the pencil sets its own origin from cx and cy again.
    p.translate(cx - 0.46 * r, cy - 0.56 * r);
    p.rotate(8);
    p.begin();
    p.roundRect(-0.22 * r, -0.08 * r, 0.44 * r, 0.16 * r, 4);
    p.shape(pal::sky, 4);
    p.begin();
    p.roundRect(-0.2 * r, 0.02 * r, 0.4 * r, 0.04 * r, 2);
    p.fill(pal::cream);
    p.restore();
    // Pencil.
    p.save();
    p.translate(cx + 0.46 * r, cy - 0.56 * r);
    p.rotate(-20);
    p.begin();
    p.roundRect(-0.24 * r, -0.05 * r, 0.4 * r, 0.1 * r, 3);
    p.shape(pal::sun, 4);
    p.begin();
    p.polygon({{0.16 * r, -0.05 * r}, {0.28 * r, 0}, {0.16 * r, 0.05 * r}});
    p.shape(rgb(240, 200, 150), 3);
    p.restore();
}

void barnScene(Painter& p, double cx, double cy, double r) {
    const Rgba red = rgb(214, 64, 52);
    p.begin();
    p.polygon({{cx - 0.5 * r, cy - 0.45 * r}, {cx - 0.5 * r, cy + 0.12 * r}, {cx - 0.3 * r, cy + 0.38 * r}, {cx + 0.3 * r, cy + 0.38 * r},
               {cx + 0.5 * r, cy + 0.12 * r}, {cx + 0.5 * r, cy - 0.45 * r}});
    p.shape(red, 5);
    p.begin();
    p.roundRect(cx - 0.2 * r, cy - 0.45 * r, 0.4 * r, 0.4 * r, 4);
    p.shape(pal::cream, 4);
    p.line(cx - 0.2 * r, cy - 0.45 * r, cx + 0.2 * r, cy - 0.05 * r, red, 6);
    p.line(cx + 0.2 * r, cy - 0.45 * r, cx - 0.2 * r, cy - 0.05 * r, red, 6);
    p.begin();
    p.roundRect(cx - 0.1 * r, cy + 0.1 * r, 0.2 * r, 0.14 * r, 4);
    p.shape(pal::cream, 4);
    // Sunflower at the left.
    const double fx = cx - 0.62 * r, fy = cy + 0.02 * r;
    // The stem goes first so that the petals and the centre cover its upper end.
    p.line(fx, fy, fx, cy - 0.6 * r, pal::leaf, 8);
    // Ten petals at 36 degrees close the full circle. Each spans 0.03 r to 0.17 r from the centre,
    // and the soil-coloured disc of 0.06 r painted afterwards hides their inner ends.
    for (int i = 0; i < 10; ++i) {
        p.save();
        p.translate(fx, fy);
        p.rotate(i * 36);
        p.begin();
        p.ellipse(0.1 * r, 0, 0.07 * r, 0.035 * r);
        p.shape(pal::sun, 3);
        p.restore();
    }
    p.begin();
    p.circle(fx, fy, 0.06 * r);
    p.shape(pal::soil, 3);
    // Small tractor at the right.
    const double tx = cx + 0.56 * r, ty = cy - 0.5 * r;
    p.begin();
    p.roundRect(tx - 0.18 * r, ty, 0.3 * r, 0.14 * r, 5);
    p.shape(pal::leaf, 4);
    p.begin();
    p.roundRect(tx - 0.16 * r, ty + 0.12 * r, 0.14 * r, 0.14 * r, 4);
    p.shape(pal::leaf, 4);
    p.begin();
    p.circle(tx - 0.1 * r, ty, 0.1 * r);
    p.shape(rgb(70, 64, 72), 4);
    p.begin();
    p.circle(tx + 0.1 * r, ty - 0.02 * r, 0.06 * r);
    p.shape(rgb(70, 64, 72), 4);
}

void museumScene(Painter& p, double cx, double cy, double r) {
    const Rgba stone = rgb(236, 232, 222);
    p.begin();
    p.polygon({{cx - 0.66 * r, cy + 0.18 * r}, {cx, cy + 0.5 * r}, {cx + 0.66 * r, cy + 0.18 * r}});
    p.shape(stone, 5);
    p.begin();
    p.roundRect(cx - 0.62 * r, cy - 0.5 * r, 1.24 * r, 0.1 * r, 3);
    p.shape(stone, 5);
    for (int i = 0; i < 5; ++i) {
        // Five columns a quarter r apart, from cx - 0.5 r to cx + 0.5 r; i = 2 lands exactly on
        // cx.
        double x = cx - 0.5 * r + i * 0.25 * r;
        p.begin();
        p.roundRect(x - 0.05 * r, cy - 0.4 * r, 0.1 * r, 0.56 * r, 3);
        p.shape(stone, 4);
    }
    // A friendly long-necked dinosaur in front of the hall. All its parts are outlined first and filled
    // after, so that it reads as one silhouette.
    const Rgba dino = pal::leaf, dinoRim = darker(pal::leaf, 0.45);
    const double dx = cx + 0.06 * r, dy = cy - 0.47 * r;
    // Lays every body part once per call; the pass only decides how paint() finishes each path.
    // The stroke is 10 wide and centred on the edge, so after the fills cover its inner half a rim
    // of 5 remains around the whole animal. Filling before stroking would leave outlines across
    // the body.
    auto parts = [&](int pass) {
        auto paint = [&] {
            if (pass == 0)
                p.stroke(dinoRim, 10);
            else
                p.fill(dino);
        };
        for (double lx : {-0.2, -0.08, 0.1, 0.22}) {
            p.begin();
            p.roundRect(dx + lx * r - 0.045 * r, dy - 0.26 * r, 0.09 * r, 0.22 * r, 0.04 * r);
            paint();
        }
        p.begin();
        // The tail starts inside the body's ellipse, as the neck does, and the neck ends inside
        // the head's. A new pose has to keep these overlaps, or the silhouette falls apart into
        // pieces.
        p.polygon(taperedBand({{dx - 0.22 * r, dy + 0.02 * r}, {dx - 0.42 * r, dy - 0.06 * r}, {dx - 0.62 * r, dy - 0.16 * r}}, 0.16 * r, 0.03 * r));
        paint();
        p.begin();
        p.polygon(taperedBand({{dx + 0.18 * r, dy + 0.06 * r}, {dx + 0.34 * r, dy + 0.24 * r}, {dx + 0.4 * r, dy + 0.48 * r}}, 0.15 * r, 0.09 * r));
        paint();
        p.begin();
        p.ellipse(dx, dy, 0.3 * r, 0.17 * r);
        paint();
        p.begin();
        p.ellipse(dx + 0.45 * r, dy + 0.52 * r, 0.12 * r, 0.075 * r);
        paint();
    };
    parts(0);
    parts(1);
    // Spots on the back, an eye and a smile.
    for (const Pt& s : {Pt{-0.12, 0.08}, Pt{0.02, 0.11}, Pt{0.14, 0.06}}) {
        p.begin();
        p.circle(dx + s.x * r, dy + s.y * r, 0.035 * r);
        p.fill(darker(dino, 0.18));
    }
    p.begin();
    p.circle(dx + 0.48 * r, dy + 0.55 * r, 0.022 * r);
    p.fill(pal::ink);
    p.begin();
    // Runs backwards from -20 to -80 degrees, a short sweep of 60. The forward arc between the
    // same angles would go the long way round, 300 degrees.
    p.arcNegative(dx + 0.49 * r, dy + 0.52 * r, 0.05 * r, -20, -80);
    p.stroke(pal::ink, 4);
}

// Builds the badge in layers: rim disc, scene clipped to the inner disc, ring, highlight. Any
// scene name other than farm and museum gets the school, with its sky-blue rim and green ground.
void drawDayBadge(Painter& p, const DrawArgs& a) {
    const std::string scene = a.get("scene", "school");
    // Only the width sets the radius, so this expects a canvas that is at least as high as it is
    // wide.
    const double cx = a.w / 2, cy = a.h / 2, r = a.w / 2 - 6;
    Rgba rim = scene == "farm" ? pal::leaf : (scene == "museum" ? pal::grape : pal::sky);
    groundShadow(p, cx, cy - 10, r, r * 0.98, 0.16);
    p.begin();
    p.circle(cx, cy, r * 0.97);
    p.shapeWith(rim, darker(rim, 0.4), 8);
    // The first function only lays the clip's circle; the second paints inside it. The scenes can
    // therefore use the full r and let parts near the border, such as the book's outer corner, be
    // cut at 0.84 r.
    p.withClip([&] { p.circle(cx, cy, r * 0.84); },
               [&] {
                   p.begin();
                   p.roundRect(0, 0, a.w, a.h, 0);
                   p.fill(rgb(196, 234, 248));
                   p.begin();
                   // The ground's upper edge lies at cy - 0.4 r in the middle. The buildings start
                   // at -0.45 r or -0.5 r, just below it, so they stand on the ground and don't
                   // float.
                   p.ellipse(cx, cy - 0.9 * r, 1.3 * r, 0.5 * r);
                   p.fill(scene == "museum" ? rgb(220, 210, 196) : rgb(150, 210, 110));
                   p.begin();
                   p.circle(cx + 0.5 * r, cy + 0.56 * r, 0.14 * r);
                   p.fill(withAlpha(pal::sun, 0.9));
                   if (scene == "farm")
                       barnScene(p, cx, cy, r);
                   else if (scene == "museum")
                       museumScene(p, cx, cy, r);
                   else
                       schoolScene(p, cx, cy, r);
               });
    // The ring follows the clip's circle exactly and so covers the cut edge of the scene. It has
    // to come after the clipped part.
    p.begin();
    p.circle(cx, cy, r * 0.84);
    p.stroke(darker(rim, 0.3), 6);
    highlight(p, cx, cy + r * 0.74, r * 0.4, r * 0.08, 0.45);
}

// ---------------------------------------------------------------- panels and switches

void closeMark(Painter& p, double cx, double cy, double r) {
    p.begin();
    p.circle(cx, cy, r);
    p.shape(pal::tomato, 5);
    // The arms reach 0.42 r along both axes, about 0.59 r diagonally, so the cross stays inside
    // the disc at any size. For r = 44 that makes k = 18.48.
    double k = r * 0.42;
    p.line(cx - k, cy - k, cx + k, cy + k, pal::white, r * 0.26);
    p.line(cx - k, cy + k, cx + k, cy - k, pal::white, r * 0.26);
}

// The settings box and the parents' gate: a deep, calm board on which the white texts the game
// writes read (at least 4:1 against white at the top, where the titles sit, darker below): grape
// for the settings (its button is grape), a deep sky blue for the gate (the parents' button is
// sky blue). A soft outline in a darker shade, a lighter inset line, the close mark in the corner.
void drawPanel(Painter& p, const DrawArgs& a) {
    // Only the style "gate" changes the board; a missing or different style gives the settings
    // box.
    const bool gate = a.get("style") == "gate";
    const Rgba top = gate ? rgb(52, 128, 196) : rgb(150, 92, 182);
    const Rgba bottom = darker(top, 0.22);
    const double m = 6;
    p.begin();
    p.roundRect(m, m, a.w - 2 * m, a.h - 2 * m, 60);
    // Runs from the upper edge, y = a.h, down to 0. The stroke on the next line has no begin() of
    // its own and needs this path to survive the fill, which goes with the closing true; the
    // border strip passes false and starts a new path each time.
    p.fillLinear(0, a.h, top, 0, 0, bottom, true);
    p.stroke(darker(top, 0.45), 10);
    p.begin();
    p.roundRect(m + 26, m + 26, a.w - 2 * m - 52, a.h - 2 * m - 52, 40);
    p.stroke(withAlpha(lighter(top, 0.35), 0.7), 5);
    if (gate) {
        // The gate's mark sits at 90 percent of both sides and so moves with the panel's size. The
        // settings' mark keeps a fixed 56 units from the right and upper edges, which leaves 22
        // beyond its disc.
        closeMark(p, 0.9 * a.w, 0.9 * a.h, 44);
    } else {
        closeMark(p, a.w - 56, a.h - 56, 34);
    }
}

void drawKey(Painter& p, const DrawArgs& a) {
    // c serves as the centre on both axes, so the key needs a square canvas. Lifting the disc by 2
    // leaves 4 units above it and 8 below, where the shadow shows.
    const double c = a.w / 2, r = a.w / 2 - 6;
    groundShadow(p, c, c - 6, r, r * 0.96, 0.14);
    p.begin();
    p.circle(c, c + 2, r);
    p.shapeWith(rgb(244, 244, 248), rgb(170, 172, 186), 6);
    p.begin();
    p.circle(c, c + 2, r * 0.8);
    p.fill(rgb(250, 250, 252));
    highlight(p, c - r * 0.3, c + r * 0.45, r * 0.3, r * 0.14, 0.9, 20);
}

// Each call paints one layer of the switch, chosen by part. Anything not named below, including a
// missing part, gives the "off" background.
void drawSwitch(Painter& p, const DrawArgs& a) {
    const std::string part = a.get("part");
    const double w = a.w, h = a.h;
    if (part == "mask") {
        p.begin();
        // A corner radius of half the height turns the rectangle into a pill. The two backgrounds
        // are plain rectangles without rounding, so the pill's shape comes from this layer and the
        // outline.
        p.roundRect(0, 0, w, h, h / 2);
        p.fill(pal::white);
    } else if (part == "outline") {
        p.begin();
        // The inset of 3 keeps the stroke on the canvas, since a width of 5 reaches 2.5 beyond the
        // path. The radius shrinks by the same 3, so the ends stay half circles.
        p.roundRect(3, 3, w - 6, h - 6, h / 2 - 3);
        p.stroke(rgb(150, 140, 130), 5);
    } else if (part == "thumb") {
        groundShadow(p, w / 2, h / 2 - 4, w / 2 - 6, h / 2 - 6, 0.2);
        p.begin();
        p.circle(w / 2, h / 2 + 2, w / 2 - 8);
        p.shapeWith(pal::white, rgb(190, 190, 200), 4);
        highlight(p, w / 2 - 10, h / 2 + 16, 14, 7, 0.6);
    } else if (part == "on") {
        p.begin();
        p.roundRect(0, 0, w, h, 0);
        p.fill(pal::leaf);
        p.begin();
        // The tick dips to 0.34 h and then rises to 0.68 h, all in the left half. The cross of the
        // "off" background sits in the right half, at 0.72 w.
        p.moveTo(w * 0.2, h * 0.5);
        p.lineTo(w * 0.3, h * 0.34);
        p.lineTo(w * 0.48, h * 0.68);
        p.stroke(pal::white, 12);
    } else {
        p.begin();
        p.roundRect(0, 0, w, h, 0);
        p.fill(pal::lightGrey);
        const double cx = w * 0.72, cy = h / 2, k = 14;
        p.line(cx - k, cy - k, cx + k, cy + k, pal::grey, 10);
        p.line(cx - k, cy + k, cx + k, cy - k, pal::grey, 10);
    }
}

// ---------------------------------------------------------------- logos

// A small friendly monster head: used in the logos.
void monsterHead(Painter& p, double cx, double cy, double r, const Rgba& c, bool eyesOnly = false) {
    // With eyesOnly set, just the eyes are painted, at the same places as in a full head. A second
    // call with equal centre and radius therefore lands exactly on the first. The horns go before
    // the head, which covers their roots.
    if (!eyesOnly) {
        for (int side : {-1, 1}) {
            p.begin();
            p.polygon(taperedBand({{cx + side * r * 0.5, cy + r * 0.6}, {cx + side * r * 0.75, cy + r * 1.05}}, r * 0.32, r * 0.12));
            p.shape(c, 4);
        }
        p.begin();
        p.ellipse(cx, cy, r, r * 0.9);
        p.shape(c, 5);
    }
    for (int side : {-1, 1}) {
        p.begin();
        p.circle(cx + side * r * 0.38, cy + r * 0.2, r * 0.26);
        p.shapeWith(pal::white, rgb(150, 150, 166), 3);
        p.begin();
        // The pupils sit 0.04 r further in and lower than the eyeballs, so the two eyes look
        // slightly towards each other and down.
        p.circle(cx + side * r * 0.34, cy + r * 0.16, r * 0.12);
        p.fill(rgb(52, 32, 58));
    }
    if (!eyesOnly) {
        p.begin();
        p.arc(cx, cy - r * 0.12, r * 0.36, 200, 340);
        p.stroke(rgb(96, 24, 44), 6);
    }
}

// Places the word letter by letter, because each has its own colour and height. The letters step
// up and down by 4 percent of the size in turn, about 6.9 at size 172.
void title(Painter& p, const DrawArgs& a, double x, double baseline, double size) {
    const std::string word = "Gobbleton";
    const Rgba colours[] = {pal::tomato, pal::tangerine, pal::sun, pal::leaf, pal::sky, pal::grape, pal::bubblegum, pal::tomato, pal::tangerine};
    double cx = x;
    for (std::size_t i = 0; i < word.size(); ++i) {
        std::string ch(1, word[i]);
        double bob = (i % 2 == 0 ? 1 : -1) * size * 0.04;
        // Outline first, then the fill, then a highlight stroke.
        p.text(a.tools.displayFont, ch, size, cx, baseline + bob, colours[i % 9], size * 0.16, rgb(70, 40, 70));
        double adv = p.textWidth(a.tools.displayFont, ch, size);
        // The 0.96 pulls the letters slightly together. drawLogo measures the word with the same
        // factor and its own copy of the word, so a change to either has to be made there too, or
        // the title no longer fits or centres.
        cx += adv * 0.96;
    }
}

// Paints one of three pictures: the one-line logo, the back layer, or, for any other name, the
// front layer. Back and front need the same canvas size, as both derive the monster's place from w
// and h.
void drawLogo(Painter& p, const DrawArgs& a) {
    const std::string layer = a.get("layer", "back");
    const double w = a.w, h = a.h;
    if (layer == "horizontal") {
        monsterHead(p, 92, h / 2 - 6, 66, pal::leaf);
        double size = 96;
        double tw = 0;
        for (char ch : std::string("Gobbleton")) tw += p.textWidth(a.tools.displayFont, std::string(1, ch), size) * 0.96;
        // Shrinks the title to fit but never enlarges it. It starts at 176 and the 186 leaves 10
        // free at the right; with w = 586 and a word 500 wide the scale is 0.8, so the size drops
        // from 96 to 76.8.
        double scale = std::min(1.0, (w - 186) / tw);
        title(p, a, 176, h / 2 - size * 0.3 * scale, size * scale);
        return;
    }
    const double size = 172;
    double tw = 0;
    for (char ch : std::string("Gobbleton")) tw += p.textWidth(a.tools.displayFont, std::string(1, ch), size) * 0.96;
    // The stacked logo centres the word without fitting it, so the canvas has to be wider than the
    // word at size 172.
    const double x0 = (w - tw) / 2, baseline = 118;
    if (layer == "back") {
        // Peeking monster behind the plate, the plate with its shadow.
        monsterHead(p, w * 0.5, h - 96, 84, pal::leaf);
        p.begin();
        p.roundRect(30, 24, w - 60, 250, 110);
        p.fill(withAlpha(pal::ink, 0.2));
        p.begin();
        p.roundRect(24, 40, w - 48, 250, 110);
        p.shapeWith(pal::cream, rgb(214, 150, 90), 10);
        p.begin();
        p.roundRect(48, 62, w - 96, 206, 90);
        p.stroke(withAlpha(pal::sun, 0.8), 8);
        // The monster's hands over the plate's edge.
        for (double x : {w * 0.5 - 70, w * 0.5 + 70}) {
            p.begin();
            // The plate's upper edge lies at 40 + 250 = 290, so hands centred at 286 lie across
            // it. Painting them after the plate puts them in front, while the head painted before
            // it stays behind.
            p.ellipse(x, 286, 32, 22);
            p.shape(pal::leaf, 5);
        }
    } else {
        // The letters go first, so the eyes stay on top wherever the two meet.
        title(p, a, x0, baseline, size);
        // Highlights on the letters' tops and the peeking monster's eyes (they sit over the back layer).
        monsterHead(p, w * 0.5, h - 96, 84, pal::leaf, true);
    }
}

void drawBorderStrip(Painter& p, const DrawArgs& a) {
    const double w = a.w, h = a.h;
    p.begin();
    p.roundRect(0, 0, w, h, 0);
    p.fillLinear(0, 0, withAlpha(pal::ink, 0.0), w * 0.2, 0, withAlpha(pal::ink, 0.18), false);
    p.begin();
    p.roundRect(w * 0.8, 0, w * 0.2, h, 0);
    p.fillLinear(w * 0.8, 0, withAlpha(pal::ink, 0.18), w, 0, withAlpha(pal::ink, 0.0), false);
    p.begin();
    p.roundRect(w * 0.16, -10, w * 0.68, h + 20, 14);
    p.shape(pal::wood, 4);
    p.begin();
    // Starts 10 units outside the canvas at both ends. With a corner radius of 8 the rounding
    // falls wholly outside, so the cream band runs straight to the edges.
    p.roundRect(w * 0.3, -10, w * 0.4, h + 20, 8);
    p.fill(pal::cream);
    // Studs sit at 60, 240, 420 and so on. If the height is a multiple of 180, strips placed end
    // to end keep the spacing: at h = 360 the last stud is at 240 and the next strip's first at
    // 420.
    for (double y = 60; y < h; y += 180) {
        p.begin();
        p.circle(w / 2, y, 8);
        p.shape(pal::sun, 3);
    }
}

// Covers the whole canvas in opaque white first. Both marks use fixed sizes instead of fractions
// of the canvas; the round one needs 205 units on each side of the centre, its outline included.
void drawEmblem(Painter& p, const DrawArgs& a) {
    p.begin();
    p.roundRect(0, 0, a.w, a.h, 0);
    p.fill(pal::white);
    const double cx = a.w / 2, cy = a.h / 2;
    if (a.get("style") == "studio") {
        // Three overlapping rounded triangles turning around the centre.
        const Rgba cs[] = {pal::sky, pal::leaf, pal::sun};
        for (int i = 0; i < 3; ++i) {
            p.save();
            p.translate(cx, cy);
            // Turns of 0, 120 and 240 degrees about the centre reuse one shape three times. The
            // later shapes overlap the earlier ones, and the white disc painted at the end covers
            // the middle where they meet.
            p.rotate(i * 120);
            p.begin();
            p.blob({{0, 40}, {150, 150}, {-40, 190}}, 0.7);
            p.shape(cs[i], 8);
            p.restore();
        }
        p.begin();
        p.circle(cx, cy, 46);
        p.shape(pal::white, 8);
    } else {
        // A round mark: a tomato circle holding a cream leaf-like swirl.
        p.begin();
        p.circle(cx, cy, 200);
        p.shape(pal::tomato, 10);
        p.begin();
        p.blob({{cx - 110, cy - 20}, {cx - 10, cy + 120}, {cx + 110, cy + 40}, {cx + 20, cy - 110}}, 0.9);
        p.shape(pal::cream, 8);
        p.begin();
        p.circle(cx + 10, cy + 4, 44);
        p.shape(pal::sun, 6);
    }
}

// ---------------------------------------------------------------- signs of the day parts and the night

// The path of a crescent: the disc (cx, cy, r) with the disc (bx, by, br) bitten out of it. One closed
// outline: the outer arc from one crossing of the two circles round to the other, then the bite's arc
// back. The bite's circle must cross the disc's.
void crescent(Painter& p, double cx, double cy, double r, double bx, double by, double br) {
    // Finds the crossings on the line between the centres: along is the distance from the disc's
    // centre to their chord, across half the chord. For the loading sign's moon, r = 72, br = 60
    // and an offset of (34, 22) give d = 40.5, along = 39.8 and across = 60. The centres must
    // differ, since d is a divisor.
    const double dx = bx - cx, dy = by - cy, d = std::hypot(dx, dy);
    const double along = (d * d + r * r - br * br) / (2 * d), across = std::sqrt(std::max(0.0, r * r - along * along));
    const double ux = dx / d, uy = dy / d;
    const Pt first{cx + along * ux - across * uy, cy + along * uy + across * ux};
    const Pt second{cx + along * ux + across * uy, cy + along * uy - across * ux};
    auto angle = [](const Pt& at, double ox, double oy) { return std::atan2(at.y - oy, at.x - ox) * 180.0 / kPi; };
    p.begin();
    // Seen from the disc towards the bite, first lies to the left and second to the right. The
    // forward arc thus takes the side away from the bite, and the backward one returns along the
    // bite's near side. Swapping the points would trace the wrong parts. The caller paints the
    // path.
    p.arc(cx, cy, r, angle(first, cx, cy), angle(second, cx, cy));
    p.arcNegative(bx, by, br, angle(second, bx, by), angle(first, bx, by));
    p.close();
}

// Offsets are fixed units around c, used for both axes, so the sign needs a square canvas of a set
// size; the clock alone reaches about 90 from the centre. Any kind other than clock and bell gives
// the moon and star.
void drawLoadingSign(Painter& p, const DrawArgs& a) {
    const std::string kind = a.get("kind");
    const double c = a.w / 2;
    if (kind == "clock") {
        for (int side : {-1, 1}) {
            p.begin();
            p.circle(c + side * 52, c + 62, 26);
            p.shape(pal::tomato, 4);
        }
        for (int side : {-1, 1}) p.line(c + side * 40, c - 60, c + side * 56, c - 84, darker(pal::tomato, 0.4), 10);
        p.begin();
        p.circle(c, c - 4, 72);
        p.shape(pal::tomato, 5);
        p.begin();
        p.circle(c, c - 4, 56);
        p.shape(pal::cream, 4);
        for (int i = 0; i < 12; ++i) {
            double ang = rad(i * 30);
            p.line(c + std::cos(ang) * 44, c - 4 + std::sin(ang) * 44, c + std::cos(ang) * 50, c - 4 + std::sin(ang) * 50, pal::ink, 4);
        }
        // The long hand points straight up, 38 units; the short one, about 28 units, points a
        // little below the three. The small disc painted afterwards covers the joint.
        p.line(c, c - 4, c, c + 34, pal::ink, 8);
        p.line(c, c - 4, c + 26, c - 14, pal::ink, 8);
        p.begin();
        p.circle(c, c - 4, 7);
        p.fill(pal::tomato);
    } else if (kind == "bell") {
        p.save();
        p.translate(c, c);
        // The bell is drawn upright around the origin and tilted as a whole. The restore comes
        // before the sound arcs, so their angles aren't turned with it.
        p.rotate(14);
        p.begin();
        p.moveTo(-62, -46);
        p.curveTo(-58, 20, -46, 62, 0, 64);
        p.curveTo(46, 62, 58, 20, 62, -46);
        p.close();
        p.shape(rgb(250, 196, 60), 5);
        p.begin();
        p.roundRect(-70, -58, 140, 18, 9);
        p.shape(rgb(250, 196, 60), 5);
        p.begin();
        p.circle(0, -66, 14);
        p.shape(pal::wood, 4);
        p.begin();
        p.roundRect(-10, 62, 20, 26, 8);
        p.shape(pal::wood, 4);
        highlight(p, -26, 14, 10, 30, 0.45);
        p.restore();
        for (int i = 0; i < 3; ++i) {
            p.begin();
            p.arc(c - 4, c + 4, 82 + i * 0, 150 + i * 14, 162 + i * 14);
            p.stroke(pal::sun, 7);
            p.begin();
            p.arc(c + 4, c - 4, 82, -30 + i * 14, -18 + i * 14);
            p.stroke(pal::sun, 7);
        }
    } else {
        crescent(p, c - 6, c, 72, c + 28, c + 22, 60);
        p.shape(pal::sun, 5);
        p.begin();
        p.star(c + 56, c - 40, 24, 10, 5, 90, 0.4);
        p.shape(pal::sun, 4);
    }
}

// The glow fills the square canvas to its edges and goes first, as everything else lies on top. An
// unknown or missing kind gives the sun.
void drawSkyObject(Painter& p, const DrawArgs& a) {
    const std::string kind = a.get("kind");
    const double c = a.w / 2;
    if (kind == "star") {
        glow(p, c, c, c, rgb(255, 240, 160), 0.55);
        p.begin();
        p.star(c, c, c * 0.8, c * 0.2, 4, 90, 0.35);
        p.shape(rgb(255, 222, 90), 5);
        highlight(p, c - c * 0.12, c + c * 0.12, c * 0.08, c * 0.05, 0.7);
    } else if (kind == "moon") {
        glow(p, c, c, c, rgb(255, 244, 190), 0.5);
        // The two circles have to cross for crescent to work. At c = 100 the centres are about
        // 55.7 apart, more than the radii's difference of 12 and less than their sum of 132.
        crescent(p, c - 20, c, c * 0.72, c + c * 0.32, c + c * 0.2, c * 0.6);
        p.shape(rgb(255, 236, 150), 6);
        // A calm sleeping face: closed eye and a small smile.
        p.begin();
        // From 200 to 340 degrees the arc sags downwards and reads as a closed lid. The face's
        // positions follow c, but its radii and line widths are fixed, so the proportions shift
        // with another canvas size.
        p.arc(c - c * 0.42, c + c * 0.06, 22, 200, 340);
        p.stroke(rgb(180, 140, 70), 7);
        p.begin();
        p.arc(c - c * 0.36, c - c * 0.26, 26, 210, 330);
        p.stroke(rgb(180, 140, 70), 7);
        p.begin();
        p.ellipse(c - c * 0.56, c - c * 0.12, 18, 10);
        p.fill(withAlpha(pal::bubblegum, 0.6));
    } else {
        glow(p, c, c, c, rgb(255, 220, 120), 0.5);
        const int rays = 12;
        for (int i = 0; i < rays; ++i) {
            p.save();
            p.translate(c, c);
            // Twelve rays, 30 degrees apart. Each base is about 20 degrees wide as seen from the
            // centre, which leaves a gap of about 10 to the next.
            p.rotate(i * 360.0 / rays);
            p.begin();
            p.blob({{c * 0.56, -c * 0.1}, {c * 0.9, 0}, {c * 0.56, c * 0.1}}, 0.5);
            p.shape(pal::tangerine, 4);
            p.restore();
        }
        p.begin();
        p.circle(c, c, c * 0.52);
        p.shape(pal::sun, 6);
        p.begin();
        p.circle(c, c, c * 0.38);
        p.fill(lighter(pal::sun, 0.2));
    }
}

}  // namespace

// The draw functions live in the unnamed namespace, so this table is their way out: a new recipe
// can't be reached by its name until it is added here. The strings are the names recipes are
// looked up by and must stay in step with their users.
void registerUiRecipes(Registry& r) {
    r.add("badge", drawBadge);
    r.add("day_badge", drawDayBadge);
    r.add("panel", drawPanel);
    r.add("key", drawKey);
    r.add("switch", drawSwitch);
    r.add("logo", drawLogo);
    r.add("border_strip", drawBorderStrip);
    r.add("emblem", drawEmblem);
    r.add("loading_sign", drawLoadingSign);
    r.add("sky_object", drawSkyObject);
}

}  // namespace art
