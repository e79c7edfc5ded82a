#pragma once
// One horn of the monster: frame "ant" + number + "_1.png", tinted. The monster places it every
// frame: squash = (u, e) from the body, holderSquash = (v, m) from the breathing holder, shiftX
// from the body's lean.

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/Sprite.h"

class MonsterHorn : public engine::Sprite {
public:
    static MonsterHorn* create(int horn, const engine::Color3B& colour);

    // At rest: x = rest.x + shiftX, y = rest.y - e - m.
    void idleUpdate(const engine::Vec2& rest, const engine::Vec2& squash, float shiftX,
                    const engine::Vec2& holderSquash);
    // Following: x = rest.x (1 - u) + shiftX - v, y = rest.y - e - m.
    void followUpdate(const engine::Vec2& rest, const engine::Vec2& squash, float shiftX,
                      const engine::Vec2& holderSquash);
    // Back to the rest point in 0.2 s.
    void resetPosition(const engine::Vec2& rest);

protected:
    MonsterHorn() = default;
};
