#pragma once
// One of the two rubber ducks by the sink. Grabbed, it squeaks ("rubberduckN.mp3", at most one
// squeak every 0.2 s), squashes and makes the monster react (lol, wow, ohh or surprise); held over
// the monster's mouth it disgusts the monster, and moved away or let go it ends the disgust.
//
// Its body: on the farm and museum evenings the named body "bath_duck" of the evening's shape file
// (the stage loads it); otherwise two convex polygons of the duck's picture. Density 5, bounce 0.5,
// friction 5, velocity limit 2000 x dsf, rotation allowed, angular damping 0.7. The body is
// disabled until the activity's turn-on enables it.

#include "engine/physics/PhysicsMaterial.h"
#include "game/objects/DraggableObject.h"

namespace engine {
class Touch;
}

class RubberDuck : public DraggableObject {
public:
    static constexpr engine::PhysicsMaterial material{5.0f, 0.5f, 5.0f};
    static constexpr float velocityLimit = 2000.0f;
    static constexpr float angularDamping = 0.7f;
    static constexpr const char* frameName = "bath_duck.png";
    static constexpr const char* shapeName = "bath_duck";

    static RubberDuck* create();

    // The squeak and the monster's reaction.
    void quack();
    // Builds and attaches the body (see the top of this file), disabled.
    void initPhysicsBody();

    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);

    // The squeak now playing (for 0.2 s), or the invalid id.
    int quackAudioId = ContactObject::noSound;

protected:
    RubberDuck() = default;

private:
    bool initDuck();
    // The body of the two polygons.
    engine::PhysicsBody* makePolygonBody() const;
};
