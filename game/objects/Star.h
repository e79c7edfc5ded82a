#pragma once
// The shooting star of the planetarium: dropped from above the screen, it falls (at most
// velocityLimit x dsf), spins and leaves a trail of sparkles; a tap catches it for a point.
//
// Like the thrown bricks and fruits it passes through everything (masks 0), removes itself 5 s
// after it enters the scene, and its tap never claims the touch, so two stars under one finger are
// both caught. The planetarium makes each new star the monster's follow target; a star that has
// left the scene is no target any more (the monster holds its target weakly).
//
// A catch: the activity's score grows by one up to maxScore, a burst of "starTap.plist", a
// reaction of the monster (random % 3: surprise, wow, ohh), "Star_caught.mp3", the monster stops
// following, the board shows the score, and the star leaves.

#include "game/objects/DraggableObject.h"

namespace engine {
class ParticleSystem;
class Touch;
}  // namespace engine

class Star : public DraggableObject {
public:
    static constexpr float velocityLimit = 800.0f;  // x dsf
    static constexpr float lifetime = 5.0f;         // seconds in the scene
    static constexpr int maxScore = 999;

    static Star* create();

    // Which of the three pictures "planetarium_star<n>on.png", 1 to 3.
    int starKind = 1;
    // The sparkles left behind (a child, behind the star).
    engine::ParticleSystem* trail = nullptr;

protected:
    Star() = default;
    bool init() override;

private:
    bool onTouchBegan(engine::Touch* touch);
};
