/*
 * Turns the bodies and joints of a world into coloured lines. PhysicsWorld::debugDraw visits the
 * bodies that are in the space, then the joints, converts their Chipmunk geometry to world
 * coordinates and passes it to a PhysicsDebugDraw. For the debug node that is a LineCollector,
 * which breaks everything down into two arrays of vertices and colours, sent off in one draw. The
 * arrays belong to the node and are refilled on each draw.
 */
#include "engine/physics/PhysicsDebugDraw.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "physics/PhysicsChecks.h"

namespace engine {

using physics::toCp;
using physics::toVec2;

namespace {

const Color4F DynamicColor{0.2f, 0.9f, 0.3f, 1};
const Color4F StaticColor{0.7f, 0.7f, 0.7f, 1};
const Color4F GhostColor{1, 0.9f, 0.2f, 1};
const Color4F JointColor{0.3f, 0.5f, 1, 1};

Color4F colorOf(const PhysicsBody& body, const PhysicsShape& shape) {
    // Tested before the body's type, so a sensor shows as a ghost on a static body too. A zero
    // mask also counts, because such a shape collides with nothing.
    if (shape.isSensor() || shape.getCategoryBitmask() == 0 || shape.getCollisionBitmask() == 0) return GhostColor;
    return body.isDynamic() ? DynamicColor : StaticColor;
}

void drawShape(const PhysicsBody& body, const PhysicsShape& shape, PhysicsDebugDraw& out) {
    cpBody* cp = body.getCPBody();
    Color4F color = colorOf(body, shape);
    Vec2 corners[64];
    // One engine shape can consist of several Chipmunk shapes, each drawn by itself.
    for (cpShape* part : shape.getCPShapes()) {
        switch (shape.getType()) {
            case PhysicsShapeType::Circle:
                // The angle goes along because a plain circle would not show that it turns.
                out.drawCircle(toVec2(cpBodyLocalToWorld(cp, cpCircleShapeGetOffset(part))),
                               static_cast<float>(cpCircleShapeGetRadius(part)), static_cast<float>(cpBodyGetAngle(cp)),
                               color);
                break;
            case PhysicsShapeType::Box:
            case PhysicsShapeType::Polygon: {
                // Corners beyond the 64 that the buffer holds are left out of the drawing.
                int count = std::min(cpPolyShapeGetCount(part), 64);
                for (int i = 0; i < count; ++i) {
                    corners[i] = toVec2(cpBodyLocalToWorld(cp, cpPolyShapeGetVert(part, i)));
                }
                out.drawPolygon(corners, count, color);
                break;
            }
            case PhysicsShapeType::EdgeSegment:
            case PhysicsShapeType::EdgeBox:
            case PhysicsShapeType::EdgePolygon:
                out.drawSegment(toVec2(cpBodyLocalToWorld(cp, cpSegmentShapeGetA(part))),
                                toVec2(cpBodyLocalToWorld(cp, cpSegmentShapeGetB(part))), color);
                break;
        }
    }
}

void drawJoint(const PhysicsJoint& joint, PhysicsDebugDraw& out) {
    cpConstraint* c = joint.getCPConstraint();
    cpBody* a = joint.getBodyA()->getCPBody();
    cpBody* b = joint.getBodyB()->getCPBody();
    // The kind is asked of Chipmunk first, since its anchor getters assert on a constraint of
    // another kind. A constraint that matches none of the three draws nothing.
    if (cpConstraintIsPivotJoint(c)) {
        out.drawSegment(toVec2(cpBodyLocalToWorld(a, cpPivotJointGetAnchorA(c))),
                        toVec2(cpBodyLocalToWorld(b, cpPivotJointGetAnchorB(c))), JointColor);
    } else if (cpConstraintIsSlideJoint(c)) {
        out.drawSegment(toVec2(cpBodyLocalToWorld(a, cpSlideJointGetAnchorA(c))),
                        toVec2(cpBodyLocalToWorld(b, cpSlideJointGetAnchorB(c))), JointColor);
    } else if (cpConstraintIsGrooveJoint(c)) {
        // Both groove ends are in body A's coordinates, while the anchor sliding along it is in
        // B's.
        out.drawSegment(toVec2(cpBodyLocalToWorld(a, cpGrooveJointGetGrooveA(c))),
                        toVec2(cpBodyLocalToWorld(a, cpGrooveJointGetGrooveB(c))), JointColor);
        Vec2 anchor = toVec2(cpBodyLocalToWorld(b, cpGrooveJointGetAnchorB(c)));
        out.drawCircle(anchor, 3, 0, JointColor);
    }
}

// Collects everything as line segments for one GL_LINES draw.
class LineCollector : public PhysicsDebugDraw {
public:
    // Only references are kept, so both vectors must outlive the collector.
    explicit LineCollector(std::vector<float>& positions, std::vector<unsigned char>& colors)
        : positions_(positions), colors_(colors) {}

