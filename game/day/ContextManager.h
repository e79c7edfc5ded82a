#pragma once
// The day plan. For each kind of day (school, farm, museum) an ordered list of activity kinds and a
// position in it: four morning activities, the day kind's afternoon (8 at school, 5 on the farm and
// at the museum) and four evening activities; a position past them is the night.
//
//   school:  0 1 2 3 | 5 4 7 6 8 and 11 10 9 shuffled | 13 12 2 14
//   farm:    0 1 2 3 | 15 16 8 17 18                  | 13 12 2 14
//   museum:  0 1 2 3 | 19 20 8 21 22                  | 13 12 2 14
//
// The main menu chooses the kind (selectedDay); the monster menu asks for the day to be prepared
// once a monster is picked; the stage moves the position forward and back; the curtain derives the
// part of the day to load from it; the night clears the plan and prepares a new one. Plans live in
// memory only: they survive going home and coming back, not the end of the process. All static;
// main thread only.

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "game/day/Activity.h"

// The kinds of day, the values of ContextManager::selectedDay.
enum class DayType : int { School = 0, Farm = 1, Museum = 2 };

// The part of the day a plan position falls in, with n afternoon activities:
// Morning 0..3, Afternoon 4..n+3, Evening n+4..n+7, Night n+8 and above.
enum class DayPart { Morning, Afternoon, Evening, Night };

class ContextManager {
public:
    ContextManager() = delete;

    using Plan = std::vector<Activity::Activities>;

    static constexpr int numberOfDayTypes = 3;
    static constexpr int morningActivities = 4;
    static constexpr int eveningActivities = 4;
    static constexpr int schoolAfternoonActivities = 8;
    static constexpr int outingAfternoonActivities = 5;

    // The day kind chosen on the main menu (a DayType value); written only by its day buttons.
    static int selectedDay;
    // One plan per day kind, indexed by it; three empty plans from the first prepareTheDay on.
    static std::vector<Plan> plannedDays;
    // One position per day kind: the index into its plan of the activity on screen.
    static std::vector<int> currentActivityIndex;
    // The afternoon's length for the day kind prepared last.
    static int numberOfAfternoonActivities;

    // Builds the selected day's plan when it is empty (position 0), or resumes it where it was
    // left; in both cases the stage monster is rebuilt from the monster menu's pick (every part
    // anew for a new plan; a resumed plan keeps the worn dresses).
    static void prepareTheDay();
    // Clears the selected day's plan, its position back to 0, and takes every worn dress off the
    // stage monster without animation. Nothing happens before the first prepareTheDay.
    static void resetCurrentDay();
    // The selected day's position (0 before the first prepareTheDay).
    static int getCuttentActivityIndexBySelectedDay();

    // --- Helpers for the stage and the curtain -----------------------------------------------
    static bool isDayType(int value) { return value >= 0 && value < numberOfDayTypes; }
    // The selected day's plan; empty when there is none.
    static const Plan& selectedPlan();
    // Sets the selected day's position (nothing happens when no plan exists).
    static void setCurrentActivityIndex(int index);
    static int afternoonActivitiesFor(int dayType);
    static DayPart dayPartAt(int index, int afternoonActivities);
    // The part of the day the selected day's position falls in.
    static DayPart currentDayPart();

    // A fresh plan of a day kind, its after-school trio shuffled with the engine.
    static Plan planFor(int dayType, std::minstd_rand& engine);
    // The list shuffler: the minimal-standard generator seeded with the system clock's tick count
    // cut to 32 bits (the generator takes it modulo 2^31 - 1 and replaces 0 by 1).
    static std::minstd_rand makeShuffleEngine();
    // A uniform draw from 0 to highest.
    static uint32_t drawUniform(std::minstd_rand& engine, uint32_t highest);
    // For each position from the first to the second-to-last, a uniform draw j from 0 to the number
    // of positions after it, and a swap with the element j places further on when j is not 0.
    template <class T>
    static void shuffle(std::vector<T>& list, std::minstd_rand& engine) {
        for (size_t i = 0; i + 1 < list.size(); ++i) {
            const auto j = static_cast<size_t>(drawUniform(engine, static_cast<uint32_t>(list.size() - 1 - i)));
            if (j != 0) std::swap(list[i], list[i + j]);
        }
    }
};
