#pragma once
// Debug drawing of a physics world: the outlines of its enabled shapes and its joints, in world
// coordinates. PhysicsWorld::debugDraw hands them to a PhysicsDebugDraw; PhysicsDebugNode is a node
// that draws them through the renderer (PhysicsWorld::setDebugDrawEnabled adds one to the scene).
//
// Colours: dynamic bodies green, static and kinematic bodies grey, sensors and shapes that collide
// with nothing yellow, joints blue.

#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {

class PhysicsWorld;

class PhysicsDebugDraw {
public:
    virtual ~PhysicsDebugDraw() = default;
    // A closed outline.
    virtual void drawPolygon(const Vec2* points, int count, const Color4F& color) = 0;
    // A circle turned by `angle` (counter-clockwise radians; a radius line shows the turn).
    virtual void drawCircle(const Vec2& centre, float radius, float angle, const Color4F& color) = 0;
    virtual void drawSegment(const Vec2& a, const Vec2& b, const Color4F& color) = 0;
};

// Draws a world's shapes above everything (global z = DebugZ). The world must outlive the node
// (the world's own debug node is removed with it).
class PhysicsDebugNode : public Node {
public:
    static constexpr float DebugZ = 1.0e6f;
    static PhysicsDebugNode* create(PhysicsWorld* world);
    void draw(Renderer& renderer, const AffineTransform& transform, uint32_t flags) override;

private:
    friend class PhysicsWorld;
    PhysicsDebugNode() = default;
    PhysicsWorld* world_ = nullptr;
    std::vector<float> positions_;        // line ends, reused every frame
    std::vector<unsigned char> colors_;  // a colour per end
};

}  // namespace engine
