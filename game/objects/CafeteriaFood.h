#pragma once
// A dish of the lunch conveyor. The activity lays it on the belt with its body disabled and moves
// it; the player drags it into the monster's open mouth. It differs from Food in four ways: the
// grab tests the picture's bounding box (not the physics shapes) and stops the belt's motion of
// the dish for good; the drag joint pulls more softly (dragForcePerMass); it has no spice specks;
// and an eaten dish is not removed but parked below the screen, where the activity's sweep
// replaces it with the next dish of the order.
//
//   on the belt (body off) -> held (joint, body on) -> released: eaten (into the mouth, hidden,
//   shrunk, teeth darker, parked at y -vH) or missed (the mouth closes, the monster is
//   disappointed 0.1 s later, the dish falls off the screen)
//
// Outlines are convex polygons in the picture's pixels from its bottom-left corner, already
// multiplied by dsf; the dish centres them on its body. The caller's outlines are left as they
// are, so one row's outlines can serve every picture of the row.

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/physics/PhysicsMaterial.h"
#include "game/objects/DraggableObject.h"

namespace engine {
class Touch;
}

class CafeteriaFood : public DraggableObject {
public:
    using Outline = std::vector<engine::Vec2>;

    static constexpr engine::PhysicsMaterial material{5.0f, 0.5f, 5.0f};
    // x dsf, points per second.
    static constexpr float velocityLimit = 2000.0f;
    static constexpr float linearDamping = 0.7f;
    static constexpr float dragForcePerMass = 30000.0f;
    static constexpr float globalZ = 3.0f;
    // Seconds: the flight into the mouth, the shrinking, the wait before the disappointment.
    static constexpr float flightTime = 0.3f;
    static constexpr float shrinkTime = 0.5f;
    static constexpr float disappointmentDelay = 0.1f;
    static constexpr float mouthAimFactor = 1.1f;

    // The two trailing numbers are accepted and not used.
    static CafeteriaFood* create(const std::string& frameName, const std::vector<Outline>& outlines, int, int);

    // --- Touch handlers -----------------------------------------------------------------------
    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);

    // The mouth test of a released dish.
    void update(float dt) override;

    // The mouth's box in world coordinates (empty without a monster).
    engine::Rect mouthBoxInWorld() const;
    // The centre of the dish's picture in world coordinates.
    engine::Vec2 centreInWorld() const;

    // Set by the release; consumed by the next frame's mouth test.
    bool isReleased = false;
    // Set when the dish goes into the mouth; never cleared.
    bool isEaten = false;

protected:
    CafeteriaFood() = default;

private:
    void init(const std::string& frameName, const std::vector<Outline>& outlines);
    void startEating();
    void miss();
    void park();
};
