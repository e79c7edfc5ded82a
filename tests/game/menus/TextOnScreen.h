#pragma once
// How a text reads on what lies behind it, read from two drawn frames of the same moment: one
// with the text, one with it hidden. The pixels the text changes are its ink; the ones it
// changes most (at least three quarters of the largest change) are the cores of its strokes,
// where the text shows its own colour. The contrast is WCAG's: (L1 + 0.05) / (L2 + 0.05) of the
// relative luminances of the text's colour and the colour behind it, both averaged over the
// cores. What lies behind may be read from a third frame (a text over its own shadow, measured
// against the box with the shadow hidden too).

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "support/Contrast.h"

namespace textonscreen {

using testsupport::contrastRatio;
using testsupport::relativeLuminance;

struct TextOnScreen {
    int corePixels = 0;
    engine::Color4B text{}, behind{};
    double contrast = 1.0;
    // The canvas box of every pixel the text changes noticeably.
    engine::Rect ink{};
};
inline std::ostream& operator<<(std::ostream& out, const TextOnScreen& t) {
    return out << t.corePixels << " core pixels, text (" << int(t.text.r) << "," << int(t.text.g) << ","
               << int(t.text.b) << ") on (" << int(t.behind.r) << "," << int(t.behind.g) << "," << int(t.behind.b)
               << "), contrast " << t.contrast << ":1, ink [" << t.ink.origin.x << ", " << t.ink.origin.y << ", "
               << t.ink.size.width << ", " << t.ink.size.height << "]";
}

// The box of a node's content on the canvas (its four corners through its transform).
inline engine::Rect canvasBox(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (engine::Vec2 corner : {engine::Vec2{0, 0}, engine::Vec2{size.width, 0}, engine::Vec2{0, size.height},
                                engine::Vec2{size.width, size.height}}) {
        const engine::Vec2 p = node->convertToWorldSpace(corner);
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    return engine::Rect{minX, minY, maxX - minX, maxY - minY};
}

// The box grown by `margin` on every side.
inline engine::Rect grown(const engine::Rect& r, float margin) {
    return engine::Rect{r.origin.x - margin, r.origin.y - margin, r.size.width + 2 * margin, r.size.height + 2 * margin};
}

// A canvas pixel of a frame read back with its rows top first.
inline engine::Color4B at(const engine::Image& frame, int x, int y) {
    return frame.pixel(x, frame.height() - 1 - y);
}

inline int difference(const engine::Color4B& a, const engine::Color4B& b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// The text inside `area` (canvas points, one point a pixel) of frames drawn with and without it;
// the colour behind it from `behindFrame` when given, else from `without`.
inline TextOnScreen readText(const engine::Image& with, const engine::Image& without, const engine::Rect& area,
                             const engine::Image* behindFrame = nullptr) {
    const engine::Image& back = behindFrame ? *behindFrame : without;
    const int x0 = std::max(0, static_cast<int>(std::floor(area.origin.x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(area.origin.y)));
    const int x1 = std::min(with.width(), static_cast<int>(std::ceil(area.origin.x + area.size.width)));
    const int y1 = std::min(with.height(), static_cast<int>(std::ceil(area.origin.y + area.size.height)));
    int largest = 0;
    int inkX0 = x1, inkY0 = y1, inkX1 = x0, inkY1 = y0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const int d = difference(at(with, x, y), at(without, x, y));
            largest = std::max(largest, d);
            if (d < 24) continue;
            inkX0 = std::min(inkX0, x);
            inkY0 = std::min(inkY0, y);
            inkX1 = std::max(inkX1, x + 1);
            inkY1 = std::max(inkY1, y + 1);
        }
    }
    TextOnScreen out;
    if (largest < 24) return out;
    out.ink = engine::Rect{float(inkX0), float(inkY0), float(inkX1 - inkX0), float(inkY1 - inkY0)};
    double text[3] = {0, 0, 0}, behind[3] = {0, 0, 0};
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const engine::Color4B a = at(with, x, y);
            if (4 * difference(a, at(without, x, y)) < 3 * largest) continue;
            const engine::Color4B b = at(back, x, y);
            ++out.corePixels;
            text[0] += a.r, text[1] += a.g, text[2] += a.b;
            behind[0] += b.r, behind[1] += b.g, behind[2] += b.b;
        }
    }
    auto mean = [&](const double* sum) {
        return engine::Color4B{static_cast<uint8_t>(std::lround(sum[0] / out.corePixels)),
                               static_cast<uint8_t>(std::lround(sum[1] / out.corePixels)),
                               static_cast<uint8_t>(std::lround(sum[2] / out.corePixels)), 255};
    };
    out.text = mean(text);
    out.behind = mean(behind);
    out.contrast = contrastRatio(out.text, out.behind);
    return out;
}

}  // namespace textonscreen
