#pragma once
// One blushing cheek of the monster: frame "cheek1.png". The monster keeps it transparent and
// fades it in and out after a burp; it is placed every frame like a horn.

#include "engine/base/Geometry.h"
#include "engine/render/Sprite.h"

class MonsterCheek : public engine::Sprite {
public:
    static MonsterCheek* create();

    // At rest: x = rest.x + shiftX, y = rest.y - e - m.
    void idleUpdate(const engine::Vec2& rest, const engine::Vec2& squash, float shiftX,
                    const engine::Vec2& holderSquash);
    // Following: x = rest.x (1 - u) + shiftX - v, y = rest.y - e - m.
    void followUpdate(const engine::Vec2& rest, const engine::Vec2& squash, float shiftX,
                      const engine::Vec2& holderSquash);
    // Back to the rest point in 0.2 s.
    void resetPosition(const engine::Vec2& rest);

protected:
    MonsterCheek() = default;
};
