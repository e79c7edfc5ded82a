/*
 * Makes the egg and the setup its subclasses share, and turns its arrival in the bowl into the
 * recipe's next step. update watches the position each frame, whether the ingredient is dragged or
 * falling; the first time it lies in the bowl, dropIntoBowl ends the drag, shrinks the picture and
 * calls nextStep, which a subclass can replace.
 */
#include "game/objects/Egg.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/input/Touch.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"
#include "game/day/activities/ActivityFarmApplePie.h"
#include "game/foundation/CustomGlobals.h"
#include "game/objects/Bowl.h"
#include "game/objects/Flour.h"
#include "game/objects/PhysicsCategories.h"
#include "game/objects/PropTouchListener.h"

using engine::Vec2;

namespace {

const engine::PhysicsMaterial material{5.0f, 0.5f, 5.0f};

}  // namespace

// The pieces meet along shared edges, at y = 80 and y = 8, and together cover the egg. They are
// built once, so the reference stays valid.
const std::vector<std::vector<Vec2>>& Egg::outlines() {
    static const std::vector<std::vector<Vec2>> shapes{
        {{40, 8}, {20, 25}, {7, 55}, {6, 80}, {144, 80}, {143, 55}, {130, 25}, {110, 8}},
        {{6, 80}, {14, 112}, {32, 142}, {75, 164}, {118, 142}, {136, 112}, {144, 80}},
        {{40, 8}, {75, 3}, {110, 8}},
    };
    return shapes;
}

engine::PhysicsBody* Egg::makeBody(const engine::Size& size) {
    const float dsf = CustomGlobals::deviceScaleFactor;
    engine::PhysicsBody* body = engine::PhysicsBody::create();
    for (const std::vector<Vec2>& outline : outlines()) {
        std::vector<Vec2> points;
        // Moves the origin from the picture's corner to its centre. Only the outline is multiplied
        // by dsf, so size must already be in scaled points: at dsf 1 and size 150 x 168, (75, 3)
        // becomes (0, -81).
        for (const Vec2& p : outline) points.push_back({p.x * dsf - 0.5f * size.width, p.y * dsf - 0.5f * size.height});
        body->addShape(engine::PhysicsShape::createPolygon(points, material));
    }
    body->setRotationEnable(true);
    body->setVelocityLimit(velocityLimit * dsf);
    PhysicsCategories::apply(body, PhysicsCategories::pieIngredient);
    // The body stays out of the simulation until it is enabled, as nextStep does for the flour.
    body->setEnabled(false);
    return body;
}

Egg* Egg::create() {
    auto* egg = new Egg();
    egg->init();
    egg->autorelease();
    return egg;
}

bool Egg::init() {
    initIngredient("applepie_egg.png", "egg");
    return true;
}

void Egg::initIngredient(const std::string& frame, const std::string& name) {
    engine::Sprite::init();
    setSpriteFrame(frame);
    rotationEnabled = true;
    // Needs the frame set above, since the body is centred by the content size.
    setPhysicsBody(makeBody(getContentSize()));

    addPropTouchListener(this, Swallow::yes, &Egg::grab, &Egg::dragAndTrack, &Egg::drop);

    setName(name);
    setTag(ingredientTag);
    scheduleUpdate();
}

void Egg::update(float) {
    auto* activity = dynamic_cast<ActivityFarmApplePie*>(getParent());
    // The bowl must be a child of the same activity, otherwise its box and this position would be
    // in different spaces.
    if (!activity || !activity->isActive() || !activity->bowl || activity->bowl->getParent() != activity) return;
    if (!activity->bowl->getBoundingBox().containsPoint(getPosition())) return;
    // Stopped first, so the ingredient enters the bowl and advances the recipe only once.
    unscheduleUpdate();
    dropIntoBowl();
}

void Egg::dropIntoBowl() {
    auto* activity = dynamic_cast<ActivityFarmApplePie*>(getParent());
    // Frees the joint, the anchor and the drag lock while the finger may still be down.
    abandonDrag();
    if (engine::PhysicsBody* body = getPhysicsBody()) body->setEnabled(false);
    // Copied so that the callback holds the value and not this object.
    const std::uint32_t collision = collisionAfterBowl;
    runAction(engine::Sequence::create(engine::ScaleTo::create(shrinkTime, 0),
                                       engine::CallFuncN::create([collision](engine::Node* node) {
                                           if (engine::PhysicsBody* body = node->getPhysicsBody())
                                               body->setCollisionBitmask(collision);
                                       })));
    if (engine::AudioEngine* audio = engine::AudioEngine::current()) audio->play("Flour_into_the_bowl.mp3", false, 1.0f);
    // The recipe goes on at once, without waiting for the shrinking to end.
    if (activity) nextStep(*activity);
}

void Egg::nextStep(ActivityFarmApplePie& activity) {
    if (activity.flour && activity.flour->getPhysicsBody()) activity.flour->getPhysicsBody()->setEnabled(true);
}
