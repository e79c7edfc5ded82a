#pragma once
// One of the six moles of the fair's whack-a-mole stand. The fair decides when a mole pops up
// (startJumping); the mole then rises 0.95 of its height in 0.1 to 0.3 s, stays up 0.5 to 5.4 s
// (hittable), and sinks back in 0.1 to 0.3 s. A tap while it is up knocks it down (0.5 s, then a
// new random picture), plays a boing, bursts a few particles, makes the monster look at it for
// 2 s and adds a point to the fair's score (up to 999); every tenth point starts the fair's win
// sequence. Taps on a mole that is not up, and taps during a win sequence, pass through.
//
// A mole is a child of the fair's back wall or counter, so the fair is its parent's parent. Every
// random choice draws from the platform random source.

#include <string>

#include "engine/base/Geometry.h"
#include "game/objects/FollowableObject.h"

namespace engine {
class ParticleSystem;
class Touch;
}  // namespace engine
class ActivityAfterSchoolFair;

class Mole : public FollowableObject {
public:
    // Of the mole's height.
    static constexpr float riseFactor = 0.95f;
    static constexpr float easePeriod = 2.5f;
    static constexpr float knockDownTime = 0.5f;
    static constexpr int maxScore = 999;
    static constexpr int winEvery = 10;

    static Mole* create();

    // Rises, stays up a while, sinks back (see the top of this file).
    void startJumping();
    bool onTouchBegan(engine::Touch* touch);

    // The fair this mole belongs to (its parent's parent), or null.
    ActivityAfterSchoolFair* fair() const;

    bool isHittable = false;
    bool isJumping = false;
    engine::ParticleSystem* hitParticle = nullptr;
    // The rest position in the hole, set by the fair after its layout.
    engine::Vec2 homePosition;
    std::string firstFrameName;
    std::string secondFrameName;

protected:
    Mole() = default;

private:
    // The initialiser (Node::init is left to the engine: the sprite initialisers call it).
    void build();
    // One of the two pictures, at random.
    const std::string& randomFrameName() const;
};
