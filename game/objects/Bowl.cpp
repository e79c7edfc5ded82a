/*
 * Builds a hollow body that can hold the ingredients, and turns letting go of the bowl into the
 * start of the baking. Dragging is inherited; only the end of a touch is handled here, where the
 * ordinary drop comes first and the test against the microwave follows. The bowl is shrunk to
 * nothing rather than removed.
 */
#include "game/objects/Bowl.h"

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/input/Touch.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"
#include "game/day/activities/ActivityFarmApplePie.h"
#include "game/foundation/CustomGlobals.h"
#include "game/objects/Microwave.h"
#include "game/objects/PhysicsCategories.h"
#include "game/objects/PropTouchListener.h"

using engine::Vec2;

namespace {

const engine::PhysicsMaterial material{5.0f, 0.5f, 5.0f};
// Pixels of the picture from its bottom-left corner: the bottom and the two walls, leaving the
// inside hollow so that the ingredients drop in.
const std::vector<std::vector<Vec2>> outlines{
    {{40, 30}, {50, 45}, {25, 150}, {5, 150}, {12, 90}},
    {{90, 2}, {230, 2}, {280, 30}, {270, 45}, {50, 45}, {40, 30}},
    {{280, 30}, {318, 150}, {292, 150}},
};
// The hollow itself: a sensor, so that a finger on the middle of the bowl grabs it while the
// ingredients still drop in.
const std::vector<Vec2> hollow{{50, 45}, {270, 45}, {292, 150}, {25, 150}};

}  // namespace

Bowl* Bowl::create() {
    auto* bowl = new Bowl();
    bowl->init();
    bowl->autorelease();
    return bowl;
}

bool Bowl::init() {
    engine::Sprite::init();
    // The picture must be set before the body is built, because the outlines are shifted by half
    // the content size.
    setSpriteFrame("applepie_bowl.png");
    addPhysicsBody();

    addPropTouchListener(this, Swallow::yes, &Bowl::grab, &Bowl::drag, &Bowl::onTouchEnded);

    setName("bowl");
    setTag(ingredientTag);
    return true;
}

void Bowl::addPhysicsBody() {
    const float dsf = CustomGlobals::deviceScaleFactor;
    const engine::Size size = getContentSize();
    engine::PhysicsBody* body = engine::PhysicsBody::create();
    // Scales a picture point and moves its origin from the bottom-left corner to the centre. With
    // dsf 1 and a picture of 320 x 160, {50, 45} becomes (-110, -35).
    auto centred = [&](const std::vector<Vec2>& outline) {
        std::vector<Vec2> points;
        for (const Vec2& p : outline) points.push_back({p.x * dsf - 0.5f * size.width, p.y * dsf - 0.5f * size.height});
        return points;
    };
    for (const std::vector<Vec2>& outline : outlines)
        body->addShape(engine::PhysicsShape::createPolygon(centred(outline), material));
    engine::PhysicsShape* inside = engine::PhysicsShape::createPolygon(centred(hollow), engine::PhysicsMaterial{0, 0, 0});
    // A sensor takes part in contacts without pushing anything, so the hollow stays open.
    inside->setSensor(true);
    body->addShape(inside);
    body->setRotationEnable(false);
    body->setVelocityLimit(velocityLimit * dsf);
    PhysicsCategories::apply(body, PhysicsCategories::pieIngredient);
    body->setEnabled(false);
    setPhysicsBody(body);
}

void Bowl::onTouchEnded(engine::Touch* touch) {
    if (isOtherTouch(touch)) return;
    // Done before the tests below, so that the drag ends wherever the bowl is let go.
    drop(touch);
    auto* activity = dynamic_cast<ActivityFarmApplePie*>(getParent());
    Microwave* microwave = activity ? activity->microwave : nullptr;
    if (!touch || !microwave || microwave->state != Microwave::State::Open) return;
    touchLocation = touch->getLocation();
    // The bounding box is in the space of the microwave's parent and the touch in world space, so
    // the box is converted before they are compared.
    const engine::Rect box = microwave->getParent()->getNodeToWorldTransform().apply(microwave->getBoundingBox());
    if (!box.containsPoint(touchLocation)) return;
    // With the body off, the bowl neither falls nor pushes anything while it shrinks. The
    // microwave is switched on only once the shrinking is over.
    if (engine::PhysicsBody* body = getPhysicsBody()) body->setEnabled(false);
    runAction(engine::Sequence::create(engine::ScaleTo::create(shrinkTime, 0), engine::CallFunc::create([microwave] {
                                           microwave->changeStatus(Microwave::State::On);
                                       })));
}
