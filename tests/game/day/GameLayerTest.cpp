// The stage: loading each part of the day with its sheets and shape files, placing the current
// activity, stepping forward and back with the slide, refusing the steps it cannot make, the end
// of the day, and unloading.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "DayFixture.h"
#include "engine/base/Log.h"
#include "engine/actions/Actions.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/storage/Store.h"
#include "game/monster/Monster.h"
#include "game/objects/Dress.h"

namespace daytest {
namespace {

// Every sheet a part of the day can load, by base name.
const std::vector<std::string> partSheets{
    "morning1",     "morning2",      "morning3",        "farm_morning3",   "museum_morning3", "dresses",
    "farm_dresses", "museum_dresses", "afternoon1",     "afternoon2",      "afternoon3",      "afternoon4",
    "afternoon5",   "afternoon7",    "farm_afternoon4", "museum_afternoon4", "fireflies1",    "sheepshaving1",
    "applepie1",    "fruit1",        "paint1",          "planetarium1",    "fossil1",         "fossil2",
    "fossil3",      "rocket1",       "evening1",        "farm_evening1",   "museum_evening1", "evening2",
    "evening3"};

// Adds sheet and journal helpers to the day fixture. A typical test picks a day and a plan
// position with prepareDay, loads that part with enterPart, clears the journal, and then compares
// what a press or a call adds to it. The sprite frame cache is shared by the whole process, so a
// test that runs both scales shuts the game down before it starts the next one.
class GameLayerTest : public DayFixture {
protected:
    // The part sheets in the frame cache, as plist names of either profile.
    static std::set<std::string> loadedSheets() {
        // Both suffixes are tried whatever the current scale is, so a sheet loaded in the wrong
        // profile turns up in the result instead of being missed.
        std::set<std::string> loaded;
        for (const std::string& name : partSheets) {
            for (const char* suffix : {".plist", "_sd.plist"}) {
                if (engine::SpriteFrameCache::shared().isSpriteFramesWithFileLoaded(name + suffix))
                    loaded.insert(name + suffix);
            }
        }
        return loaded;
    }

    // The file names depend on the scale in force at the moment of the call, so this must run
    // after startGame. At scale 0.5 "morning1" is expected as "morning1_sd.plist".
    static std::set<std::string> profiled(const std::vector<std::string>& names) {
        std::set<std::string> files;
        for (const std::string& name : names) files.insert(CustomGlobals::getProfiledResourceName(name, "plist"));
        return files;
    }

    std::vector<std::string> loadsIn(const Journal& entries) const {
        std::vector<std::string> loads;
        // The length test comes first because size() - 5 is unsigned: for a shorter entry it would
        // wrap round and compare would throw. "WakeUp.load" is kept whole, while "WakeUp.turnOn"
        // is passed over.
        for (const std::string& entry : entries)
            if (entry.size() > 5 && entry.compare(entry.size() - 5, 5, ".load") == 0) loads.push_back(entry);
        return loads;
    }

    // The scene's curtain, idle: it lets the stage cross parts.
    TransitionLayer* idleCurtain() {
        TransitionLayer* curtain = root->transitionLayer;
        // A busy curtain makes the stage refuse a crossing, so a test that expects one to succeed,
        // or a refusal for another reason, checks this first.
        EXPECT_FALSE(curtain->isBusy());
        return curtain;
    }

