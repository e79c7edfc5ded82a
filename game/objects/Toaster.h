#pragma once
// The breakfast toaster. A bagel waits in its slot (a Food of the breakfast, named "bagle", that
// cannot be grabbed there); a tap on the toaster pushes the lever and the bagel down, and 2 s later
// the bagel pops out up and to the right with a random push, to be fed to the monster like any
// food. At most maxBagels are out at once; eating one lets the toaster prepare the next (the
// breakfast's hand-over lowers bagelsOut and calls prepareNewBagle).
//
// From the tap the monster looks at the bagel for 5 s. A toast cycle lasts 2.3 s, from the tap to
// the lever's return; taps during it, or with maxBagels out, are claimed and do nothing, and so is
// a tap while no bagel waits (after a reset, until the next prepareNewBagle).
//
// The toaster stands on the table on a box body (masks 0x10: the table and the walls stop it, the
// foods pass); the stage's contact handler sounds its impacts ("toaster.mp3").

#include <functional>

#include "engine/base/Ref.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "game/objects/ContactObject.h"

namespace engine {
class Touch;
}
class Food;

class Toaster : public engine::Node, public ContactObject {
public:
    static constexpr engine::PhysicsMaterial material{5.0f, 0.5f, 5.0f};
    // The lever's and the bagel's travel, a fraction of the toaster's height.
    static constexpr float pushFraction = 0.3f;
    // Seconds: the push down, the toasting, the lever's return, the wait before a popped bagel can
    // be grabbed, and how long the monster looks at the bagel from the tap.
    static constexpr float pushTime = 0.2f;
    static constexpr float toastTime = 2.0f;
    static constexpr float returnTime = 0.1f;
    static constexpr float grabDelay = 0.5f;
    static constexpr float lookTime = 5.0f;

    static Toaster* create();

    // A new bagel rises into the slot, unless one is waiting.
    void prepareNewBagle();
    // Stops everything and puts the lever back; the waiting bagel is forgotten (the breakfast's
    // reset removes the bagels). bagelsOut is left to the breakfast's prepare.
    void reset();

    bool onTouchBegan(engine::Touch* touch);

    engine::Sprite* lever = nullptr;
    // Bagels popped and not yet eaten.
    int bagelsOut = 0;
    // The bagel in the slot, a child of the toaster's parent; held weakly.
    engine::WeakRef<Food> waitingBagel;
    bool isToasting = false;
    // The toaster's body: its box is the tap area and its height scales every move.
    engine::Sprite* toasterSprite = nullptr;
    int maxBagels = 4;
    // Given to every new bagel as its Food::onEaten (the breakfast's hand-over).
    std::function<void(Food*)> bagelHandOver;

protected:
    Toaster() = default;

private:
    bool initToaster();
    float toasterHeight() const;
    engine::Vec2 leverRest() const;
    void startToasting(Food* bagel);
    void pop();
};
