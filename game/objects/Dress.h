#pragma once
// A wearable item (a hat, a scarf or glasses) on the dress-up activity's rack. The player drags it
// onto the monster, which wears it in its slot (Monster::addDress places it every frame); a worn
// dress can be dragged off again, back onto the monster or away to throw it out. Dresses move
// without physics: a held dress chases the finger by itself each frame.
//
//   grab     only while the dress-up activity is on screen and active, the dress is touchable
//            and no other drag holds the lock, and only on the dress's box. It takes the lock,
//            grows to 1.2 and becomes the monster's follow target. A worn dress leaves the monster
//            for the activity at the same place on screen; a dress taken from the rack leaves a
//            dress of the same type but another design in its place.
//   move     the dress chases the finger: within 80 points it jumps onto it, and every frame it
//            covers 0.9 of what is left, along the direction taken at the last finger move.
//   release  over the monster's body (its box, 20 % taller upward) the monster wears it with
//            "woosh.mp3" and a reaction (lol, wow, ohh or surprise); elsewhere it shrinks away
//            with "woosh.mp3". Either way the monster stops looking at it (2 s later when worn).
//
// Frame "dress_" + type word + design + the day's suffix ("", "_farm", "_museum") + ".png";
// designs run 1 to 7 on the school day and 1 to 6 on the others. Every dress is named "dress".
// Only the finger that grabbed moves and releases the dress.

#include <string>

#include "engine/base/Geometry.h"
#include "game/monster/WornDress.h"
#include "game/objects/ContactObject.h"

namespace engine {
class Touch;
}

class Dress : public WornDress, public ContactObject {
public:
    // Points (not scaled by dsf).
    static constexpr float chaseSnapDistance = 80.0f;
    static constexpr float chaseFraction = 0.9f;
    static constexpr float heldScale = 1.2f;
    // The body's box is this much taller (upward) for a drop to count as on the monster.
    static constexpr float wearHeightFactor = 1.2f;

    // The dress for the selected kind of day, with its listener and its per-frame chase.
    static Dress* create(DressType type, int index);
    static std::string frameName(DressType type, int index, int dayKind);
    // How many designs a kind of day has: 7 at school, 6 on the farm and at the museum.
    static int designCount(int dayKind);

    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
    void onTouchCancelled(engine::Touch* touch);

    // The chase.
    void update(float dt) override;
    // A dress taken out of the scene while held gives the lock back.
    void cleanup() override;

    // The finger's point in the dress's parent's space, and the unit vector toward it taken at the
    // last finger move.
    engine::Vec2 chaseTarget;
    engine::Vec2 chaseDirection;
    // The touch that holds the dress (-1: none).
    int dragTouchId = -1;

protected:
    Dress() = default;

private:
    bool grabbable() const;
    void takeOffMonster(const engine::Vec2& finger);
    void leaveReplacementOnRack();
    void putOn();
};
