/*
 * Simulates a rope between two physics bodies and draws it with one sprite per stick. Each update
 * reads the body positions, adds points if the distance has grown, pins the two end points to the
 * bodies, lets the inner points swing, and then relaxes the sticks. The sprites are placed last,
 * from the relaxed points. Points and sticks are owned here as raw pointers, and stick i joins
 * points i and i + 1.
 */
#include "game/foundation/effects/VRope.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/Texture2D.h"
#include "game/foundation/effects/VPoint.h"
#include "game/foundation/effects/VStick.h"

namespace {

// One NaN or infinite coordinate would spread through the sticks to the whole rope, so positions
// are tested before use.
bool isFinite(engine::Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

engine::Vec2 midpoint(const VStick& stick) {
    return {(stick.pointA->x + stick.pointB->x) * 0.5f, (stick.pointA->y + stick.pointB->y) * 0.5f};
}

// The stick's angle for the sprite: the vector from B to A, negated for the clockwise rotation.
float stickRotation(const VStick& stick) {
    // The factor is 180 / pi, turning radians into degrees. With A straight above B the angle is
    // 90 degrees and the sprite gets -90.
    return std::atan2(stick.pointA->y - stick.pointB->y, stick.pointA->x - stick.pointB->x) * -57.29578f;
}

engine::Vec2 bodyPosition(cpBody* body) {
    // A missing body counts as a default position, so the rope can still be computed.
    if (!body) return {};
    cpVect p = cpBodyGetPosition(body);
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

}  // namespace

VRope::VRope(cpBody* a, cpBody* b, engine::SpriteBatchNode* batch, std::string image, int segment)
    : batchNode(batch), bodyA(a), bodyB(b), imageName(std::move(image)) {
    // wantedPoints divides by the segment length, so it must be at least 1.
    if (segment < 1) {
        engine::logTagged(engine::LogLevel::Warning, "rope", "segment length %d is too short, using 1", segment);
        segment = 1;
    }
    segmentLength = segment;
    RopeParameters parameters = getCurrentParameters();
    addPointsToRopeForDistance(parameters.length, parameters.pointA, parameters.pointB);
}

VRope::~VRope() {
    // Sticks refer to points but do not own them here; each point is shared by neighbouring sticks
    // and deleted once, from the points list.
    for (VStick* stick : sticks) delete stick;
    for (VPoint* point : points) delete point;
}

VRope::RopeParameters VRope::getCurrentParameters() const {
    RopeParameters parameters;
    parameters.pointA = bodyPosition(bodyA);
    parameters.pointB = bodyPosition(bodyB);
    parameters.length = parameters.pointA.distance(parameters.pointB);
    return parameters;
}

int VRope::wantedPoints(float length) const {
    if (!std::isfinite(length) || length <= 0) return 0;
    // The fraction is dropped: length 100 with segments of 30 gives 3 points, and a length below
    // one segment gives none. The cap is compared as a float, before the cast, so a huge length
    // cannot overflow the int.
    float n = length / static_cast<float>(segmentLength);
    return n >= static_cast<float>(maxPoints) ? maxPoints : static_cast<int>(n);
}

void VRope::addPointsToRopeForDistance(float length, engine::Vec2 pointA, engine::Vec2 pointB) {
    if (!isFinite(pointA) || !isFinite(pointB)) return;
    const int n = wantedPoints(length);
    // The rope only ever grows; when the bodies move closer, the existing points stay.
    if (n <= numPoints) return;
    if (n == maxPoints)
        engine::logTagged(engine::LogLevel::Warning, "rope", "rope of %.0f points limited to %d",
                          static_cast<double>(length / static_cast<float>(segmentLength)), maxPoints);

    // The rope grows on from its last point; a fresh rope starts at end A.
    engine::Vec2 start = points.empty() ? pointA : engine::Vec2{points.back()->x, points.back()->y};
    engine::Vec2 toB = pointB - start;
    float distance = toB.length();
    engine::Vec2 direction = toB.normalized();  // zero when the start already lies on end B
    // n points have n - 1 gaps: a fresh rope of 5 points over a distance of 100 gets a spacing of
    // 25. A single point has no gap, and the test avoids dividing by zero.
    float spacing = n > 1 ? distance / static_cast<float>(n - 1) : 0.0f;

    points.reserve(static_cast<size_t>(n));
    for (int i = numPoints; i < n; ++i) {
        auto* point = new VPoint();
        engine::Vec2 at = start + direction * (spacing * static_cast<float>(i));
        point->setPos(at.x, at.y);
        points.push_back(point);
    }

    engine::SpriteBatchNode* batch = batchNode.get();
    if (batch && batch->getTexture()) {
        engine::Texture2D::Params params;
        params.minFilter = params.magFilter = engine::Texture2D::Filter::Linear;
        params.wrapS = params.wrapT = engine::Texture2D::Wrap::Repeat;
        // The texture belongs to the batch, so its parameters are set only when they differ.
        if (batch->getTexture()->getTexParameters() != params) batch->getTexture()->setTexParameters(params);
    }
    // Starts at the old last point so that the first new stick joins the old rope to the new part.
    // Growing from 3 to 5 points adds sticks 2-3 and 3-4; a fresh rope starts at 0.
    for (int j = std::max(numPoints - 1, 0); j <= n - 2; ++j) {
        auto* stick = new VStick(points[static_cast<size_t>(j)], points[static_cast<size_t>(j) + 1]);
        sticks.push_back(stick);
        if (batch) addSprite(batch, *stick);
    }
    // Updated last, because both loops above start from the old count.
    numPoints = n;
}

void VRope::addSprite(engine::SpriteBatchNode* batch, const VStick& stick) {
    engine::Sprite* sprite = batch->getTexture() ? engine::Sprite::createWithTexture(batch->getTexture())
                                                 : engine::Sprite::create();
    sprite->setBatchNode(batch);
    sprite->setPosition(midpoint(stick));
    sprite->setRotation(stickRotation(stick));
    batch->addChild(sprite);
    sprites.emplace_back(sprite);
}

void VRope::resetWithParameters(const RopeParameters& parameters) {
    if (!isFinite(parameters.pointA) || !isFinite(parameters.pointB) || !std::isfinite(parameters.length)) return;
    engine::Vec2 direction = (parameters.pointB - parameters.pointA).normalized();
    float spacing = numPoints > 1 ? parameters.length / static_cast<float>(numPoints - 1) : 0.0f;
    // Lays all points on a straight line from A, evenly spaced. setPos also clears their velocity,
    // so any swing is lost.
    for (int i = 0; i < numPoints; ++i) {
        engine::Vec2 at = parameters.pointA + direction * (spacing * static_cast<float>(i));
        points[static_cast<size_t>(i)]->setPos(at.x, at.y);
    }
}

void VRope::update(float dt) {
    updateWithParameters(getCurrentParameters(), dt);
    updateSprites();
}

void VRope::updateWithParameters(const RopeParameters& parameters, float dt) {
    if (!isFinite(parameters.pointA) || !isFinite(parameters.pointB) || !std::isfinite(parameters.length)) return;
    // An unusable time step adds no gravity, but the points still move on with the velocity they
    // have.
    if (!std::isfinite(dt) || dt < 0) dt = 0;

    if (numPoints < wantedPoints(parameters.length)) {
        // Taken before the rope grows, so that the loop below resets the rest length of the new
        // sticks only.
        const size_t oldSticks = sticks.size();
        addPointsToRopeForDistance(parameters.length, parameters.pointA, parameters.pointB);
        resetWithParameters(parameters);
        // The new sticks take the spacing of the rope as it is now laid out, not the spacing of the
        // temporary layout they were made on (which collapses to nothing when end B has not moved).
        for (size_t i = oldSticks; i < sticks.size(); ++i) {
            VStick& stick = *sticks[i];
            stick.restLength = std::hypot(stick.pointB->x - stick.pointA->x, stick.pointB->y - stick.pointA->y);
        }
    }
    if (numPoints == 0) return;

    // The ends are pinned again at each step, which also removes any velocity they picked up.
    points.front()->setPos(parameters.pointA.x, parameters.pointA.y);
    points.back()->setPos(parameters.pointB.x, parameters.pointB.y);

    // Points 1 to numPoints - 3 fall and swing; the point next to end B moves only through the
    // relaxation (that is how this rope has always hung).
    if (numPoints >= 4) {
        for (int i = 1; i <= numPoints - 3; ++i) {
            VPoint* point = points[static_cast<size_t>(i)];
            // Gravity has to come before the step: update then sees the shift as velocity and
            // carries it on. With gravity 9.8 and dt 0.1, a resting point drops 0.98 and then
            // another 0.784.
            point->applyGravity(dt);
            point->update();
        }
    }

    if (numPoints >= 2) {
        const int last = numPoints - 2;
        // Correcting one stick disturbs its neighbours, so the chain is relaxed several times. The
        // flags mark the first and last stick, which touch the pinned ends; a rope of two points
        // has one stick with both set.
        for (int pass = 0; pass < 4; ++pass) {
            for (int i = 0; i <= last; ++i) sticks[static_cast<size_t>(i)]->contractAtBeginningAndEnd(i == 0, i == last);
        }
    }
}

void VRope::updateSprites() {
    if (!batchNode || numPoints < 2) return;
    // Sticks made without a batch have no sprite, so the lists can differ in length; the shorter
    // one sets the limit.
    const size_t count = std::min(sprites.size(), sticks.size());
    for (size_t i = 0; i < count; ++i) {
        engine::Sprite* sprite = sprites[i].get();
        if (!sprite) continue;
        sprite->setPosition(midpoint(*sticks[i]));
        sprite->setRotation(stickRotation(*sticks[i]));
    }
}
