// Crossing from one part of the day to the next with the day kind's vehicle: where it enters and
// which way it faces, the horn, what is loaded behind the curtain and when the new activity turns
// on; a second press during the crossing does nothing.

#include <gtest/gtest.h>

#include <cmath>

#include "FlowFixture.h"

namespace daytest {
namespace {

class PartCrossingTest : public FlowFixture {
protected:
    testsupport::CapturedLog quiet;

    // The day entered at a position, played until the bar is alive.
    void playAt(DayType day, int position) {
        enterDay(day, position);
        harness.stepSeconds(1.5);
        ASSERT_TRUE(bar->isActive());
        journal.clear();
        audioEvents.clear();
    }

    engine::Sprite* vehicleOf(DayType day) const {
        switch (day) {
            case DayType::Farm: return curtain->tractor;
            case DayType::Museum: return curtain->subway;
            default: return curtain->bus;
        }
    }
};

struct CrossingCase {
    const char* name;
    DayType day;
    int from;          // the plan position the button is pressed at
    bool next;         // next, else back
    int to;            // the position afterwards
    bool rightward;    // the vehicle enters from the left, driving right
    int current;       // the activity turned on at the end
    int firstLoaded;   // the first activity of the new part's list
};

TEST_F(PartCrossingTest, EachDayKindCrossesWithItsVehicleAndTheHorn) {
    const CrossingCase cases[] = {
        {"school, morning to afternoon", DayType::School, 3, true, 4, true, Kind::SchoolMinerals,
         Kind::SchoolMinerals},
        {"farm, morning to afternoon", DayType::Farm, 3, true, 4, true, Kind::FarmFruitCatcher,
         Kind::FarmFruitCatcher},
        {"museum, morning to afternoon", DayType::Museum, 3, true, 4, true, Kind::MuseumFossil, Kind::MuseumFossil},
        {"farm, back from the afternoon", DayType::Farm, 4, false, 3, false, Kind::DressUp, Kind::WakeUp},
        {"museum, back from the afternoon", DayType::Museum, 4, false, 3, false, Kind::DressUp, Kind::WakeUp},
        {"school, afternoon to evening", DayType::School, 11, true, 12, false, Kind::Dinner, Kind::Dinner},
        {"farm, back from the evening", DayType::Farm, 9, false, 8, true, Kind::FarmFireFlies,
         Kind::FarmFruitCatcher},
    };
    for (float scale : {1.0f, 0.5f}) {
        for (const CrossingCase& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " at scale " << scale);
            startFlow(scale);
            const float vW = CustomGlobals::visibleSize.width;
            const float vH = CustomGlobals::visibleSize.height;
            playAt(c.day, c.from);
            engine::Sprite* vehicle = vehicleOf(c.day);
            press(c.next ? bar->nextButton : bar->backButton);
            EXPECT_EQ(index(), c.to);
            EXPECT_EQ(curtain->vehicle, vehicle);
            EXPECT_FALSE(curtain->clock->isVisible());

            // 0.5 s: the curtain is closed; the vehicle is not out yet.
            harness.stepSeconds(0.52);
            EXPECT_EQ(curtain->curtain->getOpacity(), 255);
            EXPECT_FALSE(vehicle->isVisible());
            // 0.6 s: it has started from its side, facing its way (the subway never turns).
            const float startX = (c.rightward ? -0.6f : 1.6f) * vW;
            const float endX = startX + (c.rightward ? 2.28f : -2.2f) * vW;
            harness.stepSeconds(0.08);
            EXPECT_TRUE(vehicle->isVisible());
            EXPECT_NEAR(vehicle->getPositionY(), 0.08f * vH, 0.5f);
            EXPECT_NEAR(vehicle->getPositionX(), startX, 0.05f * vW);
            EXPECT_EQ(vehicle->isFlippedX(), !c.rightward && vehicle != curtain->subway);
            // The horn at 1.75 s, once, whatever the vehicle.
            harness.stepSeconds(1.1);
            EXPECT_EQ(timesPlayed("bus.mp3"), 0u);
            harness.stepSeconds(0.1);
            EXPECT_EQ(timesPlayed("bus.mp3"), 1u);
            // 3.5 s: the old part is still there, behind the curtain.
            harness.stepSeconds(1.7);
            EXPECT_EQ(count(std::string(kindName(c.firstLoaded)) + ".load"), 0u);
            // 3.55 s: the vehicle has crossed; the new part is loaded and placed.
            harness.stepSeconds(0.08);
            EXPECT_NEAR(vehicle->getPositionX(), endX, 0.5f);
            ASSERT_FALSE(stage->activities.empty());
            EXPECT_EQ(stage->activities.front()->type, c.firstLoaded);
            ASSERT_NE(stage->getCurrentActivity(), nullptr);
            EXPECT_EQ(stage->getCurrentActivity()->type, c.current);
            EXPECT_EQ(count(std::string(kindName(c.current)) + ".turnOn"), 0u);
            // 3.6 s: the vehicle is gone and the curtain opens.
            harness.stepSeconds(0.07);
            EXPECT_FALSE(vehicle->isVisible());
            EXPECT_LT(curtain->curtain->getOpacity(), 255);
            harness.stepSeconds(0.55);
            // 4.2 s: the curtain is open and the new activity on.
            EXPECT_EQ(curtain->curtain->getOpacity(), 0);
            EXPECT_EQ(count(std::string(kindName(c.current)) + ".turnOn"), 1u);
            EXPECT_TRUE(stage->isActive());
            EXPECT_TRUE(stage->isVisible());
            // The bar one second after the turn-on.
            harness.stepSeconds(1.0);
            EXPECT_TRUE(bar->isActive());
            EXPECT_FALSE(curtain->isBusy());
        }
    }
}

TEST_F(PartCrossingTest, TheTractorTurnsItsWheelsAndSmokeToItsWay) {
    startFlow(1.0f);
    playAt(DayType::Farm, 4);
    press(bar->backButton);
    harness.stepSeconds(0.6);
    engine::Sprite* tractor = curtain->tractor;
    const engine::Size size = tractor->getContentSize();
    EXPECT_EQ(tractor->getChildByName("wheel1")->getPosition(), (engine::Vec2{0.2f * size.width, 0}));
    EXPECT_EQ(tractor->getChildByName("wheel2")->getPosition(), (engine::Vec2{0.7f * size.width, 0.1f * size.height}));
    EXPECT_EQ(curtain->tractorSmoke->getPosition(), (engine::Vec2{0.95f * size.width, 0.15f * size.height}));
    harness.stepSeconds(5);
    press(bar->nextButton);
    harness.stepSeconds(0.6);
    EXPECT_EQ(tractor->getChildByName("wheel1")->getPosition(), (engine::Vec2{0.85f * size.width, 0}));
    EXPECT_EQ(tractor->getChildByName("wheel2")->getPosition(), (engine::Vec2{0.3f * size.width, 0.1f * size.height}));
    EXPECT_EQ(curtain->tractorSmoke->getPosition(), (engine::Vec2{0.05f * size.width, 0.15f * size.height}));
}

TEST_F(PartCrossingTest, TheWornDressesShowInTheAfternoonAndHideInTheEvening) {
    startFlow(0.5f);
    playAt(DayType::School, 3);
    Dress* hat = Dress::create(DressType::Hat, 1);
    stage->monster->addDress(hat);
    hat->setVisible(false);
    press(bar->nextButton);
    harness.stepSeconds(3.5);
    EXPECT_FALSE(hat->isVisible());
    harness.stepSeconds(0.2);
    EXPECT_TRUE(hat->isVisible()) << "shown when the bus has crossed into the afternoon";

    ContextManager::setCurrentActivityIndex(11);
    stage->unloadActivities();
    stage->loadAfternoonActivities();
    stage->sortActivities();
    stage->getCurrentActivity()->turnOn();
    harness.stepSeconds(1.5);
    press(bar->nextButton);
    harness.stepSeconds(3.7);
    EXPECT_FALSE(hat->isVisible()) << "hidden when it has crossed into the evening";
}

TEST_F(PartCrossingTest, ASecondPressDuringTheCrossingDoesNothing) {
    startFlow(0.5f);
    playAt(DayType::Museum, 3);
    press(bar->nextButton);
    harness.stepSeconds(1.0);
    // The bar is inactive: a tap on next is ignored without a sound.
    press(bar->nextButton);
    EXPECT_EQ(timesPlayed("button.mp3"), 1u);
    // Even when asked directly, the stage refuses while the curtain is busy, and keeps the position.
    stage->moveToNextActivity();
    EXPECT_EQ(index(), 4);
    harness.stepSeconds(4);
    EXPECT_EQ(count("MuseumFossil.load"), 1u);
    EXPECT_EQ(count("MuseumFossil.turnOn"), 1u);
    EXPECT_EQ(index(), 4);
}

TEST_F(PartCrossingTest, TheBusCrossingHalfwayLooksRight) {
    startFlow(1.0f);
    if (!attachRenderer()) GTEST_SKIP() << "no headless OpenGL ES here";
    playAt(DayType::School, 3);
    press(bar->nextButton);
    // Half of the three seconds' drive.
    harness.stepSeconds(0.55 + 1.5);
    shoot("crossing_bus_halfway.png");
    const float vW = CustomGlobals::visibleSize.width;
    const float vH = CustomGlobals::visibleSize.height;
    // The curtain is white where the bus is not; the bus stands near the middle of the screen.
    EXPECT_GT(pixel({0.05f * vW, 0.8f * vH}).r, 240);
    EXPECT_GT(pixel({0.05f * vW, 0.8f * vH}).b, 240);
    const float x = curtain->bus->getPositionX();
    EXPECT_GT(x, 0.4f * vW);
    EXPECT_LT(x, 0.7f * vW);
    const engine::Color4B body = pixel({x, 0.08f * vH + 0.5f * curtain->bus->getContentSize().height});
    EXPECT_FALSE(body.r > 240 && body.g > 240 && body.b > 240) << "the bus is drawn over the curtain";
}

}  // namespace
}  // namespace daytest
