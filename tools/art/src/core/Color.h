// Colours of the asset pack: one small palette shared by every recipe.
#pragma once

#include <cstdint>
#include <string_view>

namespace art {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

constexpr Rgba rgb(int r, int g, int b, double a = 1.0) { return {r / 255.0, g / 255.0, b / 255.0, a}; }

// The palette: warm primaries, a cream, two browns, two greys and white.
namespace pal {
constexpr Rgba tomato = rgb(234, 82, 64);
constexpr Rgba sun = rgb(255, 200, 62);
constexpr Rgba sky = rgb(84, 178, 232);
constexpr Rgba leaf = rgb(112, 190, 76);
constexpr Rgba tangerine = rgb(255, 150, 58);
constexpr Rgba grape = rgb(155, 97, 186);
constexpr Rgba bubblegum = rgb(255, 140, 182);
constexpr Rgba cream = rgb(255, 243, 214);
constexpr Rgba wood = rgb(196, 140, 88);
constexpr Rgba soil = rgb(122, 84, 56);
constexpr Rgba lightGrey = rgb(218, 222, 228);
constexpr Rgba grey = rgb(140, 148, 160);
constexpr Rgba white = rgb(255, 255, 255);
// Metal parts (caps, pipes, rims).
constexpr Rgba silver = rgb(200, 208, 220);
// Dark ink for features (pupils, lash lines): a deep grape-brown, never pure black.
constexpr Rgba ink = rgb(62, 42, 66);
}  // namespace pal

Rgba mix(const Rgba& a, const Rgba& b, double t);
// A darker shade of the same hue (outlines, shadows); never reaches black.
Rgba darker(const Rgba& c, double amount = 0.35);
Rgba lighter(const Rgba& c, double amount = 0.35);
Rgba withAlpha(const Rgba& c, double a);

// Looks a colour up by name: palette names ("tomato", "sun", ...), a few extra named tones used by the
// manifest ("navy", "khaki", "silver", ...) or "#rrggbb". Unknown names give `fallback`.
Rgba namedColor(std::string_view name, const Rgba& fallback = pal::grey);

// The palette's main colours, for choices driven by a seed.
Rgba paletteColor(std::uint64_t index);

}  // namespace art
