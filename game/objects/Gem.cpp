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
#include "game/objects/PropTouchListener.h"

using engine::Vec2;

namespace {

using Outline = std::vector<Vec2>;

// The outlines of the kinds, in picture pixels from the bottom-left corner of the 240 x 240
// pictures, traced on the drawn gems (tools/art, gemShape): every point is a corner of the
// drawing. The cut stones of kinds 1 and 2 are their seven facets: the table facet, the bezels
// left and right of it, the two girdle facets and the two main pavilion facets. Kind 3 is the
// column with its pointed top and bevelled foot, kind 4 the shield with cut top corners, kind 5
// the round stone.
std::vector<Outline> outlinesOf(int kind) {
    constexpr float c = 120;
    constexpr float s = 106;
    auto at = [](float x, float y) { return Vec2{c + x * s, c + y * s}; };
    switch (kind) {
        case 3:
            return {{at(0, 1), at(0.4f, 0.5f), at(0.4f, -0.6f), at(0.25f, -0.8f), at(-0.25f, -0.8f), at(-0.4f, -0.6f),
                     at(-0.4f, 0.5f)}};
        case 4:
            return {{at(-0.6f, 0.7f), at(0.6f, 0.7f), at(0.8f, 0.5f), at(0.7f, -0.2f), at(0, -0.9f), at(-0.7f, -0.2f),
                     at(-0.8f, 0.5f)}};
        case 5: {
            // The corners lie just outside the drawn edge and the sides' middles just inside it, so
            // that the outline keeps to the gem's rim.
            constexpr int corners = 13;
            const float step = 2.0f * 3.14159265f / static_cast<float>(corners);
            const float rim = 1.0f + (1.0f - std::cos(step / 2)) / 2;
            Outline round;
            for (int i = 0; i < corners; ++i) {
                const float a = static_cast<float>(i) * step;
                round.push_back(at(rim * 0.86f * std::cos(a), rim * 0.8f * std::sin(a)));
            }
            return {round};
        }
        default: {
            // Corners of the outline, left to right over the top, then facet corners inside it.
            const Vec2 tableLeft = at(-0.5f, 0.75f), tableRight = at(0.5f, 0.75f);
            const Vec2 girdleTopLeft = at(-0.9f, 0.35f), girdleTopRight = at(0.9f, 0.35f);
            const Vec2 girdleFootLeft = at(-0.9f, 0.25f), girdleFootRight = at(0.9f, 0.25f);
            const Vec2 bendLeft = at(-0.5f, -0.35f), bendRight = at(0.5f, -0.35f), point = at(0, -0.9f);
            const Vec2 bezelLeft = at(-0.6f, 0.35f), bezelRight = at(0.6f, 0.35f);
            const Vec2 crownLeft = at(-0.35f, 0), crownMiddle = at(0, -0.1f), crownRight = at(0.35f, 0);
            const Vec2 sideLeft = at(-0.7f, -0.05f), sideRight = at(0.7f, -0.05f);
            return {{tableLeft, tableRight, bezelRight, crownRight, crownMiddle, crownLeft, bezelLeft},
                    {girdleTopLeft, tableLeft, bezelLeft},
                    {bezelRight, tableRight, girdleTopRight},
                    {girdleTopLeft, bezelLeft, crownLeft, sideLeft, girdleFootLeft},
                    {crownLeft, crownMiddle, point, bendLeft, sideLeft},
                    {crownMiddle, crownRight, sideRight, bendRight, point},
                    {bezelRight, girdleTopRight, girdleFootRight, sideRight, crownRight}};
        }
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

    addPropTouchListener(this, Swallow::yes, &Gem::grab, &Gem::drag, &Gem::drop);
    return true;
}
