/*
 * Moves a rope point by verlet steps, where velocity is only the gap between current and previous
 * position.
 */
#include "game/foundation/effects/VPoint.h"

float VPoint::gravityX = 0.0f;
float VPoint::gravityY = 9.8f;

void VPoint::setGravity(float gx, float gy) {
    gravityX = gx;
    gravityY = gy;
}

std::pair<float, float> VPoint::getGravity() { return {gravityX, gravityY}; }

void VPoint::setPos(float newX, float newY) {
    x = oldX = newX;
    y = oldY = newY;
}

void VPoint::applyGravity(float dt) {
    // Gravity is subtracted, so a positive gravityY lowers y.
    x -= gravityX * dt;
    y -= gravityY * dt;
}

void VPoint::applyGravity(float a, float b, float c) {
    x -= a * b;
    y -= a * c;
}

void VPoint::applyGravityxdt(float a, float b) {
    x -= a;
    y -= b;
}

void VPoint::update() {
    float beforeX = x;
    float beforeY = y;
    x = x + (x - oldX);
    // With y = 10 and oldY = 12 the point moves by -2 * 0.8 to 8.4, and oldY becomes 10.
    y = static_cast<float>(static_cast<double>(y) + static_cast<double>(y - oldY) * 0.8);
    oldX = beforeX;
    oldY = beforeY;
}
