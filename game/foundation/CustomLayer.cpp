/*
 * Flips and reports one input flag; subclasses can override activate but not deactivate.
 */
#include "game/foundation/CustomLayer.h"

void CustomLayer::turnOn() {}

void CustomLayer::turnOff() {}

void CustomLayer::activate() { active = true; }

void CustomLayer::deactivate() { active = false; }

bool CustomLayer::isActive() const { return active; }
