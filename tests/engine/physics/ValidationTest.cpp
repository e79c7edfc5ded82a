// Bad numbers never reach Chipmunk (its debug build would abort): each is logged and replaced or
// ignored, and the world keeps stepping.

#include <cmath>
#include <functional>
#include <limits>

#include "PhysicsFixture.h"

namespace physicstest {
namespace {

// NaN compares unequal to everything, itself included, so the checks below go through
// std::isfinite and not through ==.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

// One row of the table. apply gets both the world and the ball, so a row can spoil either, and
// name labels a failure through SCOPED_TRACE.
struct BadInput {
    const char* name;
    std::function<void(PhysicsWorld&, Node& ball)> apply;
};

// A new row has to cause at least one log line, in the call itself or within the three frames
// after it, and must leave the ball's position and velocity finite and its mass above zero.
const BadInput badInputs[] = {
    {"NaN velocity", [](PhysicsWorld&, Node& n) { n.getPhysicsBody()->setVelocity({NaN, 0}); }},
    {"infinite angular velocity", [](PhysicsWorld&, Node& n) { n.getPhysicsBody()->setAngularVelocity(Inf); }},
    {"zero mass", [](PhysicsWorld&, Node& n) { n.getPhysicsBody()->setMass(0); }},
    {"infinite mass on a dynamic body", [](PhysicsWorld&, Node& n) { n.getPhysicsBody()->setMass(Inf); }},
    {"negative moment", [](PhysicsWorld&, Node& n) { n.getPhysicsBody()->setMoment(-5); }},
    {"NaN impulse", [](PhysicsWorld&, Node& n) { n.getPhysicsBody()->applyImpulse({0, NaN}); }},
    {"infinite force", [](PhysicsWorld&, Node& n) { n.getPhysicsBody()->applyForce({Inf, 0}); }},
    {"NaN torque", [](PhysicsWorld&, Node& n) { n.getPhysicsBody()->applyTorque(NaN); }},
    {"NaN body position", [](PhysicsWorld&, Node& n) { n.getPhysicsBody()->setPosition({NaN, NaN}); }},
    {"damping above 1", [](PhysicsWorld&, Node& n) { n.getPhysicsBody()->setLinearDamping(3); }},
    {"NaN velocity limit", [](PhysicsWorld&, Node& n) { n.getPhysicsBody()->setVelocityLimit(NaN); }},
    {"NaN node position", [](PhysicsWorld&, Node& n) { n.setPosition({NaN, 10}); }},
    {"infinite node rotation", [](PhysicsWorld&, Node& n) { n.setRotation(Inf); }},
    {"NaN gravity", [](PhysicsWorld& w, Node&) { w.setGravity({NaN, 0}); }},
    {"no substeps", [](PhysicsWorld& w, Node&) { w.setSubsteps(0); }},
    {"negative speed", [](PhysicsWorld& w, Node&) { w.setSpeed(-1); }},
    {"NaN point query", [](PhysicsWorld& w, Node&) { w.getShapesAtPoint({NaN, 0}); }},
    {"negative radius",
     [](PhysicsWorld&, Node& n) { n.getPhysicsBody()->addShape(PhysicsShape::createCircle(-3)); }},
    {"NaN box size",
     [](PhysicsWorld&, Node& n) { n.getPhysicsBody()->addShape(PhysicsShape::createBox({NaN, 10})); }},
    {"flat polygon",
     [](PhysicsWorld&, Node& n) {
         // All three points lie on y = 0: the cross product of (10, 0) and (20, 0) is 10 * 0 - 0 *
         // 20 = 0, so the polygon has no area.
         n.getPhysicsBody()->addShape(PhysicsShape::createPolygon({{0, 0}, {10, 0}, {20, 0}}));
     }},
    {"polygon with an infinite point",
     [](PhysicsWorld&, Node& n) {
         // The other three points would form a proper triangle, so the infinite one alone makes
         // this input bad.
         n.getPhysicsBody()->addShape(PhysicsShape::createPolygon({{0, 0}, {10, 0}, {Inf, 5}, {0, 10}}));
     }},
    {"negative density and friction",
     [](PhysicsWorld&, Node& n) {
         // The radius is valid, so the log line has to come from the material, whose first and
         // last values are negative.
         n.getPhysicsBody()->addShape(PhysicsShape::createCircle(5, {-1, 0.5f, -2}));
     }},
    {"NaN joint force and anchors",
     [](PhysicsWorld& w, Node& n) {
         // Infinite mass and moment make a body that is not dynamic, which gives the joint a fixed
         // end.
         PhysicsBody* hook = PhysicsBody::create(INFINITY, INFINITY);
         w.addBody(hook);
         PhysicsJoint* joint = PhysicsJointPin::create(hook, n.getPhysicsBody(), {NaN, 0}, {0, 0});
         joint->setMaxForce(NaN);
         w.addJoint(joint);
     }},
    {"limit joint with max below min",
     [](PhysicsWorld& w, Node& n) {
         PhysicsBody* hook = PhysicsBody::create(INFINITY, INFINITY);
         w.addBody(hook);
         // Ordered comparisons with NaN are false, so a plain test for max < min would let this
         // pair through; the next joint, 50 to 10, is the case such a test does catch.
         w.addJoint(PhysicsJointLimit::create(hook, n.getPhysicsBody(), {}, {}, 50, NaN));
         w.addJoint(PhysicsJointLimit::create(hook, n.getPhysicsBody(), {}, {}, 50, 10));
     }},
};

// Each row runs in a new scene with a new ball, so what one row spoils is not carried into the
// next.
TEST_F(PhysicsTest, BadValuesAreLoggedAndTheWorldKeepsStepping) {
    for (const BadInput& input : badInputs) {
        SCOPED_TRACE(input.name);
        Scene* s = runScene(createSceneWithPhysics());
        PhysicsWorld* w = getPhysicsWorld(s);
        Node* ball = Node::create();
        ball->setContentSize({20, 20});
        ball->setPosition({500, 500});
        ball->setPhysicsBody(PhysicsBody::createCircle(10));
        s->addChild(ball);
        // A new body lies at the origin until a step places it, so one frame runs before the bad
        // value arrives.
        stepFrames(1);
        // Created after the setup, so that nothing logged by the setup counts towards the check
        // below.
        testsupport::CapturedLog log;
        input.apply(*w, *ball);
        stepFrames(3);
        // A lower bound, because a row may hold several bad values, as the joint rows do.
        EXPECT_GE(log.count(), 1u);
        PhysicsBody* body = ball->getPhysicsBody();
        EXPECT_TRUE(std::isfinite(body->getPosition().x) && std::isfinite(body->getPosition().y));
        EXPECT_TRUE(std::isfinite(body->getVelocity().x) && std::isfinite(body->getVelocity().y));
        EXPECT_GT(body->getMass(), 0);
    }
}

TEST_F(PhysicsTest, DensityZeroBodiesAndEmptyBodiesStillSimulate) {
    // Density 0 times an area of 100 * 200 gives no mass, so the body has to run on the default
    // one for the impulse below to have a finite effect.
    Node* brick = addBodyNode(PhysicsBody::createBox({100, 200}, {0, 0.5f, 0.5f}), {500, 800}, {100, 200});
    Node* empty = addBodyNode(PhysicsBody::create(), {900, 800});
    Node* edges = addBodyNode(PhysicsBody::createEdgeSegment({0, 0}, {50, 0}), {1300, 800});
    // An edge has no area to take mass from, yet once dynamic it has to fall like the other
    // bodies.
    edges->getPhysicsBody()->setDynamic(true);
    brick->getPhysicsBody()->applyImpulse({0, 500});
    stepFrames(10);
    EXPECT_LT(empty->getPositionY(), 800);
    EXPECT_LT(edges->getPositionY(), 800);
    PhysicsBody* rock = brick->getPhysicsBody();
    Vec2 velocity = rock->getVelocity();
    rock->removeAllShapes();  // the body stays, empty, and keeps its velocity
    EXPECT_EQ(rock->getVelocity(), velocity);
    rock->addShape(PhysicsShape::createCircle(30));
    stepFrames(10);
    EXPECT_EQ(rock->getShapes().size(), 1u);
}

}  // namespace
}  // namespace physicstest
