/*
 * An Egg with its own picture, name and collision value, whose follow-up step opens the microwave
 * when the activity has one.
 */
#include "game/objects/Apple.h"

#include "game/day/activities/ActivityFarmApplePie.h"
#include "game/objects/Microwave.h"

Apple* Apple::create() {
    auto* apple = new Apple();
    apple->init();
    apple->autorelease();
    return apple;
}

bool Apple::init() {
    collisionAfterBowl = 0x10;
    initIngredient("fruit_apple.png", "apple");
    return true;
}

void Apple::nextStep(ActivityFarmApplePie& activity) {
    if (activity.microwave) activity.microwave->changeStatus(Microwave::State::Open);
}
