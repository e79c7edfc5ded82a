#pragma once
// One point of a verlet rope: its position and its position before the last step (their
// difference is the point's velocity per step). Gravity is shared by every point.

#include <utility>

struct VPoint {
    float x = 0;
    float y = 0;
    float oldX = 0;
    float oldY = 0;

    static float gravityX;
    static float gravityY;
    static void setGravity(float gx, float gy);
    static std::pair<float, float> getGravity();

    // Puts the point here at rest (the previous position too).
    void setPos(float newX, float newY);
    // Shifts the position by gravity x dt; the previous position stays, so the shift becomes velocity.
    void applyGravity(float dt);
    // x -= a * b, y -= a * c.
    void applyGravity(float a, float b, float c);
    // x -= a, y -= b.
    void applyGravityxdt(float a, float b);
    // The verlet step: keeps the horizontal velocity, damps the vertical one to 0.8.
    void update();
};
