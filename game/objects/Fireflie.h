#pragma once
// A firefly of the farm's evening sky: an animated sprite that hovers in place and is caught by a
// tap, or by dragging it onto the lantern, where it then sits (drawn behind the lantern, taking no
// touches) until the activity sends it back into the sky. It is not a physics prop: the finger
// moves it by plain positioning.
//
// Fireflies take touches only while the activity is active, and then each its own, even while
// another is held by a second finger. `lockDrag` says a firefly is held; a touch that misses leaves
// it as it was. The monster looks at a held firefly and stops 1 s after it is let go.

#include "engine/render/Animation.h"
#include "game/objects/FollowableObject.h"

namespace engine {
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine

class Fireflie : public FollowableObject {
public:
    static constexpr float frameDelay = 0.075f;
    static constexpr int lanternSpotCount = 7;
    // The catch's fade into its lantern spot; a new round stops it.
    static constexpr int lanternMoveTag = 31;
    // Where caught fireflies sit, in the activity's space (x dsf).
    static const engine::Vec2 lanternSpots[lanternSpotCount];

    // A firefly is being held.
    static bool lockDrag;

    static Fireflie* create();
    bool init() override;
    // A new swallowing listener bound to the firefly's handlers (stored in touchListener).
    void activeTouchListener();

    engine::RefPtr<engine::Animation> flutterAnimation;
    bool isCaught = false;
    bool wasDragged = false;
    // The listener made by the last activeTouchListener, or null after a catch. Not owned.
    engine::EventListenerTouchOneByOne* touchListener = nullptr;

    // A firefly that leaves the scene while held gives the hold back.
    void cleanup() override;

protected:
    Fireflie() = default;

private:
    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
    void catchIntoLantern();
    void squashLantern(bool inside);
    bool isOverLantern(const engine::Vec2& worldPoint) const;

    bool held_ = false;
};
