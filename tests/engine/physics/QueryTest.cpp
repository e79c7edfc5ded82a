// Point queries: what lies under a finger.

#include <algorithm>
#include <vector>

#include "PhysicsFixture.h"

namespace physicstest {
namespace {

// Asks the world which shapes lie under a point, using a ball and a crate that overlap and a body
// made of two shapes. SetUp places them without gravity and steps once, so the tests can use fixed
// coordinates. Results are mapped from shapes to nodes and sorted before comparison.
class PointQueryTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        world->setGravity({0, 0});
        ball = addBodyNode(PhysicsBody::createCircle(50), {400, 400}, {100, 100});
        crate = addBodyNode(PhysicsBody::createBox({200, 100}), {450, 400}, {200, 100});
        crate->getPhysicsBody()->setCollisionBitmask(0);  // overlaps the ball without pushing it
        // A body made of two shapes: a polygon and a circle off its centre.
        PhysicsBody* duck = PhysicsBody::createPolygon({{-40, -20}, {40, -20}, {40, 20}, {-40, 20}});
        // Centred at (1040, 635) in the world with radius 15, it starts where the polygon ends, at
        // y = 620.
        duck->addShape(PhysicsShape::createCircle(15, {}, {40, 35}));
        duckNode = addBodyNode(duck, {1000, 600}, {80, 40});
        stepFrames(1);
    }
    // The order of the hits is not part of what is tested, so both sides are sorted by address. A
    // node appears once per shape that was hit.
    std::vector<Node*> nodesAt(Vec2 point) {
        std::vector<Node*> nodes;
        for (PhysicsShape* shape : world->getShapesAtPoint(point)) nodes.push_back(shape->getBody()->getNode());
        std::sort(nodes.begin(), nodes.end());
        return nodes;
    }
    static std::vector<Node*> sorted(std::vector<Node*> nodes) {
        std::sort(nodes.begin(), nodes.end());
        return nodes;
    }
    Node* ball = nullptr;
    Node* crate = nullptr;
    Node* duckNode = nullptr;
};

TEST_F(PointQueryTest, FindsEveryShapeUnderThePointAndNothingElse) {
    EXPECT_EQ(nodesAt({380, 420}), sorted({ball, crate}));
    // Inside the crate's right end (x 350 to 550) but about 146 points from the ball's centre,
    // whose radius is 50.
    EXPECT_EQ(nodesAt({540, 440}), sorted({crate}));
    EXPECT_EQ(nodesAt({345, 345}), sorted({})) << "inside the ball's box, outside the circle";
    EXPECT_EQ(nodesAt({1600, 100}), sorted({}));
    EXPECT_EQ(nodesAt({1040, 635}), sorted({duckNode})) << "the duck's second shape";
    // Shapes keep the order in which they were added, so the circle is at index 1.
    EXPECT_EQ(world->getShapeAtPoint({1040, 635}), duckNode->getPhysicsBody()->getShapes()[1]);
}

TEST_F(PointQueryTest, DisabledBodiesAreNotFound) {
    crate->getPhysicsBody()->setEnabled(false);
    EXPECT_EQ(nodesAt({380, 420}), sorted({ball}));
}

TEST_F(PointQueryTest, VisitorMayStopAndMayChangeTheWorld) {
    int visited = 0;
    // Two shapes lie here. Returning false ends the query after the first, and whichever was
    // visited, one remains for the check below.
    world->queryPoint({380, 420}, [&](PhysicsShape& shape) {
        ++visited;
        shape.getBody()->getNode()->removeFromParent();
        return false;
    });
    EXPECT_EQ(visited, 1);
    EXPECT_EQ(world->getShapesAtPoint({380, 420}).size(), 1u);
}

}  // namespace
}  // namespace physicstest
