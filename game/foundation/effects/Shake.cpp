/*
 * Places the target at a random angle and radius around its captured start on each update. The
 * start is taken on the first update and restored at the end or on an early stop.
 */
#include "game/foundation/effects/Shake.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "engine/scene/Node.h"

namespace {

// A value of rand() as a fraction in [0, 1).
double randomFraction() { return static_cast<double>(std::rand()) / (static_cast<double>(RAND_MAX) + 1.0); }

}  // namespace

Shake* Shake::create(float duration, float outerRadius, float innerRadius) {
    // A fixed ring is a moving one whose start and end radii are equal.
    return create(duration, outerRadius, outerRadius, innerRadius, innerRadius);
}

Shake* Shake::create(float duration, float outerStart, float outerEnd, float innerStart, float innerEnd) {
    auto* shake = new Shake();
    shake->initWithDuration(duration);
    shake->outerStart = outerStart;
    shake->outerEnd = outerEnd;
    shake->innerStart = innerStart;
    shake->innerEnd = innerEnd;
    shake->needsStart = true;
    shake->autorelease();
    return shake;
}

void Shake::update(float t) {
    if (!target_) return;
    if (needsStart) {
        startX = target_->getPositionX();
        startY = target_->getPositionY();
        needsStart = false;
    }
    if (t >= 1.0f) {
        target_->setPosition(startX, startY);
        return;
    }
    double angle = 2.0 * std::numbers::pi * randomFraction();
    float outer = outerStart + (outerEnd - outerStart) * t;
    float inner = innerStart + (innerEnd - innerStart) * t;
    // With outer radii 10 to 0 and inner 4 to 0, t = 0.5 gives a ring from 2 to 5, and the radius
    // falls in between.
    double radius = inner + randomFraction() * (outer - inner);
    target_->setPosition(startX + static_cast<float>(std::cos(angle) * radius),
                         startY + static_cast<float>(std::sin(angle) * radius));
}

void Shake::stop() {
    // Before the first update no start is captured, and restoring would move the node to 0, 0.
    if (target_ && !needsStart) target_->setPosition(startX, startY);
    engine::ActionInterval::stop();
}
