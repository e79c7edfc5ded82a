/*
 * Steps one damped spring; the freshly changed speed moves the height in the same step.
 */
#include "game/foundation/effects/WaterColumn.h"

bool WaterColumn::initWithTargetHeight(float target, float startHeight, float startSpeed) {
    targetHeight = target;
    height = startHeight;
    speed = startSpeed;
    return true;
}

void WaterColumn::update(float dampening, float tension) {
    speed += tension * (targetHeight - height) - dampening * speed;
    // The order matters: the old speed would lag one step.
    height += speed;
}
