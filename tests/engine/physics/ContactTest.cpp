// Collision filtering, contact listeners, and changing the world from inside a contact callback.

#include <algorithm>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace physicstest {
namespace {

// Drops bodies onto a floor or line and checks, some frames later, which were stopped, which fell
// through and what the contact listeners were told. Masks decide collision and reporting
// separately, and a listener that hears of a pair can still refuse it by returning false. The
// outcome is mostly read from the y position: a box 50 high resting on a top at y = 100 has its
// centre at 125, while one that passed through lies far lower. Changes made from inside a callback
// are checked twice, during the step that holds the world locked and after it.
constexpr std::uint32_t All = PhysicsBitmaskAll;

// In the table below a pair collides when ground.category & prop.collision and prop.category &
// ground.collision are both non-zero. It is reported when the same holds with contactTest in place
// of collision. One side alone is not enough: walls (0x7f, 0x7f, 0) and a duck (4, 4, 1) collide,
// but 4 & 0 on the walls' side keeps the contact unreported.
struct Masks {
    std::uint32_t category, collision, contactTest;
};

void applyMasks(PhysicsBody* body, const Masks& masks) {
    body->setCategoryBitmask(masks.category);
    body->setCollisionBitmask(masks.collision);
    body->setContactTestBitmask(masks.contactTest);
}

// The two outcomes are independent. For the basket line (4, 1, 4) and a ball (4, 8, 4), 4 & 8 is
// 0, so the ball falls through, yet 4 & 4 in both directions still reports the contact.
struct FilterCase {
    const char* name;
    Masks ground;
    Masks prop;
    bool collides;
    bool reported;
};

// Values the activities use (walls, tables, the basket's line, props).
const FilterCase filterCases[] = {
    {"walls and a fruit", {0x7f, 0x7f, 0}, {1, All, 1}, true, false},
    {"table and a fruit", {All, All, 0x7f}, {1, All, 1}, true, true},
    {"basket line and a ball", {4, 1, 4}, {4, 8, 4}, false, true},
    {"floor-only box and a ball", {All, All, 4}, {4, 8, 4}, true, true},
    {"walls and a duck", {0x7f, 0x7f, 0}, {4, 4, 1}, true, false},
    {"table and a brick", {All, All, 0x7f}, {0, 0, 0}, false, false},
    {"table and the shower", {All, All, 0x7f}, {0, All, 0}, false, false},
    {"ground testing the prop only", {All, All, 1}, {2, All, All}, true, false},
    {"contact without collision", {1, 1, 2}, {2, All, 1}, false, true},
    {"neither tests contacts", {All, All, 0}, {1, All, 0}, true, false},
    {"let in by the prop's contact test, kept apart by the collision masks", {1, 2, 0}, {2, 4, 1}, false, false},
};

// Runs one drop per row, with the ground as an edge segment at y = 100 and the prop as a 50 x 50
// box starting 200 above it.
TEST_F(PhysicsTest, BitmasksDecideCollisionAndContactReports) {
    for (const FilterCase& c : filterCases) {
        SCOPED_TRACE(c.name);
        // A new scene with its own world for each row, so no body or listener carries over. The
        // fixture's set-up only touched the world it made itself, hence gravity and substeps are
        // set again here.
        Scene* s = runScene(createSceneWithPhysics());
        PhysicsWorld* w = getPhysicsWorld(s);
        w->setGravity({0, -2000});
        w->setSubsteps(5);
        int reports = 0;
        // Accepts what it is asked about, so that the masks alone decide whether the prop is
        // stopped.
        w->addContactListener(PhysicsContactListener::create([&](PhysicsContact&) {
            ++reports;
            return true;
        }));
        Node* ground = Node::create();
        ground->setPosition({960, 100});
        ground->setPhysicsBody(PhysicsBody::createEdgeSegment({-900, 0}, {900, 0}, {0.1f, 0, 0.5f}));
        // The masks go on before the node joins the scene, so the first step already filters with
        // them.
        applyMasks(ground->getPhysicsBody(), c.ground);
        s->addChild(ground);
        Node* prop = Node::create();
        prop->setContentSize({50, 50});
        prop->setAnchorPoint({0.5f, 0.5f});
        prop->setPosition({960, 300});
        prop->setPhysicsBody(PhysicsBody::createBox({50, 50}, {0.1f, 0, 0.5f}));
        applyMasks(prop->getPhysicsBody(), c.prop);
        s->addChild(prop);

        stepFrames(60);
        // A stopped prop rests at about 125, one let through is below the line by now; the line's
        // own height separates the two.
        EXPECT_EQ(prop->getPositionY() > 100, c.collides) << "y = " << prop->getPositionY();
        // Exactly one report, not just some: the zero in the materials means no bounce, so the
        // prop does not leave the line and begin a second contact.
        EXPECT_EQ(reports, c.reported ? 1 : 0);
    }
}

// The ball (radius 25) falls from y = 300 and touches the floor with its centre near 125. A
// handler that needs a certain node must look at both A and B, since their order comes from the
// shape types and not from which node was added first or which one moved.
TEST_F(PhysicsTest, ContactGivesTheShapesInChipmunksOrderAndTheNormalFromAToB) {
    const PhysicsMaterial dull{0.1f, 0, 0.5f};  // no bounce: one contact episode
    Node* floor = addFloor(dull);
    Node* ball = addBodyNode(PhysicsBody::createCircle(25, dull), {960, 300}, {50, 50});
    floor->getPhysicsBody()->setContactTestBitmask(1);
    ball->getPhysicsBody()->setContactTestBitmask(1);
    std::vector<std::string> seen;
    float ballSpeedAtBegin = 0;
    world->addContactListener(PhysicsContactListener::create([&](PhysicsContact& contact) {
        // A circle comes before a segment in Chipmunk's order.
        seen.push_back(contact.getNodeA() == ball ? "ball first" : "floor first");
        EXPECT_EQ(contact.getNodeB(), floor);
        EXPECT_EQ(contact.getBodyA(), ball->getPhysicsBody());
        EXPECT_EQ(contact.getShapeB()->getBody(), floor->getPhysicsBody());
        // The ball is A and the floor lies below it, so the normal from A to B points straight
        // down.
        EXPECT_NEAR(contact.getNormal().y, -1, 1e-4);
        EXPECT_GE(contact.getPointCount(), 1);
        EXPECT_NEAR(contact.getPoint(0).y, 101, 2);
        // The entry for this contact was pushed above, so size 1 means the first begin. Falling
        // 175 at 2000 per second squared gives about sqrt(2 x 2000 x 175) = 837 downwards; a
        // velocity read after solving would be close to 0 and fail the check for less than -500.
        if (seen.size() == 1) ballSpeedAtBegin = contact.getBodyA()->getVelocity().y;  // before it is solved
        return true;
    }));
    stepFrames(60);
    EXPECT_EQ(seen, std::vector<std::string>{"ball first"});
    EXPECT_LT(ballSpeedAtBegin, -500);
}

// The answer given at begin holds until the shapes part: the box is not stopped on a later step of
// the same overlap, and the listener is not asked again.
TEST_F(PhysicsTest, RefusingListenerLetsThePairPassThroughAndBeginFiresOncePerEpisode) {
    Node* line = addBodyNode(PhysicsBody::createEdgeSegment({-900, 0}, {900, 0}), {960, 100});
    line->getPhysicsBody()->setContactTestBitmask(All);
    Node* box = addBodyNode(PhysicsBody::createBox({50, 50}), {960, 300}, {50, 50});
    box->getPhysicsBody()->setContactTestBitmask(All);
    int begins = 0;
    world->addContactListener(PhysicsContactListener::create([&](PhysicsContact&) {
        ++begins;
        return false;
    }));
    stepFrames(60);
    EXPECT_LT(box->getPositionY(), 0);
    EXPECT_EQ(begins, 1);
}

// Two boxes fall on one floor under a listener that refuses whatever it is asked about. Only the
// box with a contact test mask can be refused; the other must land as if there were no listener.
TEST_F(PhysicsTest, ListenersAreAskedOnlyAboutPairsWhoseMasksAskForReports) {
    Node* floor = addFloor({0.1f, 0, 0.5f});
    floor->getPhysicsBody()->setContactTestBitmask(1);
    Node* plain = addBodyNode(PhysicsBody::createBox({50, 50}, {0.1f, 0, 0.5f}), {700, 200}, {50, 50});
    Node* reporting = addBodyNode(PhysicsBody::createBox({50, 50}, {0.1f, 0, 0.5f}), {1200, 200}, {50, 50});
    reporting->getPhysicsBody()->setContactTestBitmask(1);
    std::vector<Node*> asked;
    world->addContactListener(PhysicsContactListener::create([&](PhysicsContact& contact) {
        // Picks the node that is not the floor, whichever of the two places the floor has.
        asked.push_back(contact.getNodeA() == floor ? contact.getNodeB() : contact.getNodeA());
        return false;
    }));
    stepFrames(60);
    // Asked about the reporting box (once for each side of the edge box it passes through) only.
    EXPECT_FALSE(asked.empty());
    // Every recorded node is the reporting box; a plain count would also accept the other one.
    EXPECT_EQ(std::count(asked.begin(), asked.end(), reporting), static_cast<std::ptrdiff_t>(asked.size()));
    EXPECT_NEAR(plain->getPositionY(), 125, 1) << "the refusing listener was never asked about it";
    EXPECT_LT(reporting->getPositionY(), 0) << "refused: it passed through";
}

// The box already rests on the floor when the masks change, so no new touch occurs to set off a
// begin. The world has to look at the existing contact again under the new masks and report it
// once.
TEST_F(PhysicsTest, ContactTestMasksSetWhileShapesTouchReportTheContact) {
    Node* floor = addFloor({0.1f, 0, 0.5f});
    Node* box = addBodyNode(PhysicsBody::createBox({50, 50}, {0.1f, 0, 0.5f}), {960, 200}, {50, 50});
    int begins = 0;
    world->addContactListener(PhysicsContactListener::create([&](PhysicsContact&) {
        ++begins;
        return true;
    }));
    stepFrames(60);
    EXPECT_EQ(begins, 0);
    // Both bodies need the bit, because a report takes a match in each direction.
    floor->getPhysicsBody()->setContactTestBitmask(1);
    box->getPhysicsBody()->setContactTestBitmask(1);
    stepFrames(10);
    EXPECT_EQ(begins, 1);
    EXPECT_NEAR(box->getPositionY(), 125, 1);

    // Back to testing nothing: still resting there, and no more reports.
    box->getPhysicsBody()->setContactTestBitmask(0);
    stepFrames(10);
    EXPECT_EQ(begins, 1);
    EXPECT_NEAR(box->getPositionY(), 125, 1);
}

// Priority decides the order, lowest first: the listeners are added as late, owned, early but
// called as early, owned, late. The owned one keeps its default priority, which falls between -1
// and 5.
TEST_F(PhysicsTest, ListenersRunByPriorityAndOnlyWhileTheirOwnerRuns) {
    Node* floor = addFloor();
    floor->getPhysicsBody()->setContactTestBitmask(All);
    std::vector<std::string> calls;
    auto recorder = [&](const char* name) {
        // The name is captured by value because it is a parameter of recorder, gone by the time
        // the listener is called; calls outlives the listeners' use and is captured by reference.
        return PhysicsContactListener::create([&calls, name](PhysicsContact&) {
            calls.push_back(name);
            return true;
        });
    };
    PhysicsContactListener* late = recorder("late");
    late->setPriority(5);
    PhysicsContactListener* early = recorder("early");
    early->setPriority(-1);
    PhysicsContactListener* owned = recorder("owned");
    // Held by a RefPtr since it has no parent while the first box drops, and the frames stepped
    // there would otherwise release it.
    RefPtr<Node> owner = Node::create();  // not in the scene yet
    owned->setOwner(owner.get());
    world->addContactListener(late);
    world->addContactListener(owned);
    world->addContactListener(early);

    // Each box lands 300 away from the last, so the boxes, which test contacts with everything,
    // never touch each other and add calls of their own. Boxes already at rest add none either.
    auto drop = [&](float x) {
        Node* box = addBodyNode(PhysicsBody::createBox({50, 50}, {0.1f, 0, 0.5f}), {x, 200}, {50, 50});
        box->getPhysicsBody()->setContactTestBitmask(All);
        stepFrames(40);
    };
    drop(300);
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "late"}));
    calls.clear();
    scene->addChild(owner.get());
    drop(600);
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "owned", "late"}));
    calls.clear();
    world->removeContactListener(early);
    owner->removeFromParent();
    owner.reset();  // gone: the world forgets its listener
    drop(900);
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
}

