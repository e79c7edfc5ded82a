#pragma once
// The egg of the apple-pie recipe: a draggable prop that drops onto the table at the activity's
// turn-on. Once it lies in the bowl it shrinks away and the flour drops in.

#include <string>
#include <vector>

#include "game/objects/DraggableObject.h"

class ActivityFarmApplePie;

namespace engine {
class PhysicsBody;
class Touch;
}  // namespace engine

class Egg : public DraggableObject {
public:
    static constexpr int ingredientTag = 1;
    static constexpr float velocityLimit = 1000.0f;  // x dsf
    static constexpr float shrinkTime = 0.2f;

    static Egg* create();
    bool init() override;
    void update(float dt) override;

    // The three convex outlines of the egg's picture (pixels from its bottom-left corner); the apple
    // shares them.
    static const std::vector<std::vector<engine::Vec2>>& outlines();
    // A body of those outlines for a picture of this size: density 5, restitution 0.5, friction 5,
    // rotation allowed, velocity limit 1000 x dsf, masks 4, disabled.
    static engine::PhysicsBody* makeBody(const engine::Size& pictureSize);

protected:
    Egg() = default;
    // The picture, the body, the listener, the name, the tag, the per-frame update.
    void initIngredient(const std::string& frame, const std::string& name);
    // The ingredient lies in the bowl: it shrinks away, sounds, and the recipe goes on.
    void dropIntoBowl();
    // The recipe's next step: the egg lets the flour fall in.
    virtual void nextStep(ActivityFarmApplePie& activity);
    // Collision mask given once it has shrunk away.
    std::uint32_t collisionAfterBowl = 8;
};
