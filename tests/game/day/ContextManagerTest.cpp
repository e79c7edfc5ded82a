// The day plan: its shape for each day kind, the shuffle of the after-school trio, resuming a plan
// at its stored position, resetting it, and the parts of the day a position falls in.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <vector>

#include "engine/base/Clock.h"
#include "game/day/ContextManager.h"
#include "game/foundation/SettingsScreenCallbacks.h"

namespace {

using Kind = Activity::Activities;
using Plan = ContextManager::Plan;

// The plans, positions and selected day are static and shared by the whole process, so TearDown
// has to put each of them back. Otherwise one test's plan would be resumed by the next.
class DayPlanTest : public ::testing::Test {
protected:
    void TearDown() override {
        ContextManager::plannedDays.clear();
        ContextManager::currentActivityIndex.clear();
        ContextManager::selectedDay = 0;
        // Preparing a farm or museum day lowers this to 5, so it goes back to the school's value
        // of 8.
        ContextManager::numberOfAfternoonActivities = ContextManager::schoolAfternoonActivities;
        engine::useRealClock();
    }

    // Selects the day, then builds its plan or resumes the one already stored. The result refers
    // into the static store, so a test that goes on to reset or prepare another day takes a copy.
    static const Plan& prepare(DayType day) {
        ContextManager::selectedDay = static_cast<int>(day);
        ContextManager::prepareTheDay();
        return ContextManager::plannedDays[static_cast<size_t>(day)];
    }
};

// In fixed, a negative entry marks a place whose activity is shuffled. 0 is an ordinary activity,
// the one every plan starts with.
struct PlanShape {
    DayType day;
    size_t length;
    int afternoon;
    // The plan with 0 at the shuffled places.
    std::vector<int> fixed;
};

TEST_F(DayPlanTest, EachDayKindHasItsShape) {
    // Each length is four morning places, the afternoon and four evening places: 4 + 8 + 4 = 16
    // for school, 4 + 5 + 4 = 13 for the farm and the museum.
    const PlanShape shapes[] = {
        {DayType::School, 16, 8, {0, 1, 2, 3, 5, 4, 7, 6, 8, -1, -1, -1, 13, 12, 2, 14}},
        {DayType::Farm, 13, 5, {0, 1, 2, 3, 15, 16, 8, 17, 18, 13, 12, 2, 14}},
        {DayType::Museum, 13, 5, {0, 1, 2, 3, 19, 20, 8, 21, 22, 13, 12, 2, 14}},
    };
    for (const PlanShape& shape : shapes) {
        SCOPED_TRACE(static_cast<int>(shape.day));
        const Plan& plan = prepare(shape.day);
        ASSERT_EQ(plan.size(), shape.length);
        EXPECT_EQ(ContextManager::numberOfAfternoonActivities, shape.afternoon);
        EXPECT_EQ(ContextManager::getCuttentActivityIndexBySelectedDay(), 0);
        // The trio is collected without regard to order, but a multiset keeps duplicates, so an
        // activity that came twice and pushed out another would show.
        std::multiset<int> shuffled;
        for (size_t i = 0; i < plan.size(); ++i) {
            if (shape.fixed[i] < 0) {
                shuffled.insert(plan[i]);
            } else {
                EXPECT_EQ(plan[i], shape.fixed[i]) << "position " << i;
            }
        }
        if (shape.day == DayType::School) {
            EXPECT_EQ(shuffled, (std::multiset<int>{9, 10, 11}));
        }
    }
}

// Every new school plan is shuffled with a generator seeded from the clock; the three orders of the
// trio come out evenly, and the farm and museum afternoons never move.
TEST_F(DayPlanTest, OnlyTheAfterSchoolTrioIsShuffledAndEveryOrderOccurs) {
    // Counts how often each order of the trio came up. Three activities can stand in 3 x 2 x 1 = 6
    // orders.
    std::map<std::vector<int>, int> orders;
    const int days = 1200;
    for (int n = 0; n < days; ++n) {
        // The clock seeds the shuffle, so it is moved on by 7 seconds each round to give a new
        // seed. Being virtual, it also gives the same 1200 seeds on every run, and the counts
        // below cannot vary from run to run.
        engine::useVirtualClock([] { return 0.0; }, engine::VirtualClockStartSeconds + 7 * n);
        for (DayType day : {DayType::School, DayType::Farm, DayType::Museum}) {
            // A copy, since the reset at the end of the round clears the stored plan.
            const Plan plan = prepare(day);
            if (day == DayType::School) {
                orders[std::vector<int>(plan.begin() + 9, plan.begin() + 12)]++;
            } else {
                // The generator here is unrelated to the clock's. An equal plan shows that chance
                // has no part in these two days.
                std::minstd_rand unused;
                EXPECT_EQ(plan, ContextManager::planFor(static_cast<int>(day), unused));
            }
            // Without the reset the next prepare would resume the stored plan, and one order would
            // be counted 1200 times.
            ContextManager::resetCurrentDay();
        }
    }
    ASSERT_EQ(orders.size(), 6u);
    for (const auto& [order, seen] : orders) {
        // 1200 / 6 = 200 expected for each order, give or take 200 / 4 = 50, so 150 to 250 passes.
        EXPECT_NEAR(seen, days / 6, days / 6 / 4) << order[0] << " " << order[1] << " " << order[2];
    }
}

// The second argument is the highest value that may be drawn, not the number of values: 2 means 0,
// 1 or 2. The fixed seed makes the run repeatable.
TEST_F(DayPlanTest, TheShufflesDrawIsUniform) {
    std::minstd_rand engine(12345);
    std::array<int, 3> seen{};
    const int draws = 30000;
    for (int n = 0; n < draws; ++n) {
        uint32_t value = ContextManager::drawUniform(engine, 2);
        // Stops before a value above 2 could index past the end of the array.
        ASSERT_LE(value, 2u);
        seen[value]++;
    }
    // 30000 / 3 = 10000 for each value, within 300. A draw that favoured some values, as a bare
    // remainder can, should stand out here.
    for (int count : seen) EXPECT_NEAR(count, draws / 3, draws / 100);
}

TEST_F(DayPlanTest, APlanInProgressResumesAtItsStoredPosition) {
    // Copied, because it is compared after other days have been prepared.
    const Plan school = prepare(DayType::School);
    ContextManager::setCurrentActivityIndex(6);

    // A farm day in between: its own plan, its own position, a shorter afternoon.
    prepare(DayType::Farm);
    EXPECT_EQ(ContextManager::numberOfAfternoonActivities, 5);
    EXPECT_EQ(ContextManager::getCuttentActivityIndexBySelectedDay(), 0);
    EXPECT_EQ(ContextManager::currentActivityIndex[0], 6);

    // The same order of the trio shows that the plan was kept and not shuffled again. The
    // afternoon's length is a single shared value, so prepare has to set it back to 8 even when it
    // only resumes.
    EXPECT_EQ(prepare(DayType::School), school);
    EXPECT_EQ(ContextManager::getCuttentActivityIndexBySelectedDay(), 6);
    EXPECT_EQ(ContextManager::numberOfAfternoonActivities, 8);
}

// Nothing is stored yet, so reset must not create entries, and the getters must answer 0 and an
// empty plan instead of reaching for a day that is not there.
TEST_F(DayPlanTest, ResetBeforeAnyDayChangesNothing) {
    ContextManager::resetCurrentDay();
    EXPECT_TRUE(ContextManager::plannedDays.empty());
    EXPECT_TRUE(ContextManager::currentActivityIndex.empty());
    EXPECT_EQ(ContextManager::getCuttentActivityIndexBySelectedDay(), 0);
    EXPECT_TRUE(ContextManager::selectedPlan().empty());
}

TEST_F(DayPlanTest, ResetClearsOnlyTheSelectedDayAndTheNextPrepareStartsAfresh) {
    prepare(DayType::Museum);
    ContextManager::setCurrentActivityIndex(3);
    const Plan school = prepare(DayType::School);
    ContextManager::setCurrentActivityIndex(10);

    // School was prepared last and is the selected day, index 0. Its entry stays but is emptied,
    // and its position returns to 0. The museum at index 2 keeps its 13 activities and position 3.
    ContextManager::resetCurrentDay();
    EXPECT_TRUE(ContextManager::plannedDays[0].empty());
    EXPECT_EQ(ContextManager::currentActivityIndex[0], 0);
    EXPECT_EQ(ContextManager::plannedDays[2].size(), 13u);
    EXPECT_EQ(ContextManager::currentActivityIndex[2], 3);

    // An empty stored plan counts as none, so prepare builds a full one instead of resuming.
    EXPECT_EQ(prepare(DayType::School).size(), 16u);
    EXPECT_EQ(ContextManager::getCuttentActivityIndexBySelectedDay(), 0);
}

TEST_F(DayPlanTest, TheHostsResetGameResetsTheSelectedDay) {
    prepare(DayType::Farm);
    ContextManager::setCurrentActivityIndex(7);
    // The settings screen's reset has to end in the same place as resetCurrentDay: the selected
    // day's plan is emptied and its position goes back to 0.
    SettingsScreenCallbacks::resetGame();
    EXPECT_TRUE(ContextManager::selectedPlan().empty());
    EXPECT_EQ(ContextManager::getCuttentActivityIndexBySelectedDay(), 0);
}

TEST_F(DayPlanTest, PartsOfTheDayByPosition) {
    struct Case {
        int afternoon;
        int index;
        DayPart part;
    };
    // Cases sit on both sides of each boundary. Morning is always 0..3, the afternoon takes the
    // next n places, the evening four more, and all beyond is night. For n = 8 that gives 4..11,
    // 12..15 and 16 on; for n = 5 it gives 4..8, 9..12 and 13 on. An index far past the plan, such
    // as 40, is still night.
    const Case cases[] = {
        {8, 0, DayPart::Morning},   {8, 3, DayPart::Morning},    {8, 4, DayPart::Afternoon},
        {8, 11, DayPart::Afternoon}, {8, 12, DayPart::Evening},  {8, 15, DayPart::Evening},
        {8, 16, DayPart::Night},    {8, 40, DayPart::Night},     {5, 3, DayPart::Morning},
        {5, 4, DayPart::Afternoon}, {5, 8, DayPart::Afternoon},  {5, 9, DayPart::Evening},
        {5, 12, DayPart::Evening},  {5, 13, DayPart::Night},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ContextManager::dayPartAt(c.index, c.afternoon), c.part) << "n " << c.afternoon << " i " << c.index;
    }
}

// Position 9 is used for both days on purpose. With the farm's afternoon of 5 it is the first
// evening place, and with the school's 8 it is still afternoon, so the part depends on prepare
// having set the right length.
TEST_F(DayPlanTest, TheCurrentPartFollowsTheSelectedDaysPositionAndAfternoon) {
    prepare(DayType::Farm);
    ContextManager::setCurrentActivityIndex(9);
    EXPECT_EQ(ContextManager::currentDayPart(), DayPart::Evening);
    prepare(DayType::School);
    ContextManager::setCurrentActivityIndex(9);
    EXPECT_EQ(ContextManager::currentDayPart(), DayPart::Afternoon);
}

}  // namespace
