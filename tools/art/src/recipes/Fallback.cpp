// The generic recipe for anything not yet specialised: a friendly rounded shape, never text.
#include "recipes/Common.h"

namespace art {

void drawFallback(Painter& p, const DrawArgs& a) {
    Rng rng = a.rng();
    // The margin is 6% of the shorter side but at least 4: a 200 by 100 frame gets 6, a 50 by 50
    // frame gets 4 instead of 3.
    const double m = std::max(4.0, std::min(a.w, a.h) * 0.06);
    const double w = a.w - 2 * m, h = a.h - 2 * m;
    const Rgba c = paletteColor(rng.next());
    const double aspect = a.w / a.h;
    p.begin();
    int form = rng.below(3);
    // Long or tall frames take the rounded rectangle whatever was drawn: 300 by 100 has aspect
    // 3.0.
    if (aspect > 2.5 || aspect < 0.4 || form == 0) {
        p.roundRect(m, m, w, h, std::min(w, h) * 0.3);
    } else if (form == 1) {
        p.ellipse(a.w / 2, a.h / 2, w / 2, h / 2);
    } else {
        p.blob(bumpyEllipse(a.w / 2, a.h / 2, w / 2, h / 2, 4 + rng.below(3), 0.08, rng.unit()));
    }
    p.shape(c, 4);
    highlight(p, m + w * 0.3, m + h * 0.72, w * 0.14, h * 0.08, 0.4, -20);
}

void registerFallback(Registry& r) { r.add("fallback", drawFallback); }

}  // namespace art
