/*
 * Keeps two points at the distance they had at construction by moving the free ends along their
 * connecting line.
 */
#include "game/foundation/effects/VStick.h"

#include <cmath>

#include "game/foundation/effects/VPoint.h"

VStick::VStick(VPoint* a, VPoint* b) : pointA(a), pointB(b) {
    restLength = std::hypot(b->x - a->x, b->y - a->y);
}

void VStick::contractAtBeginningAndEnd(bool keepA, bool keepB) {
    float dx = pointB->x - pointA->x;
    float dy = pointB->y - pointA->y;
    float h = std::sqrt(dx * dx + dy * dy);
    if (!(h > 0.0f) || !std::isfinite(h)) return;
    // Rest 10 at distance 14 along x gives cx = -2, so free ends close in by 2 each.
    float factor = (restLength - h) / h * 0.5f;
    float cx = dx * factor;
    float cy = dy * factor;
    if (!keepA) {
        pointA->x -= cx;
        pointA->y -= cy;
    }
    if (!keepB) {
        pointB->x += cx;
        pointB->y += cy;
    }
}
