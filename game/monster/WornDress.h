#pragma once
// A dress as the monster wears it: a sprite with its slot (type) and design number (index), named
// "dress", placed by the monster every frame at the anchor of its slot. This is the monster's side
// of a dress; the dress prop that the player drags on and off (Dress, with its touch handling and
// its chase of the finger) derives from it.
//
// Frame "dress_" + the type's word + index + the day kind's suffix ("", "_farm", "_museum") +
// ".png". A hat's anchor is its bottom centre, the others' their centre.

#include <string>

#include "engine/base/Geometry.h"
#include "engine/render/Sprite.h"
#include "game/monster/DressInfo.h"

class WornDress : public engine::Sprite {
public:
    // dayKind: 0 school, 1 farm, 2 museum (picks the frame's suffix).
    static WornDress* create(DressType type, int index, int dayKind = 0);
    // "hat", "scarf", "glass"; another value logs "dress wrong dress type" and gives "".
    static std::string getTypeString(DressType type);

    // Thrown away: untouchable, shrinks to nothing (in 0.2 s with "woosh.mp3" when animated, at
    // once otherwise), then leaves its parent.
    void discard(bool animated);
    // Placements, each doing nothing while the dress chases a finger:
    // following, x = anchor.x (1 - squash.x) + shiftX - offset.x, y = anchor.y - squash.y - offset.y;
    void followUpdate(const engine::Vec2& anchor, const engine::Vec2& squash, float shiftX, const engine::Vec2& offset);
    // at rest only the height, y = anchor.y - squash.y - offset.y;
    void idleUpdate(const engine::Vec2& anchor, const engine::Vec2& squash, const engine::Vec2& offset);
    // back to the anchor in 0.2 s.
    void resetPosition(const engine::Vec2& anchor);

    DressInfo info() const { return DressInfo{type, index}; }

    DressType type = DressType::Hat;
    int index = 1;
    bool isWorn = false;
    bool isTouchable = true;
    bool isChasing = false;

protected:
    WornDress() = default;
};
