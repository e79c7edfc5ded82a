// Vehicles of the transitions (school bus, subway, tractor) and their wheels; the rocket pieces.
#include <algorithm>

#include "recipes/Common.h"

namespace art {
namespace {

// Splits x0 to x1 into n equal steps and leaves 8 px free at each side of a step, so neighbouring
// panes stand 16 px apart. From 40 to 440 with n = 4 the step is 100 and the panes are 84 wide,
// starting at 48, 148, 248 and 348. A step must stay above 16 or the pane width drops to zero or
// below.
void windows(Painter& p, double x0, double x1, double y, double h, int n, const Rgba& frame) {
    double step = (x1 - x0) / n;
    for (int i = 0; i < n; ++i) {
        p.begin();
        p.roundRect(x0 + i * step + 8, y, step - 16, h, 14);
        p.shapeWith(rgb(200, 236, 250), frame, 5);
        highlight(p, x0 + i * step + step * 0.3, y + h * 0.7, step * 0.12, h * 0.08, 0.6, 20);
    }
}

void drawVehicle(Painter& p, const DrawArgs& a) {
    const std::string kind = a.get("kind");
    const double w = a.w, h = a.h;
    if (kind == "bus") {
        const Rgba y = rgb(255, 196, 40);
        // Body, facing right; wheel arches at 0.25 w and 0.75 w around 0.15 h.
        p.begin();
        p.roundRect(6, 0.08 * h, w - 12, 0.84 * h, 50);
        p.shape(y, 6);
        for (double x : {0.25 * w, 0.75 * w}) {
            p.begin();
            p.circle(x, 0.15 * h, 70);
            p.fill(rgb(70, 64, 72));
        }
        // The row ends at w - 190 so that it stays clear of the separate front pane, which starts
        // at w - 170.
        windows(p, 40, w - 190, 0.52 * h, 0.3 * h, 4, darker(y, 0.4));
        p.begin();
        p.roundRect(w - 170, 0.38 * h, 130, 0.44 * h, 20);
        p.shapeWith(rgb(200, 236, 250), darker(y, 0.4), 5);
        p.line(20, 0.42 * h, w - 20, 0.42 * h, darker(y, 0.3), 10);
        p.begin();
        p.circle(w - 26, 0.3 * h, 18);
        p.shape(rgb(255, 250, 200), 4);
        p.begin();
        p.roundRect(4, 0.12 * h, 40, 24, 8);
        p.shape(rgb(130, 136, 150), 4);
        return;
    }
    if (kind == "subway") {
        const std::string car = a.get("car", "middle");
        const Rgba c = pal::sky;
        // A front car has its cab window on the left and a back car on the right; any other value
        // gives a middle car without one.
        bool capLeft = car == "front", capRight = car == "back";
        p.begin();
        p.roundRect(8, 40, w - 16, h - 60, 30);
        p.shape(c, 6);
        if (capLeft || capRight) {
            double x = capLeft ? 8 : w - 90;
            p.begin();
            p.roundRect(x, 120, 82, 110, 20);
            p.shapeWith(rgb(200, 236, 250), darker(c, 0.4), 5);
        }
        // The side windows start or end at 110 px on a cab side, because the cab window reaches 90
        // px in from that edge.
        double x0 = capLeft ? 110 : 40, x1 = capRight ? w - 110 : w - 40;
        windows(p, x0, x1, 150, 80, 2, darker(c, 0.4));
        // The door comes after the windows because it covers the gap between the two panes and
        // part of the panes themselves.
        p.begin();
        p.roundRect(w / 2 - 30, 48, 60, 150, 8);
        p.shapeWith(lighter(c, 0.2), darker(c, 0.4), 4);
        p.line(16, 100, w - 16, 100, pal::white, 12);
        // Couplings run right to the picture's edge at the same height on each side, so cars
        // placed edge to edge join up. A cab end gets none.
        if (!capLeft) p.line(0, 70, 16, 70, rgb(110, 116, 130), 12);
        if (!capRight) p.line(w - 16, 70, w, 70, rgb(110, 116, 130), 12);
        for (double x : {70.0, 150.0, w - 150, w - 70}) {
            p.begin();
            p.circle(x, 30, 26);
            p.shape(rgb(70, 64, 72), 4);
        }
        return;
    }
    // Tractor facing right, drawn without wheels.
    const Rgba g = pal::leaf;
    // Every kind other than bus and subway ends up here. The bonnet comes first, as the cab
    // overlaps it from 0.3 w to 0.46 w and must cover its rear end.
    p.begin();
    p.roundRect(0.3 * w, 0.12 * h, 0.66 * w, 0.32 * h, 30);
    p.shape(g, 6);
    p.begin();
    p.roundRect(0.1 * w, 0.12 * h, 0.36 * w, 0.72 * h, 24);
    p.shape(g, 6);
    p.begin();
    p.roundRect(0.15 * w, 0.46 * h, 0.26 * w, 0.32 * h, 16);
    p.shapeWith(rgb(200, 236, 250), darker(g, 0.4), 5);
    p.begin();
    p.roundRect(0.06 * w, 0.84 * h - 6, 0.46 * w, 30, 12);
    p.shape(pal::tomato, 5);
    p.begin();
    p.roundRect(0.72 * w, 0.44 * h, 24, 0.22 * h, 8);
    p.shape(rgb(110, 116, 130), 4);
    p.begin();
    p.roundRect(0.02 * w, 0.12 * h, 60, 22, 8);
    p.shape(rgb(110, 116, 130), 4);
    p.begin();
    p.roundRect(0.82 * w, 0.0 * h + 4, 0.06 * w, 0.14 * h, 6);
    p.shape(rgb(70, 64, 72), 4);
}

void drawWheel(Painter& p, const DrawArgs& a) {
    const std::string kind = a.get("kind");
    // Only the width is used, for both axes, so the picture has to be square.
    const double c = a.w / 2, r = c - 4;
    const bool tractor = kind != "bus";
    const Rgba hub = tractor ? pal::sun : rgb(200, 206, 216);
    if (tractor) {
        const int treads = kind == "tractor_big" ? 14 : 10;
        for (int i = 0; i < treads; ++i) {
            p.save();
            p.translate(c, c);
            p.rotate(i * 360.0 / treads);
            p.begin();
            // The lug spans r - 14 to r + 2 from the centre. The tyre, drawn later with radius r -
            // 10, hides its inner 4 px. At a width of 200, r is 96: lugs run from 82 to 98 and the
            // tyre ends at 86, all within the half width of 100.
            p.roundRect(r - 14, -r * 0.12, 16, r * 0.24, 4);
            p.fill(rgb(60, 56, 64));
            p.restore();
        }
    }
    p.begin();
    p.circle(c, c, tractor ? r - 10 : r);
    p.shape(rgb(70, 64, 72), 5);
    p.begin();
    p.circle(c, c, r * 0.5);
    p.shape(hub, 4);
    for (int i = 0; i < 5; ++i) {
        double ang = rad(i * 72 + 90);
        p.begin();
        p.circle(c + std::cos(ang) * r * 0.3, c + std::sin(ang) * r * 0.3, r * 0.07);
        p.fill(darker(hub, 0.35));
    }
    p.begin();
    p.circle(c, c, r * 0.12);
    p.fill(darker(hub, 0.25));
}

// Rocket pieces: 1 fuselage, 2 fins and engine frame (transparent middle), 3 nose cone whose axis sits
// 19 px right of the picture centre. Silhouettes share shape and registration.
void drawRocketPiece(Painter& p, const DrawArgs& a) {
    const int piece = a.integer("piece", 1);
    const bool silhouette = a.has("silhouette");
    const std::string colours = a.get("colors", "tomato,white");
    const auto comma = colours.find(',');
    Rgba main = namedColor(colours.substr(0, comma), pal::tomato);
    // The missing comma needs its own case: npos + 1 wraps to 0 and would make the whole string
    // the second colour as well.
    Rgba second = namedColor(comma == std::string::npos ? "white" : colours.substr(comma + 1), pal::white);
    const double w = a.w, h = a.h, cx = w / 2;
    const Rgba silFill = rgb(130, 150, 180), silLine = rgb(220, 230, 246);
    // Paints the current path, so each caller builds one outline for both modes. A silhouette
    // ignores the colour passed in, and solid() ends the dashes before the next stroke.
    auto paint = [&](const Rgba& c) {
        if (silhouette) {
            p.fillKeep(silFill);
            p.dashed(14, 10);
            p.stroke(silLine, 5);
            p.solid();
        } else {
            p.shape(c, 5);
        }
    };
    if (piece == 1) {
        p.begin();
        // A corner radius of half the body's width turns the ends into half circles. Piece 2
        // recomputes this outline from the same insets of 10 and 6, so change them together.
        p.roundRect(10, 6, w - 20, h - 12, (w - 20) / 2);
        paint(second);
        if (!silhouette) {
            p.begin();
            p.roundRect(10, h * 0.4, w - 20, h * 0.16, 0);
            p.fill(main);
            for (double y : {h * 0.7, h * 0.24}) {
                p.begin();
                p.circle(cx, y, w * 0.2);
                p.shapeWith(pal::sky, darker(main, 0.3), 5);
            }
        }
    } else if (piece == 2) {
        // Two rails carry the top band from the fins, so that the frame is one piece before it is built
        // in. They run along the edge of the fuselage (body = its picture's width; the two pictures' tops
        // are level) and round its nose up to the band.
        const double radius = (a.num("body", w - 60) - 20) / 2, rail = 6;
        const double roundFrom = h - 6 - radius;  // where the fuselage's round top begins
        // The angle at which the rail's centre line is 20 px below the top of the fuselage, at h -
        // 26, level with the band that spans h - 30 to h - 8. The clamp keeps asin in range when
        // the radius is under 20.
        const double end = std::asin(std::clamp((radius - 20) / radius, 0.0, 1.0));
        // The rail starts inside the fin: the fin's top edge runs from (cx + 44, 0.55 h) to (w - 16, 0.3 h).
        const double t = std::clamp((radius - 44) / (w / 2 - 60), 0.0, 1.0);
        // Height of the fin's top edge at the rail, less 14 px of overlap. With w = 280, h = 400
        // and body = 220, the radius is 100 and t is 0.7, so the edge is at 150 and the rail
        // starts at 136.
        const double start = h * 0.55 - t * h * 0.25 - 14;
        std::vector<Pt> right{{cx + radius + rail, start}};
        for (int i = 0; i <= 12; ++i) {
            const double angle = end * i / 12;
            right.push_back({cx + (radius + rail) * std::cos(angle), roundFrom + (radius + rail) * std::sin(angle)});
        }
        // Back down the inner side in reverse order, so the polygon runs round the rail without
        // crossing itself.
        for (int i = 12; i >= 0; --i) {
            const double angle = end * i / 12;
            right.push_back({cx + (radius - rail) * std::cos(angle), roundFrom + (radius - rail) * std::sin(angle)});
        }
        right.push_back({cx + radius - rail, start});
        for (const std::vector<Pt>& points : {right, mirrored(right, cx)}) {
            p.begin();
            p.polygon(points);
            paint(main);
        }
        // Fins and bands follow the rails to cover their ends. For side = -1 the outer edge is x =
        // 6 and its upper corner 16; for side = 1 they are w - 6 and w - 16.
        for (int side : {-1, 1}) {
            p.begin();
            double x0 = side < 0 ? 6 : w - 6;
            p.polygon({{x0, 6}, {cx + side * 44, 70}, {cx + side * 44, h * 0.55}, {x0 + side * -10, h * 0.3}});
            paint(main);
        }
        p.begin();
        // This block reaches 56 px either side of the centre, 12 px past the fins' inner edges at
        // 44, and so ties the two fins together.
        p.roundRect(cx - 56, 6, 112, 64, 16);
        paint(darker(second, 0.05));
        p.begin();
        p.roundRect(cx - 50, h - 30, 100, 22, 10);
        paint(main);
    } else {
        // The base reaches 60 px either side of this axis, so the picture must be wider than 2 *
        // (19 + 60) = 158 px to hold it.
        const double ax = cx + 19;
        p.begin();
        p.moveTo(ax - 60, 8);
        p.curveTo(ax - 60, h * 0.5, ax - 20, h - 20, ax, h - 6);
        p.curveTo(ax + 20, h - 20, ax + 60, h * 0.5, ax + 60, 8);
        p.close();
        paint(main);
        if (!silhouette) highlight(p, ax - 24, h * 0.4, 8, 24, 0.4);
    }
}

}  // namespace

void registerVehicleRecipes(Registry& r) {
    r.add("vehicle", drawVehicle);
    r.add("wheel", drawWheel);
    r.add("rocket_piece", drawRocketPiece);
}

}  // namespace art
