#pragma once
// The mixing bowl of the apple-pie recipe: it drops onto the table at the turn-on and catches the
// egg, the flour and the apple; let go over the open microwave, it goes in and the baking starts.

#include "game/objects/DraggableObject.h"

namespace engine {
class Touch;
}

class Bowl : public DraggableObject {
public:
    static constexpr int ingredientTag = 1;
    static constexpr float velocityLimit = 1000.0f;  // x dsf
    static constexpr float shrinkTime = 0.2f;

    static Bowl* create();
    bool init() override;
    // Three convex outlines following the picture (a wall, the bottom, a wall: the inside is
    // hollow); density 5, restitution 0.5, friction 5, no rotation, masks 4, disabled.
    void addPhysicsBody();

protected:
    Bowl() = default;

private:
    void onTouchEnded(engine::Touch* touch);
};
