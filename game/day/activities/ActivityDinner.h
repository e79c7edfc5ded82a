#pragma once
// Dinner, the first activity of every evening: a table with a plate, a salt and a pepper shaker,
// a cup of water and a shelf. Twelve dinner dishes come one at a time, each dropped from above the
// screen onto the table; the player may season it and feeds it to the monster, and the next one
// drops. Every evening adds the twelve dishes once more to the order and shuffles it, and the
// evening starts from its first entry; leaving and coming back within the evening goes on with the
// next dish (the uneaten one is cleared away).
//
// On the school day the dishes' bodies are built from outlines of their pictures; on the farm and
// museum days they come from the evening's shape file ("dinner_food" + n), with the school
// outlines as the fallback for a body the file lacks.

#include <vector>

#include "engine/base/Geometry.h"
#include "game/day/Activity.h"

namespace engine {
class Sprite;
}

class Food;
class Spice;
class WaterCup;

class ActivityDinner : public Activity {
public:
    static constexpr int numberOfFoods = 12;
    static constexpr int foodLocalZOrder = 3;
    static constexpr float slideDuration = 0.5f;

    static ActivityDinner* create();
    bool init() override;

    void load() override;
    void turnOn() override;
    void reset() override;
    void unload() override;

    // Drops the next dish above the table and returns it with its body still switched off.
    Food* addFood();
    // The dish for the current foodIndex: from outlines (school day) or the shape file.
    Food* getDaySchoolFood();
    Food* getFood();

    // The outlines of dish n (1 to 12) in its picture's pixels from the bottom-left corner,
    // unscaled.
    static const std::vector<std::vector<engine::Vec2>>& schoolOutline(int n);

    engine::Sprite* table = nullptr;
    int foodIndex = 0;
    Spice* salt = nullptr;
    Spice* pepper = nullptr;
    std::vector<int> foodOrder;
    engine::Sprite* plate = nullptr;
    WaterCup* waterCup = nullptr;

protected:
    ActivityDinner() = default;

private:
    Food* makeSchoolFood(int n);
    void shuffleFoodOrder();
    void onFoodEaten(Food* food);
};
