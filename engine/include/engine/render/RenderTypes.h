#pragma once
// The small value types of the drawing path: vertices and quads, blend functions, statistics.

#include <cstddef>
#include <cstdint>

#include "engine/base/Color.h"

namespace engine {

// One textured, coloured vertex in canvas points (world space). The colour is premultiplied by
// its alpha, like the textures; u, v run from the top-left of the texture image (v = 0 is the
// image's first row).
struct Vertex {
    float x = 0, y = 0;
    Color4B color;
    float u = 0, v = 0;
};
static_assert(sizeof(Vertex) == 20, "Vertex is uploaded as is");

// Four vertices: bottom left, bottom right, top left, top right (two triangles bl-br-tl, tr-tl-br).
struct Quad {
    Vertex bl, br, tl, tr;
};

enum class BlendFactor : uint8_t {
    Zero,
    One,
    SrcColor,
    OneMinusSrcColor,
    SrcAlpha,
    OneMinusSrcAlpha,
    DstColor,
    OneMinusDstColor,
    DstAlpha,
    OneMinusDstAlpha,
};

struct BlendFunc {
    BlendFactor src = BlendFactor::One;
    BlendFactor dst = BlendFactor::OneMinusSrcAlpha;
    constexpr bool operator==(const BlendFunc&) const = default;

    // Premultiplied alpha: the default for every texture the engine loads.
    static const BlendFunc AlphaPremultiplied;
    // Straight (non-premultiplied) alpha: colours given as they are, with an alpha beside them.
    static const BlendFunc AlphaNonPremultiplied;
    // Additive for straight colours; with premultiplied quads (the usual) use {One, One}.
    static const BlendFunc Additive;
    static const BlendFunc Disable;
};

inline constexpr BlendFunc BlendFunc::AlphaPremultiplied{BlendFactor::One, BlendFactor::OneMinusSrcAlpha};
inline constexpr BlendFunc BlendFunc::AlphaNonPremultiplied{BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha};
inline constexpr BlendFunc BlendFunc::Additive{BlendFactor::SrcAlpha, BlendFactor::One};
inline constexpr BlendFunc BlendFunc::Disable{BlendFactor::One, BlendFactor::Zero};

// The vertex colour for a tint and an opacity, premultiplied (what sprite quads carry).
constexpr Color4B premultipliedColor(Color3B color, uint8_t opacity) {
    return {static_cast<uint8_t>((color.r * opacity + 127) / 255), static_cast<uint8_t>((color.g * opacity + 127) / 255),
            static_cast<uint8_t>((color.b * opacity + 127) / 255), opacity};
}

// What the renderer did since the last beginFrame (render-texture passes included).
struct RenderStats {
    size_t drawCalls = 0;       // geometry draw calls: quad batches and custom primitive draws
    size_t quads = 0;           // quads drawn
    size_t quadCommands = 0;    // quad submissions (before batching)
    size_t customCommands = 0;  // custom callbacks run
    size_t clips = 0;           // clipping regions drawn
};

}  // namespace engine
