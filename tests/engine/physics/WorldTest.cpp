// Stepping the world through the headless director: falling and resting, node <-> body
// synchronisation, enabling and disabling, unloading, determinism.

#include <cmath>
#include <functional>
#include <vector>

#include "PhysicsFixture.h"

namespace physicstest {
namespace {

// A fixed number of frames would not show that the box has stopped, so the loop waits for ten slow
// frames in a row.
TEST_F(PhysicsTest, BoxDroppedOnEdgeBoxComesToRestOnIt) {
    addFloor();
    Node* box = addBodyNode(PhysicsBody::createBox({100, 100}), {960, 600}, {100, 100});
    PhysicsBody* body = box->getPhysicsBody();

    // One frame at speed 1 or more sets the count back to 0, so a short pause during a bounce does
    // not pass for rest.
    int restingFrames = 0;
    int frame = 0;
    for (; frame < 180 && restingFrames < 10; ++frame) {
        stepFrames(1);
        restingFrames = body->getVelocity().length() < 1 ? restingFrames + 1 : 0;
    }
    // The loop leaves with frame at 180 when rest was not reached in time, so this check tells the
    // two ways out apart.
    EXPECT_LT(frame, 180) << "still moving: v = " << body->getVelocity().length();
    // Resting on the floor's top (y = 100): the box's centre 50 above, less Chipmunk's slop.
    EXPECT_NEAR(box->getPositionY(), 150, 0.5f);
    EXPECT_NEAR(box->getPositionX(), 960, 0.2f);
    EXPECT_NEAR(box->getRotation(), 0, 0.1f);
    EXPECT_EQ(body->getPosition(), worldCentre(box));
}

TEST_F(PhysicsTest, NewBodyLiesAtOriginUntilTheFirstStepPlacesIt) {
    Node* node = addBodyNode(PhysicsBody::createCircle(10), {300, 400}, {20, 20});
    // The position is read from the Chipmunk body itself. The node already stands at (300, 400),
    // yet adding it to the scene has not moved that body; the step does.
    cpBody* raw = node->getPhysicsBody()->getCPBody();
    EXPECT_EQ(cpBodyGetPosition(raw).x, 0);
    EXPECT_EQ(cpBodyGetPosition(raw).y, 0);
    stepFrames(1);
    EXPECT_NEAR(cpBodyGetPosition(raw).x, 300, 1e-3);
    EXPECT_LT(cpBodyGetPosition(raw).y, 400);  // placed, then one frame of falling
}

TEST_F(PhysicsTest, NodeFollowsItsFallingBodyIntoItsParentSpace) {
    // A parent moved and turned: the node's position is written in the parent's space.
    Node* parent = Node::create();
    parent->setPosition({500, 300});
    parent->setRotation(90);  // clockwise: the parent's +x points down the screen
    scene->addChild(parent);
    // Without gravity the velocity set below stays constant, so the distances can be worked out
    // exactly.
    world->setGravity({0, 0});
    Node* node = addBodyNode(PhysicsBody::createCircle(10), {0, 0}, {20, 20}, parent);
    PhysicsBody* body = node->getPhysicsBody();
    stepFrames(1);
    // The node sits at its parent's origin, so its world place is the parent's own (500, 300), and
    // it takes on the parent's 90 degrees.
    EXPECT_NEAR(body->getPosition().x, 500, 1e-3);
    EXPECT_NEAR(body->getPosition().y, 300, 1e-3);
    EXPECT_NEAR(body->getRotation(), 90, 1e-4);

    // At 60 frames a second, 30 frames are half a second: 600 * 0.5 = 300 points. World y goes
    // from 300 to 0, and the node's local x from 0 to 300 while its local y stays 0.
    body->setVelocity({0, -600});  // straight down the screen: along the parent's +x
    body->setAngularVelocity(std::acos(-1.0f));  // half a turn a second, counter-clockwise
    stepFrames(30);
    EXPECT_NEAR(node->getPositionX(), 300, 0.01f);
    EXPECT_NEAR(node->getPositionY(), 0, 0.01f);
    EXPECT_NEAR(worldCentre(node).y, 0, 0.01f);
    // A quarter turn counter-clockwise: the node's rotation went from 0 to -90 degrees.
    EXPECT_NEAR(node->getRotation(), -90, 0.01f);
    EXPECT_NEAR(body->getRotation(), 0, 0.01f);
}

TEST_F(PhysicsTest, BodyTakesTheNodesNewPlaceWhenCodeOrAnAncestorMovesIt) {
    world->setGravity({0, 0});
    Node* layer = Node::create();
    scene->addChild(layer);
    Node* node = addBodyNode(PhysicsBody::createBox({40, 40}), {200, 200}, {40, 40}, layer);
    PhysicsBody* body = node->getPhysicsBody();
    body->setVelocity({60, 0});
    stepFrames(1);
    // 60 points a second is one point a frame, so 200 becomes 201.
    EXPECT_NEAR(body->getPosition().x, 201, 1e-3);

    node->setPosition({700, 500});  // by code: a teleport that keeps the velocity
    node->setRotation(30);
    // The step first takes over the node's new place and then moves the body on, which gives 700 +
    // 1.
    stepFrames(1);
    EXPECT_NEAR(body->getPosition().x, 701, 1e-3);
    EXPECT_NEAR(body->getPosition().y, 500, 1e-3);
    EXPECT_NEAR(body->getRotation(), 30, 1e-3);
    EXPECT_NEAR(body->getVelocity().x, 60, 1e-3);

    layer->setPosition({-1920, 0});  // an activity sliding out takes its props along
    stepFrames(1);
    // The layer's shift moves the body in the world, while the node's own x only gains the frame's
    // one point, 701 to 702. Carrying the shift into the node's position as well would count it
    // twice.
    EXPECT_NEAR(body->getPosition().x, 701 - 1920 + 1, 1e-2);
    EXPECT_NEAR(node->getPositionX(), 702, 1e-2);
}

// A static body is placed only by its node; every change that moves the node's content box in the
// world (its own, an ancestor's, a new parent, the body's own offsets) moves the body on the next step.
TEST_F(PhysicsTest, BodyFollowsEveryChangeOfItsNodesPlace) {
    // Each change is handed all four nodes and touches only those it needs, so one loop can run
    // every case.
    struct Case {
        const char* name;
        std::function<void(Node* node, Node* parent, Node* grandparent, Node* elsewhere)> change;
    };
    const Case cases[] = {
        {"the node's own position", [](Node* n, Node*, Node*, Node*) { n->setPosition({30, 40}); }},
        {"the node's content size", [](Node* n, Node*, Node*, Node*) { n->setContentSize({80, 20}); }},
        {"the node's anchor", [](Node* n, Node*, Node*, Node*) { n->setAnchorPoint({0, 1}); }},
        {"the parent's rotation", [](Node*, Node* p, Node*, Node*) { p->setRotation(90); }},
        {"the parent's scale", [](Node*, Node* p, Node*, Node*) { p->setScale(2); }},
        {"the grandparent's position", [](Node*, Node*, Node* g, Node*) { g->setPosition({300, -200}); }},
        {"the node moved to another parent", [](Node* n, Node*, Node*, Node* e) { n->moveToParent(e); }},
        {"the parent moved to another parent", [](Node*, Node* p, Node*, Node* e) { p->moveToParent(e); }},
        {"the body's position offset",
         [](Node* n, Node*, Node*, Node*) { n->getPhysicsBody()->setPositionOffset({15, -5}); }},
        {"the body's origin anchor",
         [](Node* n, Node*, Node*, Node*) { n->getPhysicsBody()->setOriginAnchor({0, 0}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tree is built anew for each case, so that one change cannot hide or add to another.
        Node* grandparent = Node::create();
        grandparent->setPosition({100, 100});
        scene->addChild(grandparent);
        Node* parent = Node::create();
        parent->setPosition({400, 300});
        grandparent->addChild(parent);
        Node* elsewhere = Node::create();
        elsewhere->setPosition({1000, 700});
        elsewhere->setRotation(45);
        scene->addChild(elsewhere);
        Node* node = addBodyNode(PhysicsBody::createEdgeBox({40, 40}), {0, 0}, {40, 40}, parent);
        PhysicsBody* body = node->getPhysicsBody();
        // The body is placed and has been stepped before the change, so the step after it must
        // notice the change and not merely do the first placing.
        stepFrames(2);
        c.change(node, parent, grandparent, elsewhere);
        stepFrames(1);
        const Size& size = node->getContentSize();
        // The body's origin in the node's space is the content size times the origin anchor, plus
        // the offset. With a 40 by 40 node, an anchor of (0.5, 0.5) and an offset of (15, -5),
        // that is (35, 15); convertToWorldSpace then applies every ancestor.
        Vec2 origin{size.width * body->getOriginAnchor().x + body->getPositionOffset().x,
                    size.height * body->getOriginAnchor().y + body->getPositionOffset().y};
        Vec2 expected = node->convertToWorldSpace(origin);
        EXPECT_NEAR(body->getPosition().x, expected.x, 1e-2);
        EXPECT_NEAR(body->getPosition().y, expected.y, 1e-2);
        // Both trees have to go: in the two cases that change a parent, the node ends up under
        // elsewhere and would outlive the grandparent's removal.
        grandparent->removeFromParent();
        elsewhere->removeFromParent();
    }
}

TEST_F(PhysicsTest, BodyOffsetIsInTheNodesSpaceAndKeptAsItFalls) {
    Node* node = addBodyNode(PhysicsBody::createCircle(10), {600, 600}, {100, 100});
    node->setRotation(90);
    PhysicsBody* body = node->getPhysicsBody();
    body->setPositionOffset({0, -50});  // below the centre in the node's own space
    stepFrames(1);
    // Turned 90 degrees clockwise, the node's "down" points to the left of the screen.
    EXPECT_NEAR(body->getPosition().x, 550, 1e-3);
    // Writing the body's position back must take the turned offset off again. Otherwise the node
    // would jump from x 600 to the body's 550.
    stepFrames(20);
    EXPECT_NEAR(node->getPositionX(), 600, 1e-2);
    EXPECT_NEAR(body->localToWorld({0, 0}).x, 550, 1e-2);
    EXPECT_NEAR(body->getPosition().y, worldCentre(node).y, 1e-2);
    EXPECT_LT(node->getPositionY(), 500);
}

TEST_F(PhysicsTest, BodyWithRotationOffStillTurnsWithItsNode) {
    addFloor();
    Node* pillow = addBodyNode(PhysicsBody::createBox({100, 60}), {960, 400}, {100, 60});
    pillow->getPhysicsBody()->setRotationEnable(false);
    for (int frame = 0; frame < 90; ++frame) {
        // Each turn builds on the rotation read back from the node, so anything the world wrote
        // there would stay in the sum. 90 frames of 4 degrees give 360, which is not wrapped to 0.
        pillow->setRotation(pillow->getRotation() + 4);  // a rotate-by action
        stepFrames(1);
    }
    EXPECT_FLOAT_EQ(pillow->getRotation(), 360) << "the world wrote no rotation of its own";
    EXPECT_NEAR(pillow->getPhysicsBody()->getRotation(), 360, 1e-3);
    EXPECT_LT(pillow->getPositionY(), 400);
}

TEST_F(PhysicsTest, StaticBodyFollowsItsNodeAndCarriesWhatRestsOnIt) {
    Node* shelf = addBodyNode(PhysicsBody::createEdgeBox({400, 20}), {960, 300}, {400, 20});
    Node* box = addBodyNode(PhysicsBody::createBox({50, 50}), {960, 360}, {50, 50});
    stepFrames(90);
    // The shelf's top is at 300 + 10 and half the box is 25, so the box's centre rests near 335;
    // the tolerance accepts 335 to 337.
    EXPECT_NEAR(box->getPositionY(), 336, 1);
    for (int frame = 0; frame < 100; ++frame) {  // a table rising 2 points a frame
        shelf->setPositionY(shelf->getPositionY() + 2);
        stepFrames(1);
    }
    // The shelf has risen 100 * 2 = 200 points. These frames let the box settle before its height
    // is compared, 336 + 200 = 536.
    stepFrames(30);
    EXPECT_NEAR(shelf->getPhysicsBody()->getPosition().y, 500, 1e-3);
    EXPECT_NEAR(box->getPositionY(), 536, 1) << "the box fell through the moved shelf";
    EXPECT_FLOAT_EQ(shelf->getPositionY(), 500);  // static: the world never moves its node
}

TEST_F(PhysicsTest, DisabledBodyStaysOutOfTheWorldAndComesBackAtItsNode) {
    addFloor();
    Node* node = addBodyNode(PhysicsBody::createBox({50, 50}), {400, 800}, {50, 50});
    PhysicsBody* body = node->getPhysicsBody();
    stepFrames(1);
    body->setEnabled(false);
    // This velocity is set while the body is disabled. It must neither move the node now nor be
    // lost by the time the body is enabled.
    body->setVelocity({120, 0});
    stepFrames(30);
    EXPECT_FLOAT_EQ(node->getPositionY(), body->getPosition().y) << "the node stays where the body left it";
    // The body fell for a single frame before it was disabled, so it is still close to its
    // starting height of 800.
    float parkedY = node->getPositionY();
    EXPECT_GT(parkedY, 700);
    EXPECT_TRUE(world->getShapesAtPoint(body->getPosition()).empty());

    node->setPosition({1200, 600});  // moved by an action while the body is off
    stepFrames(5);
    EXPECT_FLOAT_EQ(node->getPositionX(), 1200);
    EXPECT_FLOAT_EQ(node->getPositionY(), 600);

    body->setEnabled(true);
    EXPECT_TRUE(body->isEnabled());
    stepFrames(1);
    // 120 points a second is 2 points a frame, so the first step after enabling goes from 1200 to
    // 1202.
    EXPECT_NEAR(body->getPosition().x, 1202, 0.01f) << "placed at the node, keeping the velocity set";
    EXPECT_LT(body->getPosition().y, 600);
    EXPECT_EQ(world->getShapeAtPoint(body->getPosition()), body->getFirstShape());
}

TEST_F(PhysicsTest, BodyLeavesTheWorldWithItsNodeAndJoinsAgainOnReentry) {
    Node* node = addBodyNode(PhysicsBody::createCircle(10), {500, 500}, {20, 20});
    PhysicsBody* body = node->getPhysicsBody();
    EXPECT_EQ(body->getWorld(), world);
    // The test holds its own reference while the node has no parent, since removal could otherwise
    // release the last one. It is given up once the scene holds the node again.
    node->retain();
    node->removeFromParentAndCleanup(false);
    EXPECT_EQ(body->getWorld(), nullptr);
    EXPECT_TRUE(world->getBodies().empty());
    scene->addChild(node);
    node->release();
    EXPECT_EQ(body->getWorld(), world);

    // The body pointer is not used after this line, because the node may have held the last
    // reference to the body.
    node->setPhysicsBody(nullptr);
    EXPECT_EQ(node->getPhysicsBody(), nullptr);
    EXPECT_TRUE(world->getBodies().empty());
}

TEST_F(PhysicsTest, RemoveAllBodiesAndJointsEmptiesTheWorld) {
    addFloor();
    Node* a = addBodyNode(PhysicsBody::createCircle(10), {500, 500}, {20, 20});
    Node* b = addBodyNode(PhysicsBody::createCircle(10), {600, 500}, {20, 20});
    // The RefPtr keeps the joint alive after the world lets go of it, so it can still be asked
    // whether it is in a world.
    RefPtr<PhysicsJoint> joint = PhysicsJointPin::create(a->getPhysicsBody(), b->getPhysicsBody(), {}, {});
    ASSERT_TRUE(world->addJoint(joint.get()));
    world->removeAllBodies();
    EXPECT_TRUE(world->getBodies().empty());
    EXPECT_TRUE(world->getJoints().empty());
    EXPECT_FALSE(joint->isInWorld());
    world->removeJoint(joint.get());  // already out: harmless
    // The nodes stay in the scene without a body in the world, so further frames must leave them
    // where they are.
    Vec2 before = a->getPosition();
    stepFrames(10);
    EXPECT_EQ(a->getPosition(), before);
}

TEST_F(PhysicsTest, ForcesAndTorquesActForOneFrame) {
    world->setGravity({0, 0});
    Node* node = addBodyNode(PhysicsBody::create(2, 50), {500, 500});
    PhysicsBody* body = node->getPhysicsBody();
    stepFrames(1);
    body->applyForce({120, 0});
    body->applyTorque(60);
    stepFrames(1);
    // dv = F/m * dt, dw = T/I * dt, over the whole frame.
    EXPECT_NEAR(body->getVelocity().x, 120.0 / 2 / 60, 1e-4);
    EXPECT_NEAR(body->getAngularVelocity(), 60.0 / 50 / 60, 1e-5);
    stepFrames(3);
    // A force that stayed on would have brought the speed to 4 by now.
    EXPECT_NEAR(body->getVelocity().x, 1, 1e-4);
    body->applyImpulse({0, 10});
    // An impulse acts at once, with no step between: 10 / 2 = 5.
    EXPECT_NEAR(body->getVelocity().y, 5, 1e-4);
}

TEST_F(PhysicsTest, MassComesFromDensityAndAreaOrDefaultsToOne) {
    // Density times area: 0.1 * 100 * 50 = 500. A density of 0 gives no mass to work with, so the
    // next body falls back to the default.
    EXPECT_FLOAT_EQ(PhysicsBody::createBox({100, 50}, {0.1f, 0.5f, 0.5f})->getMass(), 500);
    EXPECT_FLOAT_EQ(PhysicsBody::createBox({100, 200}, {0, 0.5f, 0.5f})->getMass(), PhysicsBody::DefaultMass);
    PhysicsBody* empty = PhysicsBody::create();
    EXPECT_FLOAT_EQ(empty->getMass(), PhysicsBody::DefaultMass);
    EXPECT_GT(empty->getMoment(), 0);
    // Infinite mass and moment make the body non-dynamic, whereas switching rotation off, as
    // below, makes only the moment infinite.
    PhysicsBody* anchor = PhysicsBody::create(INFINITY, INFINITY);
    EXPECT_FALSE(anchor->isDynamic());
    EXPECT_EQ(anchor->getMass(), INFINITY);
    PhysicsBody* locked = PhysicsBody::createCircle(10);
    locked->setRotationEnable(false);
    EXPECT_EQ(locked->getMoment(), INFINITY);
}

TEST_F(PhysicsTest, DampingTakesTheStatedFractionOfSpeedPerSecond) {
    world->setGravity({0, 0});
    Node* node = addBodyNode(PhysicsBody::createCircle(10), {500, 500}, {20, 20});
    PhysicsBody* body = node->getPhysicsBody();
    body->setLinearDamping(0.7f);
    body->setAngularDamping(0.5f);
    body->setVelocity({100, 0});
    body->setAngularVelocity(2);
    stepFrames(60);
    // Damping of 0.7 leaves 0.3 of the speed after a second, compounded over 60 frames: 100
    // becomes 30. Likewise 0.5 turns 2 into 1.
    EXPECT_NEAR(body->getVelocity().x, 30, 0.01f);
    EXPECT_NEAR(body->getAngularVelocity(), 1, 0.001f);
    body->setLinearDamping(0);
    body->setGravityEnable(false);
    world->setGravity({0, -2000});
    body->setVelocityLimit(10);
    body->setVelocity({0, 50});
    stepFrames(1);
    // The speed of 50 is over the limit of 10, and the step cuts it down to the limit.
    EXPECT_NEAR(body->getVelocity().length(), 10, 1e-3);
}

// A pile of boxes tumbling in a walled box, recorded frame by frame.
std::vector<Vec2> runPile(PhysicsTest& test, Scene* scene) {
    // The world comes from the scene passed in, so each run works on its own world.
    PhysicsWorld* world = getPhysicsWorld(scene);
    world->setGravity({0, -2000});
    world->setSubsteps(5);
    Node* walls = Node::create();
    walls->setPhysicsBody(PhysicsBody::createEdgeBox({800, 1000}, {0.1f, 0.5f, 0.1f}));
    walls->setPosition({960, 540});
    scene->addChild(walls);
    std::vector<Node*> boxes;
    for (int i = 0; i < 30; ++i) {
        Node* box = Node::create();
        box->setContentSize({40, 40});
        box->setPhysicsBody(i % 2 ? PhysicsBody::createBox({40, 40}) : PhysicsBody::createCircle(20));
        // Six columns and five rows: i = 8 lands in column 2, row 1, at (880, 370), turned by 56
        // degrees. The start depends on i alone, so both runs begin alike.
        box->setPosition({700.0f + static_cast<float>(i % 6) * 90.0f, 300.0f + static_cast<float>(i / 6) * 70.0f});
        box->setRotation(static_cast<float>(i * 7));
        scene->addChild(box);
        boxes.push_back(box);
    }
    std::vector<Vec2> trace;
    for (int frame = 0; frame < 120; ++frame) {
        test.stepFrames(1);
        // Samples are stored frame by frame, 30 to a frame and 3600 in all. Sample 65 is therefore
        // the box with i = 5 in the third frame.
        for (Node* box : boxes) trace.push_back(box->getPhysicsBody()->getPosition());
    }
    return trace;
}

TEST_F(PhysicsTest, SameStartGivesBitIdenticalPositions) {
    std::vector<Vec2> first = runPile(*this, scene);
    Scene* again = runScene(createSceneWithPhysics());
    std::vector<Vec2> second = runPile(*this, again);
    // Equal lengths are required first because the loop indexes both traces with one counter.
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        // The values are compared without a tolerance, and the first difference ends the test;
        // later samples would only repeat its effect.
        ASSERT_EQ(first[i].x, second[i].x) << "at sample " << i;
        ASSERT_EQ(first[i].y, second[i].y) << "at sample " << i;
    }
    EXPECT_NE(first.front(), first.back());
}

}  // namespace
}  // namespace physicstest
