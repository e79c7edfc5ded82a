// Dresses: hats (brim along the bottom edge), scarves (band, knot and two tails) and glasses (lenses
// 422 px apart, 11 px above the middle), each with a style and colours from the manifest.
#include "recipes/Common.h"

namespace art {
namespace {

// One small motif of a printed cloth, centred at (x, y) and turned by `turn` degrees.
void motif(Painter& p, const std::string& kind, const Rgba& second, double x, double y, double turn, Rng& rng) {
    // Moving the origin lets each motif use small coordinates around (0, 0), and the restore stops
    // one motif's turn from adding to the next.
    p.save();
    p.translate(x, y);
    p.rotate(turn);
    if (kind == "snowflakes") {
        // Each line runs through the centre, so three of them, 60 degrees apart, make six arms.
        for (int i = 0; i < 3; ++i) {
            double ang = rad(90 + i * 60.0);
            p.line(-13 * std::cos(ang), -13 * std::sin(ang), 13 * std::cos(ang), 13 * std::sin(ang), second, 4);
        }
        p.begin();
        p.circle(0, 0, 4);
        p.fill(second);
    } else if (kind == "stars" || kind == "starry") {
        p.begin();
        // Starry cloth has smaller stars, always in the sun colour; only "stars" takes the second
        // colour.
        p.star(0, 0, kind == "starry" ? 11 : 15, kind == "starry" ? 5 : 7, 5, 90, 0.2);
        p.fill(kind == "starry" ? pal::sun : second);
    } else if (kind == "rockets") {
        p.begin();
        // The fins come before the hull, which covers their inner corners. Both polygons share one
        // path and one fill.
        p.polygon({{-9, -8}, {-16, -18}, {-4, -14}});
        p.polygon({{9, -8}, {16, -18}, {4, -14}});
        p.fill(pal::tomato);
        p.begin();
        p.moveTo(0, 22);
        p.curveTo(12, 12, 10, -6, 7, -14);
        p.lineTo(-7, -14);
        p.curveTo(-10, -6, -12, 12, 0, 22);
        p.close();
        p.fill(second);
        p.begin();
        p.circle(0, 4, 4.5);
        p.fill(pal::sky);
        p.begin();
        // The flame hangs below the hull, whose base is at -14, and its tip at -26 is the lowest
        // point of the motif.
        p.polygon({{-5, -16}, {5, -16}, {0, -26}});
        p.fill(pal::sun);
    } else if (kind == "flowers") {
        for (int i = 0; i < 5; ++i) {
            // Five petals, 72 degrees apart, overlap around the centre, and the disc drawn
            // afterwards hides where they meet.
            double ang = rad(90 + i * 72.0);
            p.begin();
            p.circle(10 * std::cos(ang), 10 * std::sin(ang), 7.5);
            p.fill(second);
        }
        p.begin();
        p.circle(0, 0, 6);
        p.fill(pal::tangerine);
    } else if (kind == "leaves") {
        // Leaves keep their own green, so the second colour has no effect on them.
        const Rgba leafColour = rgb(64, 140, 52);
        p.begin();
        p.moveTo(-16, 0);
        p.curveTo(-8, 12, 8, 12, 16, 0);
        p.curveTo(8, -12, -8, -12, -16, 0);
        p.close();
        p.fill(leafColour);
        p.line(-14, 0, 12, 0, lighter(leafColour, 0.35), 2.5);
    } else if (kind == "footprints") {
        // A three-toed dinosaur footprint.
        const Rgba print = withAlpha(rgb(70, 110, 44), 0.85);
        p.begin();
        p.ellipse(0, -4, 9, 10);
        p.fill(print);
        // The toes fan out 30 degrees to either side of straight up and stay clear of the pad, so
        // the translucent colour does not double.
        for (double ang : {60.0, 90.0, 120.0}) {
            p.begin();
            p.ellipse(15 * std::cos(rad(ang)), -2 + 15 * std::sin(rad(ang)), 4, 4);
            p.fill(print);
        }
    } else if (kind == "pumpkin") {
        const Rgba body = rgb(214, 104, 24);
        p.begin();
        // Three overlapping ellipses give the ribbed outline, and the stalk is drawn on top.
        p.ellipse(-6, 0, 9, 11);
        p.ellipse(6, 0, 9, 11);
        p.ellipse(0, 0, 9, 12);
        p.fill(body);
        p.line(0, 10, 3, 17, pal::leaf, 4);
    } else {  // splatter
        p.begin();
        // Splatter is the one motif that draws random numbers, for its rotation and its colour.
        // They come from the caller's sequence, so each splash also shifts the placement of the
        // motifs after it.
        p.blob(bumpyEllipse(0, 0, 14, 11, 5, 0.3, rng.unit()));
        p.fill(paletteColor(rng.next()));
    }
    p.restore();
}

void pattern(Painter& p, const std::string& kind, const Rgba& second, double x, double y, double w, double h, std::uint64_t seed) {
    // Shapes may run past the right and top edges of the rectangle, because the loops test only
    // where a shape starts. Callers therefore set a clip first. A kind that matches no branch
    // paints nothing and leaves plain cloth.
    Rng rng(seed);
    if (kind == "stripes" || kind == "tassel") {
        // Stripes are 24 wide every 50, which leaves 26 of the base colour between them.
        for (double sx = x; sx < x + w; sx += 50) {
            p.begin();
            p.roundRect(sx, y, 24, h, 0);
            p.fill(second);
        }
    } else if (kind == "dots" || kind == "bandana") {
        for (double sy = y + 16; sy < y + h; sy += 34)
            for (double sx = x + 16 + (static_cast<int>(sy) % 2) * 17; sx < x + w; sx += 34) {
                p.begin();
                p.circle(sx, sy, 7);
                p.fill(second);
            }
    } else if (kind == "checks" || kind == "gingham" || kind == "plaid") {
        for (double sx = x; sx < x + w; sx += 40) {
            p.begin();
            p.roundRect(sx, y, 20, h, 0);
            // Both directions are painted at 45%, so the crossings come out stronger: 1 - 0.55 *
            // 0.55 is about 70%. That gives the woven look.
            p.fill(withAlpha(second, 0.45));
        }
        for (double sy = y; sy < y + h; sy += 40) {
            p.begin();
            p.roundRect(x, sy, w, 20, 0);
            p.fill(withAlpha(second, 0.45));
        }
    } else if (kind == "rainbow") {
        const Rgba cs[] = {pal::tomato, pal::tangerine, pal::sun, pal::leaf, pal::sky, pal::grape};
        int i = 0;
        for (double sx = x; sx < x + w; sx += 40) {
            p.begin();
            p.roundRect(sx, y, 40, h, 0);
            // The six colours repeat every 240 px, and the second colour is not used.
            p.fill(cs[i++ % 6]);
        }
    } else if (kind == "snowflakes" || kind == "stars" || kind == "starry" || kind == "rockets" || kind == "flowers" || kind == "leaves" ||
               kind == "footprints" || kind == "splatter" || kind == "pumpkin") {
        // Small motifs on a jittered grid, so that every part of the cloth shows some.
        const double step = kind == "starry" ? 44 : 62;
        int row = 0;
        for (double sy = y + step / 2; sy < y + h; sy += step, ++row)
            for (double sx = x + step / 2 + (row % 2) * step / 2; sx < x + w; sx += step) {
                // Place and turn are drawn in a fixed order, so the same seed prints the same
                // cloth.
                const double mx = sx + rng.range(-8, 8), my = sy + rng.range(-8, 8);
                const double turn = rng.range(-25, 25);
                motif(p, kind, second, mx, my, turn, rng);
            }
    }
}

void drawHat(Painter& p, const DrawArgs& a) {
    const std::string style = a.get("style");
    // Only the straw hat has its own default colour. An explicit colour wins for every style.
    const Rgba c = a.color("color", style == "straw" ? namedColor("straw") : pal::tomato);
    const double w = a.w, h = a.h, cx = w / 2;
    // Adds only the path, so the caller still has to paint it. The first argument is the height of
    // the top edge, not the size: crown(120, 220, 30) runs from y = 30 to 120 and is 90 tall.
    auto crown = [&](double top, double width, double round) {
        p.begin();
        p.roundRect(cx - width / 2, 30, width, top - 30, round);
    };
    // Each group of styles paints its parts from back to front and returns, so that the fallback
    // at the end sees only unknown styles.
    if (style == "cap" || style == "flatcap" || style == "detective" || style == "captain") {
        p.begin();
        p.moveTo(cx - 140, 30);
        p.curveTo(cx - 150, h - 10, cx + 150, h - 10, cx + 140, 30);
        p.close();
        p.shape(c, 5);
        if (a.has("checks") || style == "detective") {
            // The first function gives the clip path and the second paints inside it. The dome is
            // repeated there because painting it has used up the earlier path.
            p.withClip(
                [&] {
                    p.moveTo(cx - 140, 30);
                    p.curveTo(cx - 150, h - 10, cx + 150, h - 10, cx + 140, 30);
                    p.close();
                },
                [&] { pattern(p, "checks", darker(c, 0.3), cx - 150, 30, 300, h - 40, a.seed); });
            // The checks cover the inner half of the outline, so the dome is traced once more.
            p.begin();
            p.moveTo(cx - 140, 30);
            p.curveTo(cx - 150, h - 10, cx + 150, h - 10, cx + 140, 30);
            p.close();
            p.stroke(darker(c, 0.38), 5);
        }
        p.begin();
        // The brim spans y = 8 to 42 and is drawn late to hide the dome's straight lower edge at
        // 30.
        p.roundRect(cx - 180, 8, 360, 34, 17);
        p.shape(style == "captain" ? pal::ink : darker(c, 0.15), 5);
        if (style == "captain") {
            p.begin();
            p.star(cx, 110, 26, 11, 5, 90, 0.2);
            p.shape(pal::sun, 3);
        } else {
            p.begin();
            p.circle(cx, h - 30, 14);
            p.shape(darker(c, 0.1), 3);
        }
        return;
    }
    if (style == "beanie" || style == "propeller" || style == "bucket") {
        p.begin();
        p.moveTo(cx - 150, 40);
        p.curveTo(cx - 150, h - 20, cx + 150, h - 20, cx + 150, 40);
        p.close();
        p.shape(c, 5);
        // The "stripe" argument both switches the stripes on and gives their colour.
        if (a.has("stripe")) {
            p.withClip([&] {
                p.moveTo(cx - 150, 40);
                p.curveTo(cx - 150, h - 20, cx + 150, h - 20, cx + 150, 40);
                p.close();
            },
                       [&] {
                           // The bands cross the whole picture and rely on the clip for their
                           // shape. They start at 60, above the brim, which ends at 50.
                           for (double y = 60; y < h; y += 50) {
                               p.begin();
                               p.roundRect(0, y, w, 22, 0);
                               p.fill(a.color("stripe", pal::white));
                           }
                       });
        }
        p.begin();
        // The bucket hat differs from the beanie by its wider brim, 380 against 320, and by having
        // nothing on top.
        p.roundRect(cx - (style == "bucket" ? 190 : 160), 10, style == "bucket" ? 380 : 320, 40, 20);
        p.shape(darker(c, 0.1), 5);
        if (style == "beanie") {
            p.begin();
            p.circle(cx, h - 24, 20);
            p.shape(pal::white, 4);
        } else if (style == "propeller") {
            p.line(cx, h - 60, cx, h - 30, pal::ink, 6);
            p.begin();
            // The blades reach from 45 - 44 = 1 px off the middle to 89 px, so they almost meet
            // over the mast.
            p.ellipse(cx - 45, h - 26, 44, 12);
            p.shape(pal::tomato, 3);
            p.begin();
            p.ellipse(cx + 45, h - 26, 44, 12);
            p.shape(pal::sky, 3);
        }
        return;
    }
    if (style == "tophat" || style == "bowler") {
        // Both branches leave a finished path behind, which the shared call after them paints.
        if (style == "tophat")
            crown(h - 6, 200, 14);
        else {
            p.begin();
            p.moveTo(cx - 120, 30);
            p.curveTo(cx - 120, h + 20, cx + 120, h + 20, cx + 120, 30);
            p.close();
        }
        p.shape(c, 5);
        p.begin();
        // The band is exactly as wide as the crown, 200 or 240. The brim follows and covers its
        // lowest part, from 34 to 42.
        p.roundRect(cx - (style == "tophat" ? 100 : 120), 34, style == "tophat" ? 200 : 240, 30, 4);
        p.fill(a.color("band", pal::tomato));
        p.begin();
        p.roundRect(cx - 190, 8, 380, 34, 17);
        p.shape(c, 5);
        return;
    }
    if (style == "party" || style == "wizard") {
        const std::vector<Pt> cone{{cx - 130, 24}, {cx + 130, 24}, {cx + 6, h - 8}};
        p.begin();
        p.polygon(cone);
        p.shape(c, 5);
        // This clip is slightly smaller than the cone, so the print stays off the outline and no
        // second tracing is needed.
        p.withClip([&] { p.polygon({{cx - 122, 28}, {cx + 122, 28}, {cx + 6, h - 18}}); },
                   [&] {
                       // One word serves twice, as the kind of print and as the name of the
                       // argument with its colour. The print covers only y = 40 to 150.
                       pattern(p, style == "wizard" ? "stars" : "dots", a.color(style == "wizard" ? "stars" : "dots", pal::sun),
                               cx - 100, 40, 200, 110, a.seed);
                   });
        p.begin();
        p.roundRect(cx - 160, 8, 320, 30, 15);
        p.shape(darker(c, 0.1), 4);
        p.begin();
        // The pompom is shifted by 6 like the tip of the cone, which leans a little to the right.
        p.circle(cx + 6, h - 18, 16);
        p.shape(pal::sun, 4);
        return;
    }
    if (style == "mortar") {
        crown(120, 220, 30);
        p.shape(c, 5);
        p.begin();
        // The board is a flat diamond from y = 80 to 190. It is drawn after the crown because it
        // covers the crown's top at 120.
        p.polygon({{cx - 190, 130}, {cx, 190}, {cx + 190, 130}, {cx, 80}});
        p.shape(c, 5);
        p.line(cx, 136, cx + 120, 110, a.color("tassel", pal::sun), 6);
        // The cord bends where it meets the rim: at 120 px from the middle the board's lower edge
        // is at about 112, and the cord turns down at 110.
        p.line(cx + 120, 110, cx + 120, 50, a.color("tassel", pal::sun), 10);
        return;
    }
    if (style == "crown") {
        p.begin();
        // Two base corners and then, from right to left, three points of 180, 200 and 180 with
        // dips to 110. The gems end at 60 + 18 = 78, clear of the dips.
        p.polygon({{cx - 150, 20}, {cx + 150, 20}, {cx + 160, 180}, {cx + 80, 110}, {cx, 200}, {cx - 80, 110}, {cx - 160, 180}});
        p.shape(c, 5);
        for (double x : {-90.0, 0.0, 90.0}) {
            p.begin();
            p.circle(cx + x, 60, 18);
            p.shape(a.color("gems", pal::tomato), 4);
        }
        return;
    }
    if (style == "straw" || style == "cowboy" || style == "bonnet" || style == "helmet" || style == "beret") {
        // The beret has no brim or band, so it leaves before those shared parts.
        if (style == "beret") {
            p.begin();
            p.ellipse(cx, 80, 180, 60);
            p.shape(c, 5);
            p.line(cx + 10, 136, cx + 20, 170, darker(c, 0.2), 10);
            return;
        }
        p.begin();
        // Here the brim comes first and the crown stands on its middle line, so the far half of
        // the brim passes behind the crown.
        p.ellipse(cx, 40, 190, 32);
        p.shape(style == "helmet" ? c : lighter(c, 0.1), 5);
        p.begin();
        p.moveTo(cx - 110, 40);
        p.curveTo(cx - 110, h - 10, cx + 110, h - 10, cx + 110, 40);
        p.close();
        p.shape(c, 5);
        p.begin();
        p.roundRect(cx - 110, 40, 220, 30, 6);
        // An explicit "band" colour wins. Without it, cowboy hats get brown, bonnets use the
        // "ribbon" colour or sky, and the rest get tomato.
        p.fill(a.color("band", style == "cowboy" ? rgb(90, 56, 36) : (style == "bonnet" ? a.color("ribbon", pal::sky) : pal::tomato)));
        if (a.has("daisies")) {
            for (double x : {-60.0, 0.0, 60.0}) {
                p.begin();
                // Daisies are centred at y = 56, in the band that runs from 40 to 70.
                p.star(cx + x, 56, 18, 10, 6, 90, 0.6);
                p.shape(pal::white, 3);
                p.begin();
                p.circle(cx + x, 56, 6);
                p.fill(pal::sun);
            }
        }
        if (style == "straw") {
            p.withClip(
                [&] {
                    // The clip starts at the top of the band and lies 2 px inside the crown, so
                    // the woven lines touch neither the band nor the side outlines.
                    p.moveTo(cx - 108, 70);
                    p.curveTo(cx - 108, h - 14, cx + 108, h - 14, cx + 108, 70);
                    p.close();
                },
                [&] {
                    for (double y = 90; y < h - 20; y += 26) p.line(cx - 110, y, cx + 110, y, darker(c, 0.15), 3);
                });
        }
        return;
    }
    // A missing or unknown style ends here and gets the general fallback picture.
    drawFallback(p, a);
}

void drawScarf(Painter& p, const DrawArgs& a) {
    const std::string style = a.get("style");
    const Rgba c = a.color("color", pal::tomato);
    const Rgba second = a.color("second", pal::white);
    const double w = a.w, h = a.h;
    // Adds band and tails to the current path without painting. It is used twice, for the fill and
    // for the outline, and both must match.
    auto body = [&] {
        p.moveTo(20, h - 20);
        p.curveTo(w * 0.3, h - 60, w * 0.7, h - 60, w - 20, h - 20);
        p.lineTo(w - 30, h - 110);
        p.curveTo(w * 0.7, h - 150, w * 0.3, h - 150, 30, h - 110);
        p.close();
        // Knot and two tails hanging down at the right of the centre.
        p.roundRect(w * 0.56, 20, 56, h - 120, 20);
        p.roundRect(w * 0.66, 10, 56, h - 140, 20);
    };
    p.begin();
    body();
    // The path is kept after filling because the next step turns the same shape into the clip for
    // the print.
    p.fillKeep(c);
    p.save();
    p.clipKeep();
    // The style name is passed on as the kind of print, so a style that pattern does not know
    // gives a plain scarf in the main colour.
    pattern(p, style, second, 0, 0, w, h, a.seed);
    // Lifts the clip before the outline is drawn, as otherwise its outer half would be cut away.
    p.restore();
    p.begin();
    body();
    p.stroke(darker(c, 0.38), 5);
    p.begin();
    // The knot comes after the outline and hides where the two tails run into the band.
    p.circle(w * 0.62, h - 110, 34);
    p.shape(darker(c, 0.08), 5);
    if (a.has("fringe") || style == "tassel") {
        // One row of threads serves both tails. Their bottoms overlap when a tenth of the width is
        // at most 56, so up to w = 560 the row has no gap.
        for (double x = w * 0.56 + 6; x < w * 0.66 + 56; x += 12) p.line(x, 20, x, 2, darker(c, 0.2), 4);
    }
}

void drawGlasses(Painter& p, const DrawArgs& a) {
    const std::string style = a.get("style");
    const Rgba c = a.color("color", pal::ink);
    const double cx = a.w / 2, cy = a.h / 2 + 11, half = 211;
    // "thick" and goggles take precedence over "thin", and 10 is the normal width.
    const double thick = a.has("thick") || style == "goggles" ? 14 : (a.has("thin") ? 6 : 10);
    Rgba lens = withAlpha(pal::sky, style == "goggles" ? 0.25 : 0.12);
    // A tint replaces the lens colour chosen above, for goggles too.
    if (a.get("tint") == "dark") lens = withAlpha(rgb(40, 40, 60), 0.55);
    if (a.get("tint") == "amber") lens = withAlpha(rgb(230, 160, 60), 0.3);
    // Adds one lens outline around (x, cy) at full design size and paints nothing. An unknown
    // style gets the oval. The cateye uses side to mirror its outline for the other eye.
    auto lensDesign = [&](double x, int side) {
        if (style == "star")
            p.star(x, cy, 70, 36, 5, 90, 0.3);
        else if (style == "heart")
            p.heart(x, cy, 58);
        else if (style == "square")
            p.roundRect(x - 70, cy - 52, 140, 104, 14);
        else if (style == "flower")
            p.blob(bumpyEllipse(x, cy, 70, 66, 6, 0.2));
        else if (style == "halfmoon") {
            p.moveTo(x - 66, cy);
            p.curveTo(x - 66, cy - 70, x + 66, cy - 70, x + 66, cy);
            p.close();
        } else if (style == "cateye") {
            p.blob({{x - side * 70, cy + 40}, {x + side * 66, cy + 20}, {x + side * 50, cy - 40}, {x - side * 50, cy - 44}}, 0.8);
        } else if (style == "aviator") {
            p.blob({{x - 70, cy + 40}, {x + 70, cy + 40}, {x + 50, cy - 50}, {x - 40, cy - 56}}, 0.8);
        } else
            p.ellipse(x, cy, 66, 60);
    };
    // The lenses are drawn at 0.8 of their design size, which still covers the eye bulbs and leaves
    // room inside the frame for the temple stubs.
    const double k = 0.8;
    auto lensPath = [&](double x, int side) {
        p.save();
        // Moving the centre to the origin, scaling and moving back shrinks the lens in place: a
        // point 66 px from the centre ends up 52.8 px away. Without this, the scale would also
        // pull the lens towards the corner of the picture.
        p.translate(x, cy);
        p.scaleBy(k, k);
        p.translate(-x, -cy);
        lensDesign(x, side);
        // The scale ends before the caller strokes, so the rim keeps its full thickness.
        p.restore();
    };
    if (style == "safety") {
        p.begin();
        // The clear bar of the safety glasses runs behind both lenses, from cx - 282 to cx + 282.
        p.roundRect(cx - 290 + 8, cy - 20, 580 - 16, 40, 20);
        p.shape(rgb(200, 206, 216), 4);
    } else if (style == "goggles") {
        // The strap runs out from the outer sides of the lenses, round-ended inside the frame.
        for (int side : {-1, 1}) {
            // Both pieces are cx - half - 8 wide, so they end 8 px from the frame: with w = 600
            // they cover 8 to 89 and 511 to 592.
            p.begin();
            if (side < 0)
                p.roundRect(8, cy - 14, cx - half - 8, 28, 14);
            else
                p.roundRect(cx + half, cy - 14, cx - half - 8, 28, 14);
            p.shape(c, 4);
        }
    }
    for (int side : {-1, 1}) {
        double x = cx + side * half;
        // Cinema glasses have a tomato left rim and a sky right one, whatever colour is given. The
        // bridge still uses that colour.
        Rgba rim = style == "cinema" ? (side < 0 ? pal::tomato : pal::sky) : c;
        Rgba fillLens = style == "cinema" ? withAlpha(rim, 0.4) : lens;
        p.begin();
        lensPath(x, side);
        // The path has to survive the fill, because the rim is stroked along the same outline.
        p.fillKeep(fillLens);
        p.stroke(rim, thick);
        // The highlight starts a path of its own, so it must wait until the rim is done. It sits
        // left of the centre in both lenses, as if lit from one side.
        highlight(p, x - 21, cy + 18, 13, 7, 0.45, 30);
        if (a.has("gems")) {
            p.begin();
            p.circle(x + side * 46, cy + 30, 9);
            p.shape(pal::sun, 3);
        }
        // Temple stubs, ending inside the frame.
        p.line(x + side * 52, cy + 10, x + side * 70, cy + 16, rim, thick);
    }
    p.begin();
    // The bridge ends 161 px from the middle, while an oval lens begins at 211 - 52.8 = 158.2, so
    // the ends lie on the rims and no gap opens.
    p.curve({{cx - half + 50, cy + 12}, {cx, cy + 30}, {cx + half - 50, cy + 12}});
    p.stroke(c, thick);
}

}  // namespace

void registerDressRecipes(Registry& r) {
    // The recipe names are what callers ask for, and the glasses are registered as "glass".
    r.add("hat", drawHat);
    r.add("scarf", drawScarf);
    r.add("glass", drawGlasses);
}

}  // namespace art