    int index() const { return ContextManager::getCuttentActivityIndexBySelectedDay(); }
};

// The sheets each loader removes before it adds its own.
const std::vector<std::string> morningRemoved{"morning3", "farm_morning3", "museum_morning3", "morning2",
                                              "morning1", "evening1",      "farm_evening1",   "museum_evening1"};
// Sheets such as fireflies1 or paint1 are missing here on purpose: no loader takes them out, and
// the last test expects them to stay. Adding one to this list would make the part test demand that
// it is gone.
const std::vector<std::string> afternoonRemoved{"afternoon1", "afternoon2", "afternoon3",      "afternoon4",
                                                "afternoon5", "afternoon7", "farm_afternoon4", "museum_afternoon4"};
// evening2 and evening3 are left out because they stay loaded once an evening has been entered.
// The evening sheets listed here are also in the morning's list, so the next morning clears them
// too.
const std::vector<std::string> eveningRemoved{"evening1", "farm_evening1", "museum_evening1"};

// One row of the table: the day and position to enter, and what must be there afterwards. Sheets
// are base names without profile or extension, and loads are activity names without ".load". The
// order of loads need not be the order of the list: in the school afternoon the loads come in a
// fixed order while the last three list entries follow the plan.
struct PartCase {
    DayType day;
    int index;
    std::vector<std::string> sheets;  // added by the part
    std::vector<int> activities;      // the list afterwards
    std::vector<std::string> loads;   // the activities' loads, in order
};

// All cases of one scale run in a single game, one after another, so each loader meets the sheets
// that earlier cases left behind. That is what gives the removal checks something to find, and
// changing the order of the cases changes what they cover.
TEST_F(GameLayerTest, EachPartLoadsItsSheetsAndActivitiesForEachDayKindAndProfile) {
    const PartCase cases[] = {
        {DayType::School, 0, {"morning1", "morning2", "morning3", "dresses"}, {0, 1, 2, 3},
         {"WakeUp", "Breakfast", "BrushTeeth", "DressUp"}},
        {DayType::Farm, 2, {"morning1", "morning2", "farm_morning3", "farm_dresses"}, {0, 1, 2, 3},
         {"WakeUp", "Breakfast", "BrushTeeth", "DressUp"}},
        {DayType::Museum, 3, {"morning1", "morning2", "museum_morning3", "museum_dresses"}, {0, 1, 2, 3},
         {"WakeUp", "Breakfast", "BrushTeeth", "DressUp"}},
        {DayType::School, 4, {"afternoon7", "afternoon1", "afternoon2", "afternoon3", "afternoon4", "afternoon5"},
         {5, 4, 7, 6, 8 /* and the trio in plan order */},
         {"SchoolPlant", "SchoolHotAir", "SchoolMinerals", "SchoolChemistry", "Cafeteria", "AfterSchoolBasketball",
          "AfterSchoolFair", "AfterSchoolKarate"}},
        {DayType::Farm, 8, {"afternoon7", "fireflies1", "sheepshaving1", "applepie1", "fruit1", "farm_afternoon4"},
         {15, 16, 8, 17, 18}, {"FarmFruitCatcher", "FarmApplePie", "Cafeteria", "FarmSheep", "FarmFireFlies"}},
        {DayType::Museum, 5,
         {"afternoon7", "paint1", "planetarium1", "fossil1", "fossil2", "fossil3", "rocket1", "museum_afternoon4"},
         {19, 20, 8, 21, 22}, {"MuseumFossil", "MuseumPaint", "Cafeteria", "MuseumRocket", "MuseumPlanetarium"}},
        {DayType::School, 12, {"evening1", "evening2", "evening3"}, {13, 12, 2, 14},
         {"Dinner", "Bathtub", "BrushTeeth", "GoToSleep"}},
        {DayType::Farm, 12, {"farm_evening1", "evening2", "evening3"}, {13, 12, 2, 14},
         {"Dinner", "Bathtub", "BrushTeeth", "GoToSleep"}},
        {DayType::Museum, 9, {"museum_evening1", "evening2", "evening3"}, {13, 12, 2, 14},
         {"Dinner", "Bathtub", "BrushTeeth", "GoToSleep"}},
    };
    for (float scale : {1.0f, 0.5f}) {
        startGame(scale);
        for (const PartCase& c : cases) {
            SCOPED_TRACE(testing::Message() << "scale " << scale << " day " << static_cast<int>(c.day) << " index "
                                            << c.index);
            prepareDay(c.day, c.index);
            // Cleared after prepareDay and before enterPart, so the loads compared below are those
            // of this part alone.
            journal.clear();
            enterPart();

            // The part's sheets are in, in this profile only; what its loader removed and did not add
            // again is out.
            const std::set<std::string> loaded = loadedSheets();
            const std::set<std::string> added = profiled(c.sheets);
            for (const std::string& sheet : added) EXPECT_EQ(loaded.count(sheet), 1u) << sheet;
            for (const std::string& sheet : loaded) {
                // This looks at every loaded part sheet, not just those of the case, so a
                // full-size sheet that survived from the first scale's game into the second would
                // fail here.
                EXPECT_EQ(sheet.ends_with("_sd.plist"), scale == 0.5f) << sheet;
            }
            const DayPart part = ContextManager::currentDayPart();
            const std::vector<std::string>& removed = part == DayPart::Morning     ? morningRemoved
                                                      : part == DayPart::Afternoon ? afternoonRemoved
                                                                                   : eveningRemoved;
            for (const std::string& sheet : profiled(removed)) {
                // A sheet that is removed and added again is in the cache, so it is skipped. For
                // the farm morning, morning1, morning2 and farm_morning3 are skipped, which leaves
                // morning3, museum_morning3 and the three evening sheets to be absent.
                if (!added.count(sheet)) {
                    EXPECT_EQ(loaded.count(sheet), 0u) << sheet;
                }
            }

            std::vector<int> types = loadedTypes();
            // The school afternoon has eight activities, plan positions 4 to 11. The first five
            // have a fixed order and are compared with the table; the last three can vary, so the
            // whole list is compared with the plan itself.
            if (c.day == DayType::School && c.index == 4) {
                const auto& plan = ContextManager::selectedPlan();
                std::vector<int> expectedTypes(plan.begin() + 4, plan.begin() + 12);
                EXPECT_EQ(types, expectedTypes);
                EXPECT_EQ(std::vector<int>(types.begin(), types.begin() + 5), c.activities);
            } else {
                EXPECT_EQ(types, c.activities);
            }
            std::vector<std::string> loads;
            for (const std::string& name : c.loads) loads.push_back(name + ".load");
            EXPECT_EQ(loadsIn(journal), loads);
            // The activity on screen is the plan's entry at the position.
            ASSERT_NE(stage->getCurrentActivity(), nullptr);
            EXPECT_EQ(stage->getCurrentActivity()->type, ContextManager::selectedPlan()[c.index]);
        }
        // The part is unloaded while the stage still exists, then the harness is shut down and the
        // app destroyed, so the next scale starts from a new game.
        stage->unloadActivities();
        harness.shutDown();
        app.reset();
    }
}

// The evening's sheets hold copies of pictures of the morning's and the lunch's (the bed, the
// curtains, the bathroom, the lunch table) while those stay loaded: over two whole days of each kind
// no loader warns, and every activity has its pictures.
TEST_F(GameLayerTest, TwoWholeDaysOfEachKindLoadWithoutAWarning) {
    startGame(0.5f);
    std::vector<std::string> warnings;
    // The sink holds a reference to the local vector, so it has to be removed before the test
    // returns. Errors count as well, since the test is for the level Warning or above.
    const int sink = engine::addLogSink([&warnings](engine::LogLevel level, std::string_view tag, std::string_view text) {
        if (level >= engine::LogLevel::Warning) warnings.push_back(std::string(tag) + ": " + std::string(text));
    });
    for (DayType day : {DayType::School, DayType::Farm, DayType::Museum}) {
        SCOPED_TRACE(testing::Message() << "day " << static_cast<int>(day));
        // The morning fills positions 0 to 3, so the evening starts at 4 plus the number of
        // afternoon activities: 4 + 8 = 12 on a school day, 4 + 5 = 9 on a farm or museum day.
        const int afternoon = ContextManager::afternoonActivitiesFor(static_cast<int>(day));
        // The second round enters a morning after an evening of the same day kind, so the loaders
        // also run over the sheets that the first round left in the cache.
        for (int round = 0; round < 2; ++round) {
            for (int index : {0, 4, 4 + afternoon}) {
                prepareDay(day, index);
                enterPart();
                for (Activity* activity : stage->activities) {
                    for (engine::Node* child : activity->getChildren()) {
                        // Children that are not sprites give null from the cast and are passed
                        // over, as are sprites without a frame. Only direct children are looked
                        // at, not deeper nodes.
                        auto* sprite = dynamic_cast<engine::Sprite*>(child);
                        const engine::SpriteFrame* frame = sprite ? sprite->getSpriteFrame() : nullptr;
                        if (frame) {
                            EXPECT_FALSE(frame->isPlaceholder()) << kindName(activity->type) << " " << frame->getName();
                        }
                    }
                }
            }
        }
    }
    // Removed before the shutdown, so warnings logged while the game is taken down do not count.
    engine::removeLogSink(sink);
    EXPECT_TRUE(warnings.empty()) << ::testing::PrintToString(warnings);
    stage->unloadActivities();
    harness.shutDown();
    app.reset();
}

// The same body is measured once at each scale. A school evening is entered before and after the
// farm and museum ones to show that the shape definitions come with those two evenings and go
// again with the next school evening.
TEST_F(GameLayerTest, TheFarmAndMuseumEveningsLoadTheirShapeFilesAtTheScaleFactor) {
    float width[2] = {0, 0};
    int run = 0;
    for (float scale : {1.0f, 0.5f}) {
        startGame(scale);
        engine::PhysicsShapeCache& shapes = engine::PhysicsShapeCache::getInstance();
        prepareDay(DayType::School, 12);
        enterPart();
        EXPECT_FALSE(shapes.hasBody("bath_duck"));
        EXPECT_FALSE(shapes.hasBody("dinner_food1"));

        for (DayType day : {DayType::Farm, DayType::Museum}) {
            prepareDay(day, 9);
            enterPart();
            EXPECT_TRUE(shapes.hasBody("bath_duck"));
            EXPECT_TRUE(shapes.hasBody("dinner_food12"));
        }
        engine::PhysicsBody* duck = shapes.createBodyWithName("bath_duck");
        ASSERT_NE(duck, nullptr);
        // The extremes start far outside any real shape, so the first point replaces both. The
        // width then spans all shapes of the body together, not just one of them.
        float left = 1e9f, right = -1e9f;
        for (engine::PhysicsShape* shape : duck->getShapes()) {
            for (const engine::Vec2& point : shape->getPoints()) {
                left = std::min(left, point.x);
                right = std::max(right, point.x);
            }
        }
        width[run++] = right - left;

        // Back on a school evening the definitions are gone again.
        prepareDay(DayType::School, 13);
        enterPart();
        EXPECT_FALSE(shapes.hasBody("bath_duck"));
        stage->unloadActivities();
        harness.shutDown();
        app.reset();
    }
    EXPECT_GT(width[0], 0);
    // The half-scale width may be off by up to one unit. The check before it matters, because two
    // widths of zero would pass this one.
    EXPECT_NEAR(width[1], width[0] / 2, 1.0f);
}

TEST_F(GameLayerTest, PlacingPutsTheCurrentActivityOnScreenAndParksTheRowBesideIt) {
    startGame(1.0f);
    prepareDay(DayType::School, 2);
    // The loader and the placing are called directly instead of through enterPart, so the placing
    // can be seen alone: the journal then holds a prepare and no turnOn.
    stage->loadMorningActivities();
    journal.clear();
    stage->sortActivities();
    EXPECT_EQ(stage->direction, 0);
    EXPECT_EQ(stage->currentActivity, 2);
    // The x of entry k is (k - current) times the canvas width. With current 2 and width 1920,
    // entry 0 lies at -3840 and entry 3 at 1920. Parked entries are also moved down to y -50000.
    const engine::Vec2 expected[] = {{-3840, -50000}, {-1920, -50000}, {0, 0}, {1920, -50000}};
    for (size_t k = 0; k < 4; ++k) EXPECT_EQ(stage->activities[k]->getPosition(), expected[k]) << k;
    EXPECT_EQ(journal, (Journal{"BrushTeeth.prepare"}));
}

// Counted in frames at 60 to the second, to pin the moment of each change. At scale 0.5 the canvas
// is 960 wide, so half a second moves the row by 480: the old activity goes from 0 to -480 and the
// new one from 960 to 480.
TEST_F(GameLayerTest, NextSlidesTheRowByOneWidthInOneSecondThenTurnsTheNeighbourOn) {
    startGame(0.5f);
    prepareDay(DayType::School, 0);
    enterPart();
    harness.stepSeconds(1);
    ASSERT_TRUE(bar->isActive());
    journal.clear();

    pressNext();
    EXPECT_EQ(index(), 1);
    EXPECT_EQ(stage->direction, 1);
    EXPECT_EQ(stage->currentActivity, 1);
    // The neighbour is prepared before the old activity is turned off, and both happen within the
    // press. The position and the list index have moved by then too, ahead of the slide.
    EXPECT_EQ(journal, (Journal{"Breakfast.prepare", "WakeUp.turnOff"}));
    // The whole row is raised and slides left together.
    for (size_t k = 0; k < 4; ++k) EXPECT_EQ(stage->activities[k]->getPositionY(), 0) << k;
    harness.stepFrames(30);
    EXPECT_FLOAT_EQ(stage->activities[0]->getPositionX(), -480);
    EXPECT_FLOAT_EQ(stage->activities[1]->getPositionX(), 480);
    // 30 + 29 = 59 frames, one short of the second: the row must still be raised and the old
    // activity not yet reset. The next single frame completes the change.
    harness.stepFrames(29);
    EXPECT_EQ(count("WakeUp.reset"), 0u);
    EXPECT_EQ(stage->activities[0]->getPositionY(), 0);
    harness.stepFrames(1);
    // One second: the old one is reset, the new one on, the others parked.
    EXPECT_EQ(journal, (Journal{"Breakfast.prepare", "WakeUp.turnOff", "WakeUp.reset", "Breakfast.turnOn"}));
    const engine::Vec2 expected[] = {{-960, -50000}, {0, 0}, {960, -50000}, {1920, -50000}};
    for (size_t k = 0; k < 4; ++k) EXPECT_EQ(stage->activities[k]->getPosition(), expected[k]) << k;
    EXPECT_TRUE(stage->activities[1]->isActive());
    EXPECT_FALSE(stage->activities[0]->isActive());
    // The bar comes back one second after the new activity turned on.
    harness.stepFrames(59);
    EXPECT_FALSE(bar->isActive());
    harness.stepFrames(1);
    EXPECT_TRUE(bar->isActive());
}

TEST_F(GameLayerTest, BackSlidesTheOtherWay) {
    startGame(1.0f);
    // The farm evening starts at position 9, so position 10 is list entry 1, the bathtub. Going
    // back makes the dinner, entry 0, the current one, and every x becomes k times 1920.
    prepareDay(DayType::Farm, 10);
    enterPart();
    harness.stepSeconds(1);
    journal.clear();

    pressBack();
    EXPECT_EQ(index(), 9);
    EXPECT_EQ(stage->direction, -1);
    EXPECT_EQ(stage->currentActivity, 0);
    EXPECT_EQ(journal, (Journal{"Dinner.prepare", "Bathtub.turnOff"}));
    harness.stepFrames(60);
    const engine::Vec2 expected[] = {{0, 0}, {1920, -50000}, {3840, -50000}, {5760, -50000}};
    for (size_t k = 0; k < 4; ++k) EXPECT_EQ(stage->activities[k]->getPosition(), expected[k]) << k;
    EXPECT_EQ(journal.back(), "Dinner.turnOn");
}

TEST_F(GameLayerTest, StepsThroughAWholePartKeepPlanAndListTogether) {
    startGame(0.5f);
    prepareDay(DayType::School, 4);
    enterPart();
    const auto& plan = ContextManager::selectedPlan();
    // Seven presses lead from position 4 to 11, the last of the school afternoon. The two seconds
    // before each press cover the one-second slide and the further second until the bar takes
    // input again.
    for (int step = 0; step < 7; ++step) {
        harness.stepSeconds(2);
        pressNext();
        ASSERT_EQ(stage->getCurrentActivity()->type, plan[static_cast<size_t>(index())]);
    }
    harness.stepSeconds(2);
    EXPECT_EQ(index(), 11);
    EXPECT_EQ(stage->currentActivity, 7);
    for (int step = 0; step < 3; ++step) {
        pressBack();
        harness.stepSeconds(2);
        ASSERT_EQ(stage->getCurrentActivity()->type, plan[static_cast<size_t>(index())]);
    }
    EXPECT_EQ(index(), 8);
    // Position 8 less the part's first position 4 gives list entry 4, the one entry that may be on
    // screen; the rest must be parked.
    for (size_t k = 0; k < stage->activities.size(); ++k) {
        EXPECT_EQ(stage->activities[k]->getPositionY(), k == 4 ? 0 : -50000) << k;
    }
}

TEST_F(GameLayerTest, ACrossingThatTheCurtainCannotMakeNowIsRefusedAndInputComesBack) {
    startGame(0.5f);
    prepareDay(DayType::School, 3);
    enterPart();
    harness.stepSeconds(1);
    journal.clear();

    // No curtain at all.
    TransitionLayer* curtain = root->transitionLayer;
    // The local variable keeps the curtain while the scene's pointer is null, so it can be put
    // back below. Position 3 is the last of the morning, so next needs a crossing here.
    root->transitionLayer = nullptr;
    pressNext();
    EXPECT_EQ(index(), 3);
    EXPECT_EQ(stage->direction, 0);
    EXPECT_TRUE(stage->isActive());
    EXPECT_TRUE(stage->getCurrentActivity()->isActive());
    EXPECT_TRUE(bar->isActive());
    EXPECT_TRUE(journal.empty());

    // A curtain that is busy (a transition or a music fade runs on it).
    root->transitionLayer = curtain;
    // Any running action makes the curtain count as busy. The delay lasts one second, and the 1.1
    // seconds stepped further down are enough for it to end.
    curtain->runAction(engine::DelayTime::create(1));
    pressNext();
    EXPECT_EQ(index(), 3);
    EXPECT_TRUE(bar->isActive());
    EXPECT_TRUE(stage->getCurrentActivity()->isActive());

    // Once it is idle the crossing goes ahead: the position moves, nothing slides.
    harness.stepSeconds(1.1);
    pressNext();
    EXPECT_EQ(index(), 4);
    EXPECT_EQ(stage->direction, 1);
    EXPECT_FALSE(bar->isActive());
    // Looked at right after the press, before any frame has run. An accepted crossing, unlike a
    // step inside a part, neither prepares the neighbour nor turns the old activity off at this
    // point.
    EXPECT_TRUE(journal.empty());
}

TEST_F(GameLayerTest, BackOnTheFirstActivityOfAPartCrossesBackWhenTheCurtainCan) {
    startGame(1.0f);
    // Position 4 is the first of the afternoon, so back leads to position 3 in the morning. The
    // press is first refused without a curtain and then accepted with an idle one.
    prepareDay(DayType::Museum, 4);
    enterPart();
    harness.stepSeconds(1);
    TransitionLayer* curtain = root->transitionLayer;
    root->transitionLayer = nullptr;
    pressBack();
    EXPECT_EQ(index(), 4);
    EXPECT_TRUE(bar->isActive());

    root->transitionLayer = curtain;
    idleCurtain();
    pressBack();
    EXPECT_EQ(index(), 3);
    EXPECT_EQ(stage->direction, -1);
    EXPECT_EQ(count("MuseumFossil.turnOff"), 0u);
}

TEST_F(GameLayerTest, BackOnTheDaysFirstActivityIsRefused) {
    startGame(0.5f);
    prepareDay(DayType::Farm, 0);
    enterPart();
    // With the curtain known to be idle, the refusal below can only come from the position, as
    // there is nothing before 0.
    idleCurtain();
    harness.stepSeconds(1);
    journal.clear();

    pressBack();
    EXPECT_EQ(index(), 0);
    EXPECT_EQ(stage->direction, 0);
    EXPECT_TRUE(bar->isActive());
    EXPECT_TRUE(stage->getCurrentActivity()->isActive());
    EXPECT_TRUE(journal.empty());
    // Placing again finds the wake-up, never a position before the plan.
    stage->sortActivities();
    EXPECT_EQ(stage->getCurrentActivity()->type, Kind::WakeUp);
}

TEST_F(GameLayerTest, APositionOutsideThePlanPlacesNothingAndDoesNotCrash) {
    startGame(0.5f);
    prepareDay(DayType::School, 0);
    stage->loadMorningActivities();
    testsupport::CapturedLog log;
    // One position before the plan and one beyond its end. Both are accepted as the current index,
    // and the placing must then leave no current activity and park the whole row.
    for (int position : {-1, 99}) {
        ContextManager::setCurrentActivityIndex(position);
        stage->sortActivities();
        EXPECT_EQ(stage->getCurrentActivity(), nullptr);
        for (Activity* activity : stage->activities) EXPECT_EQ(activity->getPositionY(), -50000);
    }
}

// The hat goes on at breakfast. One step forward and back keeps it, then two steps forward reach
// the dressing, and back from there must empty the dresses within the press, without waiting for
// the slide.
TEST_F(GameLayerTest, BackFromTheDressUpThrowsTheWornDressesAwayAndOtherStepsKeepThem) {
    startGame(0.5f);
    prepareDay(DayType::School, 1);
    enterPart();
    stage->monster->addDress(Dress::create(DressType::Hat, 3));
    harness.stepSeconds(1);
    pressNext();
    harness.stepSeconds(2);
    pressBack();
    EXPECT_EQ(stage->monster->dresses.size(), 1u);
    for (int step = 0; step < 2; ++step) {
        harness.stepSeconds(2);
        pressNext();
    }
    harness.stepSeconds(2);
    ASSERT_EQ(stage->getCurrentActivity()->type, Kind::DressUp);
    pressBack();
    EXPECT_TRUE(stage->monster->dresses.empty());
}

TEST_F(GameLayerTest, ResettingTheDayUndressesTheStageMonster) {
    startGame(0.5f);
    prepareDay(DayType::Farm, 5);
    stage->monster->addDress(Dress::create(DressType::Scarf, 2));
    ContextManager::resetCurrentDay();
    // The reset is asked of the context manager, yet the dresses belong to the stage's monster, so
    // this checks that the reset reaches the stage as well as the plan.
    EXPECT_TRUE(stage->monster->dresses.empty());
    EXPECT_TRUE(ContextManager::selectedPlan().empty());
}

TEST_F(GameLayerTest, NextWithoutAPlannedDayIsRefused) {
    startGame(0.5f);
    idleCurtain();
    stage->activate();
    // A day is chosen but no plan was made for it. With an empty plan next must not be mistaken
    // for the end of the day, so the key for the first completed day stays unset.
    ContextManager::selectedDay = 1;
    pressNext();
    EXPECT_TRUE(stage->isActive());
    EXPECT_TRUE(bar->isActive());
    EXPECT_FALSE(app->getStore().getBool(CustomGlobals::firstDayCompleteKey, false));
}

// A school day has 4 + 8 + 4 = 16 activities, so position 15 is the last and next moves to 16,
// which counts as night. The second day ends the same way but must not write the key again, hence
// one write in total.
TEST_F(GameLayerTest, TheEndOfTheDayMarksTheFirstDayCompleteOnce) {
    startGame(0.5f);
    engine::Store& store = app->getStore();
    int writes = 0;
    store.setObserver([&writes](const engine::StoreEvent& event) {
        if (event.key == CustomGlobals::firstDayCompleteKey) ++writes;
    });
    idleCurtain();
    for (int day = 0; day < 2; ++day) {
        // Throws away the previous day's plan, so that the second round ends a newly prepared day.
        ContextManager::resetCurrentDay();
        prepareDay(DayType::School, 15);
        enterPart();
        harness.stepSeconds(1);
        pressNext();
        EXPECT_EQ(index(), 16);
        EXPECT_EQ(ContextManager::currentDayPart(), DayPart::Night);
        EXPECT_TRUE(store.getBool(CustomGlobals::firstDayCompleteKey, false));
        // The night runs to its end.
        harness.stepSeconds(16);
    }
    EXPECT_EQ(writes, 1);
    // It is on the disk.
    EXPECT_NE(testsupport::TempDir::read(writable.file("settings.txt")).find("b firstDayComplete=true"),
              std::string::npos);
}

TEST_F(GameLayerTest, UnloadingAPartLeavesNoBodyJointOrChildOfItAndKeepsItsSheets) {
    for (float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        startGame(scale);
        // One position in each part of the museum day: 0 in the morning, 6 in the afternoon (4 to
        // 8) and 11 in the evening (from 9).
        for (int position : {0, 6, 11}) {
            prepareDay(DayType::Museum, position);
            enterPart();
            harness.stepSeconds(0.5);
            // Without joints before the unload, the empty lists afterwards would prove nothing, so
            // the test stops here if there are none.
            ASSERT_FALSE(world()->getJoints().empty());
            const std::set<std::string> sheets = loadedSheets();
            const size_t textures = engine::TextureCache::shared().size();

            stage->unloadActivities();
            EXPECT_TRUE(stage->activities.empty());
            EXPECT_EQ(stage->getCurrentActivity(), nullptr);
            EXPECT_TRUE(world()->getBodies().empty());
            EXPECT_TRUE(world()->getJoints().empty());
            // Goes through every kind, not just those of this part, so children left on an
            // activity of another part are found too.
            for (int kind = 0; kind < Activity::numberOfActivities; ++kind) {
                EXPECT_EQ(stage->activityOfType(kind)->getChildrenCount(), 0u) << kindName(kind);
            }
            // The sheets and their textures wait for the next loader of their part.
            EXPECT_EQ(loadedSheets(), sheets);
            EXPECT_EQ(engine::TextureCache::shared().size(), textures);
        }
        harness.shutDown();
        app.reset();
    }
}

TEST_F(GameLayerTest, SheetsStayUntilALoaderSwapsThemAndSomeStayForTheWholeRun) {
    // One run through several days on the same game, in an order that matters: each check relies
    // on which loaders have run since the sheet came in.
    startGame(1.0f);
    const auto isLoaded = [](const std::string& name) {
        return engine::SpriteFrameCache::shared().isSpriteFramesWithFileLoaded(
            CustomGlobals::getProfiledResourceName(name, "plist"));
    };
    // A farm day through its afternoon, then a museum afternoon.
    prepareDay(DayType::Farm, 0);
    enterPart();
    prepareDay(DayType::Farm, 4);
    enterPart();
    EXPECT_TRUE(isLoaded("farm_morning3")) << "the morning's sheets stay through the afternoon";
    prepareDay(DayType::Museum, 4);
    enterPart();
    // The museum's afternoon loader removes the sheets of all three day kinds before adding its
    // own, so the farm's goes even though another day brought it in.
    EXPECT_FALSE(isLoaded("farm_afternoon4"));
    EXPECT_TRUE(isLoaded("museum_afternoon4"));

    // A school evening and the next school morning.
    prepareDay(DayType::School, 12);
    enterPart();
    EXPECT_TRUE(isLoaded("farm_morning3"));
    EXPECT_TRUE(isLoaded("afternoon7")) << "an afternoon's sheets stay through the evening";
    prepareDay(DayType::School, 0);
    enterPart();
    for (const char* gone : {"farm_morning3", "evening1"}) EXPECT_FALSE(isLoaded(gone)) << gone;
    // These came in with the farm, museum and school parts entered above. None of them is in a
    // loader's removal list, so they must outlast each change of day.
    for (const char* kept : {"fireflies1", "sheepshaving1", "applepie1", "fruit1", "paint1", "planetarium1", "fossil1",
                             "fossil2", "fossil3", "rocket1", "evening2", "evening3", "farm_dresses", "dresses"}) {
        EXPECT_TRUE(isLoaded(kept)) << kept;
    }

    // A morning entered again takes its sheets' textures from the cache: no image is read again.
    const auto morningTexture = [] {
        // A weak reference, so that the test itself does not keep the texture alive and thereby
        // hide an unload. The name is looked up anew at each call, because reloading the sheet may
        // replace its frames.
        return engine::WeakRef<engine::Texture2D>(
            engine::SpriteFrameCache::shared().findSpriteFrame("wakeup_bed.png")->getTexture());
    };
    harness.stepFrames(1);  // the props made by the loads are held by their activities alone
    const engine::WeakRef<engine::Texture2D> before = morningTexture();
    // Needed for the comparison at the end, which would also hold if both references were null.
    ASSERT_NE(before.get(), nullptr);
    stage->unloadActivities();
    stage->loadMorningActivities();
    EXPECT_TRUE(isLoaded("morning1"));
    EXPECT_EQ(before.get(), morningTexture().get());
}

}  // namespace
}  // namespace daytest
