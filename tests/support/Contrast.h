#pragma once
// WCAG's contrast between two colours: (L1 + 0.05) / (L2 + 0.05) of their relative luminances,
// from 1 (the same) to 21 (black on white).

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/base/Color.h"

namespace testsupport {

inline double relativeLuminance(const engine::Color4B& c) {
    auto channel = [](uint8_t v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

inline double contrastRatio(const engine::Color4B& a, const engine::Color4B& b) {
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace testsupport
