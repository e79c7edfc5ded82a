// Debug drawing: what the world hands to a drawer, and the debug node through the renderer.

#include <vector>

#include "PhysicsFixture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace physicstest {
namespace {

// Checks debug drawing at two levels: first by passing a recording drawer straight to the world,
// then by counting the renderer's commands for whole frames. The recorder keeps counts and centres
// instead of drawing, so the test can compare them with the bodies it made.
struct Recorder : PhysicsDebugDraw {
    std::vector<int> polygons;  // point counts
    std::vector<Vec2> circles;  // centres
    int segments = 0;
    void drawPolygon(const Vec2*, int count, const Color4F&) override { polygons.push_back(count); }
    void drawCircle(const Vec2& centre, float, float, const Color4F&) override { circles.push_back(centre); }
    void drawSegment(const Vec2&, const Vec2&, const Color4F&) override { ++segments; }
};

TEST_F(PhysicsTest, DebugDrawShowsEnabledShapesAndJointsInWorldCoordinates) {
    addFloor();  // four edges
    Node* ball = addBodyNode(PhysicsBody::createCircle(10), {300, 400}, {20, 20});
    Node* crate = addBodyNode(PhysicsBody::createBox({40, 40}), {600, 400}, {40, 40});
    Node* hidden = addBodyNode(PhysicsBody::createBox({40, 40}), {900, 400}, {40, 40});
    hidden->getPhysicsBody()->setEnabled(false);
    // The joint pulls two distant bodies together, so the ball may move during the step. The
    // circle is therefore compared with the body's current position, not with 300.
    world->addJoint(PhysicsJointPin::create(ball->getPhysicsBody(), crate->getPhysicsBody(), {}, {}));
    stepFrames(1);
    Recorder recorder;
    world->debugDraw(recorder);
    // The crate's four corners alone: the disabled box must not show up.
    EXPECT_EQ(recorder.polygons, std::vector<int>{4});
    ASSERT_EQ(recorder.circles.size(), 1u);
    EXPECT_NEAR(recorder.circles[0].x, ball->getPhysicsBody()->getPosition().x, 1e-3);
    // Four floor edges plus one line for the pin joint.
    EXPECT_EQ(recorder.segments, 4 + 1);
}

TEST_F(PhysicsTest, DebugNodeDrawsThroughTheRendererWhenEnabled) {
    Renderer renderer;
    director()->setRenderer(&renderer);
    addFloor();
    EXPECT_FALSE(world->isDebugDrawEnabled());
    stepFrames(1);
    // The baseline is taken from a frame with debug drawing off.
    size_t customBefore = renderer.getStats().customCommands;
    world->setDebugDrawEnabled(true);
    stepFrames(1);
    EXPECT_TRUE(world->isDebugDrawEnabled());
    EXPECT_EQ(renderer.getStats().customCommands, customBefore + 1);
    world->setDebugDrawEnabled(false);
    stepFrames(1);
    EXPECT_EQ(scene->getChildByName("physics-debug"), nullptr);
    // The renderer is a local, so the director must let go of it before the test returns.
    director()->setRenderer(nullptr);
}

}  // namespace
}  // namespace physicstest
