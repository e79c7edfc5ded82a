#pragma once
// A gem freed from a broken rock (node name "gem"), of kind 1 to 5 (picture "gem" + kind +
// ".png"). It sparkles (the sparks travel with it) and can be dragged about; it is not a food.
//
// Body: the outline of its kind, density 5, restitution 0.5, friction 5, velocity limit
// 2000 x dsf, rotation on, linear damping 0.7, switched on at creation; the rock gives it its
// contact-test mask. Node tag Monster::idleFollowTag.

#include "engine/physics/PhysicsMaterial.h"
#include "game/objects/DraggableObject.h"

class Gem : public DraggableObject {
public:
    static constexpr engine::PhysicsMaterial material{5.0f, 0.5f, 5.0f};
    static constexpr float velocityLimit = 2000.0f;  // x dsf
    static constexpr float linearDamping = 0.7f;
    static constexpr int numberOfKinds = 5;

    static Gem* create(int kind);
    bool init(int kind);

    int kind = 1;

protected:
    Gem() = default;
};