    void drawPolygon(const Vec2* points, int count, const Color4F& color) override {
        // The remainder closes the outline: with 4 points the last line runs from point 3 to point
        // 0.
        for (int i = 0; i < count; ++i) line(points[i], points[(i + 1) % count], color);
    }
    void drawCircle(const Vec2& centre, float radius, float angle, const Color4F& color) override {
        constexpr int Sides = 24;
        for (int i = 0; i < Sides; ++i) {
            // 24 sides of 15 degrees each, starting at the body's angle, so the corners turn with
            // it.
            float t0 = angle + 6.2831853f * static_cast<float>(i) / Sides;
            float t1 = angle + 6.2831853f * static_cast<float>(i + 1) / Sides;
            line(centre + Vec2{std::cos(t0), std::sin(t0)} * radius, centre + Vec2{std::cos(t1), std::sin(t1)} * radius,
                 color);
        }
        // A spoke from the centre makes the rotation visible.
        line(centre, centre + Vec2{std::cos(angle), std::sin(angle)} * radius, color);
    }
    void drawSegment(const Vec2& a, const Vec2& b, const Color4F& color) override { line(a, b, color); }

private:
    void line(const Vec2& a, const Vec2& b, const Color4F& color) {
        positions_.insert(positions_.end(), {a.x, a.y, b.x, b.y});
        // Clamped first, since a value outside 0 to 1 would not fit a byte: 0.2 becomes 51 and 1.5
        // becomes 255.
        auto byte = [](float v) { return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
        const unsigned char rgba[4] = {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
        // The colour is stored once for each end, keeping both arrays at the same number of
        // vertices: 4 floats and 8 bytes a line.
        for (int end = 0; end < 2; ++end) colors_.insert(colors_.end(), rgba, rgba + 4);
    }
    std::vector<float>& positions_;
    std::vector<unsigned char>& colors_;
};

}  // namespace

void PhysicsWorld::debugDraw(PhysicsDebugDraw& out) const {
    for (const PhysicsBody* body : bodies_) {
        // A body can belong to the world without being in the space, as when it is disabled; it is
        // not drawn then.
        if (!body->inSpace_) continue;
        for (const PhysicsShape* shape : body->getShapes()) drawShape(*body, *shape, out);
    }
    for (const PhysicsJoint* joint : joints_) drawJoint(*joint, out);
}

PhysicsDebugNode* PhysicsDebugNode::create(PhysicsWorld* world) {
    auto* node = new PhysicsDebugNode();
    if (!autoreleasedIfInit(node, node->init())) return nullptr;
    node->world_ = world;
    node->setName("physics-debug");
    node->setGlobalZOrder(DebugZ);
    return node;
}

void PhysicsDebugNode::draw(Renderer& renderer, const AffineTransform& transform, uint32_t) {
    if (!world_) return;
    renderer.submitCustom(DebugZ, transform, [this](CustomDrawContext& context) {
        // Tested again because the renderer calls this on its own schedule, not inside the test
        // above.
        if (!world_) return;
        std::vector<float>& positions = positions_;
        std::vector<unsigned char>& colors = colors_;
        positions.clear();
        colors.clear();
        LineCollector collector(positions, colors);
        world_->debugDraw(collector);
        if (positions.empty()) return;
        PrimitiveDraw lines;
        lines.mode = Primitive::Lines;
        // Two floats make a vertex: one line fills 4 floats and counts as 2 vertices.
        lines.count = static_cast<int>(positions.size() / 2);
        // Points straight into the member array, which must not change until the draw has read it.
        // Stride 0 means tightly packed.
        lines.position = {positions.data(), 2, AttribType::Float, false, 0};
        lines.color = {colors.data(), 4, AttribType::UnsignedByte, true, 0};
        // The shapes are in world coordinates.
        context.draw(lines, Mat4::identity());
    });
}

}  // namespace engine
