#pragma once
// A fossil dug out of a rift: a draggable box that falls out of the rock and tumbles; the monster
// watches it while it is dragged and looks away as soon as it is let go. Named "fossil", by which
// the dig site counts its fossils and removes them. Picture "fossil_<kind>_4a.png" or "..._4b.png".

#include "game/objects/DraggableObject.h"

namespace engine {
class Touch;
}

class Fossil : public DraggableObject {
public:
    static constexpr float velocityLimit = 2000.0f;  // x dsf
    static constexpr float bodyOffsetY = -50.0f;     // x dsf
    static constexpr float linearDamping = 0.7f;

    static Fossil* create(int kind);
    bool init(int kind);

protected:
    Fossil() = default;

private:
    bool onTouchBegan(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
};
