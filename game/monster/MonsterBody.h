#pragma once
// The monster's body picture. It squashes and stretches for the reactions (scale actions tagged
// reactionActionTag; a new reaction stops the running one first), leans toward or away from a
// followed prop through its horizontal skew, and its bounding box is the monster's hit area.
// It sits alone in a breathing holder node, so its own scale is free for the reactions.

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/Sprite.h"

namespace engine {
class Touch;
}

class MonsterBody : public engine::Sprite {
public:
    // Tag of the reaction squashes (the same number as the monster's wake-up tag).
    static constexpr int reactionActionTag = 100;
    // Tag of the scale back to rest.
    static constexpr int resetActionTag = 101;

    // Frame "body" + body + ".png"; tinted with the colour only for bodies 1 to 5 (the king's and
    // the twins' bodies keep the colours of their art).
    static MonsterBody* create(int body, const engine::Color3B& colour);

    // Whether the touch, in the coordinates of the body's parent, lies inside the body's box.
    bool hitTest(const engine::Touch* touch) const;

    // One frame of stretch and lean toward the point p (stage coordinates); leanDirection 1
    // leans toward it, -1 away from it.
    void followUpdate(const engine::Vec2& p, int leanDirection);
    // Back to scale 1 and no skew in 0.2 s.
    void resetPosition();
    // Scale 1, no skew and no disgust lean at once; every action stopped.
    void reset();

    void eat();
    void yawn();
    void lol();
    void wow();
    void drink(bool stop);
    void squeezeEyes();
    // The extra lean while disgusted: 4 degrees times direction (+1 or -1), or none with undo.
    void disgust(bool undo, int direction);

    float disgustLean = 0;

protected:
    MonsterBody() = default;

private:
    void runReaction(engine::Action* action, bool stopsReturnToRest);
};
