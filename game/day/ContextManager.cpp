/*
 * Keeps one plan and one position per kind of day in static vectors and works out everything else
 * from selectedDay. prepareTheDay has to run first, since it creates the vectors; until then the
 * other accessors answer with 0 or an empty plan, and the setters do nothing. An empty plan is the
 * sign that a new day must be built, which is how resetCurrentDay and prepareTheDay work together.
 */
#include "game/day/ContextManager.h"

#include <optional>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "game/day/GameLayer.h"
#include "game/day/GameScene.h"
#include "game/menus/MenuMonstersLayer.h"
#include "game/monster/Monster.h"
#include "game/monster/MonsterDefinition.h"

int ContextManager::selectedDay = 0;
std::vector<ContextManager::Plan> ContextManager::plannedDays;
std::vector<int> ContextManager::currentActivityIndex;
int ContextManager::numberOfAfternoonActivities = ContextManager::schoolAfternoonActivities;

namespace {

using A = Activity::Activities;

Monster* stageMonster() {
    GameScene* scene = GameScene::sharedInstance();
    return scene && scene->gameLayer ? scene->gameLayer->monster : nullptr;
}

// The definition of the monster picked in the monster menu; none before the first pick.
std::optional<MonsterDefinition> pickedMonster() {
    GameScene* scene = GameScene::sharedInstance();
    MenuMonstersLayer* menu = scene ? scene->menuMonstersLayer : nullptr;
    if (!menu || !menu->selectedMonster) return std::nullopt;
    return menu->selectedMonster->definition;
}

// Tests only that selectedDay indexes both vectors. A plan that exists but is still empty passes,
// and prepareTheDay depends on that to fill it.
bool hasSelectedPlan() {
    return ContextManager::isDayType(ContextManager::selectedDay) &&
           static_cast<size_t>(ContextManager::selectedDay) < ContextManager::plannedDays.size() &&
           static_cast<size_t>(ContextManager::selectedDay) < ContextManager::currentActivityIndex.size();
}

}  // namespace

void ContextManager::prepareTheDay() {
    if (plannedDays.empty()) {
        plannedDays.assign(numberOfDayTypes, Plan{});
        currentActivityIndex.assign(numberOfDayTypes, 0);
    }
    if (!hasSelectedPlan()) {
        engine::logTagged(engine::LogLevel::Warning, "day", "no day kind %d: nothing prepared", selectedDay);
        return;
    }
    Plan& plan = plannedDays[static_cast<size_t>(selectedDay)];
    Monster* monster = stageMonster();
    const std::optional<MonsterDefinition> picked = pickedMonster();
    // Read before the plan is filled, because the monster's init needs to know whether the day is
    // new or resumed.
    const bool fresh = plan.empty();
    if (monster && picked) monster->init(*picked, fresh);
    // Set for resumed days too: the day prepared before may have been of another kind, and
    // currentDayPart computes with this length.
    numberOfAfternoonActivities = afternoonActivitiesFor(selectedDay);
    if (!fresh) return;

    std::minstd_rand engine = makeShuffleEngine();
    plan = planFor(selectedDay, engine);
    currentActivityIndex[static_cast<size_t>(selectedDay)] = 0;
}

void ContextManager::resetCurrentDay() {
    if (!hasSelectedPlan()) return;
    plannedDays[static_cast<size_t>(selectedDay)].clear();
    currentActivityIndex[static_cast<size_t>(selectedDay)] = 0;
    if (Monster* monster = stageMonster()) monster->undress(false);
}

int ContextManager::getCuttentActivityIndexBySelectedDay() {
    return hasSelectedPlan() ? currentActivityIndex[static_cast<size_t>(selectedDay)] : 0;
}

// Returns a reference into plannedDays, or to a shared empty plan, so callers need no null test.
const ContextManager::Plan& ContextManager::selectedPlan() {
    static const Plan none;
    return hasSelectedPlan() ? plannedDays[static_cast<size_t>(selectedDay)] : none;
}

void ContextManager::setCurrentActivityIndex(int index) {
    // The index is stored without a range check. A value equal to the plan's length is meaningful,
    // as dayPartAt turns it into Night.
    if (hasSelectedPlan()) currentActivityIndex[static_cast<size_t>(selectedDay)] = index;
}

int ContextManager::afternoonActivitiesFor(int dayType) {
    return dayType == static_cast<int>(DayType::School) ? schoolAfternoonActivities : outingAfternoonActivities;
}

// At school (8) position 11 is still Afternoon, 12 to 15 are Evening and 16 is Night. On the farm
// or at the museum (5) Evening starts at 9 and Night at 13.
DayPart ContextManager::dayPartAt(int index, int afternoonActivities) {
    if (index < morningActivities) return DayPart::Morning;
    if (index < morningActivities + afternoonActivities) return DayPart::Afternoon;
    if (index < morningActivities + afternoonActivities + eveningActivities) return DayPart::Evening;
    return DayPart::Night;
}

DayPart ContextManager::currentDayPart() {
    return dayPartAt(getCuttentActivityIndexBySelectedDay(), numberOfAfternoonActivities);
}

ContextManager::Plan ContextManager::planFor(int dayType, std::minstd_rand& engine) {
    // Each branch must add as many entries as afternoonActivitiesFor returns for that kind, or
    // dayPartAt would cut the plan in the wrong places. BrushTeeth occurs twice, so a kind alone
    // does not give a position.
    Plan plan{A::WakeUp, A::Breakfast, A::BrushTeeth, A::DressUp};
    switch (static_cast<DayType>(dayType)) {
        case DayType::Farm:
            plan.insert(plan.end(), {A::FarmFruitCatcher, A::FarmApplePie, A::Cafeteria, A::FarmSheep,
                                     A::FarmFireFlies});
            break;
        case DayType::Museum:
            plan.insert(plan.end(), {A::MuseumFossil, A::MuseumPaint, A::Cafeteria, A::MuseumRocket,
                                     A::MuseumPlanetarium});
            break;
        case DayType::School:
        default: {
            plan.insert(plan.end(), {A::SchoolMinerals, A::SchoolPlant, A::SchoolHotAir, A::SchoolChemistry,
                                     A::Cafeteria});
            Plan afterSchool{A::AfterSchoolBasketball, A::AfterSchoolKarate, A::AfterSchoolFair};
            // Example: the trio is 11 10 9 and the draws are 2, then 1. The first swaps places 0
            // and 2 (9 10 11), the second places 1 and 2 (9 11 10).
            shuffle(afterSchool, engine);
            plan.insert(plan.end(), afterSchool.begin(), afterSchool.end());
            break;
        }
    }
    plan.insert(plan.end(), {A::Dinner, A::Bathtub, A::BrushTeeth, A::GoToSleep});
    return plan;
}

std::minstd_rand ContextManager::makeShuffleEngine() {
    return std::minstd_rand(static_cast<uint32_t>(engine::wallClockTicks()));
}

// Both ends are included, so a highest of 0 can only give 0.
uint32_t ContextManager::drawUniform(std::minstd_rand& engine, uint32_t highest) {
    return std::uniform_int_distribution<uint32_t>(0, highest)(engine);
}
