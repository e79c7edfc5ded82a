#pragma once
// Custom drawing: a node queues a callback (Renderer::submitCustom) that the renderer runs in
// global-z order with the node's transform. Inside, the callback draws vertex arrays with
// CustomDrawContext::draw. Arrays are client-side: they are read during the call and may be
// reused at once. Example (a coloured triangle strip in the node's own space):
//
//     PrimitiveDraw d;
//     d.mode = Primitive::TriangleStrip;
//     d.count = 400;
//     d.position = {positions, 2, AttribType::UnsignedShort, false};  // x, y per vertex
//     d.color = {colors, 4, AttribType::UnsignedByte, true};          // r, g, b, a per vertex
//     context.draw(d);   // the built-in position + colour program, projection x model-view
//
// Colours given to the built-in programs are straight (not premultiplied); the default blend
// function is BlendFunc::AlphaNonPremultiplied.

#include <functional>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/Mat4.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class ProgramState;
class Renderer;
class Texture2D;

enum class Primitive : uint8_t { Points, Lines, LineStrip, Triangles, TriangleStrip, TriangleFan };
enum class AttribType : uint8_t { Float, Byte, UnsignedByte, Short, UnsignedShort };

struct VertexAttrib {
    const void* data = nullptr;  // null: the attribute is not given
    int components = 0;          // 1..4
    AttribType type = AttribType::Float;
    bool normalized = false;     // integers map to 0..1 (unsigned) or -1..1
    int stride = 0;              // bytes between vertices; 0 = tightly packed
};

struct PrimitiveDraw {
    Primitive mode = Primitive::TriangleStrip;
    int first = 0;
    int count = 0;
    VertexAttrib position;  // required, in the node's space (the model-view applies)
    VertexAttrib color;     // optional: constantColor when absent
    VertexAttrib texCoord;  // optional: only with a texture
    Color4F constantColor = Color4F::WHITE;
    Texture2D* texture = nullptr;
    // Null: PositionColor without a texture, PositionTextureColor with one.
    const ProgramState* program = nullptr;
    BlendFunc blend = BlendFunc::AlphaNonPremultiplied;
};

class CustomDrawContext {
public:
    CustomDrawContext(Renderer& renderer, const Mat4& projection, const AffineTransform& transform)
        : renderer_(renderer), projection_(projection), transform_(transform), modelView_(Mat4::fromAffine(transform)) {}

    const Mat4& getProjection() const { return projection_; }
    const Mat4& getModelView() const { return modelView_; }
    Mat4 getModelViewProjection() const { return projection_ * modelView_; }
    // The node's world transform (what submitCustom was given).
    const AffineTransform& getTransform() const { return transform_; }

    // Draws with the model-view of the node. Counts as one draw call.
    void draw(const PrimitiveDraw& primitives);
    // Draws with another model-view (e.g. identity for world-space vertices).
    void draw(const PrimitiveDraw& primitives, const Mat4& modelView);

private:
    Renderer& renderer_;
    Mat4 projection_;
    AffineTransform transform_;
    Mat4 modelView_;
};

using CustomDrawCallback = std::function<void(CustomDrawContext&)>;

}  // namespace engine
