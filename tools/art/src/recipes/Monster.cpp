// The monster's parts: bodies, horns, noses, cheeks and eyes. Parts that the game tints are drawn in
// white and light greys, so that the tint gives the colour and the greys the shading.
#include "recipes/Common.h"

namespace art {
namespace {

// Tones of the tinted parts.
const Rgba kBase = rgb(246, 246, 250);
// Together with kBase this gives three steps, 246, 216 and 168 in red, for fill, shadow and
// outline. Keep them in that order, because the body, the horns and the eyelids rely on it to look
// solid in plain grey.
const Rgba kShade = rgb(216, 218, 228);
const Rgba kRim = rgb(168, 170, 186);

// Right half of each body silhouette, from the top centre down to the bottom centre (560 x 680).
std::vector<Pt> bodyHalf(int shape) {
    // Here y grows upwards, so each list starts near 670 and ends at 10. A list must begin and end
    // on x = 280, the axis bodyLoop mirrors about, or the two halves do not meet. Shapes 1 and 2
    // and unknown numbers take the default outline, which drawBody then roughens for shape 2.
    switch (shape) {
        case 3:
            return {{280, 672}, {392, 656}, {492, 610}, {544, 532}, {542, 430}, {514, 340}, {522, 228}, {490, 108}, {400, 26}, {280, 10}};
        case 4:
            return {{280, 676}, {314, 630}, {370, 666}, {412, 628}, {484, 598}, {538, 530}, {548, 448}, {530, 320}, {496, 190},
                    {444, 84},  {366, 22},  {280, 10}};
        case 5:
            return {{280, 662}, {430, 656}, {526, 618}, {550, 520}, {550, 300}, {536, 124}, {486, 34}, {396, 12}, {280, 10}};
        default:
            return {{280, 670}, {394, 652}, {488, 606}, {540, 532}, {548, 450}, {532, 326}, {500, 200}, {450, 92}, {372, 24}, {280, 10}};
    }
}

// Joins the half outline and its mirror image into one loop that does not repeat its start point.
// With ten points on each side that makes 10 + 8 = 18. Code that needs a closed list, such as
// furry, has to add the start again itself.
std::vector<Pt> bodyLoop(int shape) {
    std::vector<Pt> half = bodyHalf(shape);
    std::vector<Pt> loop = half;
    std::vector<Pt> left = mirrored(half, 280);
    // The mirror repeats the centre points; drop them.
    for (std::size_t i = 1; i + 1 < left.size(); ++i) loop.push_back(left[i]);
    return loop;
}

// Fur: the silhouette resampled with tufts pushed out along the normals.
std::vector<Pt> furry(const std::vector<Pt>& loop) {
    // Repeating the first two points carries the sampled curve one segment past the seam, so that
    // the curve has the same bend there as elsewhere.
    std::vector<Pt> closed = loop;
    closed.push_back(loop[0]);
    closed.push_back(loop[1]);
    std::vector<Pt> dense = sampleCurve(closed, 6);
    // Cuts the overlap off again: the samples of the extra segment and the end point. The 7 goes
    // with the 6 passed to sampleCurve, so change both together. The list must hold at least 7
    // samples, since the unsigned subtraction would wrap.
    dense.resize(dense.size() - 7);
    std::vector<Pt> out;
    const std::size_t n = dense.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The neighbours wrap round the loop. Adding n before subtracting 1 keeps the unsigned
        // index from wrapping at i = 0, where the result is n - 1.
        const Pt& a = dense[(i + n - 1) % n];
        const Pt& b = dense[(i + 1) % n];
        double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        // If both neighbours coincide there is no direction to work with, so the sample is dropped
        // instead of dividing by zero.
        if (len < 1e-9) continue;
        // One sample in three moves 9 along the normal and the two after it move 5 the other way,
        // so a tip stands 14 off its neighbours. The rhythm runs evenly across the seam only if n
        // is a multiple of 3.
        double push = (i % 3 == 0) ? 9 : -5;
        // Outward normal of a clockwise loop in y-up space is (dy, -dx).
        out.push_back({dense[i].x + dy / len * push, dense[i].y - dx / len * push});
    }
    return out;
}

// Paints from back to front: feet, body fill, markings clipped to the body, highlight and last the
// outline. The loop is kept in a variable because both the fill and the final outline need the
// same path.
void drawBody(Painter& p, const DrawArgs& a) {
    const int shape = a.integer("shape", 1);
    const std::string colour = a.get("colour", "tinted");
    // The greys stay for "tinted" and for unknown colour names. The king and the twins bring their
    // own colours, with shade and rim derived from the base, so changing the base is enough to
    // recolour them.
    Rgba base = kBase, shade = kShade, rim = kRim;
    if (colour == "king") {
        base = rgb(235, 33, 46);
        shade = darker(base, 0.18);
        rim = darker(base, 0.42);
    } else if (colour == "twin0" || colour == "twin1") {
        base = colour == "twin0" ? rgb(0, 160, 177) : rgb(155, 97, 186);
        shade = darker(base, 0.18);
        rim = darker(base, 0.42);
    }
    std::vector<Pt> loop = bodyLoop(shape);
    if (shape == 2) loop = furry(loop);
    // Feet behind the body.
    for (double fx : {180.0, 380.0}) {
        // The feet lie 100 to each side of the axis at x = 280. They span y = 6 to 62, and the
        // body painted next covers their upper part.
        p.begin();
        p.ellipse(fx, 34, 74, 28);
        p.shapeWith(shade, rim, 5);
    }
    p.begin();
    p.blob(loop);
    // The path must survive the fill because clipKeep uses it as the clip. The save before the
    // clip pairs with the restore after the last marking, and everything between them stays inside
    // the silhouette.
    p.fillKeep(base);
    p.save();
    p.clipKeep();
    // One shadow shape: the lower right side turns away from the light.
    p.begin();
    // Both ellipses go into one path and one fill, so the half-transparent shade is not laid on
    // twice where they overlap. The second is centred below the canvas and only its top, up to y =
    // 90, reaches the body.
    p.ellipse(420, 150, 260, 330);
    p.ellipse(280, -60, 360, 150);
    p.fill(withAlpha(shade, 0.55));
    if (shape == 3) {
        Rng rng = a.rng();
        const Pt spots[] = {{118, 160}, {420, 120}, {476, 262}, {86, 296}, {300, 70}, {200, 250}};
        for (const Pt& s : spots) {
            p.begin();
            // Each spot moves by up to 6 in both directions and gets a radius of 18 to 34, so the
            // table sets only the rough layout. The clip cuts off whatever crosses the outline.
            p.circle(s.x + rng.range(-6, 6), s.y + rng.range(-6, 6), rng.range(18, 34));
            p.fill(withAlpha(kShade, 0.9));
        }
    }
    // Only the tinted body gets this belly patch. The king and the twins paint their own further
    // down, and two patches would show through each other.
    if (shape == 5 && colour == "tinted") {
        p.begin();
        p.ellipse(280, 140, 156, 112);
        p.shapeWith(withAlpha(kShade, 0.7), withAlpha(kRim, 0.4), 3);
    }
    if (colour == "king") {
        p.begin();
        p.ellipse(280, 150, 170, 126);
        p.shapeWith(rgb(246, 190, 40), rgb(196, 130, 20), 4);
        Rng rng = a.rng();
        // These are 22 tries, not 22 dots: a rejected position is not drawn again elsewhere, so
        // the number of dots varies with the random values.
        for (int i = 0; i < 22; ++i) {
            double x = rng.range(40, 520), y = rng.range(40, 660);
            // Keeps dots out of the middle box, x 80 to 480 and y 240 to 640.
            bool face = x > 80 && x < 480 && y > 240 && y < 640;
            // Tests against an ellipse 10 larger each way than the painted belly, because x and y
            // are only the dot's centre. For x = 60, y = 300 the value is about 1.65, so that dot
            // is drawn; at the belly's centre it is 0 and the dot is skipped.
            bool belly = std::hypot((x - 280) / 180, (y - 150) / 136) < 1;
            if (face || belly) continue;
            p.begin();
            p.circle(x, y, rng.range(6, 12));
            p.fill(rgb(250, 204, 70));
        }
    }
    if (colour == "twin0" || colour == "twin1") {
        p.begin();
        p.ellipse(280, 140, 160, 110);
        p.fill(lighter(base, 0.45));
        // The star sits on opposite sides for the two twins, 162 from the axis either way, so side
        // by side they mirror each other.
        double sx = colour == "twin0" ? 118 : 442;
        p.begin();
        p.star(sx, 250, 40, 18, 5, 90, 0.5);
        p.shapeWith(rgb(255, 214, 80), rgb(220, 150, 30), 3);
    }
    p.restore();
    highlight(p, 170, 600, 80, 34, colour == "tinted" ? 0.9 : 0.35, 18);
    // The outline comes after the restore, so the clip does not cut away its outer half and the
    // markings do not cover its inner half. The path has to be built again because the markings
    // replaced it.
    p.begin();
    p.blob(loop);
    p.stroke(rim, 5);
}

// Horns: the base sits at the lower left (behind the body's side), the tip at the upper right.
void drawHorn(Painter& p, const DrawArgs& a) {
    const int shape = a.integer("shape", 1);
    Rgba base = kBase, shade = kShade, rim = kRim;
    // Draws one tapering, outlined stroke along a centre line, w0 wide at the base and w1 at the
    // tip. The colours are parameters because shape 7 does not use the greys.
    auto band = [&](const std::vector<Pt>& centre, double w0, double w1, const Rgba& fillC, const Rgba& rimC) {
        p.begin();
        p.polygon(taperedBand(centre, w0, w1));
        p.shapeWith(fillC, rimC, 4.5);
    };
    switch (shape) {
        case 2: {  // spiral ram horn
            std::vector<Pt> spiral{{34, 40}, {80, 100}};
            // The angle runs from -100 to 300 degrees, a little over one turn, while the radius
            // shrinks from 62 to 18. The first point is about (95, 139), which carries on from the
            // lead-in point (80, 100); change the start angle or radius and the horn gets a kink
            // there.
            for (int i = 0; i <= 14; ++i) {
                double t = i / 14.0;
                double ang = rad(-100 + 400 * t);
                double r = 62 - 44 * t;
                spiral.push_back({106 + r * std::cos(ang), 200 + r * std::sin(ang)});
            }
            band(spiral, 56, 16, base, rim);
            break;
        }
        case 3: {  // antenna stalk with a ball tip
            band({{30, 30}, {80, 110}, {118, 190}, {140, 226}}, 28, 18, base, rim);
            // The ball is drawn after the stalk to hide its blunt end: (140, 226) lies about 22
            // from the ball's centre, well inside the radius of 40.
            p.begin();
            p.circle(148, 246, 40);
            p.shapeWith(base, rim, 4.5);
            highlight(p, 136, 260, 14, 9, 0.9, 20);
            break;
        }
        case 4: {  // pointed cat-like ear
            std::vector<Pt> ear{{22, 40}, {70, 170}, {150, 282}, {176, 200}, {170, 90}, {120, 24}};
            p.begin();
            p.blob(ear, 0.6);
            p.shapeWith(base, rim, 4.5);
            // The inner ear has no outline of its own and stays within the outer shape, so the rim
            // already drawn is left whole.
            p.begin();
            p.blob({{62, 70}, {96, 168}, {148, 244}, {156, 170}, {146, 96}, {112, 56}}, 0.6);
            p.fill(shade);
            break;
        }
        case 5: {  // short stubby cone with rings
            std::vector<Pt> cone{{26, 36}, {60, 120}, {104, 190}, {132, 214}, {150, 196}, {156, 140}, {150, 70}, {116, 24}};
            p.begin();
            p.blob(cone, 0.7);
            p.fillKeep(base);
            p.save();
            p.clipKeep();
            // The rings sit at t = 0.25, 0.47 and 0.69 up the cone. Their ends run past its sides,
            // the first from x = 35 to 170, and the clip trims them to the edge.
            for (int i = 0; i < 3; ++i) {
                double t = 0.25 + 0.22 * i;
                p.begin();
                p.curve({{20 + 60 * t, 40 + 150 * t}, {90 + 20 * t, 60 + 120 * t}, {170, 40 + 140 * t}});
                p.stroke(shade, 10);
            }
            p.restore();
            // The rim is stroked last, outside the clip, to cover the cut ends of the rings at
            // full width.
            p.begin();
            p.blob(cone, 0.7);
            p.stroke(rim, 4.5);
            break;
        }
        case 6: {  // the king's tall crown-like horn
            std::vector<Pt> horn{{30, 30}, {56, 120}, {92, 200}, {80, 232}, {118, 238}, {126, 270}, {150, 250}, {170, 288},
                                 {176, 240}, {162, 190}, {150, 110}, {120, 28}};
            // A polygon and not a blob, since smoothing would round off the crown's points.
            p.begin();
            p.polygon(horn);
            p.shapeWith(base, rim, 4.5);
            p.begin();
            p.polygon({{88, 60}, {116, 150}, {132, 210}, {144, 150}, {128, 60}});
            p.fill(shade);
            break;
        }
        case 7: {  // the twins' curly antenna, in colour
            std::vector<Pt> curl{{30, 30}, {70, 110}, {112, 180}, {150, 222}, {168, 258}, {150, 280}, {124, 268}, {130, 244}};
            band(curl, 24, 16, pal::sun, darker(pal::sun, 0.4));
            // The ball covers the curl's last point, (130, 244), so the open end of the band does
            // not show.
            p.begin();
            p.circle(136, 240, 26);
            p.shapeWith(pal::tangerine, darker(pal::tangerine, 0.4), 4);
            highlight(p, 128, 250, 9, 6, 0.7, 20);
            break;
        }
        default: {  // curved bull horn
            band({{34, 40}, {110, 92}, {152, 170}, {164, 282}}, 78, 12, base, rim);
            // Shading along the inner side.
            p.begin();
            p.polygon(taperedBand({{54, 30}, {128, 84}, {164, 164}, {168, 250}}, 22, 4));
            p.fill(withAlpha(shade, 0.9));
            break;
        }
    }
}

void drawNose(Painter& p, const DrawArgs& a) {
    const int shape = a.integer("shape", 1);
    // The centre is fixed and not taken from a.w and a.h as in drawCheek, so another canvas size
    // needs new numbers here. The noses carry their own colours instead of the tintable greys.
    const double cx = 55, cy = 42;
    switch (shape) {
        case 2:
            p.begin();
            p.ellipse(cx, cy, 30, 22);
            p.shape(rgb(110, 66, 48), 4);
            highlight(p, cx - 10, cy + 8, 9, 5, 0.7, 15);
            break;
        case 3:
            p.begin();
            p.blob({{cx - 40, cy + 22}, {cx + 40, cy + 22}, {cx, cy - 26}}, 0.8);
            p.shape(rgb(170, 110, 200), 4);
            highlight(p, cx - 12, cy + 12, 10, 5, 0.55, 10);
            break;
        case 4:
            p.begin();
            p.ellipse(cx, cy, 36, 26);
            p.shape(rgb(196, 160, 226), 4);
            for (double dx : {-12.0, 12.0}) {
                p.begin();
                p.ellipse(cx + dx, cy - 4, 6, 8);
                p.fill(rgb(110, 70, 130));
            }
            break;
        case 5:
            p.begin();
            p.heart(cx, cy + 2, 30);
            p.shape(rgb(80, 50, 70), 4);
            highlight(p, cx - 12, cy + 14, 8, 5, 0.55, 20);
            break;
        case 6:
            p.begin();
            p.circle(cx, cy, 30);
            p.shape(rgb(246, 190, 40), 4);
            highlight(p, cx - 10, cy + 10, 10, 6, 0.8, 25);
            break;
        case 7:
            p.begin();
            p.ellipse(cx, cy, 44, 28);
            p.shape(pal::tangerine, 4);
            for (double dx : {-15.0, 15.0}) {
                p.begin();
                p.ellipse(cx + dx, cy - 2, 7, 9);
                p.fill(darker(pal::tangerine, 0.55));
            }
            highlight(p, cx - 16, cy + 14, 10, 5, 0.55, 10);
            break;
        default:
            p.begin();
            p.ellipse(cx, cy, 38, 29);
            p.shape(rgb(255, 128, 166), 4);
            highlight(p, cx - 12, cy + 10, 12, 7, 0.75, 20);
            break;
    }
}

// The blush is never tinted, so it must read on every body colour: a light halo lifts it off dark
// and pink bodies, a saturated rose core reads on yellow and green ones, and white shine marks
// finish it on red.
void drawCheek(Painter& p, const DrawArgs& a) {
    const double cx = a.w / 2, cy = a.h / 2;
    const Rgba rose = rgb(255, 92, 128);
    const Rgba blush = rgb(255, 226, 232);
    p.save();
    p.translate(cx, cy);
    // Squashing the coordinate system turns circle and gradient into matching ovals. The halo
    // becomes 54 by about 30 and the core 35 by about 22. The halo fades to zero at its own
    // radius, so it leaves no visible edge.
    p.scaleBy(1.0, 0.56);
    p.begin();
    p.circle(0, 0, 54);
    p.fillRadial(0, 0, 34, withAlpha(blush, 0.7), 54, withAlpha(blush, 0));
    p.restore();
    p.save();
    p.translate(cx, cy);
    p.scaleBy(1.0, 0.62);
    p.begin();
    p.circle(0, 0, 35);
    p.fillRadial(0, 0, 10, withAlpha(rose, 1.0), 35, withAlpha(lighter(rose, 0.25), 0.85), true);
    p.restore();
    // This stroke has no begin before it: it outlines the core's path, which the last argument of
    // fillRadial kept. It comes after the restore so that the line is equally thick all round and
    // not squashed with the oval.
    p.stroke(withAlpha(blush, 0.8), 3);
    highlight(p, cx - 13, cy + 7, 10, 4.5, 0.75, 10);
    for (const Pt& d : {Pt{cx + 15, cy + 6}, Pt{cx + 22, cy + 1}}) {
        p.begin();
        p.circle(d.x, d.y, 2.8);
        p.fill(withAlpha(pal::white, 0.9));
    }
}

// The eye's outline: a circle (type 3) or a tall oval (type 4).
void eyeShape(Painter& p, int type, double cx, double cy) {
    if (type == 4)
        p.ellipse(cx, cy, 41, 56);
    else
        p.circle(cx, cy, 56);
}

void drawEyeBulb(Painter& p, const DrawArgs& a) {
    const int type = a.integer("type", 3);
    const int frame = a.integer("frame", 1);
    const double cx = a.w / 2, cy = a.h / 2, ry = 56;
    const Rgba lash = pal::ink;
    // Frame 3 is the closed eye, 2 and 4 are half-closed, and other numbers give the open eye.
    // Each case draws a complete picture, hence the early returns.
    if (frame == 3) {
        // Closed: a lash line bowing downward, with three short lashes.
        double half = type == 4 ? 36 : 48;
        p.begin();
        p.curve({{cx - half, cy + 6}, {cx, cy - 10}, {cx + half, cy + 6}});
        p.stroke(lash, 10);
        for (double t : {-0.6, 0.0, 0.6}) {
            double x = cx + t * half;
            // Follows the lash line as a parabola: cy - 10 in the middle and cy + 6 at t = -1 and
            // 1, like the curve's three points. The extra 2 roots the lashes inside the thick
            // line. Change the curve and this formula together.
            double y = cy - 10 + 16 * t * t - 2;
            p.line(x, y, x + t * 8, y - 14, lash, 6);
        }
        return;
    }
    if (frame == 2 || frame == 4) {
        // Clipping shape of the blink: the eye with its upper part closed off.
        double top = frame == 2 ? cy : cy + ry * 0.3;
        // With y upwards the clip keeps the part below top. Frame 2 shows the lower half, 56 of
        // 112; frame 4 shows 56 + 16.8, so the eye opens wider on the way back.
        p.withClip([&] { p.roundRect(0, 0, a.w, top, 0); },
                   [&] {
                       p.begin();
                       eyeShape(p, type, cx, cy);
                       p.fill(pal::white);
                   });
        return;
    }
    p.begin();
    eyeShape(p, type, cx, cy);
    p.fillKeep(pal::white);
    p.save();
    p.clipKeep();
    // Under the even-odd rule the rectangle with the lowered eye in it fills only the area outside
    // that eye. The clip limits this to the real eye, which leaves a crescent 12 thick at the top.
    // The rule is switched back so that later fills are not affected.
    p.evenOdd(true);
    p.begin();
    eyeShape(p, type, cx, cy - 12);
    p.roundRect(0, 0, a.w, a.h, 0);
    p.fill(withAlpha(rgb(200, 204, 216), 0.75));  // soft shade under the top edge
    p.evenOdd(false);
    p.restore();
    p.begin();
    eyeShape(p, type, cx, cy);
    p.stroke(rgb(150, 150, 166), 3);
}

void drawIris(Painter& p, const DrawArgs& a) {
    const double c = a.w / 2, r = 26;
    p.begin();
    p.circle(c, c, r);
    p.fill(rgb(236, 236, 240));
    // Twelve rays, 30 degrees apart and turned by 8, run from radius 9 to 21, clear of the ring at
    // the edge.
    for (int i = 0; i < 12; ++i) {
        double ang = rad(i * 30.0 + 8);
        p.line(c + std::cos(ang) * 9, c + std::sin(ang) * 9, c + std::cos(ang) * 21, c + std::sin(ang) * 21, rgb(212, 214, 222), 3);
    }
    p.begin();
    // Half the line width is taken off the radius, so the ring's outer edge falls exactly on the
    // disc's edge at 26.
    p.circle(c, c, r - 1.5);
    p.stroke(rgb(180, 182, 196), 3);
}

void drawPupil(Painter& p, const DrawArgs& a) {
    const double c = a.w / 2;
    p.begin();
    p.circle(c, c, 12.5);
    p.fill(rgb(52, 32, 58));
    p.begin();
    p.circle(c - 4.5, c + 4.5, 3.5);
    p.fill(pal::white);
}

void drawEyelid(Painter& p, const DrawArgs& a) {
    // Any value other than "upper" gives the lower lid.
    const bool upper = a.get("which") == "upper";
    const double w = a.w, h = a.h;
    p.begin();
    if (!upper) {
        // Lower lid: its top edge is a gentle upward curve; it hangs down from it.
        p.moveTo(2, 0);
        p.lineTo(2, h - 16);
        p.curveTo(w * 0.3, h - 2, w * 0.7, h - 2, w - 2, h - 16);
        p.lineTo(w - 2, 0);
        p.close();
        p.fill(kBase);
        p.begin();
        p.moveTo(3, h - 16);
        // Only the free edge gets a rim. The curve peaks at h - 6.25, and half of the 5 wide
        // stroke brings that to h - 3.75, so it is not cut off by the canvas.
        p.curveTo(w * 0.3, h - 3, w * 0.7, h - 3, w - 3, h - 16);
        p.stroke(kRim, 5);
    } else {
        // Upper lid: its bottom edge curves down in the middle, with three short lashes.
        p.moveTo(2, h);
        p.lineTo(2, 18);
        p.curveTo(w * 0.3, 4, w * 0.7, 4, w - 2, 18);
        p.lineTo(w - 2, h);
        p.close();
        p.fill(kBase);
        p.begin();
        p.moveTo(3, 18);
        p.curveTo(w * 0.3, 5, w * 0.7, 5, w - 3, 18);
        p.stroke(kRim, 5);
        for (double t : {0.28, 0.5, 0.72}) {
            // Approximates the height of the lid's bottom curve, so each lash starts on it: 7.5 in
            // the middle, as the curve gives (18 / 4 + 4 * 3 / 4), and about 9.4 at t = 0.28. The
            // lashes point up over the lid and lean outwards.
            double x = w * t, y = 7.5 + 40 * (t - 0.5) * (t - 0.5);
            p.line(x, y + 2, x + (t - 0.5) * 18, y + 14, rgb(120, 122, 140), 4);
        }
    }
}

void drawEyeSpecial(Painter& p, const DrawArgs& a) {
    const std::string kind = a.get("kind");
    const double c = a.w / 2;
    if (kind == "squeeze") {
        // '>' pointing towards the face's centre (to the right for the left eye).
        p.begin();
        p.moveTo(28, 74);
        p.lineTo(68, 48);
        p.lineTo(28, 22);
        p.stroke(pal::ink, 11);
        p.line(20, 48, 10, 52, pal::ink, 4);
        p.line(76, 66, 84, 72, pal::ink, 4);
    } else if (kind == "happy") {
        // Upward arc in the upper part, thicker at its outer (left) end.
        std::vector<Pt> arc;
        // Walks the arc from left to right, (c - 34, 48) over (c, 78) to (c + 34, 48). The
        // direction matters, because taperedBand below makes the first end 15 wide and the last 9.
        for (int i = 0; i <= 12; ++i) {
            double t = i / 12.0;
            double ang = rad(180 - 180 * t);
            arc.push_back({c + 34 * std::cos(ang), 48 + 30 * std::sin(ang)});
        }
        p.begin();
        p.polygon(taperedBand(arc, 15, 9));
        p.fill(pal::ink);
    } else if (kind == "love2") {
        p.begin();
        p.heart(c, c - 2, 38);
        p.shape(pal::bubblegum, 4);
        highlight(p, c - 14, c + 14, 10, 7, 0.95, 30);
    } else {
        p.begin();
        p.heart(c, c - 4, 34);
        p.shape(pal::tomato, 4);
        highlight(p, c - 13, c + 10, 9, 6, 0.6, 30);
        p.begin();
        p.ellipse(c - 13, c + 10, 9, 6);
        p.fill(withAlpha(pal::bubblegum, 0.8));
    }
}

}  // namespace

// The draw functions are local to this file, so they can be reached only through the names bound
// here.
void registerMonsterRecipes(Registry& r) {
    r.add("monster_body", drawBody);
    r.add("horn", drawHorn);
    r.add("nose", drawNose);
    r.add("cheek", drawCheek);
    r.add("eye_bulb", drawEyeBulb);
    r.add("iris", drawIris);
    r.add("pupil", drawPupil);
    r.add("eyelid", drawEyelid);
    r.add("eye_special", drawEyeSpecial);
}

}  // namespace art
