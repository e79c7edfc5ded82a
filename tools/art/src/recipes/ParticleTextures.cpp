// Particle textures: small white shapes, tinted by the particle colours of each effect.
#include "recipes/Common.h"

namespace art {
namespace {

void drawParticleTexture(Painter& p, const DrawArgs& a) {
    const std::string kind = a.get("kind");
    // Serves as the centre in both directions, so the textures are expected to be square.
    const double c = a.w / 2;
    const Rgba white = pal::white;
    // Opens the path for every kind. A branch calls begin again only when it needs a second shape
    // with its own paint.
    p.begin();
    if (kind == "confetti") {
        p.roundRect(c - 22, c - 12, 44, 24, 5);
        p.fill(white);
    } else if (kind == "star") {
        p.star(c, c, c - 4, c * 0.42, 5, 90, 0.3);
        p.fill(white);
    } else if (kind == "sparkle") {
        p.circle(c, c, c - 2);
        // The gradient reaches zero at the circle's own radius, so the glow has no visible rim.
        // The puff below works the same way but starts fully opaque.
        p.fillRadial(c, c, 0, withAlpha(white, 0.8), c - 2, withAlpha(white, 0));
        p.begin();
        p.star(c, c, c - 4, 5, 4, 90, 0);
        p.fill(white);
    } else if (kind == "bubble") {
        p.circle(c, c, c - 6);
        p.fill(withAlpha(white, 0.25));
        p.begin();
        p.circle(c, c, c - 6);
        // With the radius at c - 6, the 5 wide stroke ends at c - 3.5 and is not cut off by the
        // texture's edge.
        p.stroke(white, 5);
        highlight(p, c - 10, c + 10, 7, 4, 0.9, 40);
    } else if (kind == "drop") {
        p.moveTo(c, a.h - 4);
        p.curveTo(c + 6, a.h - 20, c + 22, c, c + 22, c - 8);
        // The two lower control points at y = 6 only pull on the curve. The drop's lowest point is
        // c / 4 + 2.5, which is 10.5 for c = 32.
        p.curveTo(c + 22, 6, c - 22, 6, c - 22, c - 8);
        p.curveTo(c - 22, c, c - 6, a.h - 20, c, a.h - 4);
        p.close();
        p.fill(white);
    } else if (kind == "note") {
        p.ellipse(c - 8, c - 14, 14, 10);
        p.fill(white);
        p.begin();
        // Stem and flag both end at c + 26, so they form one clean corner, and a single fill joins
        // them.
        p.roundRect(c + 2, c - 14, 7, 40, 3);
        p.roundRect(c + 2, c + 18, 20, 8, 3);
        p.fill(white);
    } else if (kind == "petal") {
        p.moveTo(c, 6);
        p.curveTo(c + 26, 18, c + 22, a.h - 14, c, a.h - 6);
        p.curveTo(c - 22, a.h - 14, c - 26, 18, c, 6);
        p.close();
        p.fill(white);
    } else if (kind == "feather") {
        p.moveTo(c, 4);
        p.curveTo(c + 24, 20, c + 16, a.h - 10, c, a.h - 4);
        p.curveTo(c - 16, a.h - 10, c - 24, 20, c, 4);
        p.close();
        p.fill(white);
        // The quill is a light grey, since white on the white feather would not show.
        p.line(c, 4, c, a.h - 8, rgb(220, 220, 228), 3);
    } else if (kind == "fluff") {
        p.blob(bumpyEllipse(c, c, c - 10, c - 14, 6, 0.15));
        p.fill(white);
    } else if (kind == "chunk" || kind == "crumb") {
        p.blob({{c - 20, c - 12}, {c - 4, c + 20}, {c + 22, c + 8}, {c + 14, c - 18}}, 0.7);
        p.fill(white);
    } else if (kind == "grain") {
        p.circle(c, c, 10);
        p.fill(white);
    } else {  // puff
        // Also the fallback for unknown kinds, so a mistyped name gives a soft puff and no error.
        p.circle(c, c, c - 2);
        p.fillRadial(c, c, 0, white, c - 2, withAlpha(white, 0));
    }
}

}  // namespace

void registerParticleTextureRecipes(Registry& r) { r.add("particle_texture", drawParticleTexture); }

}  // namespace art
