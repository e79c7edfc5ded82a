#pragma once
// A pillow thrown into the air at the karate lesson; the eleventh one made, and then every tenth,
// is a piano. It spins, flies on the impulse its activity gives it through everything (its body
// collides with nothing), and removes itself 5 s after it enters the scene. A tap bursts it:
// a pillow scores a point on its activity's board (up to 999), with feathers, a reaction of the
// monster and "pillow.mp3"; a piano scores nothing, makes the monster laugh and plays a chord.
// The tap is never claimed, so one finger chops every brick under it.
//
// The activity reads isPiano right after making a brick and when it turns off; it resets the
// counter brickNumber. FruitToCatch is this class's twin for the fruit catcher.

#include "engine/base/Geometry.h"
#include "engine/physics/PhysicsMaterial.h"
#include "game/objects/DraggableObject.h"

namespace engine {
class Node;
class ParticleSystem;
class Touch;
}  // namespace engine

class Brick : public DraggableObject {
public:
    // The body, in points (not scaled by the art profile), and its material: density 0 takes the
    // engine's default mass.
    static constexpr engine::Size bodySize{100, 200};
    static constexpr engine::PhysicsMaterial material{0.0f, 1.0f, 0.1f};
    // Seconds from entering the scene to leaving it.
    static constexpr float lifetime = 5.0f;
    static constexpr int maxScore = 999;

    // Bricks made since the counter was last reset; above 9, the next brick is a piano.
    static int brickNumber;

    static Brick* create();

    bool onTouchBegan(engine::Touch* touch);

    // The burst of a brick, at a point of the parent (removed when finished).
    static engine::ParticleSystem* makeBurst(bool piano, engine::Node* parent, engine::Vec2 at);

    bool isPiano = false;

    void onEnter() override;

protected:
    Brick() = default;

private:
    // The initialiser (Node::init is left to the engine: the sprite initialisers call it).
    void build();
    bool removalStarted_ = false;
};
