#pragma once
// The paper cup of water on the lunch and dinner tables. It is pressed, not dragged: while a
// finger holds it, the water fills it (0.45 s) and the monster drinks, looking at the cup; once
// the finger has lifted and the cup is full, the water drains back (0.45 s) and the monster stops
// drinking. A finger that lifts during the filling lets the fill finish; the drain starts on the
// frame after. The press holds the drag lock, so nothing else can be grabbed meanwhile.
//
//   empty -> filling (press) -> full (isFull) -> draining (released and full) -> empty
//
// A press counts on the cup or on the water picture beside it, and only while no water animation
// runs and the stage monster is Idle. The cup has no physics body.

#include "engine/base/Ref.h"
#include "game/objects/FollowableObject.h"

namespace engine {
class Animation;
class Touch;
}  // namespace engine

class WaterCup : public FollowableObject {
public:
    static constexpr int waterFrames = 9;
    // Seconds per water frame.
    static constexpr float frameDelay = 0.05f;
    // The tag of the drain on the water.
    static constexpr int drainActionTag = 1;

    static WaterCup* create();

    bool onTouchBegan(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
    // Starts the drain once the cup is full and the finger has lifted.
    void update(float dt) override;

    // The water picture (a child, behind the cup).
    engine::Sprite* water = nullptr;
    // The fill: "lunch_water1.png" to "lunch_water9.png"; the drain plays it backwards.
    engine::RefPtr<engine::Animation> fillAnimation;
    bool isFull = false;
    bool isReleased = false;

protected:
    WaterCup() = default;

private:
    // The initialiser (Node::init is left to the engine: the sprite initialisers call it).
    void build();
    bool isHit(const engine::Touch* touch) const;
};
