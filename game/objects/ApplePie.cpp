/*
 * Sets up the pie as a draggable food with a box body that never turns. init works in a fixed
 * order: the picture first, since the body's size comes from it, then the body, then the mouth it
 * is fed to, the touch listener and the per-frame update.
 */
#include "game/objects/ApplePie.h"

#include "engine/physics/PhysicsBody.h"
#include "game/foundation/CustomGlobals.h"
#include "game/monster/Monster.h"
#include "game/objects/PhysicsCategories.h"

using engine::Vec2;

ApplePie* ApplePie::create() {
    auto* pie = new ApplePie();
    pie->init();
    pie->autorelease();
    return pie;
}

bool ApplePie::init() {
    // The sprite's own initialiser would call this one again: the picture is set directly.
    engine::Sprite::init();
    setSpriteFrame("applepie_cake.png");
    // DraggableObject::drop writes this flag back to the body, so the body's own setting alone
    // would be lost at a release.
    rotationEnabled = false;

    // A picture of 200 x 100 gives a box of 160 x 80.
    const engine::Size size = getContentSize();
    engine::PhysicsBody* body = engine::PhysicsBody::createBox(
        engine::Size{size.width * bodySizeFactor, size.height * bodySizeFactor}, material,
        Vec2{0, -bodyDrop * CustomGlobals::deviceScaleFactor});
    body->setVelocityLimit(velocityLimit * CustomGlobals::deviceScaleFactor);
    body->setRotationEnable(false);
    body->setLinearDamping(linearDamping);
    PhysicsCategories::apply(body, PhysicsCategories::applePie);
    setPhysicsBody(body);

    if (Monster* monster = stageMonster()) mouth = monster->mouth;

    addFoodTouchListener();
    setName("food");
    setTag(ingredientTag);
    scheduleUpdate();
    return true;
}
