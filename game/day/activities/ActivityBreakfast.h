#pragma once
// The second morning activity: the monster sits behind a table with a toaster on it. Breakfast
// foods drop one at a time onto the table, eight fruits in a shuffled order, then a cupcake (a
// treat), then the same order again; a new one comes only when the last one has been eaten. A tap
// on the toaster toasts a bagel that pops out to be fed as well (at most four out at once).
//
// The table and the toaster rise from below the screen at the turn-on (0.5 s); the first food
// drops when the table is up, the first bagel rises into the toaster 0.4 s after the toaster's
// body is enabled, and the activity takes touches from then on (0.9 s after the turn-on began).
// The foods are direct children of the activity; a food eaten here hands over to the next one
// (onEaten): the next breakfast food, or for a bagel a new one from the toaster.

#include <vector>

#include "game/day/Activity.h"

namespace engine {
class Sprite;
}
class Food;
class Toaster;

class ActivityBreakfast : public Activity {
public:
    static constexpr int fruitCount = 8;
    // Seconds: the rise of the table and the toaster, and the wait from the toaster's landing body
    // to its first bagel.
    static constexpr float riseTime = 0.5f;
    static constexpr float bagelDelay = 0.4f;
    static constexpr float riseFraction = 0.8f;
    static constexpr float elasticPeriod = 0.7f;

    static ActivityBreakfast* create();

    void load() override;
    void prepare() override;
    void turnOn() override;
    void turnOff() override;
    void reset() override;
    // The base unload; the prop fields are forgotten with the children.
    void unload() override;

    // Makes the breakfast food at nextFruit (the cupcake after the eighth fruit), drops it from
    // above the screen with its body disabled, and moves nextFruit on.
    Food* addFruit();

    // The fruit numbers 0 to 7, shuffled by each load.
    std::vector<int> fruitOrder;
    // The next food in fruitOrder; fruitOrder's length means the cupcake.
    int nextFruit = 0;
    Toaster* toaster = nullptr;
    // The table, carrying the edge box on which the foods land.
    engine::Sprite* table = nullptr;

protected:
    ActivityBreakfast() = default;

private:
    bool initBreakfast();
    void foodEaten(Food* food);
    void bagelEaten(Food* food);
    void showBackButton();
};
