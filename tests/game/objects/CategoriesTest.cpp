// The physics masks of every prop kind built here, on the body's shapes as the factories leave
// them, and what they do on the stage: which props land on the table, which touches the stage's
// contact handler hears of, and that the walls report nothing.

#include "ObjectsFixture.h"

#include <algorithm>
#include <functional>
#include <set>

#include "engine/physics/PhysicsContact.h"
#include "game/objects/ApplePie.h"
#include "game/objects/Dress.h"
#include "game/objects/Fruit.h"

using namespace objectstest;
using engine::Vec2;
using Masks = PhysicsCategories::Masks;

namespace {

// Checks the collision masks of each prop kind twice: as numbers on the body's shapes, and by
// their effect when the prop is dropped over the table. A table of cases supplies a maker and the
// expected results, and one parameterised test runs through it with a contact listener that
// records who touched whom. Separate tests throw a food at a wall, check that a dress has no body,
// and compare mask constants kept in two classes.
constexpr std::uint32_t all = PhysicsCategories::all;

struct PropCase {
    const char* name;
    // Makes the prop (body attached), adds it to the activity at the point and returns it.
    std::function<engine::Node*(ObjectsTest&, engine::Node* activity, Vec2 at)> make;
    Masks masks;
    bool landsOnTable;
    // Kept apart from landsOnTable because collision and reporting are independent: the apple pie
    // rests on the table, yet its contact mask of 0 means no contact is heard.
    bool reportsTable;
};

// Every frame gets the same outline, so the body's shape does not depend on the picture. The
// outline is one contour closed by repeating its first point, (46, 10). The masks are applied
// before the food joins the activity, so it never touches anything with other masks.
Food* breakfastFood(const char* frame, engine::Node* activity, Vec2 at, const Masks& masks) {
    const std::vector<std::vector<Vec2>> outline{{{46, 10}, {8, 132}, {34, 252}, {108, 326}, {140, 326},
                                                  {202, 264}, {230, 204}, {238, 136}, {200, 4}, {46, 10}}};
    Food* food = Food::createWithPolygon(frame, outline);
    PhysicsCategories::apply(food->getPhysicsBody(), masks);
    food->setName("food");
    food->setPosition(at);
    activity->addChild(food, 3);
    return food;
}

// The expected masks are written as numbers, not taken from the constants the makers apply, so a
// changed constant fails here.
const PropCase propCases[] = {
    {"BreakfastFruit",
     [](ObjectsTest&, engine::Node* a, Vec2 at) {
         return breakfastFood("breakfast_fruit2.png", a, at, PhysicsCategories::breakfastFood);
     },
     {1, all, 1}, true, true},
    {"Cupcake",
     [](ObjectsTest&, engine::Node* a, Vec2 at) {
         return breakfastFood("breakfast_cupcake.png", a, at, PhysicsCategories::breakfastFood);
     },
     {1, all, 1}, true, true},
    {"Bagel",
     [](ObjectsTest&, engine::Node* a, Vec2 at) {
         Food* bagel = Food::createWithCircle("breakfast_bagle1.png");
         PhysicsCategories::apply(bagel->getPhysicsBody(), PhysicsCategories::bagel);
         bagel->setName("bagle");
         bagel->setPosition(at);
         a->addChild(bagel, 3);
         return static_cast<engine::Node*>(bagel);
     },
     {1, 1, 1}, true, true},
    {"MealFood",
     [](ObjectsTest&, engine::Node* a, Vec2 at) {
         return breakfastFood("breakfast_fruit3.png", a, at, PhysicsCategories::mealFood);
     },
     {1, all, 1}, true, true},
    {"RipePotFruit",
     [](ObjectsTest&, engine::Node* a, Vec2 at) {
         // The pot carries the position and the fruit hangs inside it, so the fruit's place on
         // stage has to be read in world coordinates.
         engine::Node* pot = engine::Node::create();
         pot->setPosition(at);
         a->addChild(pot);
         Fruit* fruit = Fruit::create();
         pot->addChild(fruit);
         fruit->setType(2);
         return static_cast<engine::Node*>(fruit);
     },
     {1, 1, 0x10}, true, true},
    {"ApplePie",
     [](ObjectsTest&, engine::Node* a, Vec2 at) {
         ApplePie* pie = ApplePie::create();
         pie->setPosition(at);
         a->addChild(pie);
         return static_cast<engine::Node*>(pie);
     },
     {all, all, 0}, true, false},
    {"PlainDraggable",
     [](ObjectsTest&, engine::Node* a, Vec2 at) {
         // No masks are applied here: the expected values are those createWithBody leaves on the
         // body.
         DraggableObject* prop = DraggableObject::createWithBody(
             "breakfast_fruit4.png", engine::PhysicsBody::createBox({200, 200}, {5, 0.5f, 5}));
         prop->setPosition(at);
         a->addChild(prop);
         return static_cast<engine::Node*>(prop);
     },
     {all, all, 0}, true, false},
    {"ThrownObject",
     [](ObjectsTest&, engine::Node* a, Vec2 at) {
         DraggableObject* prop = DraggableObject::createWithBody(
             "breakfast_fruit4.png", engine::PhysicsBody::createBox({100, 200}, {5, 0.5f, 5}));
         // With all three masks 0 the prop collides with nothing, so it is expected to drop
         // through table and floor.
         PhysicsCategories::apply(prop->getPhysicsBody(), PhysicsCategories::thrown);
         prop->setPosition(at);
         a->addChild(prop);
         return static_cast<engine::Node*>(prop);
     },
     {0, 0, 0}, false, false},
};

class PropMasksTest : public ObjectsTest, public ::testing::WithParamInterface<PropCase> {
protected:
    // Every node that a contact begin reported together with `node`.
    std::set<engine::Node*> heardWith(engine::Node* node) const {
        // A set, because a bouncing prop can begin contact with the same node many times. The node
        // may be either side of a pair, so both sides are looked at.
        std::set<engine::Node*> out;
        for (const auto& [a, b] : contacts) {
            if (a == node) out.insert(b);
            if (b == node) out.insert(a);
        }
        return out;
    }
    void listen() {
        listener = engine::PhysicsContactListener::create([this](engine::PhysicsContact& contact) {
            contacts.emplace_back(contact.getNodeA(), contact.getNodeB());
            // Returning true lets the collision go ahead; false would make the bodies ignore each
            // other and no prop would land.
            return true;
        });
        engine::getRunningPhysicsWorld()->addContactListener(listener.get());
    }
    engine::RefPtr<engine::PhysicsContactListener> listener;
    std::vector<std::pair<engine::Node*, engine::Node*>> contacts;
};

TEST_P(PropMasksTest, MasksOnEveryShapeAndTheirEffectOnStage) {
    const PropCase& c = GetParam();
    // Must come before the prop is made, so that its very first contact is recorded.
    listen();
    engine::Node* prop = c.make(*this, activity, {0.5f * W, 600});
    engine::PhysicsBody* body = prop->getPhysicsBody();
    ASSERT_NE(body, nullptr);
    ASSERT_FALSE(body->getShapes().empty());
    EXPECT_EQ(PhysicsCategories::of(body), c.masks);
    // Masks belong to shapes, not to the body, and a body may have several, so one summary for the
    // whole body is not enough.
    for (const engine::PhysicsShape* shape : body->getShapes()) {
        EXPECT_EQ(shape->getCategoryBitmask(), c.masks.category);
        EXPECT_EQ(shape->getCollisionBitmask(), c.masks.collision);
        EXPECT_EQ(shape->getContactTestBitmask(), c.masks.contactTest);
    }

    // Time for the prop to fall from a height of 600 and settle, or, with no collisions, to drop
    // below 0.
    stepSeconds(2);
    const Vec2 at = worldOf(prop);
    if (c.landsOnTable) {
        EXPECT_GT(at.y, activity->tableTop()) << "it rests on the table, at " << at.y;
    } else {
        EXPECT_LT(at.y, 0.0f) << "it passes through the table and the floor";
    }
    EXPECT_EQ(heardWith(prop).count(activity->table) == 1, c.reportsTable);
    EXPECT_EQ(heardWith(prop).count(activity->box), 0u) << "the walls report nothing";
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Props, PropMasksTest, ::testing::ValuesIn(propCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObjectsTest, AFoodThrownAgainstAWallBouncesWithoutAReport) {
    std::vector<std::pair<engine::Node*, engine::Node*>> contacts;
    engine::RefPtr<engine::PhysicsContactListener> listener(
        engine::PhysicsContactListener::create([&contacts](engine::PhysicsContact& contact) {
            contacts.emplace_back(contact.getNodeA(), contact.getNodeB());
            return true;
        }));
    engine::getRunningPhysicsWorld()->addContactListener(listener.get());
    Food* food = addFruit({W - 300, 700});
    // From 300 short of the right edge, 1500 a second covers the 100 units to W - 200 in about
    // 0.07 s, long before the 30 frames are over.
    food->getPhysicsBody()->setVelocity({1500, 0});
    float rightmost = 0;
    for (int i = 0; i < 30; ++i) {
        stepFrames(1);
        // The furthest point is kept because the food bounces back, and its final place would not
        // show that it reached the wall.
        rightmost = std::max(rightmost, worldOf(food).x);
    }
    EXPECT_GT(rightmost, W - 200) << "it reached the right wall";
    EXPECT_LT(rightmost, W) << "and the wall held it";
    for (const auto& [a, b] : contacts) {
        EXPECT_NE(a, activity->box);
        EXPECT_NE(b, activity->box);
    }
}

TEST(PropMasks, DressesHaveNoBody) {
    // This test has no fixture, so it sets up its own harness before creating a node.
    testsupport::Harness harness;
    Dress* dress = Dress::create(DressType::Hat, 1);
    EXPECT_EQ(dress->getPhysicsBody(), nullptr);
}

// The same masks are defined in PhysicsCategories and in Activity; changing one alone would make
// walls and props disagree, and this catches it without running a scene.
TEST(PropMasks, TheWallsOfTheActivitiesAgreeWithTheTable) {
    EXPECT_EQ(PhysicsCategories::walls.category, Activity::boxBitmask);
    EXPECT_EQ(PhysicsCategories::walls.collision, Activity::boxBitmask);
    EXPECT_EQ(PhysicsCategories::floorOnly.contactTest, Activity::floorContactTestBitmask);
}

}  // namespace
