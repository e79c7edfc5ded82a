// The rubber duck's body: the two polygons of its picture, or on the farm and museum evenings the
// named body "bath_duck" of the evening's shape file (a square one here, to tell them apart).

#include "ObjectsFixture.h"

#include <fstream>

#include "engine/physics/PhysicsShapeCache.h"
#include "game/objects/RubberDuck.h"

using namespace objectstest;
using engine::Vec2;

namespace {

// Checks which body a new rubber duck gets for a given day and place in the day's plan. SetUp puts
// a one-square "bath_duck" into the shared shape cache, and the duck's own outline has two
// polygons, so the shape count tells the source. Each test sets the day, prepares it and sets the
// activity index before it creates a duck, because the body is read straight after create.
class RubberDuckTest : public ObjectsTest {
protected:
    void SetUp() override {
        // Called directly instead of ObjectsTest::SetUp, which would build the breakfast stage.
        startStage(Activity::BrushTeeth);
        const std::string file = writable.path() + "/square_duck_physics.plist";
        std::ofstream(file) << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>bodies</key><dict><key>bath_duck</key><dict>
<key>anchorpoint</key><string>{0.5,0.5}</string><key>size</key><string>{188,184}</string>
<key>fixtures</key><array><dict><key>density</key><real>5</real><key>fixture_type</key><string>POLYGON</string>
<key>polygons</key><array><array><string>{0,0}</string><string>{188,0}</string><string>{188,184}</string>
<string>{0,184}</string></array></array></dict></array></dict></dict>
<key>metadata</key><dict><key>format</key><integer>1</integer></dict></dict></plist>)";
        // The cache is shared by the whole process, so it is emptied first; the square is then the
        // only "bath_duck" it can hold.
        engine::PhysicsShapeCache::getInstance().removeAllShapes();
        ASSERT_TRUE(engine::PhysicsShapeCache::getInstance().addShapesWithFile(file, 1.0f));
    }
    // The shape cache and the day plan are static and would leak into later tests. The base
    // TearDown resets selectedDay but neither of these.
    void TearDown() override {
        engine::PhysicsShapeCache::getInstance().removeAllShapes();
        ContextManager::plannedDays.clear();
        ContextManager::currentActivityIndex.clear();
        ObjectsTest::TearDown();
    }
    // The duck's own outline already fails on the shape count, as it has two shapes; the four
    // points then confirm the square.
    static bool isSquare(const engine::PhysicsBody* body) {
        return body->getShapes().size() == 1 && body->getShapes().front()->getPoints().size() == 4;
    }
};

TEST_F(RubberDuckTest, TheEveningShapeFileGivesTheBodyOnFarmAndMuseumEveningsOnly) {
    struct Case {
        DayType day;
        int index;
        bool fromShapeFile;
    };
    // Neither the day nor the index is enough alone: Farm gives the square at 11 but not at 2, and
    // School at 14 is an evening without it.
    const Case cases[] = {
        {DayType::Farm, 11, true},     // the farm evening's brushing
        {DayType::Museum, 11, true},   // the museum evening's brushing
        {DayType::School, 14, false},  // the school evening: no shape file
        {DayType::Farm, 2, false},     // the morning's brushing
        {DayType::Museum, 3, false},   // still the morning
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "day " << static_cast<int>(c.day) << " at " << c.index);
        ContextManager::selectedDay = static_cast<int>(c.day);
        ContextManager::prepareTheDay();
        ContextManager::setCurrentActivityIndex(c.index);
        RubberDuck* duck = RubberDuck::create();
        engine::PhysicsBody* body = duck->getPhysicsBody();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(isSquare(body), c.fromShapeFile);
        if (!c.fromShapeFile) {
            EXPECT_EQ(body->getShapes().size(), 2u) << "the two polygons";
        }
        EXPECT_FALSE(body->isEnabled()) << "off until the turn-on";
        EXPECT_TRUE(duck->rotationEnabled);
        EXPECT_FLOAT_EQ(body->getAngularDamping(), 0.7f);
        EXPECT_EQ(duck->getTag(), Monster::idleFollowTag);
    }
}

TEST_F(RubberDuckTest, AShapeFileWithoutTheDuckFallsBackToItsOwnOutline) {
    // Undoes SetUp's loading. Farm at index 11 would otherwise give the square, so the two shapes
    // found here can only come from the fallback, which also logs the name it missed.
    engine::PhysicsShapeCache::getInstance().removeAllShapes();
    ContextManager::selectedDay = static_cast<int>(DayType::Farm);
    ContextManager::prepareTheDay();
    ContextManager::setCurrentActivityIndex(11);
    RubberDuck* duck = RubberDuck::create();
    ASSERT_NE(duck->getPhysicsBody(), nullptr);
    EXPECT_EQ(duck->getPhysicsBody()->getShapes().size(), 2u);
    EXPECT_TRUE(log.contains("bath_duck"));
}

}  // namespace
