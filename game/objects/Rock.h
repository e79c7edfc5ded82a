#pragma once
// A rock of the minerals activity (node name "rock"). Every touch that takes hold of it is a tap:
// the rock knocks, puffs dirt and cracks one stage further (new picture, new outline); the third
// tap breaks it: it hides, three debris pieces fly off through everything and vanish after 2 s,
// and a Gem of a random kind appears where it lay. The first gem of a kind since the activity was
// reset pops its collection slot into view. The monster reacts to every find, and the activity
// drops the next rock at once. Between taps a rock can be dragged like any prop.
//
// The tap that breaks the rock also ends its drag: the hidden rock keeps no joint, finger anchor
// or drag lock, and the monster stops looking at it.
//
// Pictures "stone" + type + "_" + stage + ".png"; debris "stone" + type + "_4" + a, b or c +
// ".png". Body: the stage's outline, density 5, restitution 0.5, friction 5, velocity limit
// 2000 x dsf, rotation on, linear damping 0.7, made switched off, masks PhysicsCategories::rock
// (again after every crack). Node tag Monster::idleFollowTag.

#include "engine/physics/PhysicsMaterial.h"
#include "game/objects/DraggableObject.h"

class Rock : public DraggableObject {
public:
    static constexpr engine::PhysicsMaterial material{5.0f, 0.5f, 5.0f};
    static constexpr float velocityLimit = 2000.0f;  // x dsf
    static constexpr float debrisVelocityLimit = 1200.0f;  // x dsf
    static constexpr float debrisSpeed = 1000.0f;  // x dsf
    static constexpr float debrisLifetime = 2.0f;
    static constexpr float linearDamping = 0.7f;

    static Rock* create();
    bool init() override;

    // The rock's design (always 1).
    int type = 1;
    // The crack stage shown: 1 to 3, 4 once broken.
    int stage = 1;
    int breakStage = 4;

protected:
    Rock() = default;

private:
    bool onTouchBegan(engine::Touch* touch);
    void setShapesOfStage(int shown);
    void breakApart();
    std::string frameName(const std::string& suffix) const;
};
