/*
 * Does the colour arithmetic for recipes and turns colour names into values. Channels are doubles
 * where 0 to 1 is the normal range, and nothing here clamps them. lighter is built on mix, while
 * namedColor tries its table first and only then reads the text as hex.
 */
#include "core/Color.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace art {

// t = 0 gives a and t = 1 gives b. Alpha is blended too, and t outside 0 to 1 extrapolates.
Rgba mix(const Rgba& a, const Rgba& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba darker(const Rgba& c, double amount) {
    // Multiply towards a warm dark tone so outlines keep the hue and never turn black.
    const Rgba floorTone = rgb(40, 24, 40);
    Rgba d{c.r * (1 - amount), c.g * (1 - amount), c.b * (1 - amount), c.a};
    // The floor scales with amount: black darkened by 0.35 comes out as 14, 8.4 and 14 out of 255.
    d.r = std::max(d.r, floorTone.r * amount);
    d.g = std::max(d.g, floorTone.g * amount);
    d.b = std::max(d.b, floorTone.b * amount);
    return d;
}

// The white target carries c's own alpha, so the blend leaves transparency unchanged.
Rgba lighter(const Rgba& c, double amount) { return mix(c, Rgba{1, 1, 1, c.a}, amount); }

Rgba withAlpha(const Rgba& c, double a) { return {c.r, c.g, c.b, a}; }

namespace {

int hexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

}  // namespace

Rgba namedColor(std::string_view name, const Rgba& fallback) {
    static const std::array<std::pair<std::string_view, Rgba>, 30> table{{
        {"tomato", pal::tomato},       {"red", pal::tomato},        {"sun", pal::sun},
        {"yellow", pal::sun},          {"sky", pal::sky},           {"blue", pal::sky},
        {"leaf", pal::leaf},           {"green", pal::leaf},        {"tangerine", pal::tangerine},
        {"orange", pal::tangerine},    {"grape", pal::grape},       {"purple", pal::grape},
        {"bubblegum", pal::bubblegum}, {"pink", pal::bubblegum},    {"cream", pal::cream},
        {"wood", pal::wood},           {"soil", pal::soil},         {"lightgrey", pal::lightGrey},
        {"grey", pal::grey},           {"white", pal::white},       {"ink", pal::ink},
        {"navy", rgb(52, 70, 140)},    {"khaki", rgb(196, 176, 120)}, {"silver", rgb(200, 208, 220)},
        {"straw", rgb(236, 200, 120)}, {"burgundy", rgb(150, 40, 64)}, {"cyan", rgb(60, 200, 220)},
        {"ice", rgb(200, 230, 255)},   {"gold", rgb(246, 190, 40)}, {"teal", rgb(0, 160, 177)},
    }};
    for (const auto& [key, value] : table)
        if (key == name) return value;
    // "#ff8000" gives 15 * 16 + 15 = 255, then 128 and 0. A wrong length or a non-hex digit gives
    // the fallback.
    if (name.size() == 7 && name[0] == '#') {
        int v[6];
        for (int i = 0; i < 6; ++i) {
            v[i] = hexDigit(name[1 + i]);
            if (v[i] < 0) return fallback;
        }
        return rgb(v[0] * 16 + v[1], v[2] * 16 + v[3], v[4] * 16 + v[5]);
    }
    return fallback;
}

Rgba paletteColor(std::uint64_t index) {
    static const std::array<Rgba, 7> mains{pal::tomato, pal::sun, pal::sky, pal::leaf, pal::tangerine, pal::grape, pal::bubblegum};
    // The modulo wraps large indices: 9 % 7 = 2 picks sky. Reordering mains changes the colour a
    // given index gets.
    return mains[index % mains.size()];
}

}  // namespace art
