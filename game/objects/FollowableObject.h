#pragma once
// A sprite the monster's gaze can follow. The stage monster looks at the object while it is its
// `followTarget`: the eyes turn to the object and the body leans toward it (leanDirection 1) or
// away from it (-1). The monster holds the target weakly: an object that is destroyed or leaves
// the scene is no target any more.
//
// The follow protocol, used by every prop (the helpers below carry it out on the stage monster):
//   start  stop the monster's pending end of following (action tag Monster::stopFollowActionTag)
//          and make the object its followTarget;
//   end    Monster::stopFollow() at once, or 2 s later through an action on the monster tagged
//          Monster::stopFollowActionTag, which a new start cancels.
//
// create() gives an invisible object of the picture "dirt.png": a pure gaze target that its owner
// moves about (the menus, the hot-air balloon, the volcano).

#include "engine/render/Sprite.h"

class GameLayer;
class Monster;

class FollowableObject : public engine::Sprite {
public:
    // Seconds the monster keeps looking at a prop after it is let go.
    static constexpr float followEndDelay = 2.0f;

    static FollowableObject* create();

    // Whether the object's physics body may turn: a subclass applies it when it builds its body,
    // and the release of a drag applies it again.
    bool rotationEnabled = false;
    // Whether a grab makes the object the monster's followTarget (and the release ends it).
    bool monsterFollows = true;
    // Handed to the monster's lean: 1 toward the object, -1 away from it.
    int leanDirection = 1;

    // --- The stage and its monster ---------------------------------------------------------
    // The stage (GameScene's gameLayer), or null when there is none.
    static GameLayer* stage();
    // The stage's monster, or null.
    static Monster* stageMonster();

    // --- The follow protocol on the stage monster (each does nothing without one) ----------
    // The monster looks at the target from now on; its pending end of following is cancelled.
    static void startFollow(engine::Node* target);
    // The monster stops following at once.
    static void stopFollowNow();
    // The monster stops following after `seconds`, unless a new start comes first. A pending end
    // is replaced, never stacked.
    static void stopFollowAfter(float seconds = followEndDelay);
    // Cancels a pending end of following.
    static void cancelPendingStopFollow();

protected:
    FollowableObject() = default;
};
