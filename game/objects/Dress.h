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
// Only the finger that grabbed (dragTouchId) moves and releases the dress.

#include <string>

#include "engine/base/Geometry.h"
#include "game/monster/DressInfo.h"
#include "game/objects/DraggableObject.h"

namespace engine {
class Touch;
}

// A dress derives from DraggableObject for the follow and drag-lock protocols but moves without
// physics and handles its touches itself.
class Dress : public DraggableObject {
public:
    // Points (not scaled by dsf).
    static constexpr float chaseSnapDistance = 80.0f;
    static constexpr float chaseFraction = 0.9f;
    static constexpr float heldScale = 1.2f;
    // The body's box is this much taller (upward) for a drop to count as on the monster.
    static constexpr float wearHeightFactor = 1.2f;

    // The dress for the selected kind of day, with its listener and its per-frame chase.
    static Dress* create(DressType type, int index);
    // "hat", "scarf", "glass"; another value logs "dress wrong dress type" and gives "".
    static std::string getTypeString(DressType type);
    // dayKind: 0 school, 1 farm, 2 museum.
    static std::string frameName(DressType type, int index, int dayKind);
    // How many designs a kind of day has: 7 at school, 6 on the farm and at the museum.
    static int designCount(int dayKind);

    // Thrown away: untouchable, shrinks to nothing (in 0.2 s with "woosh.mp3" when animated, at
    // once otherwise), then leaves its parent.
    void discard(bool animated);

    // Placements of a worn dress by the monster, each doing nothing while the dress chases a
    // finger: following, x = anchor.x (1 - squash.x) + shiftX - offset.x and
    // y = anchor.y - squash.y - offset.y;
    void followUpdate(const engine::Vec2& anchor, const engine::Vec2& squash, float shiftX, const engine::Vec2& offset);
    // at rest only the height, y = anchor.y - squash.y - offset.y;
    void idleUpdate(const engine::Vec2& anchor, const engine::Vec2& squash, const engine::Vec2& offset);
    // back to the anchor in 0.2 s.
    void resetPosition(const engine::Vec2& anchor);

    DressInfo info() const { return DressInfo{type, index}; }

    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);

    // The chase.
    void update(float dt) override;
    // A dress taken out of the scene while held stops chasing and gives the lock back.
    void cleanup() override;

    // The slot it is worn in and the design number in its frame name.
    DressType type = DressType::Hat;
    int index = 1;
    // The monster has taken it.
    bool isWorn = false;
    // Cleared when the dress is being thrown away.
    bool isTouchable = true;
    // The finger has moved since the grab: the chase runs and the monster's placing leaves the
    // dress alone.
    bool isChasing = false;
    // The finger's point in the dress's parent's space, and the unit vector toward it taken at the
    // last finger move.
    engine::Vec2 chaseTarget;
    engine::Vec2 chaseDirection;

protected:
    Dress() = default;

private:
    bool grabbable() const;
    void takeOffMonster(const engine::Vec2& finger);
    void leaveReplacementOnRack();
    void putOn();
};
