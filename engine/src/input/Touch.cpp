/*
 * Creates touches handed to the autorelease pool, and tracks where each began, was before and is
 * now.
 */
#include "engine/input/Touch.h"

namespace engine {

Touch* Touch::create(int id) {
    auto* touch = new Touch(id);
    touch->autorelease();
    return touch;
}

void Touch::begin(const Vec2& location) {
    location_ = previous_ = start_ = location;
}

void Touch::moveTo(const Vec2& location) {
    previous_ = location_;
    location_ = location;
}

}  // namespace engine
