#pragma once
// The farm day's baking outing: a kitchen table with a microwave and four ingredients that drop
// onto the table one after the other as the recipe goes on (egg into the bowl, flour poured over
// it, apple into it, the bowl into the open microwave). The baked pie is fed to the monster; eating
// it brings a new set of ingredients 4 s later, so the recipe can be played again and again.

#include "game/day/Activity.h"

namespace engine {
class Sprite;
}
class Apple;
class Bowl;
class Egg;
class Flour;
class Microwave;

class ActivityFarmApplePie : public Activity {
public:
    static constexpr int ingredientTag = 1;
    static constexpr float slideTime = 0.5f;
    static constexpr float newRecipeDelay = 4.0f;
    static constexpr int newRecipeActionTag = 35;

    static ActivityFarmApplePie* create();

    void load() override;
    void turnOn() override;
    void turnOff() override;
    void reset() override;
    void unload() override;

    // A fresh set of ingredients above the screen, bodies off.
    void addFood();
    // Every ingredient and pie goes.
    void removeIngredients();
    // A new set 4 s from now (the pie is being eaten).
    void resetIngredients();

    Microwave* microwave = nullptr;
    Bowl* bowl = nullptr;
    Egg* egg = nullptr;
    Apple* apple = nullptr;
    Flour* flour = nullptr;
    engine::Sprite* table = nullptr;

protected:
    ActivityFarmApplePie() = default;
    bool init() override;

private:
    void dropBowlAndEgg();
    void placeProps();
};
