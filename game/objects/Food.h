#pragma once
// The edible prop. Grabbing a food opens the stage monster's mouth (with love eyes for a treat);
// letting it go marks it released, and on the next frame the eating test decides:
//
//   eaten  the food's centre lies in the mouth's box, the monster follows this food and is not
//          already eating: the monster stops following, is Eating, and the food flies into the
//          mouth (0.3 s, then hidden, then Monster::eat) while it shrinks away (0.5 s); then the
//          teeth darken by one bite and the food's activity hands over (onEaten) and the food
//          leaves its parent;
//   missed otherwise: the mouth closes and, 0.1 s later, the monster is disappointed; a monster
//          that is still eating is left alone and the food just drops.
//
// The hand-over belongs to the activity that made the food: it sets `onEaten` (the next
// breakfast food, a new bagel from the toaster, the next dinner dish, the plant's new fruit and
// seed) and it runs only while that activity (the food's parent) is active. `onBite` runs when the
// food is taken into the mouth (the apple pie lays out a new recipe then). After the hand-over the
// food leaves the scene; removeEaten() does the same at once for a handler that needs the food
// gone before it adds the next one.
//
// Foods can be sprinkled with spice specks (salt and pepper), shown only on the food's opaque
// pixels; a food keeps at most maxSpecks - 1 of them, a new speck then replacing a random one.
//
// Bodies of polygon and circle foods: density 5, restitution 0.5, friction 5, velocity limit
// 2000 x dsf, rotation allowed. Their masks are set by the activities (PhysicsCategories).

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/render/Sprite.h"
#include "game/monster/MonsterMouth.h"
#include "game/objects/DraggableObject.h"

namespace engine {
class ClippingNode;
class PhysicsBody;
class Touch;
}  // namespace engine

class Food : public DraggableObject {
public:
    static constexpr engine::PhysicsMaterial material{5.0f, 0.5f, 5.0f};
    // x dsf, points per second.
    static constexpr float velocityLimit = 2000.0f;
    // Seconds: the flight into the mouth, the shrinking (the end of the bite), and the wait
    // before the disappointment after a miss.
    static constexpr float flightTime = 0.3f;
    static constexpr float shrinkTime = 0.5f;
    static constexpr float disappointmentDelay = 0.1f;
    // The flight aims this much higher than the mouth's position.
    static constexpr float mouthAimFactor = 1.1f;
    static constexpr float speckAlphaThreshold = 0.05f;

    // One convex polygon per outline; points in the picture's pixels from its bottom-left corner,
    // already multiplied by dsf. The outlines are copied; the caller's lists are left alone.
    static Food* createWithPolygon(const std::string& frameName, const std::vector<std::vector<engine::Vec2>>& outlines);
    // One circle of half the picture's width.
    static Food* createWithCircle(const std::string& frameName);
    // The body as given (from a shape file).
    static Food* createWithPhysicsBody(const std::string& frameName, engine::PhysicsBody* body);

    // One speck of the colour (see the top of this file).
    void addSpice(const engine::Color3B& colour);

    // --- Feeding -----------------------------------------------------------------------------
    // The mouth's box in world coordinates (empty without a mouth).
    engine::Rect mouthBoxInWorld() const;
    // The food's centre lies in the mouth's box.
    bool isInMouth() const;
    // The eating test's condition, as it stands now.
    bool wouldBeEaten() const;
    // Clears the monster's follow of this food and takes the food out of its parent.
    void removeEaten();

    // --- The food's touch handlers (subclasses call them from their own) ----------------------
    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);

    // The eating test.
    void update(float dt) override;

    // A grab is refused while false (the toaster holds its bagel).
    bool canTouch = true;
    // Grabbing it opens the mouth with love eyes (the cupcake).
    bool isTreat = false;
    // The stage monster's mouth when the food was made; the stage monster's present mouth is used
    // when that one has gone.
    engine::WeakRef<MonsterMouth> mouth;
    // Set by the release, consumed by the next frame's eating test.
    bool isReleased = false;
    // Holds the specks; its stencil is the food's own picture. Null for kinds without specks.
    engine::ClippingNode* speckClip = nullptr;
    int speckCount = 0;
    std::vector<engine::RefPtr<engine::Sprite>> specks;
    int maxSpecks = 100;

    // The activity's hand-over after a bite (see the top of this file).
    std::function<void(Food*)> onEaten;
    // Runs when the food is taken into the mouth.
    std::function<void(Food*)> onBite;

protected:
    Food() = default;

    // The shared initialiser: the picture, rotation on, tag Monster::idleFollowTag, the mouth, a
    // swallowing listener bound to the food's handlers, the per-frame eating test.
    void initFood(const std::string& frameName);
    // The speck clipping node over the picture.
    void addSpeckClip(const std::string& frameName);
    // Density, bounce, friction, speed limit and rotation of a food body.
    static void setUpBody(engine::PhysicsBody* body);
    // A swallowing listener bound to the food's handlers.
    void addFoodTouchListener();
    // The mouth the eating test uses, or null.
    MonsterMouth* eatingMouth() const;

private:
    void startEating();
    void miss();
    void finishEating();
};
