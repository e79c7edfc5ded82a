#pragma once
// A sprite frame's picture as its sheet holds it, read back from the sheet's PNG, and how well a
// prop's collision outline fits what it shows. Points are pixels of the picture measured from its
// bottom-left corner, as the outlines are given (full art, dsf 1).

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/FileUtils.h"

namespace testsupport {

class FramePicture {
public:
    explicit FramePicture(const engine::SpriteFrame* frame) : frame_(frame) {
        const std::string& path = frame->getTexture()->getPath();
        const std::vector<uint8_t> bytes = engine::FileUtils::shared().getDataFromFile(path);
        sheet_.loadPng(bytes.data(), bytes.size(), path);
        const engine::Rect& rect = frame->getRect();
        const engine::Size& original = frame->getOriginalSize();
        // The trimmed rectangle's bottom-left corner in the picture.
        left_ = (original.width - rect.size.width) / 2 + frame->getOffset().x;
        bottom_ = (original.height - rect.size.height) / 2 + frame->getOffset().y;
    }

    bool loaded() const { return !sheet_.empty() && !frame_->isRotated(); }
    engine::Size size() const { return frame_->getOriginalSize(); }

    // Something is drawn there (alpha at least one half).
    bool opaque(float px, float py) const {
        const engine::Rect& rect = frame_->getRect();
        const float x = px - left_;
        const float y = py - bottom_;
        if (x < 0 || y < 0 || x >= rect.size.width || y >= rect.size.height) return false;
        const int column = static_cast<int>(rect.origin.x + x);
        const int row = static_cast<int>(rect.origin.y + rect.size.height - y);
        return sheet_.pixel(column, row).a >= 128;
    }

private:
    const engine::SpriteFrame* frame_;
    engine::Image sheet_;
    float left_ = 0;
    float bottom_ = 0;
};

// A body's polygons in its picture's pixels (the body centred on a picture of `size`, dsf 1).
inline std::vector<std::vector<engine::Vec2>> polygonsInPicture(const engine::PhysicsBody* body, engine::Size size) {
    std::vector<std::vector<engine::Vec2>> polygons;
    for (const engine::PhysicsShape* shape : body->getShapes()) {
        if (shape->getType() != engine::PhysicsShapeType::Polygon) continue;
        std::vector<engine::Vec2>& polygon = polygons.emplace_back();
        for (const engine::Vec2& p : shape->getPoints()) polygon.push_back(p + engine::Vec2{size.width / 2, size.height / 2});
    }
    return polygons;
}

// The number of corners of each polygon, in the body's order.
inline std::vector<size_t> cornerCounts(const std::vector<std::vector<engine::Vec2>>& polygons) {
    std::vector<size_t> counts;
    for (const std::vector<engine::Vec2>& polygon : polygons) counts.push_back(polygon.size());
    return counts;
}

// Anticlockwise convex polygons, as the physics shapes keep them.
inline bool insideConvex(const std::vector<engine::Vec2>& hull, engine::Vec2 p) {
    for (size_t i = 0; i < hull.size(); ++i) {
        const engine::Vec2 a = hull[i];
        const engine::Vec2 b = hull[(i + 1) % hull.size()];
        if ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) < 0) return false;
    }
    return hull.size() >= 3;
}

inline std::vector<engine::Vec2> convexHull(std::vector<engine::Vec2> points) {
    std::sort(points.begin(), points.end(), [](engine::Vec2 a, engine::Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (points.size() < 3) return points;
    auto cross = [](engine::Vec2 o, engine::Vec2 a, engine::Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    std::vector<engine::Vec2> hull(2 * points.size());
    size_t k = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    for (size_t i = points.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0) --k;
        hull[k++] = points[i - 1];
    }
    hull.resize(k - 1);
    return hull;
}

// How an outline sits on a picture, sampled every 2 pixels:
//  - covered: the share of the drawn pixels clear of the outer half of the drawing's 4-pixel outline
//    stroke (which no outline covers) that lie inside the outline;
//  - onDrawing: the share of the outline's pixels on something drawn;
//  - withinShape: the share of the outline's pixels within the drawing's convex hull (a convex
//    outline of a hollow shape spans its hollows, but no further).
struct OutlineFit {
    float covered = 0;
    float onDrawing = 0;
    float withinShape = 0;
};

inline OutlineFit fitOf(const FramePicture& picture, const std::vector<std::vector<engine::Vec2>>& polygons) {
    constexpr float step = 2;
    constexpr float stroke = 4;
    std::vector<engine::Vec2> drawnPoints;
    int deep = 0, deepCovered = 0, inside = 0, insideDrawn = 0;
    std::vector<engine::Vec2> insidePoints;
    for (float y = 0.5f; y < picture.size().height; y += step) {
        for (float x = 0.5f; x < picture.size().width; x += step) {
            const bool drawn = picture.opaque(x, y);
            if (drawn) drawnPoints.push_back({x, y});
            const bool clear = drawn && picture.opaque(x - stroke, y) && picture.opaque(x + stroke, y) &&
                               picture.opaque(x, y - stroke) && picture.opaque(x, y + stroke);
            bool covered = false;
            for (const std::vector<engine::Vec2>& polygon : polygons) covered = covered || insideConvex(polygon, {x, y});
            deep += clear;
            deepCovered += clear && covered;
            inside += covered;
            insideDrawn += covered && drawn;
            if (covered) insidePoints.push_back({x, y});
        }
    }
    const std::vector<engine::Vec2> shape = convexHull(drawnPoints);
    int withinShape = 0;
    for (const engine::Vec2& p : insidePoints) withinShape += insideConvex(shape, p);
    OutlineFit fit;
    fit.covered = deep ? static_cast<float>(deepCovered) / static_cast<float>(deep) : 0;
    fit.onDrawing = inside ? static_cast<float>(insideDrawn) / static_cast<float>(inside) : 0;
    fit.withinShape = inside ? static_cast<float>(withinShape) / static_cast<float>(inside) : 0;
    return fit;
}

}  // namespace testsupport
