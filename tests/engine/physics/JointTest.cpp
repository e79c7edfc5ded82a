// Joints: dragging through a joint under a moving anchor, a groove's line, a limit's reach, and
// when the world drops or refuses joints.

#include <algorithm>
#include <cmath>
#include <functional>

#include "PhysicsFixture.h"

namespace physicstest {
namespace {

// Drags, swings and drops bodies on joints and checks how closely they obey, then checks when the
// world gives joints up or refuses them. The drag tests move an anchor frame by frame and record
// the largest distance by which the body trails it. A joint is created between two bodies, tuned
// if needed and then added to the world, which accepts it when both bodies are in that world and
// at least one can move.
struct DragCase {
    const char* name;
    std::function<PhysicsJoint*(PhysicsBody* anchor, PhysicsBody* prop)> make;
    float errorBias;     // negative: Chipmunk's default
    float lagWhileMoving;  // the most the prop may trail the anchor at 600 points/s
};

// Chipmunk's default bias corrects about a tenth of the error per 60th of a second. At 10 points a
// frame the lag settles near 90, since (90 + 10) x 0.9 = 90, which fits under 120. A bias of 0
// leaves no error to later steps, so 5 is enough.
const DragCase dragCases[] = {
    // The toothbrush: a pivot between a point of the prop and the anchor.
    {"pin",
     [](PhysicsBody* anchor, PhysicsBody* prop) -> PhysicsJoint* {
         return PhysicsJointPin::create(anchor, prop, {0, 0}, {0, 0});
     },
     -1, 120},
    // The usual drag: a half-point groove at the anchor's centre holding the prop's centre.
    {"groove",
     [](PhysicsBody* anchor, PhysicsBody* prop) -> PhysicsJoint* {
         return PhysicsJointGroove::create(anchor, prop, {0.5f, 0.5f}, {0.5f, 1}, {0.5f, 0.5f});
     },
     -1, 120},
    {"stiff groove",
     [](PhysicsBody* anchor, PhysicsBody* prop) -> PhysicsJoint* {
         return PhysicsJointGroove::create(anchor, prop, {0.5f, 0.5f}, {0.5f, 1}, {0.5f, 0.5f});
     },
     0, 5},
};

TEST_F(PhysicsTest, JointUnderAMovingAnchorDragsTheBody) {
    for (const DragCase& c : dragCases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own world, so no joint or body of the previous one interferes.
        Scene* s = runScene(createSceneWithPhysics());
        PhysicsWorld* w = getPhysicsWorld(s);
        w->setGravity({0, -2000});
        w->setSubsteps(5);
        Node* prop = Node::create();
        prop->setContentSize({120, 60});
        prop->setAnchorPoint({0.5f, 0.5f});
        prop->setPosition({400, 500});
        prop->setPhysicsBody(PhysicsBody::createBox({120, 60}));
        s->addChild(prop);
        // The finger's anchor: a plain node with a static body.
        Node* anchor = Node::create();
        anchor->setPosition({400, 500});
        anchor->setPhysicsBody(PhysicsBody::create(INFINITY, INFINITY));
        s->addChild(anchor);
        PhysicsBody* body = prop->getPhysicsBody();
        PhysicsJoint* joint = c.make(anchor->getPhysicsBody(), body);
        ASSERT_NE(joint, nullptr);
        // A force limit of 100000 per unit of mass is 50 times the prop's weight under gravity
        // 2000, so holding it up uses little of the limit.
        joint->setMaxForce(body->getMass() * 100000);
        if (c.errorBias >= 0) joint->setErrorBias(c.errorBias);
        ASSERT_TRUE(w->addJoint(joint));

        float lag = 0;
        for (int frame = 0; frame < 60; ++frame) {
            // Moving the node teleports the static body, which keeps zero velocity. The joint sees
            // a position error but no motion to match, and that is where the lag comes from.
            anchor->setPosition(anchor->getPosition() + Vec2{10, 0});  // 600 points/s
            stepFrames(1);
            lag = std::max(lag, anchor->getPositionX() - body->getPosition().x);
        }
        EXPECT_LT(lag, c.lagWhileMoving);
        // The prop must trail, never lead: a joint cannot react before the anchor has moved.
        EXPECT_GT(lag, 0);
        stepFrames(60);  // the finger rests: the prop settles on it
        // 400 + 60 frames x 10 points = 1000. At a tenth per frame, a lag of 90 shrinks to about
        // 0.2 in 60 frames.
        EXPECT_NEAR(body->getPosition().x, 1000, 1);
        EXPECT_NEAR(body->getPosition().y, 500, 1.5f);
        // The node must have followed its body, not just the body the anchor.
        EXPECT_NEAR(worldCentre(prop).x, 1000, 1);
    }
}

TEST_F(PhysicsTest, KinematicMouseBodyWithoutANodeDragsTightly) {
    // The alternative to a teleported anchor: a body moved by its velocity, which joints can follow.
    PhysicsBody* mouse = PhysicsBody::create();
    mouse->setType(PhysicsBodyType::Kinematic);
    mouse->setPosition({400, 500});
    // No node brings this body into the world, so it is added by hand, and this has to happen
    // before a joint can use it.
    world->addBody(mouse);
    Node* prop = addBodyNode(PhysicsBody::createBox({60, 60}), {400, 500}, {60, 60});
    PhysicsBody* body = prop->getPhysicsBody();
    PhysicsJoint* pin = PhysicsJointPin::create(mouse, body, {}, {});
    pin->setMaxForce(body->getMass() * 100000);
    ASSERT_TRUE(world->addJoint(pin));
    stepFrames(1);
    mouse->setVelocity({600, 0});
    float lag = 0;
    for (int frame = 0; frame < 60; ++frame) {
        stepFrames(1);
        lag = std::max(lag, mouse->getPosition().x - body->getPosition().x);
    }
    EXPECT_NEAR(mouse->getPosition().x, 1000, 1e-2);
    // The error bias is left at its default, yet the lag stays far below the 120 allowed above,
    // because the solver can match the mouse body's velocity.
    EXPECT_LT(lag, 5);
    EXPECT_NEAR(prop->getPositionX(), body->getPosition().x, 1e-2);
}

TEST_F(PhysicsTest, GrooveKeepsTheBodyOnItsLine) {
    Node* rail = addBodyNode(PhysicsBody::create(INFINITY, INFINITY), {960, 500});
    Node* bead = addBodyNode(PhysicsBody::createCircle(15), {960, 500}, {30, 30});
    PhysicsBody* body = bead->getPhysicsBody();
    ASSERT_TRUE(world->addJoint(PhysicsJointGroove::create(rail->getPhysicsBody(), body, {-300, 0}, {300, 0}, {0, 0})));
    stepFrames(1);
    // An impulse of 700 times the mass gives 700 points/s, so the bead covers the 300 points to
    // the groove's end in about 26 of the 90 frames.
    body->applyImpulse(Vec2{700, 0} * body->getMass());
    float highest = 0, furthest = 0;
    for (int frame = 0; frame < 90; ++frame) {
        stepFrames(1);
        // Gravity still pulls on the bead, so staying at 500 is the groove's work.
        highest = std::max(highest, std::fabs(body->getPosition().y - 500));
        furthest = std::max(furthest, body->getPosition().x);
    }
    EXPECT_LT(highest, 0.5f);
    // The rail stands at 960 and the groove ends 300 to its right.
    EXPECT_NEAR(furthest, 1260, 1.5f);
}

TEST_F(PhysicsTest, LimitJointKeepsTheDistanceWithinItsRange) {
    Node* hook = addBodyNode(PhysicsBody::create(INFINITY, INFINITY), {960, 800});
    // The box's top starts at 780 + 40 = 820, 20 points from the hook and so within the range 0 to
    // 270. It falls freely until the joint reaches its full length.
    Node* shower = addBodyNode(PhysicsBody::createBox({40, 80}), {960, 780}, {40, 80});
    RefPtr<PhysicsJointLimit> limit =
        PhysicsJointLimit::create(hook->getPhysicsBody(), shower->getPhysicsBody(), {0, 0}, {0, 40}, 0, 270);
    ASSERT_TRUE(world->addJoint(limit.get()));
    EXPECT_EQ(limit->getMaxForce(), INFINITY);  // made without a maximum force: rigid
    stepFrames(120);
    Vec2 top = shower->getPhysicsBody()->localToWorld({0, 40});
    EXPECT_NEAR(top.distance(hook->getPhysicsBody()->getPosition()), 270, 0.5f);
    // The centre hangs half the box's height, 40, below the attached top edge, at y = 490.
    EXPECT_NEAR(worldCentre(shower).y, 800 - 270 - 40, 0.5f);
}

TEST_F(PhysicsTest, WorldDropsJointsOfRemovedDisabledOrNoLongerDynamicBodies) {
    Node* anchor = addBodyNode(PhysicsBody::create(INFINITY, INFINITY), {500, 500});
    // Returns a counted reference, so the joint can still be asked about its state after the world
    // has dropped it.
    auto jointTo = [&](Node* node) {
        RefPtr<PhysicsJoint> joint = PhysicsJointPin::create(anchor->getPhysicsBody(), node->getPhysicsBody(), {}, {});
        EXPECT_TRUE(world->addJoint(joint.get()));
        return joint;
    };
    Node* a = addBodyNode(PhysicsBody::createCircle(10), {500, 450}, {20, 20});
    Node* b = addBodyNode(PhysicsBody::createCircle(10), {520, 450}, {20, 20});
    Node* c = addBodyNode(PhysicsBody::createCircle(10), {540, 450}, {20, 20});
    RefPtr<PhysicsJoint> ja = jointTo(a), jb = jointTo(b), jc = jointTo(c);
    EXPECT_EQ(world->getJoints().size(), 3u);

    // Three ways to lose a joint, one per body: disabling, removing the node, and turning the body
    // static.
    a->getPhysicsBody()->setEnabled(false);
    b->removeFromParent();
    c->getPhysicsBody()->setDynamic(false);  // two static ends: nothing to solve
    EXPECT_FALSE(ja->isInWorld());
    EXPECT_FALSE(jb->isInWorld());
    EXPECT_FALSE(jc->isInWorld());
    EXPECT_TRUE(world->getJoints().empty());
    a->getPhysicsBody()->setEnabled(true);
    EXPECT_FALSE(ja->isInWorld()) << "enabling does not bring the joint back";
    // Stepping on shows that the solver copes once the joints are gone.
    stepFrames(5);
}

// Two refusals come from create, which returns null, and three from addJoint, which returns false.
TEST_F(PhysicsTest, UnusableJointsAreRefusedWithALogLine) {
    testsupport::CapturedLog log;
    PhysicsBody* loose = PhysicsBody::createCircle(10);  // in no world
    Node* ground = addBodyNode(PhysicsBody::create(INFINITY, INFINITY), {100, 100});
    Node* wall = addBodyNode(PhysicsBody::createEdgeSegment({0, 0}, {0, 100}), {200, 100});
    Node* ball = addBodyNode(PhysicsBody::createCircle(10), {300, 300}, {20, 20});

    EXPECT_EQ(PhysicsJointPin::create(nullptr, loose, {}, {}), nullptr);
    EXPECT_EQ(PhysicsJointPin::create(loose, loose, {}, {}), nullptr);
    EXPECT_FALSE(world->addJoint(PhysicsJointPin::create(ground->getPhysicsBody(), loose, {}, {})));
    // Both bodies are static, so the joint would have nothing to move.
    EXPECT_FALSE(world->addJoint(PhysicsJointPin::create(ground->getPhysicsBody(), wall->getPhysicsBody(), {}, {})));
    PhysicsJoint* fine = PhysicsJointPin::create(ground->getPhysicsBody(), ball->getPhysicsBody(), {}, {});
    EXPECT_TRUE(world->addJoint(fine));
    EXPECT_FALSE(world->addJoint(fine));
    // One line for each of the five refusals; the joint that was accepted adds none.
    EXPECT_EQ(log.count(), 5u) << log.text();
    stepFrames(5);
}

}  // namespace
}  // namespace physicstest
