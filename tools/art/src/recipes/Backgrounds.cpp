// Backgrounds: one recipe per place, built from a few room parts (walls, floors, windows, shelves,
// hills). They are calmer and lighter than the props. Windows are left transparent where the game's sky
// layer should show through. The farm and museum variants of a room change its materials, not its layout.
#include "recipes/Common.h"

namespace art {
namespace {

// Every place is laid out in this fixed frame and does not read the asset's own size, so the
// coordinates below fit only a picture of 1920 by 1080.
constexpr double W = 1920, H = 1080;

void fillAll(Painter& p, const Rgba& c) {
    p.begin();
    p.roundRect(0, 0, W, H, 0);
    p.fill(c);
}

// A wall from y0 to the top, in the day's material.
void wall(Painter& p, Day d, double y0, std::uint64_t seed, double dim = 1.0) {
    Rgba c = wallColor(d);
    // 1 - dim is the share of night blue: none at dim 1, 0.45 at the night bedroom's 0.55. Floor,
    // window and furniture colours use the same blend, so a dimmed room stays in one tone.
    c = mix(c, rgb(30, 40, 90), 1 - dim);
    p.begin();
    p.roundRect(0, y0, W, H - y0, 0);
    p.fill(c);
    material(p, d, 0, y0, W, H - y0, seed, 0.5 * dim + 0.2);
    if (d == Day::School) {
        // Soft vertical stripes of the school's wallpaper.
        for (double x = 0; x < W; x += 120) {
            // Stripes fill 60 of each 120 pixels, 16 across the room.
            p.begin();
            p.roundRect(x, y0, 60, H - y0, 0);
            p.fill(withAlpha(pal::white, 0.12 * dim));
        }
    }
}

// Covers everything from the bottom edge to height, so it is called after the wall. Only the plank
// branch uses the seed; the museum's slabs are regular.
void floorBand(Painter& p, Day d, double height, std::uint64_t seed, double dim = 1.0) {
    Rgba c = mix(floorColor(d), rgb(30, 40, 90), 1 - dim);
    p.begin();
    p.roundRect(0, 0, W, height, 0);
    p.fill(c);
    Rng rng(seed);
    if (d == Day::Museum) {
        for (double x = 0; x < W; x += 160) p.line(x, 0, x, height, withAlpha(darker(c, 0.2), 0.5), 3);
        p.line(0, height * 0.5, W, height * 0.5, withAlpha(darker(c, 0.2), 0.5), 3);
    } else {
        for (double y = 0; y < height; y += 44) p.line(0, y, W, y, withAlpha(darker(c, 0.25), 0.5), 3);
        for (int i = 0; i < 24; ++i) {
            // Rounds down to the lower edge of a board so that the joint crosses exactly one. With
            // height 190 and a draw of 0.5, 95 / 44 rounds down to 2, which gives y = 88.
            double y = std::floor(rng.unit() * height / 44) * 44;
            double x = rng.unit() * W;
            p.line(x, y, x, y + 44, withAlpha(darker(c, 0.25), 0.5), 3);
        }
    }
    // Skirting board.
    p.begin();
    // Overlaps the floor by 4 and the wall by 22: a floor of 190 has its skirting from 186 to 212,
    // hiding the seam.
    p.roundRect(0, height - 4, W, 26, 0);
    p.shape(mix(trimColor(d), rgb(30, 40, 90), 1 - dim), 4);
}

// A window: the pane is erased (the sky layer shows), a frame and sill around it.
void window(Painter& p, Day d, double x, double y, double w, double h, double dim = 1.0, bool cross = true) {
    Rgba frame = mix(d == Day::School ? pal::white : (d == Day::Farm ? rgb(236, 226, 200) : rgb(246, 242, 236)), rgb(30, 40, 90), 1 - dim);
    p.begin();
    p.roundRect(x - 24, y - 24, w + 48, h + 48, 18);
    p.shape(frame, 5);
    p.begin();
    p.roundRect(x, y, w, h, 8);
    // Clears the wall and the frame's middle together, so a window must come after the wall, and
    // anything meant to be seen in front of the pane must come after the window. The erase uses up
    // the path, so it is built again for the rim.
    p.erase();
    p.begin();
    p.roundRect(x, y, w, h, 8);
    p.stroke(darker(frame, 0.3), 5);
    if (cross) {
        p.begin();
        // Both bars are one path wound the same way, so with the non-zero rule their crossing
        // stays filled. They are drawn after the erase and stay opaque against the sky.
        p.roundRect(x + w / 2 - 9, y, 18, h, 0);
        p.roundRect(x, y + h / 2 - 9, w, 18, 0);
        p.shape(frame, 4);
    }
    p.begin();
    // The sill reaches 40 beyond the pane on each side and overlaps the frame's lower edge by 6.
    p.roundRect(x - 40, y - 44, w + 80, 26, 10);
    p.shape(frame, 5);
}

// A framed landscape of a green hill and a disc in the given colour. The seed only moves the disc
// sideways, between 0.3 and 0.7 of the width.
void picture(Painter& p, double x, double y, double w, double h, const Rgba& c, std::uint64_t seed) {
    Rng rng(seed);
    p.begin();
    p.roundRect(x, y, w, h, 8);
    p.shape(pal::wood, 5);
    p.begin();
    p.roundRect(x + 14, y + 14, w - 28, h - 28, 4);
    p.fill(pal::cream);
    // The hill is 1.2 times as wide as the whole picture, so without the clip it would spill over
    // the frame.
    p.withClip([&] { p.roundRect(x + 14, y + 14, w - 28, h - 28, 4); },
               [&] {
                   p.begin();
                   p.ellipse(x + w * 0.5, y + 10, w * 0.6, h * 0.35);
                   p.fill(withAlpha(pal::leaf, 0.8));
                   p.begin();
                   p.circle(x + w * (0.3 + 0.4 * rng.unit()), y + h * 0.66, std::min(w, h) * 0.12);
                   p.fill(c);
               });
}

// The jars are drawn first and the board last, which hides their lowest 2 pixels so that they seem
// to stand on it.
void shelf(Painter& p, double x, double y, double w, const Rgba& wood, std::uint64_t seed, bool jars = true) {
    Rng rng(seed);
    if (jars) {
        // A step of at least 60 against a jar width of at most 54 keeps neighbours at least 6
        // apart. The height, width, colour and step all come from one generator, so an extra draw
        // in the loop changes every later jar.
        for (double jx = x + 30; jx < x + w - 50; jx += rng.range(60, 90)) {
            double jh = rng.range(50, 90), jw = rng.range(36, 54);
            Rgba c = paletteColor(rng.next());
            p.begin();
            p.roundRect(jx, y + 20, jw, jh, 12);
            p.shape(lighter(c, 0.3), 4);
            p.begin();
            // The lid straddles the jar's top edge, 12 below it and 4 above.
            p.roundRect(jx + 4, y + 20 + jh - 12, jw - 8, 16, 5);
            p.shape(darker(c, 0.1), 3);
        }
    }
    p.begin();
    p.roundRect(x, y, w, 22, 6);
    p.shape(wood, 4);
}

void plant(Painter& p, double x, double y, double s) {
    // Five leaves fan out from -48 to 48 degrees around a pivot at y + 50 * s. Save and restore
    // keep each turn from adding to the last.
    for (int i = -2; i <= 2; ++i) {
        p.save();
        p.translate(x, y + 50 * s);
        p.rotate(i * 24);
        p.begin();
        p.ellipse(0, 60 * s, 22 * s, 64 * s);
        p.shape(pal::leaf, 4);
        p.restore();
    }
    // Drawn after the leaves because their lower ends reach y + 46 * s, below the pot's rim at y +
    // 70 * s. The y passed in is the pot's foot.
    p.begin();
    p.polygon({{x - 46 * s, y + 70 * s}, {x + 46 * s, y + 70 * s}, {x + 34 * s, y}, {x - 34 * s, y}});
    p.shape(rgb(214, 110, 70), 4);
}

// Fills from the ridge down to the picture's bottom edge, so nearer hills must be drawn after
// farther ones. Nothing is painted above the ridge, which leaves the sky there as it was. The
// count must be at least 1 because it divides the width.
void hills(Painter& p, double base, const Rgba& c, std::uint64_t seed, int count, double height) {
    Rng rng(seed);
    p.begin();
    p.moveTo(0, 0);
    p.lineTo(0, base);
    double step = W / count;
    for (int i = 0; i < count; ++i) {
        double x0 = i * step, x1 = x0 + step;
        double top = base + height * rng.range(0.6, 1.0);
        // Each curve starts where the previous one ended, so the ridge has no breaks. With both
        // control points at top, a hill climbs about three quarters of the way to it: base 300 and
        // top 460 peak near 420.
        p.curveTo(x0 + step * 0.3, top, x1 - step * 0.3, top, x1, base + rng.range(-10, 10));
    }
    p.lineTo(W, 0);
    p.close();
    p.shape(c, 5);
}

void cloud(Painter& p, double x, double y, double s) {
    p.begin();
    // The puffs and the flat base form one path with one fill, so the 0.9 opacity does not build
    // up where they overlap.
    p.circle(x, y, 50 * s);
    p.circle(x + 60 * s, y + 20 * s, 60 * s);
    p.circle(x + 120 * s, y, 46 * s);
    p.roundRect(x - 10 * s, y - 46 * s, 140 * s, 50 * s, 24 * s);
    p.fill(withAlpha(pal::white, 0.9));
}

// The y is the foot of the trunk. The crown is centred at y + 250 * s and is drawn second,
// covering the trunk's top.
void tree(Painter& p, double x, double y, double s, const Rgba& leaves, bool fruit, std::uint64_t seed) {
    Rng rng(seed);
    p.begin();
    p.roundRect(x - 22 * s, y, 44 * s, 170 * s, 12 * s);
    p.shape(pal::wood, 5);
    p.begin();
    p.blob(bumpyEllipse(x, y + 250 * s, 150 * s, 130 * s, 7, 0.1, rng.unit()));
    p.shape(leaves, 5);
    if (fruit)
        for (int i = 0; i < 7; ++i) {
            p.begin();
            // Even the farthest corner of this range lies inside an ellipse of 150 by 130:
            // (110/150)² + (80/130)² is about 0.92, so no fruit is centred outside the crown's
            // basic shape.
            p.circle(x + rng.range(-110, 110) * s, y + 250 * s + rng.range(-80, 80) * s, 16 * s);
            p.shape(pal::tomato, 3);
        }
}

void tiles(Painter& p, double x, double y, double w, double h, double size, const Rgba& c) {
    p.begin();
    p.roundRect(x, y, w, h, 0);
    p.fill(c);
    // The grid starts at the lower left and leaves cut tiles at the right and top. The closing
    // edge gets a line only when the size divides the length: the kitchen's 260 by 65 has five
    // horizontal lines, while its width ends in a partial tile.
    for (double tx = x; tx <= x + w; tx += size) p.line(tx, y, tx, y + h, withAlpha(darker(c, 0.2), 0.6), 3);
    for (double ty = y; ty <= y + h; ty += size) p.line(x, ty, x + w, ty, withAlpha(darker(c, 0.2), 0.6), 3);
}

void bunting(Painter& p, double y, double sag, std::uint64_t seed) {
    Rng rng(seed);
    p.begin();
    p.curve({{0, y}, {W / 2, y - sag}, {W, y}});
    p.stroke(pal::wood, 4);
    for (double x = 40; x < W; x += 80) {
        double t = x / W;
        // A parabola that meets the string at both ends and at its lowest point in the middle.
        // With y 700 and sag 40, the flag at x = 520 has t of about 0.27 and hangs from about 668.
        double yy = y - sag * 4 * t * (1 - t);
        p.begin();
        p.polygon({{x - 28, yy}, {x + 28, yy}, {x, yy - 56}});
        p.shape(paletteColor(rng.next()), 3);
    }
}

// ---------------------------------------------------------------- places

void home(Painter& p, const DrawArgs& a) {
    // Home paints its own opaque sky, so no sky layer shows through here. The gradient ends at y
    // 300; below that the last colour simply continues until the hills cover it.
    p.begin();
    p.roundRect(0, 0, W, H, 0);
    p.fillLinear(0, H, rgb(150, 214, 236), 0, 300, rgb(190, 234, 240));
    p.begin();
    p.circle(1700, 930, 90);
    p.fill(withAlpha(pal::sun, 0.9));
    cloud(p, 180, 900, 1.0);
    cloud(p, 1320, 980, 0.8);
    hills(p, 300, rgb(170, 220, 130), a.seed, 4, 160);
    // The little town on the far hill, at the sides (the middle stays calm for the day buttons).
    Rng rng(a.seed + 1);
    // The roofs reach 56 to each side of these positions, so the stretch from 356 to 1504 stays
    // free of houses.
    for (double x : {70.0, 190.0, 300.0, 1560.0, 1680.0, 1800.0}) {
        double h = rng.range(90, 140);
        Rgba c = paletteColor(rng.next());
        p.begin();
        p.roundRect(x - 44, 360, 88, h, 8);
        p.shape(lighter(c, 0.45), 4);
        p.begin();
        // The roof hangs 12 over each side and starts 6 below the wall's top, so no gap shows
        // between them.
        p.polygon({{x - 56, 360 + h - 6}, {x, 360 + h + 50}, {x + 56, 360 + h - 6}});
        p.shape(lighter(c, 0.2), 4);
        p.begin();
        p.roundRect(x - 14, 380, 28, 28, 4);
        p.fill(rgb(250, 240, 200));
    }
    // Drawn after the town because it is nearer. Each part takes its own offset from the seed, so
    // changing the number of draws in one part leaves the others as they were.
    hills(p, 170, rgb(130, 200, 100), a.seed + 2, 3, 100);
    tree(p, 120, 120, 0.8, rgb(100, 180, 80), false, a.seed + 3);
    tree(p, 1800, 110, 0.9, rgb(100, 180, 80), false, a.seed + 4);
}

// ---------------------------------------------------------------- the monster menu's garden
//
// "bg_avatar" lies IN FRONT of the seven menu monsters, so it draws only where no monster stands.
// The monsters (scale 0.5: body 280 x 340 from the feet up, horns reaching 218 from the centre
// between 54 below and 96 above the monster's point) stand in four columns at x 160 + 540.8 k,
// the upper row's feet on y 540, the lower row's on the screen's bottom; the lower right corner
// has no monster. Free for the garden: the band between the rows (y 356..535), the top above the
// upper row's heads (y >= 892), the foot-level gaps between the columns and the lower right
// corner. Each keeps about 12 px from the monsters' boxes, so breathing and glancing never
// reach under a leaf.

constexpr double gardenColumn0 = 159.6, gardenColumnStep = 540.85;
// The hedge's outline reaches 5 px beyond these.
constexpr double gardenHedgeTop = 530, gardenHedgeBottom = 361;
const Rgba hedgeGreen = rgb(98, 172, 80);

double gardenColumn(int k) { return gardenColumn0 + gardenColumnStep * k; }

// A five-petal flower with a round heart, facing the viewer.
void gardenFlower(Painter& p, double x, double y, double r, const Rgba& petals) {
    for (int i = 0; i < 5; ++i) {
        const double angle = rad(90 + 72 * i);
        p.begin();
        p.circle(x + 0.62 * r * std::cos(angle), y + 0.62 * r * std::sin(angle), 0.48 * r);
        p.shape(petals, 3);
    }
    p.begin();
    p.circle(x, y, 0.36 * r);
    p.shape(pal::sun, 3);
}

// A tulip on its stem, with one leaf.
void gardenTulip(Painter& p, double x, double y, double height, const Rgba& c, int leafSide) {
    p.line(x, y, x, y + height, rgb(86, 150, 64), 7);
    p.save();
    p.translate(x, y + 0.25 * height);
    p.rotate(leafSide * 30);
    p.begin();
    p.ellipse(0, 0.22 * height, 9, 0.26 * height);
    p.shape(pal::leaf, 3);
    p.restore();
    const double top = y + height, r = 20;
    p.begin();
    p.moveTo(x - r, top + 6);
    p.lineTo(x - r, top + 26);
    p.lineTo(x - 0.45 * r, top + 14);
    p.lineTo(x, top + 30);
    p.lineTo(x + 0.45 * r, top + 14);
    p.lineTo(x + r, top + 26);
    p.lineTo(x + r, top + 6);
    p.curveTo(x + r, top - 14, x - r, top - 14, x - r, top + 6);
    p.close();
    p.shape(c, 3);
}

// A clump of grass blades from a point on the ground.
void gardenGrass(Painter& p, double x, double y, double height, Rng& rng) {
    for (int i = -2; i <= 2; ++i) {
        const double tip = x + i * 9 + rng.range(-4, 4);
        p.begin();
        p.polygon({{x + i * 6 - 5, y}, {tip, y + height * rng.range(0.6, 1.0)}, {x + i * 6 + 5, y}});
        p.shape(i % 2 == 0 ? pal::leaf : rgb(134, 204, 96), 2);
    }
}

// A round leafy bush of overlapping puffs (outlined together, then filled, so that only its outer
// edge shows a line), a lighter puff of sunlight and a few flowers in it.
void gardenBush(Painter& p, double x, double y, double rx, double ry, Rng& rng, bool flowers) {
    std::vector<std::pair<Pt, double>> puffs{{{x, y - 0.2 * ry}, 0.62 * std::min(rx, ry) + 0.25 * ry}};
    for (int i = 0; i < 7; ++i) {
        const double angle = rad(200 - 220.0 * i / 6 + rng.range(-6, 6));
        const double r = rng.range(0.36, 0.46) * std::max(rx, ry);
        puffs.push_back({{x + (rx - r) * std::cos(angle), y + (ry - r) * std::sin(angle)}, r});
    }
    const Rgba edge = darker(hedgeGreen, 0.3);
    for (const auto& [c, r] : puffs) {
        p.begin();
        p.circle(c.x, c.y, r);
        p.stroke(edge, 10);
    }
    for (const auto& [c, r] : puffs) {
        p.begin();
        p.circle(c.x, c.y, r);
        p.fill(hedgeGreen);
    }
    p.begin();
    p.ellipse(x - 0.3 * rx, y + 0.4 * ry, 0.36 * rx, 0.22 * ry);
    p.fill(withAlpha(lighter(hedgeGreen, 0.35), 0.5));
    if (!flowers) return;
    for (int i = 0; i < 4; ++i) {
        gardenFlower(p, x + rng.range(-0.6, 0.6) * rx, y + rng.range(-0.3, 0.55) * ry, 13,
                     i % 2 == 0 ? pal::white : pal::bubblegum);
    }
}

// The trimmed hedge between the rows: a flat top the upper row stands on, a leafy lower edge
// above the lower row's heads, leaves and small flowers in it.
void gardenHedge(Painter& p, std::uint64_t seed) {
    Rng rng(seed);
    // The body and a row of round leafy bumps along its lower edge; outlined all together first,
    // then filled, so that only the outer edge shows a line.
    std::vector<std::pair<Pt, double>> bumps;
    for (double x = -10; x < W + 40; x += rng.range(44, 56)) bumps.push_back({{x, gardenHedgeBottom + 30}, rng.range(28, 34)});
    auto body = [&] { p.roundRect(-20, gardenHedgeBottom + 30, W + 40, gardenHedgeTop - gardenHedgeBottom - 30, 0); };
    const Rgba edge = darker(hedgeGreen, 0.3);
    p.begin();
    body();
    p.stroke(edge, 10);
    for (const auto& [c, r] : bumps) {
        p.begin();
        p.circle(c.x, std::max(c.y, gardenHedgeBottom + r), r);
        p.stroke(edge, 10);
    }
    p.begin();
    body();
    p.fill(hedgeGreen);
    for (const auto& [c, r] : bumps) {
        p.begin();
        p.circle(c.x, std::max(c.y, gardenHedgeBottom + r), r);
        p.fill(hedgeGreen);
    }
    // Leaves: darker and lighter dabs, kept inside the hedge.
    p.withClip(
        [&] {
            p.begin();
            p.roundRect(0, gardenHedgeBottom + 32, W, gardenHedgeTop - gardenHedgeBottom - 36, 0);
        },
        [&] {
            for (int i = 0; i < 160; ++i) {
                const double x = rng.range(0, W), y = rng.range(gardenHedgeBottom + 34, gardenHedgeTop - 20);
                p.begin();
                p.ellipse(x, y, rng.range(10, 16), rng.range(6, 9));
                p.fill(withAlpha(rng.unit() < 0.5 ? darker(hedgeGreen, 0.18) : lighter(hedgeGreen, 0.25), 0.7));
            }
        });
    // The sunlit, freshly cut top the upper row stands on.
    p.begin();
    p.roundRect(-20, gardenHedgeTop - 22, W + 40, 22, 0);
    p.shapeWith(rgb(136, 204, 98), darker(hedgeGreen, 0.3), 4);
    for (double x = 90; x < W; x += 150 + rng.range(0, 60)) {
        gardenFlower(p, x, rng.range(gardenHedgeBottom + 50, gardenHedgeTop - 50), 14,
                     paletteColor(rng.next()));
    }
}

// A little bed between two columns: grass and tulips (and daisies) no higher than `top`.
void gardenBed(Painter& p, double cx, double ground, double top, Rng& rng) {
    const double half = 100;
    p.begin();
    p.ellipse(cx, ground, half + 10, 34);
    p.shapeWith(rgb(120, 196, 88), darker(hedgeGreen, 0.25), 4);
    const double heights[] = {0.62, 0.9, 0.74};
    const double xs[] = {-52, 4, 56};
    for (int i = 0; i < 3; ++i) {
        const double height = (top - ground - 40) * heights[i];
        gardenTulip(p, cx + xs[i], ground + 8, height, paletteColor(rng.next()), i == 1 ? -1 : 1);
    }
    for (double dx : {-86.0, -20.0, 30.0, 84.0}) gardenGrass(p, cx + dx, ground + 6, 46, rng);
    gardenFlower(p, cx - 84, ground + 30, 12, pal::white);
    gardenFlower(p, cx + 86, ground + 26, 12, pal::white);
}

void avatar(Painter& p, const DrawArgs& a) {
    // Mostly transparent: the monsters and the sky layers behind them show through.
    Rng rng(a.seed);
    gardenHedge(p, a.seed + 1);

    // Beds between the columns: on the hedge top between the upper monsters (below their horns,
    // y < 710), and on the ground between the lower ones (below theirs, y < 170).
    for (int k = 0; k < 3; ++k) {
        const double gap = 0.5 * (gardenColumn(k) + gardenColumn(k + 1));
        gardenBed(p, gap, gardenHedgeTop - 2, 708, rng);
        if (k < 2) gardenBed(p, gap, -6, 168, rng);
    }

    // The lower right corner, where no monster stands: a clump of bushes, low towards the lower
    // row's last monster (its body ends at x 1382, its horns reach 1459 from y 183 up).
    gardenBush(p, 1790, 230, 130, 100, rng, true);
    gardenBush(p, 1850, 80, 130, 110, rng, true);
    gardenBush(p, 1650, 70, 140, 100, rng, true);
    gardenBush(p, 1500, 30, 86, 70, rng, false);
    for (double x : {1420.0, 1470.0, 1580.0, 1890.0}) gardenGrass(p, x, -4, 60, rng);

    // Bunting across the top, above the upper row's heads (the flags' tips stay above y 900).
    bunting(p, 1064, 70, a.seed + 2);
}

// Day and night share one layout; night only lowers dim and adds a veil at the end.
void bedroom(Painter& p, const DrawArgs& a, bool night) {
    const Day d = dayOf(a);
    const double dim = night ? 0.55 : 1.0;
    wall(p, d, 0, a.seed, dim);
    floorBand(p, d, 190, a.seed + 1, dim);
    // Comes to x 510, y 722, 900 by 418. The top would be at 1140, above the picture, so the
    // window looks as if it continues past the upper edge.
    window(p, d, 0.25 * W + 30, 0.65 * H + 20, 0.5 * W - 60, 0.35 * H + 40, dim);
    // A rug, a picture, a shelf with toys; the lower left stays free for the alarm clock.
    p.begin();
    p.ellipse(W * 0.5, 90, 620, 70);
    p.shape(mix(d == Day::Farm ? pal::tomato : (d == Day::Museum ? pal::grape : pal::sky), rgb(30, 40, 90), 1 - dim), 5);
    picture(p, 1560, 560, 220, 170, mix(pal::sun, rgb(30, 40, 90), 1 - dim), a.seed + 2);
    shelf(p, 120, 700, 260, mix(furnitureColor(d), rgb(30, 40, 90), 1 - dim), a.seed + 3);
    if (night) {
        // The veil comes last and also lies over the erased pane, where it tints the sky slightly
        // without hiding it.
        p.begin();
        p.roundRect(0, 0, W, H, 0);
        p.fill(withAlpha(rgb(20, 30, 80), 0.15));
    }
}

void kitchen(Painter& p, const DrawArgs& a) {
    const Day d = dayOf(a);
    wall(p, d, 0, a.seed);
    // The splashback runs from 230 to 490. The counter drawn later, from 180 to 240, covers its
    // lower edge.
    tiles(p, 0, 230, W, 260, 65, d == Day::Museum ? rgb(236, 236, 242) : rgb(226, 240, 236));
    window(p, d, 760, 620, 400, 300, 1.0);
    const Rgba wood = furnitureColor(d);
    for (double x : {80.0, 440.0, 1280.0, 1640.0}) {
        p.begin();
        p.roundRect(x, 760, 200, 240, 14);
        p.shape(lighter(wood, 0.15), 5);
        p.begin();
        // Knobs sit on the side nearer the middle of the room: at the right on the two left
        // cupboards, at the left on the two right ones.
        p.circle(x + (x < 900 ? 170 : 30), 860, 10);
        p.shape(pal::sun, 3);
    }
    // Counter behind the table.
    p.begin();
    p.roundRect(0, 180, W, 60, 0);
    p.shape(wood, 5);
    // Stands on the counter, whose top is at 240.
    plant(p, 1200, 240, 0.8);
    shelf(p, 1260, 560, 300, wood, a.seed + 4);
}

void bathroom(Painter& p, const DrawArgs& a) {
    const Day d = dayOf(a);
    wall(p, d, 0, a.seed);
    // Tiles reach 470. The mirror starts at 420 and is drawn afterwards, so it covers their upper
    // edge.
    tiles(p, 0, 0, W, 470, 80, d == Day::Farm ? rgb(230, 214, 186) : (d == Day::Museum ? rgb(232, 232, 240) : rgb(200, 232, 240)));
    // Mirror behind the monster.
    p.begin();
    p.roundRect(W / 2 - 360, 420, 720, 560, 150);
    p.shape(mix(pal::white, trimColor(d), 0.4), 8);
    p.begin();
    p.roundRect(W / 2 - 330, 450, 660, 500, 130);
    // The mirror is an opaque fill and not an erased pane, so no sky shows in it.
    p.fill(rgb(214, 238, 246));
    p.line(W / 2 - 200, 880, W / 2 - 60, 740, withAlpha(pal::white, 0.8), 18);
    // Shelf for the soap dispenser at 0.435 H around 0.85 W.
    p.begin();
    // The 26 is taken off so that the shelf's top edge, and not its lower one, lies at 0.435 H,
    // about y 470.
    p.roundRect(0.85 * W - 170, 0.435 * H - 26, 340, 26, 8);
    p.shape(furnitureColor(d), 4);
    // The free wall at the upper left holds the clock (a separate sprite); a towel hangs lower.
    p.begin();
    p.roundRect(120, 470, 160, 200, 20);
    p.shape(pal::bubblegum, 4);
    // The rail is at the towel's top edge and is drawn after it, so the towel seems to hang from
    // it.
    p.line(100, 670, 300, 670, rgb(180, 180, 190), 10);
}

void dressing(Painter& p, const DrawArgs& a) {
    const Day d = dayOf(a);
    wall(p, d, 0, a.seed);
    floorBand(p, d, 170, a.seed + 1);
    window(p, d, 760, 640, 400, 300, 1.0);
    const Rgba wood = furnitureColor(d);
    // Hat stand with its top at (0.14 W, 0.38 H).
    const double hx = 0.14 * W;
    p.begin();
    p.ellipse(hx, 180, 90, 20);
    p.shape(darker(wood, 0.1), 4);
    p.begin();
    // The pole's length is the target height minus its foot at 180, so its top reaches 0.38 H,
    // about 410, where the round plate covers the end.
    p.roundRect(hx - 12, 180, 24, 0.38 * H - 180, 8);
    p.shape(wood, 4);
    p.begin();
    p.ellipse(hx, 0.38 * H, 70, 16);
    p.shape(wood, 4);
    // Hook for the scarf, above (0.95 W, 0.2 H), and the small shelf for the glasses at 0.55 H.
    p.begin();
    p.roundRect(0.95 * W - 40, 0.2 * H + 120, 80, 30, 10);
    p.shape(wood, 4);
    p.begin();
    // Degrees 180 to 360 are the lower half of the circle in y-up space, so the hook opens
    // upwards.
    p.arc(0.95 * W, 0.2 * H + 100, 22, 180, 360);
    p.stroke(rgb(160, 160, 170), 10);
    p.begin();
    // Its top edge is at 0.55 H, y 594, with the board's 22 below it.
    p.roundRect(0.95 * W - 110, 0.55 * H - 22, 220, 22, 6);
    p.shape(wood, 4);
    // A wardrobe behind the monster's right and a mirror.
    p.begin();
    p.roundRect(1330, 190, 300, 640, 20);
    p.shape(lighter(wood, 0.1), 5);
    // The seam at 1480 is the middle of the wardrobe, which spans 1330 to 1630, and makes two
    // doors.
    p.line(1480, 200, 1480, 820, darker(wood, 0.3), 5);
    picture(p, 440, 560, 200, 240, pal::bubblegum, a.seed + 2);
}

void cafeteria(Painter& p, const DrawArgs& a) {
    const Day d = dayOf(a);
    wall(p, d, 0, a.seed);
    tiles(p, 0, 0, W, 330, 90, d == Day::Museum ? rgb(230, 228, 236) : rgb(240, 226, 200));
    // Menu board with simple dish icons (no text).
    p.begin();
    p.roundRect(200, 620, 520, 340, 20);
    p.shape(pal::wood, 6);
    p.begin();
    p.roundRect(226, 646, 468, 288, 10);
    p.fill(rgb(60, 96, 80));
    Rng rng(a.seed);
    for (int i = 0; i < 3; ++i) {
        // The rows fall at 870, 780 and 690, all inside the green panel, which spans 646 to 934.
        double y = 870 - i * 90;
        p.begin();
        p.circle(290, y, 28);
        p.fill(paletteColor(rng.next()));
        p.line(350, y, 640, y, withAlpha(pal::white, 0.7), 10);
    }
    // Serving hatch.
    p.begin();
    p.roundRect(1000, 520, 700, 380, 24);
    p.shape(trimColor(d), 6);
    p.begin();
    // The opening is filled with a light colour instead of being erased, since it leads to a room
    // and not to the sky.
    p.roundRect(1030, 560, 640, 320, 14);
    p.fill(rgb(250, 236, 200));
    for (int i = 0; i < 4; ++i) {
        p.begin();
        p.ellipse(1120 + i * 150, 620, 56, 30);
        p.shape(rgb(200, 200, 210), 4);
    }
    p.begin();
    // The counter comes last and overlaps the lower frame of the hatch, 20 wider than it on each
    // side.
    p.roundRect(980, 500, 740, 36, 10);
    p.shape(furnitureColor(d), 5);
}

void bathtub(Painter& p, const DrawArgs& a) {
    const Day d = dayOf(a);
    wall(p, d, 0, a.seed);
    tiles(p, 0, 400, W, H - 400, 90, d == Day::Farm ? rgb(232, 216, 186) : (d == Day::Museum ? rgb(236, 234, 242) : rgb(190, 228, 240)));
    window(p, d, 300, 760, 300, 220, 1.0);
    // The tub's back rim just above the water line.
    p.begin();
    // Runs 20 past both picture edges, so the rim appears to go on and its outline shows no ends.
    p.roundRect(-20, 490, W + 40, 70, 34);
    p.shape(pal::white, 6);
    // Soap dish under the soap's home at (0.87 W, 0.68 H).
    p.begin();
    // The dish is centred at 0.62 H, about 670, so the soap's home at about 734 is above it.
    // Moving one means moving the other.
    p.ellipse(0.87 * W, 0.62 * H, 120, 26);
    p.shape(pal::sky, 4);
    // Shower pipe from the top.
    p.begin();
    // The pipe ends at 1100, above the picture, which hides its upper end.
    p.roundRect(W * 0.5 - 10, 900, 20, 200, 6);
    p.shape(rgb(200, 206, 216), 4);
    // One wall decoration for the museum and one for the farm; the school day has neither.
    if (d == Day::Museum) picture(p, 1300, 720, 220, 180, pal::sun, a.seed + 2);
    if (d == Day::Farm) plant(p, 1500, 560, 0.7);
}

void dining(Painter& p, const DrawArgs& a) {
    const Day d = dayOf(a);
    // The lower dim of 0.85 goes to the wall, floor and window alike; the curtains and lamp keep
    // their full colours and stand out.
    wall(p, d, 0, a.seed, 0.85);
    floorBand(p, d, 160, a.seed + 1, 0.85);
    window(p, d, 620, 600, 680, 360, 0.85);
    // Curtains at the sides of the window and a lamp.
    for (int side : {-1, 1}) {
        // The curtains are centred at 530 and 1390. Their inner edges at 590 and 1330 stay 6 clear
        // of the window's frame but cover the ends of its sill.
        double x = W / 2 + side * 430;
        p.begin();
        p.roundRect(x - 60, 520, 120, 500, 40);
        p.shape(mix(pal::tomato, pal::grape, 0.3), 5);
    }
    p.begin();
    p.moveTo(W / 2 - 120, 1000);
    p.lineTo(W / 2 + 120, 1000);
    p.lineTo(W / 2 + 70, 1080);
    p.lineTo(W / 2 - 70, 1080);
    p.close();
    p.shape(pal::sun, 5);
    // Comes after the shade and is centred 40 below its lower rim, so the light also falls over
    // the lamp.
    glow(p, W / 2, 960, 260, rgb(255, 240, 180), 0.35);
    picture(p, 180, 560, 240, 190, pal::tangerine, a.seed + 2);
}

void garden(Painter& p, const DrawArgs& a) {
    // School garden: sky transparent, a greenhouse frame at the back, fence, bushes and grass.
    p.begin();
    // Only the ground is painted; above it the surface keeps its transparency and shows the sky.
    p.roundRect(0, 0, W, 520, 0);
    p.fill(rgb(150, 210, 110));
    p.begin();
    p.roundRect(260, 480, 620, 400, 20);
    // At 0.7 opacity the glass lets some of the sky through. The frame is a separate stroke so
    // that it stays fully opaque.
    p.fill(withAlpha(rgb(220, 244, 250), 0.7));
    p.begin();
    p.roundRect(260, 480, 620, 400, 20);
    p.stroke(pal::white, 12);
    for (double x = 360; x < 880; x += 110) p.line(x, 480, x, 880, pal::white, 8);
    // Pickets, rail and bushes are drawn from back to front, so the fence stands before the
    // greenhouse and the bushes hide the feet of the pickets at 460.
    for (double x = 0; x < W; x += 70) {
        p.begin();
        p.roundRect(x + 8, 460, 44, 160, 10);
        p.shape(pal::cream, 4);
    }
    p.begin();
    p.roundRect(0, 520, W, 22, 0);
    p.shape(pal::cream, 4);
    Rng rng(a.seed);
    for (double x = 60; x < W; x += 180) {
        p.begin();
        // Bushes are 220 wide and 180 apart, so neighbours overlap into a hedge.
        p.blob(bumpyEllipse(x, 470, 110, 70, 6, 0.1, rng.unit()));
        p.shape(rgb(100, 176, 80), 5);
        for (int i = 0; i < 3; ++i) {
            p.begin();
            p.circle(x + rng.range(-70, 70), 480 + rng.range(-30, 40), 10);
            p.fill(paletteColor(rng.next()));
        }
    }
    tree(p, 1700, 460, 1.1, rgb(100, 180, 80), true, a.seed + 5);
}

void geology(Painter& p, const DrawArgs& a) {
    fillAll(p, rgb(186, 160, 130));
    Rng rng(a.seed);
    for (int i = 0; i < 40; ++i) {
        p.begin();
        p.blob(bumpyEllipse(rng.range(0, W), rng.range(0, H), rng.range(60, 160), rng.range(40, 110), 5, 0.15, rng.unit()));
        p.fill(withAlpha(rng.unit() < 0.5 ? rgb(170, 142, 112) : rgb(200, 176, 146), 0.8));
    }
    // The material is fixed to the farm's planks; this place does not depend on the day.
    floorBand(p, Day::Farm, 150, a.seed + 2);
    // The five collection slots.
    const Pt slots[] = {{0.74, 0.7}, {0.845, 0.7}, {0.945, 0.7}, {0.765, 0.52}, {0.885, 0.52}};
    p.begin();
    // The panel spans about 1325 to 1901 by 475 to 842, just enough for the slots' rims: the right
    // one ends near 1894 and the upper ones at 836. Moving a slot means resizing this too.
    p.roundRect(0.69 * W, 0.44 * H, 0.3 * W, 0.34 * H, 30);
    p.shape(rgb(120, 92, 70), 6);
    for (const Pt& s : slots) {
        p.begin();
        p.circle(s.x * W, s.y * H, 80);
        p.shape(rgb(150, 118, 92), 5);
        p.begin();
        p.circle(s.x * W, s.y * H, 64);
        p.fill(rgb(100, 76, 58));
    }
}

void lab(Painter& p, const DrawArgs& a) {
    wall(p, Day::School, 0, a.seed);
    tiles(p, 0, 0, W, 300, 80, rgb(226, 236, 246));
    window(p, Day::School, 760, 600, 400, 320, 1.0);
    for (double y : {560.0, 800.0}) {
        // The shelf height and the extra 7 on the right give the four shelves different seeds, so
        // their jars differ.
        shelf(p, 80, y, 520, pal::wood, a.seed + static_cast<std::uint64_t>(y));
        shelf(p, 1320, y, 520, pal::wood, a.seed + 7 + static_cast<std::uint64_t>(y));
    }
    // A flask with a bubbling liquid and a poster of an atom (no text).
    p.begin();
    p.roundRect(1380, 330, 300, 200, 14);
    p.shape(pal::cream, 5);
    for (int i = 0; i < 3; ++i) {
        // Three flat ellipses turned by 0, 60 and 120 degrees make the orbits. The origin moves to
        // the centre first, so each turn is about the nucleus.
        p.save();
        p.translate(1530, 430);
        p.rotate(i * 60);
        p.begin();
        p.ellipse(0, 0, 100, 30);
        p.stroke(pal::sky, 6);
        p.restore();
    }
    p.begin();
    p.circle(1530, 430, 16);
    p.fill(pal::tomato);
}

void field(Painter& p, const DrawArgs& a) {
    // Sky transparent above the horizon at 0.35 H; nothing tall in the right half.
    hills(p, 0.3 * H, rgb(150, 210, 110), a.seed, 3, 60);
    p.begin();
    p.roundRect(0, 0, W, 0.22 * H, 0);
    p.fill(rgb(130, 196, 96));
    tree(p, 200, 180, 0.9, rgb(100, 180, 80), false, a.seed + 1);
    tree(p, 520, 200, 0.6, rgb(110, 186, 86), false, a.seed + 2);
    Rng rng(a.seed);
    for (int i = 0; i < 30; ++i) {
        p.begin();
        // Heights stop at 220, under the near meadow's top edge at about 238, so no flower floats
        // over the far hills.
        p.circle(rng.range(0, W), rng.range(20, 220), 8);
        p.fill(rng.unit() < 0.5 ? pal::white : pal::sun);
    }
}

void fair(Painter& p, const DrawArgs& a) {
    p.begin();
    p.roundRect(0, 0, W, 380, 0);
    p.fill(rgb(150, 206, 110));
    Rng rng(a.seed);
    for (double x : {150.0, 620.0, 1280.0, 1760.0}) {
        Rgba c = paletteColor(rng.next());
        p.begin();
        p.roundRect(x - 170, 300, 340, 260, 10);
        p.shape(pal::cream, 5);
        for (int i = 0; i < 4; ++i) {
            p.begin();
            // Four stripes of 42 start every 85, a quarter of the 340 wide stall; the cream
            // between them is the stall itself.
            p.roundRect(x - 170 + i * 85, 300, 42, 260, 0);
            p.fill(withAlpha(c, 0.85));
        }
        p.begin();
        // The roof is 420 wide, 40 beyond the stall on each side, and covers its upper edge.
        p.polygon({{x - 210, 560}, {x, 760}, {x + 210, 560}});
        p.shape(c, 5);
        p.line(x, 760, x, 820, pal::wood, 8);
        p.begin();
        p.polygon({{x, 820}, {x + 50, 800}, {x, 780}});
        p.shape(pal::sun, 3);
    }
    bunting(p, 960, 120, a.seed + 1);
    bunting(p, 860, 80, a.seed + 2);
}

void dojo(Painter& p, const DrawArgs& a) {
    fillAll(p, rgb(240, 222, 180));
    for (double x = 0; x < W; x += 240) p.line(x, 300, x, H, withAlpha(pal::wood, 0.7), 14);
    p.begin();
    p.roundRect(0, 820, W, 30, 0);
    p.shape(pal::wood, 5);
    floorBand(p, Day::School, 300, a.seed);
    // Big open window at the upper left: the blossoms fall through it.
    p.begin();
    // Comes after the posts and the long beam because the erase must cut through them as well as
    // the wall.
    p.roundRect(0, 0.45 * H, 0.4 * W, 0.55 * H, 0);
    p.erase();
    p.begin();
    // The opening touches the picture's left and top edges, so only its right and lower sides need
    // a frame. Both bars are one shape and join without a break in the fill.
    p.roundRect(0.4 * W - 20, 0.45 * H - 20, 40, 0.55 * H + 20, 8);
    p.roundRect(0, 0.45 * H - 30, 0.4 * W + 20, 34, 8);
    p.shape(pal::wood, 5);
    // A hanging scroll with a circle (no text).
    p.begin();
    p.roundRect(1460, 480, 220, 420, 10);
    p.shape(pal::cream, 5);
    p.begin();
    p.circle(1570, 720, 70);
    p.stroke(pal::tomato, 16);
}

// A sports hall: block wall over blue crash mats, high windows, pennants and a painted court.
void gym(Painter& p, const DrawArgs& a) {
    const Rgba blocks = rgb(242, 228, 198);
    fillAll(p, blocks);
    // The courses start at 456, the top of the red line that is painted further down.
    for (double y = 456; y < H; y += 60) {
        p.line(0, y, W, y, withAlpha(darker(blocks, 0.12), 0.7), 3);
        // Every other course moves by half a block: 0 at y 456, 90 at y 516, then 0 again.
        const double shift = static_cast<int>((y - 456) / 60) % 2 == 0 ? 0 : 90;
        for (double x = shift; x < W; x += 180) p.line(x, y, x, y + 60, withAlpha(darker(blocks, 0.12), 0.7), 3);
    }
    // Crash mats along the lower wall and a red line over them.
    const Rgba mat = rgb(120, 186, 232);
    p.begin();
    p.roundRect(0, 200, W, 240, 0);
    p.fill(mat);
    for (double x = 0; x < W; x += 160) {
        p.begin();
        // Each pad is 148 wide in a cell of 160, so a 12 wide strip of the base colour shows
        // between two pads.
        p.roundRect(x + 6, 206, 148, 228, 18);
        p.shapeWith(lighter(mat, 0.1), darker(mat, 0.2), 4);
    }
    p.begin();
    p.roundRect(0, 440, W, 16, 0);
    p.fill(pal::tomato);
    // Five windows, at 120, 480, 840, 1200 and 1560. The white frame is 16 larger all round and
    // goes first; the erase opens the pane, and the middle bar must follow it or it would be
    // cleared.
    for (double x = 120; x < W; x += 360) {
        p.begin();
        p.roundRect(x - 16, 744, 272, 232, 18);
        p.shape(pal::white, 5);
        p.begin();
        p.roundRect(x, 760, 240, 200, 10);
        p.erase();
        p.begin();
        p.roundRect(x + 111, 760, 18, 200, 0);
        p.shape(pal::white, 4);
    }
    // The string starts below the windows' frames at 744, and the lowest flags end near 604, well
    // above the mats.
    bunting(p, 700, 40, a.seed);
    // The court: wooden boards, the side line, a painted key and the centre circle.
    const Rgba boards = rgb(226, 164, 100);
    p.begin();
    p.roundRect(0, 0, W, 200, 0);
    p.fill(boards);
    for (double y = 24; y < 200; y += 36) p.line(0, y, W, y, withAlpha(darker(boards, 0.15), 0.6), 3);
    p.begin();
    // The far side is 440 wide against 580 at the front, which makes the flat marking look as if
    // it recedes. The centre circle is flattened for the same view.
    p.polygon({{60, 40}, {640, 40}, {560, 150}, {120, 150}});
    p.fill(withAlpha(pal::tomato, 0.35));
    p.line(0, 160, W, 160, pal::white, 8);
    p.begin();
    p.ellipse(W / 2, 90, 240, 46);
    p.stroke(pal::white, 8);
    p.line(W / 2, 40, W / 2, 160, pal::white, 8);
    p.begin();
    // Covers the seam at 200, where the court meets the mats.
    p.roundRect(0, 196, W, 12, 0);
    p.fill(darker(boards, 0.25));
}

void orchard(Painter& p, const DrawArgs& a) {
    hills(p, 300, rgb(160, 214, 116), a.seed, 3, 80);
    p.begin();
    p.roundRect(0, 0, W, 200, 0);
    p.fill(rgb(136, 200, 96));
    // The two large trees stand 160 from either edge and leave the middle open; their seed offsets
    // make them differ.
    tree(p, 160, 220, 1.2, rgb(100, 176, 76), true, a.seed + 1);
    tree(p, 1760, 220, 1.2, rgb(100, 176, 76), true, a.seed + 2);
    tree(p, 420, 300, 0.7, rgb(116, 190, 90), true, a.seed + 3);
    // A little barn far behind at the right.
    p.begin();
    p.polygon({{1380, 330}, {1380, 420}, {1440, 470}, {1500, 420}, {1500, 330}});
    p.shape(rgb(214, 64, 52), 4);
}

void planetarium(Painter& p, const DrawArgs& a) {
    p.begin();
    p.roundRect(0, 0, W, H, 0);
    // The light spreads from the middle of the lower edge. The upper corners are about 1445 away,
    // past the outer radius of 1400, so they take the full dark colour.
    p.fillRadial(W / 2, 0, 100, rgb(60, 60, 140), 1400, rgb(20, 24, 70));
    Rng rng(a.seed);
    for (int i = 0; i < 160; ++i) {
        double r = rng.range(2, 6);
        p.begin();
        p.circle(rng.range(0, W), rng.range(0, H), r);
        p.fill(withAlpha(pal::white, rng.range(0.4, 0.9)));
    }
    for (int i = 1; i <= 3; ++i) {
        p.begin();
        // The centre lies 200 below the picture, so the radii 760, 1020 and 1280 reach heights of
        // 560, 820 and 1080. The last one just touches the upper edge.
        p.arc(W / 2, -200, 500.0 + i * 260, 0, 180);
        p.stroke(withAlpha(pal::white, 0.08), 4);
    }
    p.begin();
    p.circle(1500, 800, 70);
    p.fill(rgb(240, 170, 100));
    p.begin();
    // Only stroked, so the planet stays visible inside its ring.
    p.ellipse(1500, 800, 130, 22);
    p.stroke(rgb(250, 220, 150), 8);
}

void meadowNight(Painter& p, const DrawArgs& a) {
    p.begin();
    p.roundRect(0, 0, W, H, 0);
    p.fillLinear(0, H, rgb(30, 40, 100), 0, 300, rgb(60, 80, 150));
    Rng rng(a.seed);
    for (int i = 0; i < 80; ++i) {
        p.begin();
        // Stars start at 600, well above the far hills, which peak near 405.
        p.circle(rng.range(0, W), rng.range(600, H), rng.range(2, 4));
        p.fill(withAlpha(pal::white, 0.7));
    }
    p.begin();
    p.circle(1700, 950, 60);
    p.fill(rgb(255, 240, 180));
    hills(p, 300, rgb(50, 90, 80), a.seed + 1, 3, 140);
    hills(p, 160, rgb(40, 76, 64), a.seed + 2, 4, 80);
}

// Inside the barn: plank walls under the rafters, the big doors swung open onto the farmyard, hay
// stacked at the sides, a lantern, a pitchfork and a shuttered window.
void barn(Painter& p, const DrawArgs& a) {
    wall(p, Day::Farm, 0, a.seed);
    const Rgba red = rgb(192, 70, 56), beam = rgb(140, 90, 56);
    // Rafters: a tie beam and the two slopes of the roof with struts.
    p.begin();
    p.roundRect(0, 900, W, 40, 0);
    p.shape(beam, 5);
    for (int side : {-1, 1}) {
        p.begin();
        // Both slopes meet at y 1120, above the picture, and end beyond its sides, so no end of a
        // rafter shows. A slope crosses the picture's edge near y 771.
        p.polygon(taperedBand({{W / 2, H + 40}, {W / 2 + side * 1100.0, 720}}, 44, 44));
        p.shape(beam, 5);
    }
    // The two struts lean towards the middle, from 560 to 620 and from 1360 to 1300.
    for (double x : {560.0, W - 560}) p.line(x, 920, x + (x < W / 2 ? 60 : -60), 1040, beam, 26);
    // The doorway onto the farmyard (the sky and the yard show through) and its two open doors.
    p.begin();
    p.roundRect(660, 200, 600, 640, 10);
    p.shape(darker(red, 0.1), 6);
    p.begin();
    // Erased after the wall and the red surround, leaving 40 of the surround at the sides and the
    // top.
    p.roundRect(700, 200, 520, 600, 6);
    p.erase();
    // Each door is 240 wide and ends exactly at the surround, at 660 on the left and 1260 on the
    // right.
    for (double x : {420.0, 1260.0}) {
        p.begin();
        p.roundRect(x, 200, 240, 600, 6);
        p.shape(red, 6);
        p.begin();
        p.roundRect(x + 14, 214, 212, 572, 4);
        p.stroke(pal::white, 14);
        p.line(x + 20, 220, x + 220, 780, pal::white, 14);
        p.line(x + 220, 220, x + 20, 780, pal::white, 14);
    }
    // Hay stacked at the left, a loose heap at the right.
    auto bale = [&](double x, double y) {
        p.begin();
        p.roundRect(x, y, 180, 110, 18);
        p.shape(rgb(240, 206, 110), 5);
        for (int i = 1; i < 3; ++i) p.line(x + 10, y + i * 36, x + 170, y + i * 36, withAlpha(rgb(200, 160, 70), 0.8), 4);
        p.line(x + 50, y + 4, x + 50, y + 106, rgb(190, 120, 70), 5);
        p.line(x + 130, y + 4, x + 130, y + 106, rgb(190, 120, 70), 5);
    };
    // Bales are 110 high, so the rows stand at 200, 310 and 420. The middle one rests across both
    // of the lower two.
    bale(40, 200);
    bale(230, 200);
    bale(130, 310);
    bale(40, 420);
    p.begin();
    p.blob(bumpyEllipse(1690, 230, 170, 70, 12, 0.12));
    p.shape(rgb(244, 212, 120), 5);
    // A pitchfork leaning on the wall.
    p.line(1800, 300, 1850, 700, rgb(170, 118, 70), 14);
    // The tines spread slightly as they rise: the outer ones start 22 from the middle and end
    // about 24 from it.
    for (double d : {-22.0, 0.0, 22.0}) p.line(1850 + d, 700, 1856 + d * 1.1, 800, pal::grey, 8);
    p.line(1826, 700, 1874, 700, pal::grey, 8);
    // A lantern on a hook and a shuttered window.
    p.line(300, 900, 300, 800, rgb(90, 80, 80), 5);
    // The glow goes under the lantern's body, which then stays crisp.
    glow(p, 300, 740, 90, rgb(255, 230, 150), 0.5);
    p.begin();
    p.roundRect(270, 700, 60, 90, 14);
    p.shapeWith(rgb(255, 226, 130), rgb(90, 80, 80), 5);
    p.begin();
    p.roundRect(262, 784, 76, 14, 6);
    p.fill(rgb(90, 80, 80));
    window(p, Day::Farm, 1560, 560, 200, 180, 1.0, true);
    // The shutters meet the window's frame exactly: it spans 1536 to 1784, where one ends and the
    // other begins.
    for (double x : {1510.0, 1784.0}) {
        p.begin();
        p.roundRect(x, 530, 26, 240, 4);
        p.shape(red, 4);
    }
    // Painted last on purpose: the boards and the skirting, up to 222, cover the feet of the
    // doors, bales and hay heap.
    floorBand(p, Day::Farm, 200, a.seed + 1);
}

void farmKitchen(Painter& p, const DrawArgs& a) {
    wall(p, Day::Farm, 0, a.seed);
    tiles(p, 0, 150, W, 300, 70, rgb(240, 226, 196));
    window(p, Day::Farm, 1100, 560, 460, 340, 1.0);
    for (double x : {120.0, 420.0}) {
        p.begin();
        p.roundRect(x, 640, 260, 320, 16);
        p.shape(rgb(190, 120, 70), 5);
        p.begin();
        p.circle(x + 230, 780, 12);
        p.shape(pal::sun, 3);
    }
    shelf(p, 1620, 560, 260, rgb(170, 104, 60), a.seed + 2);
    // Stands before the window and must follow it, or the erased pane would cut off its leaves.
    plant(p, 1330, 460, 0.7);
}

// A dig site inside the museum: layered earth with pebbles and the faint shapes of shells and bones,
// a timber frame with a string of lamps, and the museum's floor in front.
void dig(Painter& p, const DrawArgs& a) {
    Rng rng(a.seed);
    const Rgba layers[] = {rgb(226, 200, 156), rgb(212, 180, 134), rgb(232, 210, 170), rgb(200, 164, 118), rgb(220, 190, 144), rgb(206, 172, 128)};
    fillAll(p, layers[0]);
    double y = 100;
    for (int i = 0; i < 6; ++i) {
        // Each layer is 140 to 180 thick and starts at the height where the last one ended. Six of
        // them reach somewhere between 940 and 1180; above a lower end the base fill remains.
        const double top = y + rng.range(140, 180);
        p.begin();
        p.moveTo(0, y);
        // The lower edge gets its own waves and does not follow the upper edge of the layer below.
        // Where they part, the base fill shows as a thin seam.
        p.curveTo(W * 0.3, y + rng.range(-30, 30), W * 0.7, y + rng.range(-30, 30), W, y);
        p.lineTo(W, top);
        p.curveTo(W * 0.7, top + rng.range(-30, 30), W * 0.3, top + rng.range(-30, 30), 0, top);
        p.close();
        p.fill(layers[i]);
        y = top;
    }
    for (int i = 0; i < 70; ++i) {
        p.begin();
        p.ellipse(rng.range(0, W), rng.range(120, H), rng.range(6, 16), rng.range(4, 10));
        p.fill(withAlpha(rgb(160, 130, 100), 0.45));
    }
    // Faint fossils pressed into the wall: two shells and a bone.
    const Rgba etched = withAlpha(rgb(170, 136, 100), 0.55);
    for (const Pt& c : {Pt{820, 760}, Pt{1120, 520}}) {
        std::vector<Pt> spiral;
        for (int k = 0; k <= 40; ++k) {
            // Two full turns while the radius grows from 6 to 40; halfway, after one turn, it is
            // 23.
            const double t = k / 40.0, ang = t * 4 * kPi;
            spiral.push_back({c.x + (6 + 34 * t) * std::cos(ang), c.y + (6 + 34 * t) * std::sin(ang)});
        }
        p.begin();
        p.curve(spiral);
        p.stroke(etched, 6);
    }
    p.line(940, 640, 1040, 600, etched, 12);
    for (const Pt& end : {Pt{940, 640}, Pt{1040, 600}})
        for (double d : {-9.0, 9.0}) {
            p.begin();
            // Two discs at each end, set apart roughly across the shaft, form the knobs of the
            // bone.
            p.circle(end.x + d * 0.4, end.y + d, 10);
            p.fill(etched);
        }
    // Timber frame: two posts and a beam with corner braces.
    const Rgba timber = rgb(150, 100, 62);
    for (double x : {150.0, W - 150}) {
        p.begin();
        p.roundRect(x - 26, 100, 52, 900, 8);
        p.shape(timber, 5);
    }
    p.begin();
    p.roundRect(60, 960, W - 120, 56, 8);
    p.shape(timber, 5);
    for (int side : {-1, 1}) {
        const double x = side < 0 ? 176 : W - 176;
        p.begin();
        // The right angle sits where the post's inner edge, 176 or 1744, meets the beam's
        // underside at 960. Subtracting side * 120 points both braces inwards.
        p.polygon({{x, 960}, {x - side * 120, 960}, {x, 840}});
        p.shape(timber, 4);
    }
    // A string of work lamps along the beam.
    p.begin();
    p.curve({{180, 950}, {560, 900}, {960, 890}, {1360, 900}, {W - 180, 950}});
    p.stroke(rgb(80, 70, 70), 4);
    for (double x = 340; x < W - 300; x += 310) {
        // A parabola along the cable, which drops 60 in the middle, less 28 for the hanging lamp.
        // At x = 960, t is 0.5 and the lamp is at 950 - 60 - 28 = 862.
        const double t = (x - 180) / (W - 360), ly = 950 - 240 * t * (1 - t) - 28;
        glow(p, x, ly, 70, rgb(255, 236, 170), 0.55);
        p.begin();
        p.circle(x, ly, 18);
        p.shapeWith(rgb(255, 226, 120), rgb(210, 160, 60), 3);
        p.begin();
        // The socket fills the gap from the bulb up to ly + 28, the height of the cable.
        p.roundRect(x - 10, ly + 14, 20, 14, 3);
        p.fill(rgb(90, 84, 90));
    }
    // The first layer starts at this same height of 100, so the skirting hides its lower edge.
    floorBand(p, Day::Museum, 100, a.seed + 1);
}

void whiteboard(Painter& p, const DrawArgs&) {
    fillAll(p, rgb(250, 250, 248));
    p.begin();
    // A line of 12 centred 6 inside the edge reaches exactly to the picture's border.
    p.roundRect(6, 6, W - 12, H - 12, 20);
    p.stroke(rgb(200, 204, 214), 12);
}

void hangar(Painter& p, const DrawArgs& a) {
    fillAll(p, rgb(206, 214, 226));
    for (double x = 0; x < W; x += 160) p.line(x, 200, x, H, withAlpha(rgb(180, 190, 206), 0.8), 6);
    // Open hangar door at the back (sky shows through).
    p.begin();
    p.roundRect(700, 340, 640, 560, 10);
    // Erased after the wall lines so that they stop at the opening. The frame is only stroked,
    // since a fill would close it again.
    p.erase();
    p.begin();
    p.roundRect(700, 340, 640, 560, 10);
    p.stroke(rgb(150, 160, 180), 16);
    floorBand(p, Day::Museum, 200, a.seed);
    // Launch pad at the left, its top near y 70-100.
    p.begin();
    p.roundRect(260, 0, 250, 90, 10);
    p.shape(rgb(150, 150, 170), 5);
    p.begin();
    // Overlaps the block by 10 and puts the pad's surface at 100. The pad follows the floor, so it
    // stands in front of it.
    p.roundRect(250, 80, 270, 20, 6);
    p.shape(pal::sun, 4);
    for (double x : {230.0, 540.0}) {
        p.begin();
        p.roundRect(x - 10, 90, 20, 560, 6);
        p.shape(rgb(230, 90, 70), 4);
    }
}

// One recipe serves every place and picks by the "place" parameter; the two bedrooms share a
// function. A new place needs its function and a line here, since a name that matches nothing ends
// in the generic fallback picture.
void drawBackground(Painter& p, const DrawArgs& a) {
    const std::string place = a.get("place");
    if (place == "home") return home(p, a);
    if (place == "avatar") return avatar(p, a);
    if (place == "bedroom") return bedroom(p, a, false);
    if (place == "bedroom_night") return bedroom(p, a, true);
    if (place == "kitchen") return kitchen(p, a);
    if (place == "bathroom") return bathroom(p, a);
    if (place == "dressing") return dressing(p, a);
    if (place == "cafeteria") return cafeteria(p, a);
    if (place == "bathtub") return bathtub(p, a);
    if (place == "dining") return dining(p, a);
    if (place == "garden") return garden(p, a);
    if (place == "geology") return geology(p, a);
    if (place == "lab") return lab(p, a);
    if (place == "field") return field(p, a);
    if (place == "fair") return fair(p, a);
    if (place == "dojo") return dojo(p, a);
    if (place == "gym") return gym(p, a);
    if (place == "orchard") return orchard(p, a);
    if (place == "planetarium") return planetarium(p, a);
    if (place == "meadow_night") return meadowNight(p, a);
    if (place == "barn") return barn(p, a);
    if (place == "farm_kitchen") return farmKitchen(p, a);
    if (place == "dig") return dig(p, a);
    if (place == "whiteboard") return whiteboard(p, a);
    if (place == "hangar") return hangar(p, a);
    drawFallback(p, a);
}

}  // namespace

// No outline function is given, so outlineOf returns its inset box for a background.
void registerBackgroundRecipes(Registry& r) { r.add("background", drawBackground); }

}  // namespace art