// One begin callback removes a node, toggles a body, re-adds a joint and removes its own listener,
// while the world is in the middle of a step. The expectations after the frames show what each
// request came to.
TEST_F(PhysicsTest, ChangingTheWorldInsideAContactCallbackIsSafeAndDeferred) {
    Node* floor = addFloor();
    floor->getPhysicsBody()->setContactTestBitmask(1);
    Node* doomed = addBodyNode(PhysicsBody::createBox({50, 50}), {500, 200}, {50, 50});
    doomed->getPhysicsBody()->setContactTestBitmask(1);
    Node* toggled = addBodyNode(PhysicsBody::createCircle(20), {900, 700}, {40, 40});
    Node* anchor = addBodyNode(PhysicsBody::create(INFINITY, INFINITY), {1300, 700});
    Node* hanging = addBodyNode(PhysicsBody::createCircle(20), {1300, 600}, {40, 40});
    // The bodies start 100 apart, the joint's maximum, so the rope is taut from the first step.
    RefPtr<PhysicsJoint> rope =
        PhysicsJointLimit::create(anchor->getPhysicsBody(), hanging->getPhysicsBody(), {}, {}, 0, 100);
    ASSERT_TRUE(world->addJoint(rope.get()));
    // Keeps the body alive after its node is destroyed, so that its world and node can be queried
    // afterwards.
    RefPtr<PhysicsBody> doomedBody = doomed->getPhysicsBody();

    int calls = 0;
    PhysicsContactListener* listener = PhysicsContactListener::create();
    listener->onContactBegin = [&](PhysicsContact& contact) {
        ++calls;
        EXPECT_TRUE(world->isLocked());
        // The node goes at once (its parent held the only reference); its body waits for the step's end.
        contact.getNodeA() == doomed ? doomed->removeFromParent() : contact.getNodeB()->removeFromParent();
        EXPECT_EQ(doomedBody->getWorld(), world);
        toggled->getPhysicsBody()->setEnabled(false);
        toggled->getPhysicsBody()->setEnabled(true);  // asked last: wins
        world->removeJoint(rope.get());
        world->addJoint(rope.get());  // re-added after the removal
        world->removeContactListener(listener);
        return true;
    };
    world->addContactListener(listener);
    stepFrames(40);

    EXPECT_EQ(calls, 1);
    EXPECT_EQ(doomedBody->getWorld(), nullptr);
    EXPECT_EQ(doomedBody->getNode(), nullptr);
    // The floor, toggled, anchor and hanging bodies are left; only the doomed one has gone.
    EXPECT_EQ(world->getBodies().size(), 4u);
    EXPECT_TRUE(toggled->getPhysicsBody()->isEnabled());
    // A point query goes to the shapes in the world itself, so it shows that the toggled body is
    // really back and not merely flagged as enabled.
    EXPECT_EQ(world->getShapeAtPoint(toggled->getPhysicsBody()->getPosition()),
              toggled->getPhysicsBody()->getFirstShape());
    EXPECT_TRUE(rope->isInWorld());
    // Had the joint been lost in the removal and re-adding, the circle would have dropped well
    // past 100; the extra 1 allows for the solver's slack.
    EXPECT_LE(hanging->getPhysicsBody()->getPosition().distance(anchor->getPhysicsBody()->getPosition()), 101);
}

// Only the box's mask is cleared, which is enough because a collision needs both sides. The
// resting contact must be filtered again, or the box would stay at 125.
TEST_F(PhysicsTest, MaskChangesTakeEffectWhileShapesTouch) {
    addFloor();
    Node* box = addBodyNode(PhysicsBody::createBox({50, 50}), {960, 200}, {50, 50});
    stepFrames(60);
    EXPECT_NEAR(box->getPositionY(), 125, 1);
    box->getPhysicsBody()->setCollisionBitmask(0);  // e.g. an egg that drops into the bowl
    stepFrames(30);
    EXPECT_LT(box->getPositionY(), 50);
}

}  // namespace
}  // namespace physicstest
