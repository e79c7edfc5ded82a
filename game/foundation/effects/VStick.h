#pragma once
// A distance constraint between two neighbouring rope points (not owned), with the rest length
// the points had when the stick was made.

struct VPoint;

struct VStick {
    VStick(VPoint* a, VPoint* b);

    // One relaxation: moves the points toward the rest length, half the error each, leaving a
    // kept end where it is. Two points at the same place give no direction and are left alone.
    void contractAtBeginningAndEnd(bool keepA, bool keepB);

    VPoint* pointA = nullptr;
    VPoint* pointB = nullptr;
    float restLength = 0;
};
