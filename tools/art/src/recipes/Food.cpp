// Foods: fruits, breakfast treats, cafeteria dishes and dinner dishes. Every food fills its frame
// (with a small margin) and leaves the rest fully transparent, so that the game's clipping stencil
// follows the food. Dinner dishes are built from convex parts that also give their physics outline.
#include <algorithm>
#include <functional>
#include <map>

#include "recipes/Common.h"

namespace art {
namespace {

// Recipes place their points as fractions of this box, so a drawing scales with its frame. y grows
// upwards: py(0) is the bottom edge and py(1) the top. With x = 8 and w = 384, px(0.25) gives 8 +
// 96 = 104. Nothing is clamped, so a fraction outside 0..1 lands outside the box.
struct Box {
    double x, y, w, h;  // drawing area inside the frame (margin removed)
    double cx() const { return x + w / 2; }
    double cy() const { return y + h / 2; }
    double px(double u) const { return x + u * w; }  // u, v in 0..1 of the box
    double py(double v) const { return y + v * h; }
};

// The margin comes off both sides, so a 400 by 300 frame gives the box {8, 8, 384, 284}. It leaves
// room for outlines, which are stroked along a shape's edge and so reach past it. A frame has to
// be larger than 16 units both ways, or the box gets a zero or negative size.
Box boxOf(const DrawArgs& a) {
    const double m = 8;
    return {m, m, a.w - 2 * m, a.h - 2 * m};
}

// The leaf is built with its base at the origin and its tip at 1.2 * s along the x axis.
// Translating before rotating makes it turn about its own base at (x, y); the other order would
// swing that position around the frame's origin. The save and restore pair keeps the turn from
// affecting what the caller draws next.
void leafAt(Painter& p, double x, double y, double s, double angle) {
    p.save();
    p.translate(x, y);
    p.rotate(angle);
    p.begin();
    p.moveTo(0, 0);
    p.curveTo(s * 0.4, s * 0.5, s * 1.0, s * 0.5, s * 1.2, 0);
    p.curveTo(s * 1.0, -s * 0.4, s * 0.4, -s * 0.4, 0, 0);
    p.close();
    p.shape(pal::leaf, 3.5);
    p.restore();
}

// Two strokes along the same path make an outlined twig: the dark one is 9 wide and the lighter
// one 5, which leaves a rim of 2 units on both sides. The dark stroke has to come first, or it
// would hide the light one.
void stem(Painter& p, double x0, double y0, double x1, double y1) {
    p.line(x0, y0, x1, y1, rgb(120, 80, 50), 9);
    p.line(x0, y0, x1, y1, rgb(150, 104, 66), 5);
}

// The fruit rests on the bottom of the box. Dividing the height by squash lets a flattened fruit
// use the full width before the height limits it. In a 200 by 200 box, r is 100 both for squash
// 1.0 and 0.9, while the vertical radius 0.98 * r * squash drops from 98 to 88.2. Stem and leaf
// are placed with r * squash too, so they follow the lowered top.
void roundFruit(Painter& p, const Box& b, const Rgba& c, bool leaf, double squash = 1.0) {
    double r = std::min(b.w, b.h / squash) / 2;
    p.begin();
    p.ellipse(b.cx(), b.y + r * squash * 0.98 + (b.h - 2 * r * squash) * 0.0, r, r * squash * 0.98);
    p.shape(c, 4);
    highlight(p, b.cx() - r * 0.38, b.y + r * squash * 1.35, r * 0.22, r * 0.13, 0.5, 30);
    if (leaf) {
        stem(p, b.cx(), b.y + 1.86 * r * squash, b.cx() + 4, b.y + 2.0 * r * squash - 2);
        leafAt(p, b.cx() + 4, b.y + 1.9 * r * squash, r * 0.38, 25);
    }
}

// The outline starts and ends in the dent at 1.62 * r and mirrors its points about cx, so a change
// on the right half needs its twin on the left. The factor 0.44 reserves height for the stem: its
// top at 2.05 * r is then at most 0.902 of the box height.
void apple(Painter& p, const Box& b, const Rgba& c) {
    const double cx = b.cx(), r = std::min(b.w / 2, b.h * 0.44);
    const double base = b.y;
    p.begin();
    p.moveTo(cx, base + 1.62 * r);
    p.curveTo(cx + 0.5 * r, base + 1.95 * r, cx + 1.05 * r, base + 1.7 * r, cx + r, base + 1.0 * r);
    p.curveTo(cx + 0.98 * r, base + 0.35 * r, cx + 0.55 * r, base, cx + 0.25 * r, base + 0.04 * r);
    p.curveTo(cx + 0.1 * r, base + 0.08 * r, cx - 0.1 * r, base + 0.08 * r, cx - 0.25 * r, base + 0.04 * r);
    p.curveTo(cx - 0.55 * r, base, cx - 0.98 * r, base + 0.35 * r, cx - r, base + 1.0 * r);
    p.curveTo(cx - 1.05 * r, base + 1.7 * r, cx - 0.5 * r, base + 1.95 * r, cx, base + 1.62 * r);
    p.close();
    p.shape(c, 4);
    highlight(p, cx - 0.45 * r, base + 1.25 * r, 0.2 * r, 0.12 * r, 0.5, 40);
    stem(p, cx, base + 1.6 * r, cx + 0.08 * r, base + 2.05 * r);
    leafAt(p, cx + 0.08 * r, base + 1.92 * r, 0.5 * r, 20);
}

void pear(Painter& p, const Box& b, const Rgba& c) {
    const double cx = b.cx();
    p.begin();
    p.blob({{cx, b.y + 2}, {b.px(0.92), b.py(0.22)}, {b.px(0.7), b.py(0.55)}, {b.px(0.58), b.py(0.86)}, {cx, b.py(0.9)},
            {b.px(0.42), b.py(0.86)}, {b.px(0.3), b.py(0.55)}, {b.px(0.08), b.py(0.22)}});
    p.shape(c, 4);
    highlight(p, b.px(0.32), b.py(0.32), b.w * 0.1, b.h * 0.06, 0.45, 60);
    stem(p, cx, b.py(0.88), cx + 6, b.py(0.99));
    leafAt(p, cx + 5, b.py(0.95), b.w * 0.22, 15);
}

void banana(Painter& p, const Box& b) {
    p.begin();
    p.polygon(taperedBand({{b.px(0.04), b.py(0.7)}, {b.px(0.3), b.py(0.25)}, {b.px(0.7), b.py(0.22)}, {b.px(0.96), b.py(0.62)}}, b.h * 0.2,
                          b.h * 0.12));
    p.shape(rgb(255, 214, 70), 4);
    // The two short, thick lines come after the band so that they cap its ends with the dark tip
    // and the greenish stalk.
    p.line(b.px(0.02), b.py(0.72), b.px(0.06), b.py(0.76), pal::soil, 10);
    p.line(b.px(0.94), b.py(0.6), b.px(0.99), b.py(0.7), rgb(140, 170, 60), 10);
}

// The rows are built from the bottom up, and later grapes overlap earlier ones. The radius depends
// on the width alone: five rows spaced 1.5 * r apart rise 6 * r + 2 * r = 8 * r, or 1.04 box
// widths, above the 0.12 line. The bunch therefore fits when 1.04 * w is no more than 0.88 * h,
// which calls for a frame taller than it is wide.
void grapes(Painter& p, const Box& b) {
    const Rgba c = rgb(150, 90, 190);
    const double r = b.w * 0.13;
    int rows[] = {1, 2, 3, 4, 3};
    for (int row = 0; row < 5; ++row) {
        int n = rows[row];
        double y = b.py(0.12) + row * r * 1.5;
        for (int i = 0; i < n; ++i) {
            // Subtracting (n - 1) / 2.0 centres the row: four grapes get the offsets -1.5, -0.5,
            // 0.5 and 1.5. The 2.0 matters, since integer division would push rows of even length
            // sideways. A step of 1.7 * r is less than a diameter, so neighbours overlap and no
            // gaps show.
            double x = b.cx() + (i - (n - 1) / 2.0) * r * 1.7;
            p.begin();
            p.circle(x, y + r, r);
            p.shape(c, 3.5);
            highlight(p, x - r * 0.35, y + r * 1.35, r * 0.25, r * 0.15, 0.5, 30);
        }
    }
    stem(p, b.cx(), b.py(0.84), b.cx() + 6, b.py(0.98));
    leafAt(p, b.cx() + 6, b.py(0.92), b.w * 0.3, 10);
}

void strawberry(Painter& p, const Box& b) {
    const double cx = b.cx();
    p.begin();
    p.blob({{cx, b.y + 2}, {b.px(0.82), b.py(0.4)}, {b.px(0.92), b.py(0.72)}, {cx, b.py(0.8)}, {b.px(0.08), b.py(0.72)}, {b.px(0.18), b.py(0.4)}});
    p.shape(pal::tomato, 4);
    // A constant seed gives the same pips on every run. The pips take their numbers in sequence, x
    // before y, so an extra draw inside the loop would move the ones after it.
    Rng rng(17);
    for (int i = 0; i < 14; ++i) {
        double x = b.px(0.25 + 0.5 * rng.unit()), y = b.py(0.15 + 0.55 * rng.unit());
        p.begin();
        p.ellipse(x, y, 4, 6);
        p.fill(rgb(255, 230, 120));
    }
    for (int i = 0; i < 7; ++i) {
        // The angles run from 200 down to -16 in steps of 36, so after subtracting 180 the leaves
        // turn from 20 to -196. They form a star around the point at 0.8 of the height, drawn over
        // the pips and the top of the berry.
        double ang = 200 - i * 36.0;
        p.save();
        p.translate(cx, b.py(0.8));
        p.rotate(ang - 180);
        p.begin();
        p.polygon({{0, -10}, {b.w * 0.32, 0}, {0, 10}});
        p.shape(pal::leaf, 3);
        p.restore();
    }
}

void lemon(Painter& p, const Box& b) {
    p.begin();
    p.blob({{b.px(0.02), b.cy()}, {b.px(0.14), b.py(0.86)}, {b.cx(), b.py(0.98)}, {b.px(0.86), b.py(0.86)}, {b.px(0.98), b.cy()},
            {b.px(0.86), b.py(0.14)}, {b.cx(), b.py(0.02)}, {b.px(0.14), b.py(0.14)}});
    p.shape(rgb(255, 226, 80), 4);
    highlight(p, b.px(0.36), b.py(0.66), b.w * 0.12, b.h * 0.07, 0.5, 10);
}

void mango(Painter& p, const Box& b) {
    p.begin();
    p.blob({{b.px(0.03), b.py(0.5)}, {b.px(0.2), b.py(0.92)}, {b.px(0.65), b.py(0.98)}, {b.px(0.97), b.py(0.62)}, {b.px(0.85), b.py(0.15)},
            {b.px(0.4), b.py(0.03)}});
    // The path is kept after the fill because the same path is then used as the clip for the red
    // blush. The ellipse of the blush reaches beyond the fruit, to 1.2 of the box both ways, and
    // the clip cuts it off at the skin. The surrounding save and restore end the clip.
    p.fillKeep(rgb(255, 170, 60));
    p.save();
    p.clipKeep();
    p.begin();
    p.ellipse(b.px(0.85), b.py(0.8), b.w * 0.35, b.h * 0.4);
    p.fill(withAlpha(rgb(240, 90, 70), 0.7));
    p.restore();
    // Drawing the blush replaced the path, so the outline has to be built again. These points must
    // match the first list, or the stroke would no longer follow the fill. Stroking last keeps the
    // blush from covering the inner half of the outline.
    p.begin();
    p.blob({{b.px(0.03), b.py(0.5)}, {b.px(0.2), b.py(0.92)}, {b.px(0.65), b.py(0.98)}, {b.px(0.97), b.py(0.62)}, {b.px(0.85), b.py(0.15)},
            {b.px(0.4), b.py(0.03)}});
    p.stroke(darker(rgb(255, 170, 60), 0.4), 4);
    highlight(p, b.px(0.3), b.py(0.7), b.w * 0.12, b.h * 0.07, 0.5, 20);
}

void cupcake(Painter& p, const Box& b) {
    p.begin();
    p.polygon({{b.px(0.12), b.py(0.5)}, {b.px(0.88), b.py(0.5)}, {b.px(0.76), b.py(0.02)}, {b.px(0.24), b.py(0.02)}});
    p.shape(pal::sky, 4);
    // The pleats connect equal fractions of the wrapper's wide top and narrow bottom, so they
    // converge like its sides. For i = 3, t is 0.5 and both ends fall at 0.5, which makes the
    // middle pleat vertical; i = 0 and i = 6 are left out because they would fall on the outline.
    for (int i = 1; i < 6; ++i) {
        double t = i / 6.0;
        p.line(b.px(0.12 + 0.76 * t), b.py(0.5), b.px(0.24 + 0.52 * t), b.py(0.03), darker(pal::sky, 0.25), 3);
    }
    // The icing comes after the wrapper and starts at the same height of 0.5, so it hides the
    // upper rim and the top ends of the pleats.
    p.begin();
    p.blob({{b.px(0.04), b.py(0.5)}, {b.px(0.1), b.py(0.68)}, {b.px(0.3), b.py(0.78)}, {b.px(0.42), b.py(0.86)}, {b.cx(), b.py(0.88)},
            {b.px(0.58), b.py(0.86)}, {b.px(0.7), b.py(0.78)}, {b.px(0.9), b.py(0.68)}, {b.px(0.96), b.py(0.5)}});
    p.shape(pal::bubblegum, 4);
    highlight(p, b.px(0.32), b.py(0.7), b.w * 0.12, b.h * 0.04, 0.5, 10);
    p.begin();
    p.circle(b.cx(), b.py(0.9), b.w * 0.1);
    p.shape(pal::tomato, 3.5);
    stem(p, b.cx(), b.py(0.95), b.cx() + 10, b.py(1.0) - 2);
}

// A topping name without a branch here simply gives a plain bagel. The even-odd rule turns the
// inner of two circles in one path into a hole, which keeps the middle transparent instead of
// painting it over.
void bagel(Painter& p, const Box& b, const std::string& topping) {
    const double cx = b.cx(), cy = b.cy(), r = std::min(b.w, b.h) / 2;
    Rgba dough = rgb(222, 164, 88);
    p.evenOdd(true);
    p.begin();
    p.circle(cx, cy, r);
    p.circle(cx, cy, r * 0.22);
    p.shape(dough, 4);
    if (topping == "chocolate" || topping == "pink") {
        Rgba icing = topping == "chocolate" ? rgb(120, 70, 50) : pal::bubblegum;
        p.begin();
        p.blob(bumpyEllipse(cx, cy, r * 0.86, r * 0.86, 9, 0.06));
        // The hole in the icing has a radius of 0.32 * r against 0.22 * r for the dough, so a ring
        // of bare dough stays visible around the middle. This path relies on the even-odd rule
        // that is still switched on.
        p.circle(cx, cy, r * 0.32);
        p.shape(icing, 3);
        if (topping == "pink") {
            Rng rng(5);
            for (int i = 0; i < 18; ++i) {
                // Sprinkles keep to radii from 0.42 to 0.78 of r, between the hole in the icing at
                // 0.32 and its wavy edge around 0.86, so that their centres stay on the icing.
                double ang = rng.unit() * 2 * kPi, rr = r * rng.range(0.42, 0.78);
                double x = cx + std::cos(ang) * rr, y = cy + std::sin(ang) * rr;
                p.line(x - 5, y - 3, x + 5, y + 3, paletteColor(rng.next()), 5);
            }
        }
    }
    // The fill rule belongs to the painter and outlives this path, so it is switched back for the
    // shapes that follow, here and in later recipes.
    p.evenOdd(false);
    if (topping == "sesame") {
        Rng rng(9);
        for (int i = 0; i < 22; ++i) {
            double ang = rng.unit() * 2 * kPi, rr = r * rng.range(0.38, 0.85);
            p.save();
            p.translate(cx + std::cos(ang) * rr, cy + std::sin(ang) * rr);
            p.rotate(rng.range(0, 180));
            p.begin();
            p.ellipse(0, 0, 6, 3.5);
            p.fill(pal::cream);
            p.restore();
        }
    }
    highlight(p, cx - r * 0.45, cy + r * 0.45, r * 0.2, r * 0.1, 0.4, 40);
}

// The order of painting makes the depth: food, then topping, then the front of the bowl. The rim
// lies at 0.52, the same height as the centre of the food, so the bowl hides the lower half of the
// food and a mound remains above it.
void bowlOf(Painter& p, const Box& b, const Rgba& bowl, const Rgba& food, const std::function<void()>& topping) {
    p.begin();
    p.blob(bumpyEllipse(b.cx(), b.py(0.52), b.w * 0.42, b.h * 0.2, 7, 0.08));
    p.shape(food, 4);
    // An empty function is allowed here and means no topping. The call sits before the bowl so
    // that whatever the topping draws below the rim gets covered.
    if (topping) topping();
    p.begin();
    p.moveTo(b.px(0.02), b.py(0.52));
    p.curveTo(b.px(0.06), b.py(0.1), b.px(0.3), b.py(0.02), b.cx(), b.py(0.02));
    p.curveTo(b.px(0.7), b.py(0.02), b.px(0.94), b.py(0.1), b.px(0.98), b.py(0.52));
    p.close();
    p.shape(bowl, 4);
    highlight(p, b.px(0.25), b.py(0.3), b.w * 0.08, b.h * 0.06, 0.5);
}

// The food is drawn last and stands on the plate. Unlike in bowlOf, the function is called without
// a test, and calling an empty std::function throws, so callers must pass a real one.
void plateOf(Painter& p, const Box& b, const std::function<void()>& food) {
    p.begin();
    p.ellipse(b.cx(), b.py(0.16), b.w * 0.48, b.h * 0.15);
    p.shape(pal::white, 4);
    p.begin();
    p.ellipse(b.cx(), b.py(0.17), b.w * 0.36, b.h * 0.09);
    p.stroke(pal::lightGrey, 4);
    food();
}

// ---------------------------------------------------------------- the dispatcher

void drawFood(Painter& p, const DrawArgs& a) {
    // The kind selects the branch, and a branch ends with a return so that the fallback at the end
    // is reached just by kinds without one. Within a branch the shapes are painted back to front,
    // so reordering them changes what hides what. A new food needs its branch before the fallback.
    const std::string k = a.get("kind");
    const Box b = boxOf(a);
    if (k == "apple") return apple(p, b, pal::tomato);
    if (k == "green_apple") return apple(p, b, rgb(150, 210, 80));
    if (k == "pear") return pear(p, b, rgb(200, 220, 90));
    if (k == "orange") return roundFruit(p, b, pal::tangerine, true);
    if (k == "peach") return roundFruit(p, b, rgb(255, 170, 140), true);
    if (k == "tomato") return roundFruit(p, b, pal::tomato, true, 0.9);
    if (k == "plum") return roundFruit(p, b, pal::grape, true);
    if (k == "mango") return mango(p, b);
    if (k == "banana") return banana(p, b);
    if (k == "lemon") return lemon(p, b);
    if (k == "grapes") return grapes(p, b);
    if (k == "strawberry") return strawberry(p, b);
    if (k == "cupcake") return cupcake(p, b);
    // The second argument is the default for a bagel without a topping; "plain" matches none of
    // the tests in bagel and so adds nothing.
    if (k == "bagel") return bagel(p, b, a.get("topping", "plain"));
    if (k == "egg") {
        p.begin();
        p.blob({{b.cx(), b.y + 2}, {b.px(0.95), b.py(0.34)}, {b.px(0.76), b.py(0.86)}, {b.cx(), b.py(0.99)}, {b.px(0.24), b.py(0.86)},
                {b.px(0.05), b.py(0.34)}});
        p.shape(rgb(255, 246, 226), 4);
        highlight(p, b.px(0.34), b.py(0.64), b.w * 0.1, b.h * 0.08, 0.8, 20);
        return;
    }
    if (k == "aubergine") {
        p.begin();
        p.polygon(taperedBand({{b.px(0.5), b.py(0.1)}, {b.px(0.46), b.py(0.45)}, {b.px(0.56), b.py(0.8)}}, b.w * 0.7, b.w * 0.32));
        p.shape(pal::grape, 4);
        p.begin();
        p.blob({{b.px(0.36), b.py(0.82)}, {b.px(0.64), b.py(0.82)}, {b.px(0.6), b.py(0.98)}, {b.px(0.42), b.py(0.98)}});
        p.shape(pal::leaf, 4);
        highlight(p, b.px(0.35), b.py(0.4), b.w * 0.06, b.h * 0.14, 0.4);
        return;
    }
    if (k == "curry" || k == "rice") {
        bool curry = k == "curry";
        // The lambda captures by reference, which works because bowlOf calls it before returning
        // and doesn't store it. For curry it adds a white mound of rice at the left of the sauce;
        // for rice it adds the chopsticks.
        bowlOf(p, b, curry ? pal::sky : rgb(240, 120, 100), curry ? rgb(230, 160, 60) : pal::white, [&] {
            if (curry) {
                p.begin();
                p.blob(bumpyEllipse(b.px(0.36), b.py(0.56), b.w * 0.2, b.h * 0.12, 6, 0.1));
                p.shape(pal::white, 3);
            } else {
                // Both sticks start at 0.5, just below the bowl's rim at 0.52, so the bowl painted
                // afterwards covers their lower ends and they seem to stand in the rice.
                p.line(b.px(0.6), b.py(0.5), b.px(0.95), b.py(0.98), pal::wood, 10);
                p.line(b.px(0.7), b.py(0.5), b.px(1.0) - 4, b.py(0.92), pal::wood, 10);
            }
        });
        return;
    }
    if (k == "bread" || k == "breadjam") {
        p.begin();
        p.blob({{b.px(0.1), b.py(0.02)}, {b.px(0.9), b.py(0.02)}, {b.px(0.9), b.py(0.62)}, {b.px(0.98), b.py(0.84)}, {b.px(0.74), b.py(0.98)},
                {b.px(0.26), b.py(0.98)}, {b.px(0.02), b.py(0.84)}, {b.px(0.1), b.py(0.62)}}, 0.7);
        p.shape(rgb(220, 150, 80), 4);
        // The crumb repeats the crust's outline further in and is filled without a stroke, so the
        // brown left around it reads as the crust. If the loaf changes shape, both point lists
        // have to change together.
        p.begin();
        p.blob({{b.px(0.18), b.py(0.1)}, {b.px(0.82), b.py(0.1)}, {b.px(0.82), b.py(0.6)}, {b.px(0.88), b.py(0.78)}, {b.px(0.7), b.py(0.88)},
                {b.px(0.3), b.py(0.88)}, {b.px(0.12), b.py(0.78)}, {b.px(0.18), b.py(0.6)}}, 0.7);
        p.fill(rgb(255, 236, 190));
        if (k == "breadjam") {
            p.begin();
            p.blob(bumpyEllipse(b.cx(), b.py(0.5), b.w * 0.26, b.h * 0.26, 6, 0.12));
            p.shape(pal::tomato, 3);
        }
        return;
    }
    if (k == "icecream") {
        p.begin();
        p.polygon({{b.px(0.22), b.py(0.45)}, {b.px(0.78), b.py(0.45)}, {b.px(0.56), b.py(0.1)}, {b.px(0.44), b.py(0.1)}});
        p.shape(rgb(200, 230, 250), 4);
        p.begin();
        p.roundRect(b.px(0.3), b.y + 2, b.w * 0.4, b.h * 0.1, 8);
        p.shape(rgb(200, 230, 250), 4);
        const Rgba scoops[] = {pal::bubblegum, pal::cream, rgb(150, 100, 70)};
        // The middle scoop is raised by 0.14, which gives centres at heights 0.56, 0.70 and 0.56.
        // The scoops come after the glass and hide its rim at 0.45 where they dip below it.
        for (int i = 0; i < 3; ++i) {
            p.begin();
            p.circle(b.px(0.32 + 0.18 * i), b.py(0.56 + (i == 1 ? 0.14 : 0)), b.w * 0.16);
            p.shape(scoops[i], 4);
        }
        p.begin();
        p.circle(b.px(0.5), b.py(0.9), b.w * 0.06);
        p.shape(pal::tomato, 3);
        return;
    }
    if (k == "cake") {
        p.begin();
        p.polygon({{b.px(0.04), b.py(0.05)}, {b.px(0.96), b.py(0.05)}, {b.px(0.96), b.py(0.6)}, {b.px(0.2), b.py(0.85)}, {b.px(0.04), b.py(0.6)}});
        p.shape(rgb(255, 230, 190), 4);
        p.begin();
        p.polygon({{b.px(0.04), b.py(0.6)}, {b.px(0.96), b.py(0.6)}, {b.px(0.2), b.py(0.85)}});
        p.shape(pal::bubblegum, 4);
        p.line(b.px(0.06), b.py(0.32), b.px(0.94), b.py(0.32), pal::bubblegum, 10);
        p.begin();
        p.circle(b.px(0.3), b.py(0.88), b.w * 0.07);
        p.shape(pal::tomato, 3);
        return;
    }
    if (k == "macaron") {
        const Rgba cs[] = {pal::bubblegum, pal::leaf, pal::sun};
        for (int i = 0; i < 3; ++i) {
            // The shells stack upwards from 0.02, 0.34 and 0.66, with a height of 0.3 and a gap of
            // 0.02 between them. Moving the left edge in by 0.04 while the width shrinks by 0.08
            // keeps the tower centred: the top one runs from 0.18 to 0.82.
            double y = b.py(0.02) + i * b.h * 0.32;
            Rgba c = lighter(cs[i], 0.2);
            p.begin();
            p.roundRect(b.px(0.1 + 0.04 * i), y, b.w * (0.8 - 0.08 * i), b.h * 0.3, b.h * 0.14);
            p.shape(c, 4);
            p.line(b.px(0.14 + 0.04 * i), y + b.h * 0.15, b.px(0.86 - 0.04 * i), y + b.h * 0.15, pal::cream, 8);
        }
        return;
    }
    if (k == "broccoli") {
        p.begin();
        p.polygon({{b.px(0.4), b.y + 2}, {b.px(0.6), b.y + 2}, {b.px(0.66), b.py(0.5)}, {b.px(0.34), b.py(0.5)}});
        p.shape(rgb(160, 210, 110), 4);
        // The florets follow the stalk and hide its upper end. Their order matters as well, since
        // the last two overlap the ones before.
        for (const Pt& c : {Pt{0.28, 0.6}, Pt{0.72, 0.6}, Pt{0.5, 0.78}, Pt{0.3, 0.82}, Pt{0.7, 0.82}}) {
            p.begin();
            p.blob(bumpyEllipse(b.px(c.x), b.py(c.y), b.w * 0.22, b.h * 0.16, 6, 0.12));
            p.shape(rgb(80, 160, 70), 4);
        }
        return;
    }
    if (k == "lasagna" || k == "steak" || k == "ravioli") {
        plateOf(p, b, [&] {
            if (k == "lasagna") {
                // Four layers of 0.14 stand on 0.2 and reach 0.76. Even indices are pasta and odd
                // ones sauce, so the stack begins with pasta at the bottom and ends with sauce on
                // top.
                for (int i = 0; i < 4; ++i) {
                    p.begin();
                    p.roundRect(b.px(0.18), b.py(0.2 + i * 0.14), b.w * 0.64, b.h * 0.14, 8);
                    p.shape(i % 2 ? pal::tomato : rgb(255, 220, 130), 4);
                }
            } else if (k == "steak") {
                p.begin();
                p.blob({{b.px(0.12), b.py(0.3)}, {b.px(0.4), b.py(0.62)}, {b.px(0.86), b.py(0.56)}, {b.px(0.84), b.py(0.22)}, {b.px(0.4), b.py(0.18)}});
                p.shape(rgb(170, 90, 60), 4);
                p.line(b.px(0.3), b.py(0.4), b.px(0.7), b.py(0.44), rgb(250, 230, 210), 8);
                leafAt(p, b.px(0.76), b.py(0.58), b.w * 0.14, 30);
            } else {
                for (const Pt& c : {Pt{0.3, 0.32}, Pt{0.55, 0.3}, Pt{0.42, 0.5}, Pt{0.68, 0.46}}) {
                    p.begin();
                    // The height is taken from the box width, not its height, so a pillow keeps
                    // its proportions in a frame of another shape. The filling at half that
                    // height, 0.1 * w, therefore stays in its middle.
                    p.roundRect(b.px(c.x) - b.w * 0.12, b.py(c.y), b.w * 0.24, b.w * 0.2, 10);
                    p.shape(rgb(250, 216, 130), 4);
                    p.begin();
                    p.circle(b.px(c.x), b.py(c.y) + b.w * 0.1, b.w * 0.05);
                    p.fill(pal::tomato);
                }
            }
        });
        return;
    }
    if (k == "corn") {
        p.begin();
        p.roundRect(b.px(0.3), b.py(0.1), b.w * 0.4, b.h * 0.86, b.w * 0.2);
        p.shape(pal::sun, 4);
        // The step is added up in floating point. With IEEE doubles the eighth value comes out
        // slightly below 0.9, so there are eight rows, the last one at about 0.9. Rewriting the
        // loop with exact multiples or another bound can drop or add that row.
        for (double v = 0.2; v < 0.9; v += 0.1)
            for (double u : {0.38, 0.5, 0.62}) {
                p.begin();
                p.circle(b.px(u), b.py(v), b.w * 0.045);
                p.fill(rgb(255, 230, 110));
            }
        // The factor -1 or 1 mirrors the husk leaf about the middle. Both leaves start at the
        // bottom centre and are painted over the kernels, so they wrap the lower part of the cob.
        for (int side : {-1, 1}) {
            p.begin();
            p.polygon(taperedBand({{b.px(0.5), b.y + 2}, {b.px(0.5 + side * 0.3), b.py(0.3)}, {b.px(0.5 + side * 0.36), b.py(0.62)}},
                                  b.w * 0.2, 6));
            p.shape(pal::leaf, 4);
        }
        return;
    }
    if (k == "mushroom") {
        p.begin();
        p.roundRect(b.px(0.36), b.y + 2, b.w * 0.28, b.h * 0.5, 20);
        p.shape(pal::cream, 4);
        p.begin();
        p.moveTo(b.px(0.02), b.py(0.45));
        // The control points lie at 1.02, outside the box, but a cubic curve with both controls at
        // one height rises three quarters of the way to them. The cap thus tops out at 0.45 + 0.75
        // * 0.57 = 0.8775, well inside the frame.
        p.curveTo(b.px(0.02), b.py(1.02), b.px(0.98), b.py(1.02), b.px(0.98), b.py(0.45));
        p.close();
        p.shape(pal::tomato, 4);
        for (const Pt& c : {Pt{0.3, 0.62}, Pt{0.62, 0.72}, Pt{0.78, 0.54}}) {
            p.begin();
            p.circle(b.px(c.x), b.py(c.y), b.w * 0.07);
            p.fill(pal::white);
        }
        return;
    }
    if (k == "fish") {
        p.begin();
        p.polygon({{b.px(0.7), b.py(0.5)}, {b.px(0.98), b.py(0.84)}, {b.px(0.98), b.py(0.16)}});
        p.shape(pal::sky, 4);
        // The body covers the tip of the tail, which starts at 0.7 while the body reaches 0.42 +
        // 0.38 = 0.80. Drawn the other way round, the tail's outline would cut across the body.
        p.begin();
        p.ellipse(b.px(0.42), b.py(0.5), b.w * 0.38, b.h * 0.34);
        p.shape(pal::sky, 4);
        p.begin();
        p.circle(b.px(0.18), b.py(0.58), b.w * 0.05);
        p.shapeWith(pal::white, pal::ink, 3);
        p.begin();
        p.circle(b.px(0.18), b.py(0.58), b.w * 0.022);
        p.fill(pal::ink);
        for (int i = 0; i < 3; ++i) {
            p.begin();
            p.arc(b.px(0.4 + i * 0.1), b.py(0.5), b.h * 0.16, -50, 50);
            p.stroke(darker(pal::sky, 0.2), 4);
        }
        return;
    }
    if (k == "carrot") {
        p.begin();
        p.polygon(taperedBand({{b.px(0.32), b.py(0.62)}, {b.px(0.6), b.py(0.35)}, {b.px(0.96), b.py(0.06)}}, b.h * 0.4, 8));
        p.shape(pal::tangerine, 4);
        for (int i = -1; i <= 1; ++i) {
            p.begin();
            p.polygon(taperedBand({{b.px(0.26), b.py(0.66)}, {b.px(0.1 + 0.04 * i), b.py(0.84 + 0.04 * i)}, {b.px(0.02 + 0.06 * (i + 1)), b.py(0.98)}},
                                  b.h * 0.12, 5));
            p.shape(pal::leaf, 3.5);
        }
        return;
    }
    if (k == "octopus") {
        const Rgba c = pal::bubblegum;
        for (int i = 0; i < 6; ++i) {
            double x = b.px(0.15 + i * 0.14);
            p.begin();
            // Odd and even arms bend in opposite directions, first by 20 units and then back by 6
            // the other way. These offsets are in drawing units and don't scale with the box. The
            // head is painted afterwards and covers the upper ends of the four inner arms.
            p.polygon(taperedBand({{x, b.py(0.4)}, {x + (i % 2 ? 20 : -20), b.py(0.2)}, {x + (i % 2 ? -6 : 6), b.y + 4}}, b.w * 0.09, 8));
            p.shape(c, 3.5);
        }
        p.begin();
        p.ellipse(b.cx(), b.py(0.62), b.w * 0.34, b.h * 0.34);
        p.shape(c, 4);
        for (int side : {-1, 1}) {
            p.begin();
            p.circle(b.cx() + side * b.w * 0.1, b.py(0.66), b.w * 0.04);
            p.fill(pal::ink);
        }
        return;
    }
    if (k == "cheese") {
        p.begin();
        p.polygon({{b.px(0.02), b.py(0.05)}, {b.px(0.98), b.py(0.05)}, {b.px(0.98), b.py(0.55)}, {b.px(0.02), b.py(0.95)}});
        p.shape(pal::sun, 4);
        for (const Pt& c : {Pt{0.3, 0.4}, Pt{0.62, 0.28}, Pt{0.8, 0.44}, Pt{0.22, 0.68}}) {
            p.begin();
            p.circle(b.px(c.x), b.py(c.y), b.w * 0.06);
            p.fill(rgb(230, 170, 40));
        }
        return;
    }
    if (k == "chestnut") {
        p.begin();
        p.blob({{b.px(0.04), b.py(0.3)}, {b.cx(), b.py(0.02)}, {b.px(0.96), b.py(0.3)}, {b.px(0.6), b.py(0.96)}, {b.px(0.4), b.py(0.96)}});
        p.shape(rgb(150, 90, 56), 4);
        p.begin();
        p.ellipse(b.cx(), b.py(0.14), b.w * 0.36, b.h * 0.1);
        p.fill(rgb(220, 190, 150));
        highlight(p, b.px(0.36), b.py(0.56), b.w * 0.08, b.h * 0.12, 0.4, 20);
        return;
    }
    if (k == "onigiri_round" || k == "onigiri_triangle") {
        p.begin();
        // The two kinds differ just in the path added here; the colour, the outline and the strip
        // of seaweed below serve both.
        if (k == "onigiri_round")
            p.ellipse(b.cx(), b.cy(), b.w * 0.46, b.h * 0.46);
        else
            p.blob({{b.px(0.04), b.py(0.06)}, {b.px(0.96), b.py(0.06)}, {b.cx(), b.py(0.97)}}, 0.6);
        p.shape(pal::white, 4);
        p.begin();
        p.roundRect(b.px(0.3), b.y + 2, b.w * 0.4, b.h * 0.36, 6);
        p.shape(rgb(50, 80, 60), 4);
        return;
    }
    if (k == "sandwich") {
        p.begin();
        p.polygon({{b.px(0.02), b.py(0.08)}, {b.px(0.98), b.py(0.08)}, {b.cx(), b.py(0.96)}});
        p.shape(rgb(255, 236, 190), 4);
        p.line(b.px(0.1), b.py(0.3), b.px(0.9), b.py(0.3), pal::leaf, 12);
        p.line(b.px(0.18), b.py(0.42), b.px(0.82), b.py(0.42), pal::tomato, 10);
        // The triangle is stroked again as the crust after the filling, so that the brown edge
        // lies on top of the green and red lines.
        p.begin();
        p.polygon({{b.px(0.02), b.py(0.08)}, {b.px(0.98), b.py(0.08)}, {b.cx(), b.py(0.96)}});
        p.stroke(rgb(210, 150, 80), 8);
        return;
    }
    if (k == "cookie") {
        p.begin();
        p.blob(bumpyEllipse(b.cx(), b.cy(), b.w * 0.47, b.h * 0.47, 9, 0.04));
        p.shape(rgb(220, 160, 90), 4);
        Rng rng(3);
        for (int i = 0; i < 9; ++i) {
            // Angle and distance place the chip around the centre. The distance is a fraction of
            // the box, so the chips spread with the cookie's width and height. Sideways a chip
            // reaches at most 0.36 + 0.04 = 0.40 of the width, inside the dough's 0.47.
            double ang = rng.unit() * 2 * kPi, r = rng.range(0.1, 0.36);
            p.begin();
            p.circle(b.cx() + std::cos(ang) * b.w * r, b.cy() + std::sin(ang) * b.h * r, b.w * 0.04);
            p.fill(rgb(110, 60, 40));
        }
        return;
    }
    if (k == "pizza") {
        p.begin();
        p.polygon({{b.cx(), b.y + 2}, {b.px(0.98), b.py(0.86)}, {b.px(0.02), b.py(0.86)}});
        p.shape(rgb(255, 210, 90), 4);
        p.begin();
        p.roundRect(b.px(0.0) + 2, b.py(0.82), b.w - 4, b.h * 0.16, b.h * 0.08);
        p.shape(rgb(220, 150, 70), 4);
        for (const Pt& c : {Pt{0.5, 0.3}, Pt{0.38, 0.6}, Pt{0.64, 0.62}}) {
            p.begin();
            p.circle(b.px(c.x), b.py(c.y), b.w * 0.07);
            p.shape(pal::tomato, 3);
        }
        return;
    }
    if (k == "peapod") {
        p.begin();
        p.polygon(taperedBand({{b.px(0.2), b.py(0.1)}, {b.px(0.5), b.py(0.5)}, {b.px(0.7), b.py(0.92)}}, b.w * 0.5, b.w * 0.2));
        p.shape(pal::leaf, 4);
        for (double t : {0.25, 0.45, 0.65}) {
            p.begin();
            // The peas sit on the straight line between the pod's ends, from (0.2, 0.1) to (0.7,
            // 0.92). For t = 0.45 that gives (0.425, 0.469), close to the band's middle point at
            // (0.5, 0.5). Moving the pod's ends means changing these factors too.
            p.circle(b.px(0.2 + 0.5 * t), b.py(0.1 + 0.82 * t), b.w * 0.13);
            p.shape(rgb(160, 220, 100), 3);
        }
        return;
    }
    if (k == "garlic") {
        p.begin();
        p.blob({{b.px(0.04), b.py(0.36)}, {b.cx(), b.y + 2}, {b.px(0.96), b.py(0.36)}, {b.px(0.6), b.py(0.8)}, {b.px(0.4), b.py(0.8)}});
        p.shape(rgb(250, 244, 236), 4);
        p.line(b.cx(), b.py(0.78), b.cx(), b.py(0.98), rgb(170, 200, 120), 14);
        for (double u : {0.34, 0.66}) p.line(b.px(u), b.py(0.12), b.cx(), b.py(0.72), rgb(220, 206, 200), 4);
        return;
    }
    if (k == "sushi") {
        p.begin();
        p.roundRect(b.px(0.02), b.y + 2, b.w * 0.96, b.h * 0.16, 8);
        p.shape(pal::wood, 4);
        for (int i = 0; i < 2; ++i) {
            double x = b.px(0.12 + i * 0.42);
            p.begin();
            p.roundRect(x, b.py(0.2), b.w * 0.34, b.h * 0.34, 14);
            p.shape(pal::white, 4);
            p.begin();
            // The slice is 6 units wider than the rice on both sides and starts at 0.42, below the
            // top of the rice at 0.54, so it drapes over the block.
            p.roundRect(x - 6, b.py(0.42), b.w * 0.34 + 12, b.h * 0.22, 14);
            p.shape(i ? pal::tangerine : pal::tomato, 4);
        }
        return;
    }
    if (k == "bellpepper") {
        p.begin();
        p.blob({{b.px(0.06), b.py(0.6)}, {b.px(0.2), b.py(0.08)}, {b.px(0.5), b.py(0.16)}, {b.px(0.8), b.py(0.08)}, {b.px(0.94), b.py(0.6)},
                {b.px(0.7), b.py(0.84)}, {b.px(0.3), b.py(0.84)}});
        p.shape(pal::tomato, 4);
        p.begin();
        p.roundRect(b.px(0.44), b.py(0.8), b.w * 0.12, b.h * 0.18, 6);
        p.shape(pal::leaf, 4);
        return;
    }
    if (k == "pumpkin") {
        // The outer ribs come first and the middle one last, so that the middle rib overlaps both
        // and appears to be in front.
        for (double u : {0.24, 0.76, 0.5}) {
            p.begin();
            p.ellipse(b.px(u), b.py(0.44), b.w * 0.26, b.h * 0.42);
            p.shape(pal::tangerine, 4);
        }
        p.begin();
        p.roundRect(b.px(0.46), b.py(0.82), b.w * 0.08, b.h * 0.16, 4);
        p.shape(rgb(110, 140, 60), 4);
        return;
    }
    if (k == "tacos") {
        for (int i = 0; i < 2; ++i) {
            // The centres 0.28 and 0.72 with a half width of 0.22 put the shells at 0.06 to 0.50
            // and 0.50 to 0.94, so the two tacos just touch.
            double x = b.px(0.28 + 0.44 * i);
            // The filling peeks out of the folded shell: meat, tomato and a frill of lettuce.
            p.begin();
            p.ellipse(x, b.py(0.5), b.w * 0.2, b.h * 0.1);
            p.shape(rgb(150, 90, 60), 3);
            p.begin();
            p.blob(bumpyEllipse(x, b.py(0.54), b.w * 0.22, b.h * 0.08, 9, 0.3));
            p.shape(pal::leaf, 3);
            for (double d : {-0.1, 0.0, 0.1}) {
                p.begin();
                p.circle(x + b.w * d, b.py(0.6), b.w * 0.035);
                p.shape(pal::tomato, 2.5);
            }
            // The folded shell: a tall half moon with a few toasted spots.
            const double rx = b.w * 0.22, ry = b.h * 0.46;
            // The lambda adds the path and paints nothing, so one definition serves both the fill
            // and the clip. The opening is at the top, at 0.52, and the curve hangs down from it.
            // Its lowest point is 0.75 * 1.3 * ry = 0.975 * ry below the opening, about 0.07 of
            // the box height above the bottom. Painted after the filling, it leaves the filling
            // showing above 0.52.
            auto shell = [&] {
                p.moveTo(x - rx, b.py(0.52));
                p.curveTo(x - rx, b.py(0.52) - ry * 1.3, x + rx, b.py(0.52) - ry * 1.3, x + rx, b.py(0.52));
                p.close();
            };
            p.begin();
            shell();
            p.shape(pal::sun, 4);
            p.withClip(shell, [&] {
                for (const Pt& d : {Pt{-0.5, -0.3}, Pt{0.3, -0.5}, Pt{0.1, -0.15}, Pt{-0.2, -0.65}, Pt{0.55, -0.2}}) {
                    p.begin();
                    p.ellipse(x + rx * d.x, b.py(0.52) + ry * d.y, 6, 4);
                    p.fill(rgb(226, 160, 50));
                }
            });
        }
        return;
    }
    if (k == "hamburger") {
        p.begin();
        p.roundRect(b.px(0.06), b.y + 2, b.w * 0.88, b.h * 0.2, b.h * 0.08);
        p.shape(rgb(222, 160, 80), 4);
        p.begin();
        p.roundRect(b.px(0.04), b.py(0.2), b.w * 0.92, b.h * 0.16, b.h * 0.08);
        p.shape(rgb(140, 80, 50), 4);
        p.line(b.px(0.06), b.py(0.4), b.px(0.94), b.py(0.4), pal::leaf, 12);
        p.line(b.px(0.08), b.py(0.46), b.px(0.92), b.py(0.46), pal::sun, 10);
        p.begin();
        p.moveTo(b.px(0.04), b.py(0.5));
        // With both controls at 1.0 the bun rises 0.75 * 0.5 above its base and tops out at 0.875.
        // The seeds must stay below that curve.
        p.curveTo(b.px(0.04), b.py(1.0), b.px(0.96), b.py(1.0), b.px(0.96), b.py(0.5));
        p.close();
        p.shape(rgb(232, 170, 90), 4);
        for (const Pt& c : {Pt{0.3, 0.74}, Pt{0.5, 0.84}, Pt{0.7, 0.72}}) {
            p.begin();
            p.ellipse(b.px(c.x), b.py(c.y), 7, 4);
            p.fill(pal::cream);
        }
        return;
    }
    if (k == "lettuce") {
        p.begin();
        p.roundRect(b.px(0.42), b.y + 2, b.w * 0.16, b.h * 0.2, 6);
        p.shape(rgb(170, 210, 120), 4);
        p.begin();
        p.blob(bumpyEllipse(b.cx(), b.py(0.56), b.w * 0.46, b.h * 0.4, 8, 0.1));
        p.shape(rgb(130, 200, 90), 4);
        p.begin();
        p.blob(bumpyEllipse(b.cx(), b.py(0.6), b.w * 0.28, b.h * 0.26, 6, 0.12));
        p.shape(rgb(170, 226, 120), 3);
        return;
    }
    if (k == "pancakes") {
        for (int i = 0; i < 4; ++i) {
            p.begin();
            p.roundRect(b.px(0.04), b.py(0.04 + i * 0.2), b.w * 0.92, b.h * 0.2, b.h * 0.1);
            p.shape(rgb(232, 170, 90), 4);
        }
        p.begin();
        p.roundRect(b.px(0.4), b.py(0.82), b.w * 0.2, b.h * 0.14, 6);
        p.shape(rgb(255, 236, 140), 3);
        // The mere presence of the argument adds the syrup; its value isn't looked at. The syrup
        // is translucent and painted last, so the pancakes and the lower edge of the butter show
        // through it.
        if (a.has("syrup")) {
            p.begin();
            p.blob({{b.px(0.1), b.py(0.84)}, {b.px(0.9), b.py(0.84)}, {b.px(0.86), b.py(0.5)}, {b.px(0.7), b.py(0.66)}, {b.px(0.5), b.py(0.44)},
                    {b.px(0.3), b.py(0.66)}, {b.px(0.14), b.py(0.5)}});
            p.fill(withAlpha(rgb(180, 100, 40), 0.85));
        }
        return;
    }
    if (k == "pie") {
        p.begin();
        p.ellipse(b.cx(), b.py(0.42), b.w * 0.48, b.h * 0.38);
        p.shape(rgb(230, 170, 90), 4);
        p.begin();
        p.ellipse(b.cx(), b.py(0.5), b.w * 0.4, b.h * 0.26);
        p.fill(rgb(250, 210, 120));
        // The clip repeats the ellipse of the filling. The strips run from 0.2 to 0.8 while the
        // ellipse spans 0.24 to 0.76, so their ends are cut along the filling and leave the crust
        // free. Both ellipses have to keep the same numbers.
        p.withClip([&] { p.ellipse(b.cx(), b.py(0.5), b.w * 0.4, b.h * 0.26); },
                   [&] {
                       // Six steps from 0.15 to about 0.85 draw two strips that lean in opposite
                       // directions, and together these cross into a lattice.
                       for (double u = 0.15; u < 0.9; u += 0.14) {
                           p.line(b.px(u), b.py(0.2), b.px(u + 0.12), b.py(0.8), rgb(220, 150, 70), 12);
                           p.line(b.px(u + 0.12), b.py(0.2), b.px(u), b.py(0.8), rgb(220, 150, 70), 12);
                       }
                   });
        return;
    }
    drawFallback(p, a);
}

// ---------------------------------------------------------------- dinner dishes from convex parts

struct Part {
    // Round: a smooth curve through the points (its outline is their convex hull).
    enum Kind { Ellipse, Rect, Poly, Round } kind;
    // The numbers mean nothing without the kind, and their count isn't checked: an ellipse needs
    // four and a rectangle five, and a missing one would be read past the end. For a Poly the
    // drawing and the outline both use the convex hull, so a dent in its points would vanish.
    std::vector<double> g;  // ellipse: cx cy rx ry; rect: x y w h r; poly and round: x0 y0 x1 y1 ...
    Rgba color;
};

// Thirteen points of a convex dome standing on y = bottom: two bottom corners half `bottomHalf` apart,
// then eleven points up one side, over a round top at `height` above the bottom and down the other.
std::vector<double> domePoints(double cx, double bottom, double bottomHalf, double topHalf, double height) {
    // The points run counter-clockwise, starting with the two bottom corners at cx - bottomHalf
    // and cx + bottomHalf.
    std::vector<double> g{cx - bottomHalf, bottom, cx + bottomHalf, bottom};
    for (int i = 0; i <= 10; ++i) {
        const double t = kPi * i / 10.0;  // from the right (0) over the top to the left (pi)
        const double c = std::cos(t), sn = std::sin(t);
        // The sides lean in from the bottom corners; the top is a flattened half ellipse.
        const double half = topHalf + (bottomHalf - topHalf) * (1 - sn) * 0.9;
        // For the pudding (bottom 24, half widths 160 and 118, height 170), t = 0 gives a half
        // width of 118 + 42 * 0.9 = 155.8 at y = 24 + 0.28 * 170 = 71.6. At the middle step the
        // cosine is 0 and the point lies at cx, y = 194, which is the full height.
        g.push_back(cx + half * c);
        g.push_back(bottom + height * (0.28 + 0.72 * sn));
    }
    return g;
}

// This list is the single source for both the picture and the physics outline, so a number changed
// here changes how the dish looks and how it collides. Parts are painted in list order, later ones
// in front. Many coordinates are fixed drawing units and others hang on w / 2, so a dish fits just
// the frame size it was laid out for.
std::vector<Part> dishParts(const std::string& kind, double w, double h) {
    // These helpers fill Part in the order of its fields: kind, numbers, colour. Reordering the
    // fields would break them and the direct initialisations below.
    auto E = [](double cx, double cy, double rx, double ry, Rgba c) { return Part{Part::Ellipse, {cx, cy, rx, ry}, c}; };
    auto R = [](double x, double y, double ww, double hh, double r, Rgba c) { return Part{Part::Rect, {x, y, ww, hh, r}, c}; };
    const double cx = w / 2;
    if (kind == "roast_chicken")
        // The leg sticking up behind, the body round through the corners of its outline, a wing.
        return {Part{Part::Round, {102, 154, 70, 204, 152, 214, 184, 190}, rgb(240, 200, 150)},
                Part{Part::Round, {184, 190, 256, 188, 372, 154, 448, 108, 452, 60, 396, 24, 284, 16, 120, 20, 22, 48, 36, 106, 102, 154},
                     rgb(214, 140, 70)},
                E(390, 92, 56, 44, rgb(200, 126, 60))};
    if (kind == "burger" || kind == "planet_burger")
        return {R(cx - 170, 20, 340, 60, 28, rgb(222, 160, 80)), R(cx - 180, 76, 360, 50, 24, kind == "burger" ? rgb(140, 80, 50) : pal::leaf),
                E(cx, 150, 180, 90, kind == "burger" ? rgb(232, 170, 90) : pal::grape)};
    if (kind == "cabbage")
        return {E(cx, 120, 160, 100, rgb(150, 206, 110)), E(cx - 110, 90, 80, 60, rgb(110, 180, 80)), E(cx + 110, 90, 80, 60, rgb(110, 180, 80))};
    if (kind == "broccoli_bunch")
        // A side shoot with a small floret behind the stem, then the stem and the three big florets.
        return {R(cx + 30, 48, 90, 22, 11, rgb(160, 210, 110)), E(cx + 135, 60, 42, 36, rgb(90, 168, 74)),
                R(cx - 40, 16, 80, 90, 20, rgb(160, 210, 110)), E(cx - 90, 140, 80, 60, rgb(80, 160, 70)), E(cx + 90, 140, 80, 60, rgb(80, 160, 70)),
                E(cx, 180, 90, 66, rgb(100, 176, 80))};
    if (kind == "drumstick" || kind == "dino_drumstick")
        return {R(40, 100, 150, 44, 22, rgb(250, 240, 220)), E(270, 124, 130, 92, kind == "drumstick" ? rgb(200, 120, 60) : rgb(160, 110, 70))};
    if (kind == "potato")
        return {E(cx, 60, 180, 44, rgb(250, 236, 200)), E(cx - 80, 112, 84, 56, rgb(214, 168, 100)), E(cx + 84, 108, 80, 52, rgb(206, 160, 94)),
                E(cx + 4, 160, 78, 54, rgb(222, 178, 108))};
    if (kind == "meatball")
        return {E(cx, 70, 180, 50, pal::tomato), E(cx - 70, 130, 70, 62, rgb(150, 90, 60)),
                E(cx + 70, 130, 70, 62, rgb(150, 90, 60)), E(cx, 170, 70, 60, rgb(160, 100, 66))};
    // The tail has a notch at (370, 130), which a single part would lose because partPolygon takes
    // the convex hull. Two lobes that share the edge from (300, 130) to (370, 130) keep the notch
    // in the picture and in the outline.
    if (kind == "fish_dish")
        // The fin on its back and the two lobes of its tail, behind the body.
        return {Part{Part::Poly, {135, 195, 160, 232, 215, 246, 250, 222, 245, 195}, pal::sky},
                Part{Part::Poly, {300, 130, 370, 130, 405, 215, 375, 228}, pal::sky},
                Part{Part::Poly, {300, 130, 375, 32, 405, 45, 370, 130}, pal::sky}, E(cx - 20, 130, 140, 80, pal::sky)};
    if (kind == "carrot_bunch")
        // Leafy tops at the left, the carrot tapering to its tip at the right.
        return {Part{Part::Poly, {70, 140, 100, 176, 140, 168, 150, 100, 110, 84, 76, 106}, rgb(96, 176, 72)},
                Part{Part::Poly, {120, 196, 136, 56, 200, 60, 330, 104, 404, 128, 330, 150, 200, 200}, pal::tangerine}};
    if (kind == "corn_stick" || kind == "rocket_popsicle")
        return {R(20, 110, 140, 36, 18, pal::wood), R(130, 70, 270, 120, 60, kind == "corn_stick" ? pal::sun : pal::tomato)};
    if (kind == "omelette" || kind == "fried_egg")
        return {E(cx, 110, 190, 90, kind == "omelette" ? rgb(255, 214, 90) : pal::white), E(cx + 20, 120, 60, 44, kind == "omelette" ? rgb(255, 230, 120) : pal::sun)};
    // The liquid comes first and the bowl second. The bowl's straight rim at 170 runs through the
    // middle of the ellipse, so the surface shows above it and the rest is hidden.
    if (kind == "soup" || kind == "stew")
        return {E(cx, 170, 190, 56, kind == "soup" ? pal::tangerine : rgb(170, 100, 60)), Part{Part::Poly, {cx - 190, 170, cx + 190, 170, cx + 130, 30, cx - 130, 30}, pal::sky}};
    if (kind == "sandwich_dish")
        // The bottom slice, then the top slice with its rounded crust.
        return {R(30, 20, 360, 62, 22, rgb(246, 214, 150)),
                Part{Part::Poly, {34, 112, 386, 112, 394, 156, 372, 200, 320, 228, 100, 228, 48, 200, 26, 156}, rgb(246, 214, 150)}};
    if (kind == "cheese_wheel")
        // The wheel's round side, then its top face seen from above.
        return {R(30, 30, 360, 110, 30, rgb(250, 196, 60)), E(cx, 140, 180, 70, rgb(255, 222, 110))};
    if (kind == "pancakes_dish")
        return {R(40, 20, 340, 52, 26, rgb(232, 170, 90)), R(50, 70, 320, 52, 26, rgb(232, 170, 90)), R(60, 120, 300, 52, 26, rgb(232, 170, 90)),
                R(cx - 40, 168, 80, 40, 10, rgb(255, 236, 140))};
    // The dome has to stay at index 1, since dessertDetails takes the body from there; the same
    // holds for the apple pie's crust. Putting another part before it would decorate the wrong
    // shape.
    if (kind == "pudding" || kind == "jelly")
        // A spoon stuck in at the right, then the dome: flat bottom, gently curving sides, round top.
        return {Part{Part::Poly, {262, 120, 276, 108, 396, 214, 382, 228}, pal::silver}, Part{Part::Poly, domePoints(cx, 24, 160, 118, 170), kind == "pudding" ? rgb(252, 214, 112) : rgb(240, 84, 120)}};
    if (kind == "apple_pie_dish")
        // The tin (wider at its rim), then the domed crust over it.
        return {Part{Part::Poly, {70, 22, 350, 22, 392, 96, 28, 96}, rgb(196, 204, 216)}, Part{Part::Poly, domePoints(cx, 90, 190, 180, 110), rgb(236, 176, 92)}};
    // An unknown kind still yields one part scaled to the frame, so the drawing and the outline
    // are not left without a shape.
    return {E(cx, h / 2, w * 0.45, h * 0.4, pal::tangerine)};
}

// This turns a part into the convex polygon that the physics outline uses and that Poly and Round
// parts are also drawn from. An ellipse becomes a polygon asked for with 12 as its count, so the
// outline is slightly coarser than the picture.
std::vector<Pt> partPolygon(const Part& part) {
    const auto& g = part.g;
    if (part.kind == Part::Ellipse) return ellipsePolygon(g[0], g[1], g[2], g[3], 12);
    // The corner radius g[4] is left out and the sides move in by 2 units instead. A rectangle at
    // x = 30 with width 360 thus gives an outline from 32 to 388, with square corners even where
    // the drawn ones are round.
    if (part.kind == Part::Rect) {
        double x = g[0], y = g[1], w = g[2], h = g[3];
        return {{x + 2, y + 2}, {x + w - 2, y + 2}, {x + w - 2, y + h - 2}, {x + 2, y + h - 2}};
    }
    std::vector<Pt> pts;
    // Testing i + 1 means that a leftover single number at the end is ignored instead of being
    // read as half a point.
    for (std::size_t i = 0; i + 1 < g.size(); i += 2) pts.push_back({g[i], g[i + 1]});
    return convexHull(pts);
}

// The details of the desserts: a caramel or jelly top, cream and a cherry, or a pie's lattice crust.
void dessertDetails(Painter& p, const std::string& kind, const std::vector<Part>& parts, double w) {
    // The body is taken without a size test, so the parts must number at least two. The caller
    // ensures this by coming here just for the three desserts, whose lists have two parts. Using
    // the same polygon for clip and outline keeps the decoration on the drawn shape.
    const std::vector<Pt> body = partPolygon(parts[1]);
    const double cx = w / 2;
    if (kind == "apple_pie_dish") {
        // Crimped crust edge along the rim of the tin, lattice strips over the dome, steam above.
        p.withClip([&] { p.polygon(body); },
                   [&] {
                       // Nine strips per direction start 64 units apart and lean 110 units
                       // sideways on their way from 90 to 290. The second direction lies over the
                       // first. They run far beyond the dome on purpose, and the clip trims them
                       // to the crust.
                       for (int dir : {1, -1})
                           for (double x = cx - 260; x < cx + 260; x += 64) {
                               const double x0 = dir > 0 ? x : x + 110, x1 = dir > 0 ? x + 110 : x;
                               // The wide dark line goes down before the narrow light one, which
                               // leaves 4 units of darker edge on both sides of the strip.
                               p.line(x0, 90, x1, 290, rgb(196, 126, 54), 24);
                               p.line(x0, 90, x1, 290, rgb(250, 204, 124), 16);
                           }
                   });
        // The lattice has painted over the inner half of the dome's outline, so the outline is
        // stroked once more.
        p.begin();
        p.polygon(body);
        p.stroke(darker(parts[1].color, 0.4), 4);
        // Thirteen overlapping circles from x = 40 to 376 sit on the rim of the tin at y = 96.
        // They hide the seam between the tin and the dome, whose base is at 90. The positions are
        // fixed and have to follow if the tin in dishParts moves.
        for (double x = 40; x <= 380; x += 28) {
            p.begin();
            p.circle(x, 96, 15);
            p.shape(rgb(244, 190, 108), 3);
        }
        // The steam starts at 204, just above the dome's top at 90 + 110 = 200.
        for (double x : {cx - 50.0, cx + 40.0}) {
            p.begin();
            p.curve({{x, 204}, {x - 12, 222}, {x + 8, 238}, {x - 4, 254}});
            p.stroke(withAlpha(pal::white, 0.8), 6);
        }
        return;
    }
    // The top is measured from the polygon, so the caramel, cream and cherry follow when the
    // dome's height changes. For the pudding it comes to 24 + 170 = 194. Starting from 0 assumes a
    // body above the frame's bottom edge.
    double top = 0;
    for (const Pt& q : body) top = std::max(top, q.y);
    if (kind == "pudding") {
        // Caramel over the top, running down in drips.
        p.withClip([&] { p.polygon(body); },
                   [&] {
                       std::vector<Pt> caramel{{cx - 200, top + 10}, {cx + 200, top + 10}, {cx + 200, top - 60}};
                       // The lower edge runs from right to left in steps of 45. Even points lie 58
                       // below the top and odd ones 92 below, so with a top of 194 the edge swings
                       // between 136 and 102 and forms four drips. The blob is wider than the dome
                       // and is cut to shape by the clip.
                       for (int i = 0; i <= 8; ++i) {
                           const double x = cx + 180 - i * 45;
                           caramel.push_back({x, top - (i % 2 == 0 ? 58 : 92)});
                       }
                       caramel.push_back({cx - 200, top - 60});
                       p.begin();
                       p.blob(caramel, 0.5);
                       p.fill(rgb(176, 98, 40));
                   });
    } else {
        // Jelly: ridges of its mould and a glossy shine.
        p.withClip([&] { p.polygon(body); },
                   [&] {
                       for (double x = cx - 150; x <= cx + 150; x += 60) {
                           p.begin();
                           p.ellipse(x, 90, 14, 110);
                           p.fill(withAlpha(rgb(255, 150, 176), 0.6));
                       }
                   });
    }
    // Caramel and ridges cover the inner half of the outline, so it is drawn again before the
    // shine and the cream go on top.
    p.begin();
    p.polygon(body);
    p.stroke(darker(parts[1].color, 0.4), 4);
    highlight(p, cx - 90, 120, 16, 44, 0.5, -12);
    // Cream and a cherry on the top.
    p.begin();
    p.blob(bumpyEllipse(cx, top + 4, 46, 20, 5, 0.2));
    p.shape(pal::white, 3);
    p.begin();
    p.circle(cx + 4, top + 30, 17);
    p.shape(pal::tomato, 3);
    p.line(cx + 8, top + 45, cx + 22, top + 60, rgb(90, 140, 50), 4);
    highlight(p, cx - 2, top + 36, 5, 3, 0.8, 20);
}

void drawDinnerDish(Painter& p, const DrawArgs& a) {
    const std::string kind = a.get("kind");
    // The flag gathers the kinds that dessertDetails can handle. A new dessert must be added here
    // and also needs its body as the second part in dishParts.
    const bool dessert = kind == "pudding" || kind == "jelly" || kind == "apple_pie_dish";
    if (kind == "pudding" || kind == "jelly") {
        // A small saucer under the dome.
        p.begin();
        p.ellipse(a.w / 2, 24, 196, 18);
        p.shape(rgb(246, 246, 250), 4);
    }
    if (kind == "sandwich_dish") {
        // The filling between the slices: a frilly lettuce leaf, tomato and a slice of cheese.
        p.begin();
        // The filling is painted before the slices and is taller than the gap. The bottom slice
        // covers it up to 82 and the top slice from 112 upwards, so a strip of 30 units stays
        // visible. None of it belongs to the parts, so it has no share in the physics outline.
        p.blob(bumpyEllipse(a.w / 2, 96, 204, 28, 16, 0.3));
        p.shape(rgb(120, 196, 84), 4);
        for (double x : {110.0, 210.0, 310.0}) {
            p.begin();
            p.roundRect(x - 46, 92, 92, 22, 10);
            p.shape(pal::tomato, 3);
        }
        p.begin();
        p.polygon({{40, 104}, {380, 104}, {372, 82}, {330, 110}});
        p.shape(rgb(255, 206, 70), 3);
    } else if (kind == "carrot_bunch") {
        // Three feathery fronds fanning out behind the leafy top.
        for (double ang : {150.0, 180.0, 210.0}) {
            // The frond is laid out along the x axis and turned about (110, 130), so the three of
            // them spread to the left from one point. The leafy part painted later covers that
            // shared point.
            p.save();
            p.translate(110, 130);
            p.rotate(ang);
            p.begin();
            p.blob(bumpyEllipse(60, 0, 62, 20, 7, 0.25));
            p.shape(rgb(96, 176, 72), 4);
            p.restore();
        }
    }
    // The stages have a fixed order: things behind the dish, then its parts, then the details on
    // top. Just the parts reach the physics outline; what is drawn before or after them is
    // decoration.
    const std::vector<Part> parts = dishParts(kind, a.w, a.h);
    for (const Part& part : parts) {
        p.begin();
        const auto& g = part.g;
        // The numbers are read according to the kind, in the layout given at Part. A Round part
        // uses the hull points as guides for a smooth curve, so the picture follows its outline
        // without being identical to it.
        if (part.kind == Part::Ellipse)
            p.ellipse(g[0], g[1], g[2], g[3]);
        else if (part.kind == Part::Rect)
            p.roundRect(g[0], g[1], g[2], g[3], g[4]);
        else if (part.kind == Part::Round)
            p.blob(partPolygon(part), 0.6);
        else
            p.polygon(partPolygon(part));
        p.shape(part.color, 4);
    }
    // A few details that make each dish read.
    Rng rng = a.rng();
    // The kinds tested from here on add details at coordinates that match their parts in
    // dishParts, so moving a part means moving its details. A kind without a branch is left with
    // its plain parts.
    if (kind == "roast_chicken") {
        highlight(p, 180, 140, 70, 22, 0.35, 10);
        p.line(100, 190, 150, 176, rgb(200, 160, 120), 6);
    } else if (kind == "burger" || kind == "planet_burger") {
        for (int i = 0; i < 6; ++i) {
            p.begin();
            p.ellipse(a.w / 2 + rng.range(-120, 120), 170 + rng.range(0, 40), 8, 5);
            p.fill(pal::cream);
        }
        p.line(40, 130, a.w - 40, 130, pal::leaf, 12);
    } else if (kind == "fish_dish") {
        p.begin();
        p.circle(110, 150, 14);
        p.shapeWith(pal::white, pal::ink, 3);
        p.begin();
        p.circle(110, 150, 6);
        p.fill(pal::ink);
    } else if (kind == "corn_stick") {
        // The kernels form ten columns from x = 150 to 384 and four rows from y = 90 to 162, laid
        // over the cob that spans 130 to 400 and 70 to 190.
        for (double x = 150; x < 390; x += 26)
            for (double y = 90; y < 180; y += 24) {
                p.begin();
                p.circle(x, y, 9);
                p.fill(rgb(255, 230, 110));
            }
    } else if (kind == "soup" || kind == "stew") {
        for (int i = 0; i < 4; ++i) {
            p.begin();
            p.circle(a.w / 2 + rng.range(-130, 130), 172 + rng.range(-16, 16), 12);
            p.fill(i % 2 ? pal::leaf : pal::tangerine);
        }
    } else if (dessert) {
        dessertDetails(p, kind, parts, a.w);
    } else if (kind == "omelette") {
        // Folded over, with a ketchup squiggle and green herbs.
        p.begin();
        p.curve({{70, 92}, {200, 150}, {330, 96}});
        p.stroke(rgb(226, 170, 60), 5);
        p.begin();
        p.curve({{150, 140}, {180, 160}, {210, 136}, {240, 160}, {270, 138}});
        p.stroke(pal::tomato, 9);
        for (int i = 0; i < 6; ++i) {
            p.begin();
            p.ellipse(a.w / 2 + rng.range(-130, 130), 100 + rng.range(-30, 40), 6, 3.5);
            p.fill(pal::leaf);
        }
    } else if (kind == "sandwich_dish") {
        highlight(p, 130, 200, 50, 10, 0.4, 4);
    } else if (kind == "cheese_wheel") {
        // Holes on the top face and the round side.
        for (const Pt& c : {Pt{150, 150}, Pt{240, 120}, Pt{270, 170}, Pt{100, 80}, Pt{300, 70}}) {
            p.begin();
            p.ellipse(c.x, c.y, 16, 10);
            p.fill(rgb(214, 150, 30));
        }
        highlight(p, 130, 170, 40, 12, 0.4, 8);
    } else if (kind == "carrot_bunch") {
        // The marks slope with the taper of the carrot. Those near the upper edge fall from 150 at
        // x = 190 to 135.6 at x = 310, while those in the next loop rise from 100 to 106, so both
        // rows close in on the tip at (404, 128).
        for (double x : {190.0, 250.0, 310.0}) p.line(x, 150 - (x - 190) * 0.12, x + 14, 140 - (x - 190) * 0.12, darker(pal::tangerine, 0.3), 4);
        for (double x : {200.0, 260.0}) p.line(x, 100 + (x - 200) * 0.1, x + 14, 108 + (x - 200) * 0.1, darker(pal::tangerine, 0.3), 4);
    } else if (kind == "cabbage") {
        // Veins of the leaves.
        for (double ang : {60.0, 90.0, 120.0}) {
            p.begin();
            // The veins fan out from one point at the bottom centre. At 90 degrees the cosine is 0
            // and the curve goes straight up through 130 to 210; at 60 degrees it ends 65 units to
            // the right at a height of about 187.
            p.curve({{a.w / 2, 40}, {a.w / 2 + 60 * std::cos(rad(ang)), 40 + 90 * std::sin(rad(ang))}, {a.w / 2 + 130 * std::cos(rad(ang)), 40 + 170 * std::sin(rad(ang))}});
            p.stroke(rgb(200, 236, 160), 5);
        }
        highlight(p, a.w / 2 - 60, 180, 40, 16, 0.35, 20);
    } else if (kind == "potato") {
        for (const Pt& c : {Pt{120, 120}, Pt{160, 96}, Pt{280, 118}, Pt{240, 92}, Pt{200, 170}, Pt{230, 150}}) {
            p.begin();
            p.circle(c.x, c.y, 4);
            p.fill(rgb(150, 110, 60));
        }
        // A pat of butter melting on top.
        p.begin();
        p.roundRect(a.w / 2 - 26, 196, 52, 26, 6);
        p.shape(rgb(255, 236, 140), 3);
    } else if (kind == "rocket_popsicle") {
        // Fins, a window and a white stripe turn the ice lolly into a rocket.
        p.begin();
        // Both fins go into one path and are filled and outlined by a single call. They mirror
        // each other about y = 130, the middle of the body.
        p.polygon({{150, 190}, {190, 190}, {170, 232}, {130, 232}});
        p.polygon({{150, 70}, {190, 70}, {170, 28}, {130, 28}});
        p.shape(pal::sky, 4);
        // The clip repeats the body's rectangle from dishParts, radius included, and has to change
        // with it. The stripe is taller than the body, from 60 to 200 against 70 to 190, so the
        // clip gives it ends that are flush with the edge.
        p.withClip([&] { p.roundRect(130, 70, 270, 120, 60); },
                   [&] {
                       p.begin();
                       p.roundRect(200, 60, 30, 140, 0);
                       p.fill(pal::white);
                   });
        p.begin();
        p.circle(300, 130, 26);
        p.shapeWith(rgb(190, 230, 250), pal::silver, 6);
        highlight(p, 292, 140, 9, 5, 0.8, 20);
    }
}

// The outline is a set of overlapping convex polygons, one per part and in the same order. It asks
// dishParts with the same kind and size as the drawing does, which keeps the two in step.
Outline dinnerDishOutline(const DrawArgs& a) {
    Outline o;
    for (const Part& part : dishParts(a.get("kind"), a.w, a.h)) o.polygons.push_back(partPolygon(part));
    return o;
}

}  // namespace

// The recipes sit in an unnamed namespace, so this function is how other files reach them. Plain
// foods are registered without an outline function; the dinner dishes supply one, and it must stay
// paired with drawDinnerDish because both read the same parts.
void registerFoodRecipes(Registry& r) {
    r.add("food", drawFood);
    r.add("dinner_dish", drawDinnerDish, dinnerDishOutline);
}

}  // namespace art
