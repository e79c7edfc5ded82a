#include "game/objects/Gem.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/foundation/CustomGlobals.h"
#include "game/monster/Monster.h"
#include "game/objects/PhysicsCategories.h"

using engine::Vec2;

namespace {

using Outline = std::vector<Vec2>;

// The outlines of the kinds, in picture pixels from the bottom-left corner of the 240 x 240
// pictures: the cut stones of kinds 1 and 2 as their crown and the three facets below it, the
// column of kind 3, the shield of kind 4, the round stone of kind 5.
std::vector<Outline> outlinesOf(int kind) {
    constexpr float c = 120;
    constexpr float s = 106;
    auto at = [](float x, float y) { return Vec2{c + x * s, c + y * s}; };
    switch (kind) {
        case 3:
            return {{at(0, 1), at(0.4f, 0.5f), at(0.4f, -0.8f), at(-0.4f, -0.8f), at(-0.4f, 0.5f), at(0, 1)}};
        case 4:
            return {{at(-0.8f, 0.6f), at(0.8f, 0.6f), at(0.7f, -0.2f), at(0, -0.9f), at(-0.7f, -0.2f), at(-0.8f, 0.6f)}};
        case 5: {
            Outline round;
            for (int i = 0; i <= 12; ++i) {
                const float a = static_cast<float>(i) * 2.0f * 3.14159265f / 12.0f;
                round.push_back(at(0.86f * std::cos(a), 0.8f * std::sin(a)));
            }
            return {round};
        }
        default:
            return {{at(-0.9f, 0.3f), at(-0.5f, 0.75f), at(0.5f, 0.75f), at(0.9f, 0.3f), at(-0.9f, 0.3f)},
                    {at(-0.9f, 0.3f), at(-0.3f, 0.3f), at(0, -0.9f), at(-0.9f, 0.3f)},
                    {at(-0.3f, 0.3f), at(0.3f, 0.3f), at(0, -0.9f), at(-0.3f, 0.3f)},
                    {at(0.3f, 0.3f), at(0.9f, 0.3f), at(0, -0.9f), at(0.3f, 0.3f)}};
    }
}

}  // namespace

Gem* Gem::create(int kind) {
    auto* gem = new Gem();
    gem->init(kind);
    gem->autorelease();
    return gem;
}

bool Gem::init(int k) {
    kind = k;
    initWithSpriteFrame(engine::SpriteFrameCache::shared().getSpriteFrameByName("gem" + std::to_string(k) + ".png"));
    setTag(Monster::idleFollowTag);
    rotationEnabled = true;
    setName("gem");

    const float dsf = CustomGlobals::deviceScaleFactor;
    const engine::Size size = getContentSize();
    engine::PhysicsBody* body = engine::PhysicsBody::create();
    for (const Outline& outline : outlinesOf(k)) {
        Outline points;
        for (const Vec2& p : outline) points.push_back({dsf * p.x - size.width / 2, dsf * p.y - size.height / 2});
        if (engine::PhysicsShape* shape = engine::PhysicsShape::createPolygon(points, material)) body->addShape(shape);
    }
    body->setVelocityLimit(velocityLimit * dsf);
    body->setRotationEnable(true);
    body->setLinearDamping(linearDamping);
    setPhysicsBody(body);

    engine::ParticleSystem* sparkle = engine::ParticleSystem::create("gem.plist");
    sparkle->setScale(dsf);
    sparkle->setNormalizedPosition({0.5f, 0.5f});
    sparkle->setPositionType(engine::ParticleSystem::PositionType::Relative);
    addChild(sparkle);

    addBaseTouchListener(true);
    return true;
}
