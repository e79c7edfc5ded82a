#pragma once
// Lunch, on every kind of day. Two table pictures form an endless conveyor belt running from right
// to left along the bottom of the screen; dishes (CafeteriaFood) ride on it in an order shuffled
// once per load (16 school dishes, 12 farm or museum dishes), and the player drags them into the
// monster's mouth. A cup of water (WaterCup) stands on a shelf at the right.
//
//   load     background (the day kind's), the two tables below the screen, the cup, the shelf;
//            the order of dishes shuffled
//   prepare  ten dishes laid out below the screen, the order restarted
//   turnOn   tables and dishes rise 0.8 H in 0.5 s, then the belt runs left one canvas width per
//            5 s and the sweep starts
//   sweep    every frame: a dish that left the screen on the left, fell, or was eaten and parked
//            below the screen is replaced by the next dish of the order, at the end of the line
//   turnOff  tables and belt dishes sink 0.8 H in 0.5 s, then the row of activities slides
//   reset    tables back, every dish gone
//
// The dish table: row n of the order is a school, farm or museum picture by the day kind (rows 13
// to 16 only at school); a row's outlines serve all its pictures.

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "game/day/Activity.h"
#include "game/objects/CafeteriaFood.h"

namespace engine {
class Sprite;
}
class WaterCup;

class ActivityCafeteria : public Activity {
public:
    static constexpr int schoolDishes = 16;
    static constexpr int outingDishes = 12;
    // Dishes laid out at prepare.
    static constexpr int preparedDishes = 10;
    // Seconds: the belt runs one canvas width in beltTime; tables rise and sink in slideTime.
    static constexpr float beltTime = 5.0f;
    static constexpr float slideTime = 0.5f;
    // The row drawn smaller (sprite and outline).
    static constexpr int smallRow = 15;
    static constexpr float smallRowScale = 0.8f;

    static ActivityCafeteria* create();

    void turnOn() override;
    void turnOff() override;
    void load() override;
    void prepare() override;
    void reset() override;
    void unload() override;
    // The sweep.
    void update(float dt) override;

    // The next dish of the order, placed after the last one on the belt. The sprite is not read;
    // the numbers are handed to the dish.
    CafeteriaFood* addFood(engine::Sprite* sprite, int slot, int unused);

    // The picture of a row (1-based) on a kind of day; empty for a row the day kind lacks.
    static std::string dishFrameName(int row, int dayType);
    // A row's outlines, in the picture's pixels x dsf.
    static std::vector<CafeteriaFood::Outline> dishOutlines(int row);

    std::vector<int> foodOrder;
    unsigned int foodOrderIndex = 0;
    WaterCup* waterCup = nullptr;
    engine::Sprite* firstTable = nullptr;
    engine::Sprite* secondTable = nullptr;
    // The dish added last, after which the next one is placed (weak: the sweep may remove it).
    engine::WeakRef<CafeteriaFood> lastFood;

protected:
    ActivityCafeteria() = default;

private:
    bool init() override;
    // The rightmost dish still riding on the belt, or null.
    CafeteriaFood* lastDishOnBelt() const;
};
