#pragma once
// A band of water across the canvas whose surface waves: 200 spring columns from x = 0 to x = W,
// each pulled toward its rest height, passing part of its height difference to its neighbours so
// that a push travels outward as waves. splash() sets the vertical speed of the column under x.
//
// The node draws itself through one custom draw command as a single triangle strip in flat
// colours (the surface colour on top, the bottom colour at y = 0), and the simulation advances
// exactly once each time the node is drawn: a hidden node's waves stand still.
//
// Made in two steps: `new WaterNode()`, then init(), then handed to reference counting
// (autorelease or a parent).

#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/render/CustomDraw.h"
#include "engine/render/ShaderProgram.h"
#include "engine/scene/Node.h"

class WaterColumn;

class WaterNode : public engine::Node {
public:
    static constexpr int columnCount = 200;
    static constexpr int vertexCount = columnCount * 2;
    static constexpr float dampening = 0.0001f;
    static constexpr float tension = 0.025f;
    static constexpr float spread = 0.15f;
    static constexpr int spreadPasses = 8;

    WaterNode();
    ~WaterNode() override;

    using engine::Node::update;

    bool init() override;
    void initColumns();
    void initColors();
    void changeColors(engine::Color4B surface, engine::Color4B bottom);

    // The column under x (clamped to the first and last) gets this vertical speed, replacing its own.
    void splash(float x, float speed);
    // The column index splash() uses for x.
    int columnIndexAt(float x) const;
    // One simulation step; the node's draw runs it.
    void update();

    void draw(engine::Renderer& renderer, const engine::AffineTransform& transform, uint32_t flags) override;

    engine::Color4B surfaceColor;
    engine::Color4B bottomColor;
    std::vector<WaterColumn*> columns;
    float columnWidth = 0;
    std::array<uint16_t, vertexCount * 2> vertices{};
    std::array<engine::Color4B, vertexCount> colors{};
    engine::CustomDrawCallback customCommand;

private:
    void onDraw(engine::CustomDrawContext& context);
    void fillVertices();

    engine::RefPtr<engine::ProgramState> programState_;
    std::array<float, columnCount> leftDeltas_{};
    std::array<float, columnCount> rightDeltas_{};
};
