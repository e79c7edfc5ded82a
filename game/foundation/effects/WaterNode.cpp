/*
 * Simulates a row of coupled springs and draws their heights as a coloured strip. init() prepares
 * the colours, the columns and the draw command; drawing the node submits that command, whose
 * callback steps the springs, turns their heights into vertices and draws them. splash() only
 * changes one column's speed, and the steps that follow carry the push sideways.
 */
#include "game/foundation/effects/WaterNode.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Renderer.h"
#include "game/foundation/CustomGlobals.h"
#include "game/foundation/effects/WaterColumn.h"

namespace {

constexpr engine::Color4B waterBlue{113, 191, 216, 255};

// A coordinate as the vertex format holds it: truncated and kept inside 0..65535.
uint16_t toVertexCoordinate(float value) {
    if (!(value > 0.0f)) return 0;  // negative and NaN
    if (value >= 65535.0f) return 65535;
    return static_cast<uint16_t>(value);
}

}  // namespace

WaterNode::WaterNode() : surfaceColor(waterBlue), bottomColor(waterBlue) {}

WaterNode::~WaterNode() {
    // Each column was made with new in initColumns(), so the node holds one reference to it and
    // gives it up here.
    for (WaterColumn* column : columns) column->release();
}

bool WaterNode::init() {
    engine::Node::init();
    // Dividing by the gaps, not the columns, puts the last column on the right edge: a width of
    // 1990 gives 199 gaps of 10.
    columnWidth = CustomGlobals::canvasSize.width / static_cast<float>(columnCount - 1);
    initColors();
    initColumns();
    programState_ = engine::ProgramState::create(
        engine::ProgramCache::shared().getBuiltin(engine::BuiltinProgram::PositionColor));
    customCommand = [this](engine::CustomDrawContext& context) { onDraw(context); };
    return true;
}

void WaterNode::initColumns() {
    for (WaterColumn* column : columns) column->release();
    columns.clear();
    const float rest = 500.0f * CustomGlobals::deviceScaleFactor;
    columns.reserve(columnCount);
    for (int i = 0; i < columnCount; ++i) {
        auto* column = new WaterColumn();
        column->initWithTargetHeight(rest, rest, 0.0f);
        columns.push_back(column);
    }
}

void WaterNode::initColors() {
    // Even vertices are the surface and odd ones the bottom, the same order in which
    // fillVertices() writes the positions.
    for (int i = 0; i < vertexCount; ++i) colors[static_cast<size_t>(i)] = i % 2 == 0 ? surfaceColor : bottomColor;
}

void WaterNode::changeColors(engine::Color4B surface, engine::Color4B bottom) {
    surfaceColor = surface;
    bottomColor = bottom;
    initColors();
}

int WaterNode::columnIndexAt(float x) const {
    if (!(columnWidth > 0.0f)) return 0;
    float quotient = x / columnWidth;
    if (!(quotient >= 1.0f)) return 0;  // below 1, and NaN
    if (quotient > static_cast<float>(columnCount - 1)) return columnCount - 1;
    // Truncation picks the column at or left of x: with a column width of 10, x = 37 gives 3.7 and
    // so column 3.
    return static_cast<int>(quotient);
}

void WaterNode::splash(float x, float speed) {
    if (columns.empty()) return;
    // An infinite or NaN speed would enter the heights and spread to the neighbours with every
    // pass.
    if (!std::isfinite(speed)) {
        engine::logTagged(engine::LogLevel::Warning, "water", "splash with a speed that is not a number ignored");
        return;
    }
    columns[static_cast<size_t>(columnIndexAt(x))]->speed = speed;
}

void WaterNode::update() {
    if (columns.size() != static_cast<size_t>(columnCount)) return;
    for (WaterColumn* column : columns) column->update(dampening, tension);

    for (int pass = 0; pass < spreadPasses; ++pass) {
        for (int i = 0; i < columnCount; ++i) {
            const float height = columns[static_cast<size_t>(i)]->height;
            if (i >= 1) {
                // A column 10 higher than its neighbour gives it 0.15 * 10 = 1.5, first as speed
                // and later as height.
                leftDeltas_[static_cast<size_t>(i)] = spread * (height - columns[static_cast<size_t>(i) - 1]->height);
                columns[static_cast<size_t>(i) - 1]->speed += leftDeltas_[static_cast<size_t>(i)];
            }
            if (i <= columnCount - 2) {
                rightDeltas_[static_cast<size_t>(i)] = spread * (height - columns[static_cast<size_t>(i) + 1]->height);
                columns[static_cast<size_t>(i) + 1]->speed += rightDeltas_[static_cast<size_t>(i)];
            }
        }
        // Heights change only after all the differences are taken, so the result of a pass does
        // not depend on the direction of the loop.
        for (int i = 0; i < columnCount; ++i) {
            if (i >= 1) columns[static_cast<size_t>(i) - 1]->height += leftDeltas_[static_cast<size_t>(i)];
            if (i <= columnCount - 2) columns[static_cast<size_t>(i) + 1]->height += rightDeltas_[static_cast<size_t>(i)];
        }
    }
}

void WaterNode::draw(engine::Renderer& renderer, const engine::AffineTransform& transform, uint32_t) {
    if (customCommand) renderer.submitCustom(getGlobalZOrder(), transform, customCommand);
}

void WaterNode::fillVertices() {
    for (int i = 0; i < columnCount; ++i) {
        const uint16_t x = toVertexCoordinate(columnWidth * static_cast<float>(i));
        // Four numbers per column: x and surface height, then x and 0 for the bottom.
        const size_t v = static_cast<size_t>(i) * 4;
        vertices[v] = x;
        vertices[v + 1] = toVertexCoordinate(columns[static_cast<size_t>(i)]->height);
        vertices[v + 2] = x;
        vertices[v + 3] = 0;
    }
}

void WaterNode::onDraw(engine::CustomDrawContext& context) {
    if (columns.size() != static_cast<size_t>(columnCount)) return;
    update();
    fillVertices();
    engine::PrimitiveDraw strip;
    strip.mode = engine::Primitive::TriangleStrip;
    strip.count = vertexCount;
    strip.position = {vertices.data(), 2, engine::AttribType::UnsignedShort, false};
    strip.color = {colors.data(), 4, engine::AttribType::UnsignedByte, true};
    strip.program = programState_.get();
    context.draw(strip);
}
