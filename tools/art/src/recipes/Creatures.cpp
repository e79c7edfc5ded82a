// Creatures and soft things: the fair's mole, the sheep and its fleece, fireflies, bath toys, soap.
#include "recipes/Common.h"

namespace art {
namespace {

// Draws eyes and mouth around (cx, cy), with y growing upward. Sizes, offsets and stroke widths
// all scale by s, so the face keeps its proportions; at s = 1 the eyes sit 26 px either side of
// cx.
void face(Painter& p, double cx, double cy, double s, bool wink, bool surprised) {
    for (int side : {-1, 1}) {
        double x = cx + side * 26 * s;
        // Only the eye on the right winks: the arc from 20 to 160 degrees passes over 90, giving a
        // lid that arches upward.
        if (wink && side > 0) {
            p.begin();
            p.arc(x, cy - 4 * s, 10 * s, 20, 160);
            p.stroke(pal::ink, 5 * s);
        } else {
            p.begin();
            p.circle(x, cy, 10 * s);
            p.fill(pal::ink);
            p.begin();
            p.circle(x - 3 * s, cy + 4 * s, 3 * s);
            p.fill(pal::white);
        }
    }
    p.begin();
    // Both branches only build a path, and the stroke below draws whichever was chosen. The arc
    // from 200 to 340 degrees passes through 270, its lowest point, so it reads as a smile.
    if (surprised)
        p.ellipse(cx, cy - 34 * s, 10 * s, 12 * s);
    else
        p.arc(cx, cy - 22 * s, 16 * s, 200, 340);
    p.stroke(rgb(96, 24, 44), 5 * s);
}

void drawMole(Painter& p, const DrawArgs& a) {
    const bool second = a.integer("look", 1) == 2;
    const double w = a.w, h = a.h, cx = w / 2;
    const Rgba fur = rgb(150, 110, 90);
    p.begin();
    p.moveTo(20, 0);
    p.lineTo(20, 150);
    // The curve stops short of its control points: its peak is a quarter of 150 plus three
    // quarters of h - 10, so h = 300 gives 255. The face and paws use fixed heights, so a
    // different h moves only the crown.
    p.curveTo(20, h - 10, w - 20, h - 10, w - 20, 150);
    p.lineTo(w - 20, 0);
    p.close();
    p.shape(fur, 5);
    p.begin();
    p.ellipse(cx, 90, 70, 80);
    p.fill(lighter(fur, 0.3));
    face(p, cx, 200, 1.0, second, false);
    p.begin();
    p.ellipse(cx, 178, 24, 16);
    p.shape(pal::bubblegum, 4);
    for (int side : {-1, 1}) {
        p.begin();
        p.ellipse(cx + side * 70, 60, 26, 18);
        p.shape(pal::bubblegum, 4);
    }
    if (second) {
        p.begin();
        p.moveTo(40, 240);
        // The controls lie above the picture, but the curve does not reach them: at h = 300 it
        // peaks at 60 + 240 = 300. The band that follows covers the flat lower edge.
        p.curveTo(40, h + 20, w - 40, h + 20, w - 40, 240);
        p.close();
        p.shape(pal::sun, 5);
        p.begin();
        p.roundRect(30, 232, w - 60, 20, 8);
        p.shape(pal::sun, 4);
    }
}

void drawSheep(Painter& p, const DrawArgs& a) {
    const std::string mood = a.get("mood", "calm");
    const double w = a.w;
    const Rgba skin = mood == "shaved" ? rgb(255, 200, 200) : rgb(240, 236, 230);
    // The sheep stands with the bottom 22 px of its picture below the screen's edge: its hooves keep
    // 24 px clear of the picture's bottom, so they show.
    const double hooves = 28;
    // Legs come before the body so that it hides their tops. They end at y = 104, while the body's
    // lower edge at the outer legs is near y = 96. The four x values are symmetric about the
    // body's centre, 310.
    for (double x : {140.0, 220.0, 400.0, 480.0}) {
        p.begin();
        p.roundRect(x - 16, hooves, 32, 76, 14);
        p.shape(rgb(80, 70, 76), 4);
        p.begin();
        p.roundRect(x - 17, hooves, 34, 16, 7);
        p.shape(rgb(52, 44, 50), 4);
    }
    p.begin();
    p.ellipse(310, 160, 240, 90);
    p.shape(skin, 5);
    // Head at the right end, in the lower half, its ears inside the frame.
    p.begin();
    // The head, ears and eyes are placed from the right edge, while the body and legs have fixed
    // x, so changing w shifts the head against the body. The right ear ends at w - 102 + 68 + 24 =
    // w - 10.
    p.ellipse(w - 102, 110, 72, 62);
    p.shape(rgb(80, 70, 76), 5);
    for (int side : {-1, 1}) {
        p.begin();
        p.ellipse(w - 102 + side * 68, 140, 24, 13);
        p.shape(rgb(80, 70, 76), 4);
    }
    // The eyes are at ex and ex + 40, that is w - 122 and w - 82, which centres them on the head
    // at w - 102.
    double ex = w - 122, ey = 124;
    if (mood == "tickled") {
        for (double dx : {0.0, 40.0}) {
            p.begin();
            p.moveTo(ex + dx - 10, ey + 8);
            p.lineTo(ex + dx + 6, ey);
            p.lineTo(ex + dx - 10, ey - 8);
            p.stroke(pal::white, 5);
        }
        p.begin();
        p.ellipse(w - 102, 76, 14, 16);
        p.fill(rgb(96, 24, 44));
    } else {
        // Moods other than "tickled", including "shaved", get open eyes.
        for (double dx : {0.0, 40.0}) {
            p.begin();
            p.circle(ex + dx, ey, 12);
            p.fill(pal::white);
            p.begin();
            p.circle(ex + dx + 2, ey - 2, 6);
            p.fill(pal::ink);
        }
        p.begin();
        p.arc(w - 102, 90, 16, 200, 340);
        p.stroke(pal::white, 5);
    }
}

void drawFleece(Painter& p, const DrawArgs& a) {
    const std::string design = a.get("design", "1");
    const double w = a.w, h = a.h;
    Rng rng = a.rng();
    const Rgba wool = rgb(250, 246, 236);
    if (design == "shaved") {
        for (int i = 0; i < 6; ++i) {
            p.begin();
            p.circle(rng.range(120, w - 120), rng.range(40, 90), rng.range(16, 26));
            p.shape(wool, 3);
        }
        // Short slanted stubble strokes, 18 px apart. With w = 620, x runs from 110 to 506, which
        // makes 23 strokes.
        for (double x = 110; x < w - 110; x += 18) p.line(x, 40, x + 4, 56, withAlpha(rgb(220, 214, 200), 0.9), 3);
        return;
    }
    const int puffs = design == "half" ? 6 : 14;
    for (int i = 0; i < puffs; ++i) {
        double x = design == "half" ? rng.range(90, w * 0.5) : rng.range(110, w - 110);
        // The highest centre, h - 140, plus the largest radius, 100, leaves 40 px free at the top.
        double y = rng.range(70, h - 140);
        p.begin();
        p.circle(x, y, rng.range(70, 100));
        // Puffs 0, 3, 6 and so on take the darker shade, so overlapping wool stays readable.
        p.shape(i % 3 ? wool : rgb(240, 234, 222), 4);
    }
    if (design == "half") {
        for (int i = 0; i < 4; ++i) {
            p.begin();
            p.circle(rng.range(w * 0.55, w - 110), rng.range(40, 80), rng.range(16, 24));
            p.shape(wool, 3);
        }
    }
}

void drawFirefly(Painter& p, const DrawArgs& a) {
    const int k = a.integer("frame", 1), n = a.integer("of", 5);
    const double c = a.w / 2;
    // Frames count from 1, so frame 1 has phase 0 and frame n + 1 would repeat it, which closes
    // the loop. The product starts with a double; grouping (k - 1) / n first would truncate to 0
    // for frames 1 to n.
    const double phase = std::sin(2 * kPi * (k - 1) / n);
    glow(p, c, c - 8, 26, rgb(220, 255, 120), 0.7);
    for (int side : {-1, 1}) {
        p.save();
        p.translate(c, c + 6);
        // The angle swings between 5 and 55 degrees, mirrored by side. With five frames, frame 2
        // gives about 54 and frame 5 about 6. Save and restore keep one wing's transform from
        // leaking into the other wing and the body.
        p.rotate(side * (30 + 25 * phase));
        p.begin();
        p.ellipse(side * 14, 6, 14, 8);
        p.fill(withAlpha(pal::white, 0.75));
        p.restore();
    }
    p.begin();
    p.ellipse(c, c - 8, 9, 12);
    p.fill(rgb(230, 255, 120));
    p.begin();
    p.circle(c, c + 10, 7);
    p.fill(rgb(80, 70, 60));
}

// Kinds other than "boat" and "frog" fall through to the duck.
void drawBathToy(Painter& p, const DrawArgs& a) {
    const std::string kind = a.get("kind");
    const double w = a.w, h = a.h;
    if (kind == "boat") {
        p.begin();
        p.polygon({{6, h * 0.5}, {w - 6, h * 0.5}, {w - 40, 6}, {40, 6}});
        p.shape(pal::tomato, 5);
        p.begin();
        p.roundRect(w * 0.3, h * 0.5, w * 0.4, h * 0.34, 14);
        p.shape(pal::white, 5);
        p.begin();
        // Starts 4 px inside the cabin so no gap shows, and ends 4 px below the top: for h = 200
        // it spans 164 to 196.
        p.roundRect(w * 0.5, h * 0.84 - 4, 24, h * 0.16, 6);
        p.shape(pal::sun, 4);
        return;
    }
    if (kind == "frog") {
        const Rgba g = pal::leaf;
        p.begin();
        p.ellipse(w / 2, h * 0.34, w * 0.46, h * 0.3);
        p.shape(g, 5);
        for (int side : {-1, 1}) {
            p.begin();
            p.circle(w / 2 + side * 44, h * 0.7, 34);
            p.shape(g, 5);
            p.begin();
            p.circle(w / 2 + side * 44, h * 0.72, 16);
            p.fill(pal::white);
            p.begin();
            p.circle(w / 2 + side * 44, h * 0.72, 8);
            p.fill(pal::ink);
        }
        p.begin();
        p.arc(w / 2, h * 0.42, 40, 200, 340);
        p.stroke(darker(g, 0.4), 6);
        return;
    }
    // Duck facing right with a flat bottom.
    const Rgba y = pal::sun;
    p.begin();
    p.blob({{10, h * 0.3}, {30, 6}, {w - 50, 6}, {w - 20, h * 0.28}, {w * 0.6, h * 0.5}, {60, h * 0.5}}, 0.8);
    p.shape(y, 5);
    p.begin();
    // The head spans 0.40 h to 0.92 h, so it overlaps the body, whose upper points lie at 0.5 h.
    p.circle(w * 0.66, h * 0.66, h * 0.26);
    p.shape(y, 5);
    p.begin();
    p.blob({{w * 0.8, h * 0.62}, {w - 6, h * 0.58}, {w * 0.82, h * 0.5}}, 0.6);
    p.shape(pal::tangerine, 4);
    p.begin();
    p.circle(w * 0.7, h * 0.74, 8);
    p.fill(pal::ink);
}

void drawSoap(Painter& p, const DrawArgs& a) {
    p.begin();
    p.roundRect(8, 14, a.w - 16, a.h - 28, 40);
    p.shape(rgb(255, 190, 210), 5);
    highlight(p, a.w * 0.35, a.h * 0.66, 30, 8, 0.7, 10);
}

void drawFoam(Painter& p, const DrawArgs& a) {
    Rng rng = a.rng();
    for (int i = 0; i < 7; ++i) {
        p.begin();
        // Bubbles reach at most 36 + 30 = 66 px sideways and 28 + 30 = 58 px vertically from the
        // centre, before the outline.
        p.circle(a.w / 2 + rng.range(-36, 36), a.h / 2 + rng.range(-28, 28), rng.range(18, 30));
        p.shapeWith(pal::white, rgb(226, 236, 246), 3);
    }
}

void drawShowerHead(Painter& p, const DrawArgs& a) {
    const double w = a.w, h = a.h;
    p.begin();
    // Drawn first because the head, reaching up to about 0.62 h, must cover the pipe's lower end
    // at 0.5 h.
    p.roundRect(w / 2 - 16, h * 0.5, 32, h * 0.5, 10);
    p.shape(rgb(200, 206, 216), 4);
    p.begin();
    p.blob(bumpyEllipse(w / 2, h * 0.4, w / 2 - 12, h * 0.22, 6, 0.12));
    p.shape(pal::bubblegum, 5);
    for (int i = -2; i <= 2; ++i) {
        p.begin();
        p.circle(w / 2 + i * 30, h * 0.3, 7);
        p.fill(rgb(200, 110, 150));
    }
}

void drawLantern(Painter& p, const DrawArgs& a) {
    const double w = a.w;
    p.begin();
    // The glass has fixed coordinates, x from 100 to 308, while the base, lid and handle follow w;
    // they line up at w = 408.
    p.roundRect(100, 64, 208, 341, 40);
    p.fill(withAlpha(rgb(230, 246, 250), 0.25));
    p.begin();
    p.roundRect(100, 64, 208, 341, 40);
    p.stroke(rgb(120, 110, 100), 10);
    p.begin();
    p.roundRect(70, 8, w - 140, 60, 16);
    p.shape(rgb(140, 120, 100), 5);
    p.begin();
    // The lid starts at 400, below the glass top at 405, so it covers that edge.
    p.polygon({{80, 400}, {w - 80, 400}, {w - 130, 470}, {130, 470}});
    p.shape(rgb(140, 120, 100), 5);
    p.begin();
    p.arc(w / 2, 470, 80, 0, 180);
    p.stroke(rgb(120, 110, 100), 12);
}

}  // namespace

// The draw functions are local to this source file, so other code reaches them through the names
// registered here.
void registerCreatureRecipes(Registry& r) {
    r.add("mole", drawMole);
    r.add("sheep", drawSheep);
    r.add("fleece", drawFleece);
    r.add("firefly", drawFirefly);
    r.add("bath_toy", drawBathToy);
    r.add("soap", drawSoap);
    r.add("foam", drawFoam);
    r.add("shower_head", drawShowerHead);
    r.add("lantern", drawLantern);
}

}  // namespace art
