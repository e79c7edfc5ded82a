/*
 * Builds collision shapes on top of Chipmunk and keeps their material, filter and body link in
 * step with the engine-side fields. One shape object can own several Chipmunk shapes: an edge loop
 * has a segment per side, while a circle, box or polygon has a single one. The create functions
 * check their input, take a pooled slot, adopt the Chipmunk shape, store area, unit-mass moment,
 * centre and points, then push surface and filter values down. Later setters write the field first
 * and then apply it to the whole list, telling the body when its mass may change and the world
 * when a filter does.
 */
#include "engine/physics/PhysicsShape.h"

#include <algorithm>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "physics/ChipmunkSlots.h"
#include "physics/PhysicsChecks.h"

namespace engine {

using physics::finiteOr;
using physics::LogTag;
using physics::nonNegativeOr;
using physics::toCp;
using physics::toVec2;

namespace {

// Points with NaN or infinite coordinates are dropped (one log line for the lot).
std::vector<cpVect> finitePoints(const std::vector<Vec2>& points, const Vec2& offset, const char* what) {
    std::vector<cpVect> out;
    out.reserve(points.size());
    size_t dropped = 0;
    for (const Vec2& p : points) {
        if (physics::isFinite(p)) {
            // The offset is baked into the coordinates here, so callers must not add it again:
            // (2,3) with offset (10,0) comes out as (12,3).
            out.push_back(toCp(p + offset));
        } else {
            ++dropped;
        }
    }
    if (dropped) logTagged(LogLevel::Warning, LogTag, "%s: %zu point(s) with bad coordinates dropped", what, dropped);
    return out;
}

// The segment starts without a body (the null argument) and gets one in setBody. The embedded
// cpShape is returned so that it can be kept in the same list as the other kinds.
cpShape* newSegment(cpVect a, cpVect b, float radius) {
    return &cpSegmentShapeInit(physics::takeSlot<cpSegmentShape>(), nullptr, a, b, radius)->shape;
}

}  // namespace

// The type given here later decides which slot pool the destructor uses, so it must match the
// Chipmunk struct that the create function adopts.
PhysicsShape::PhysicsShape(PhysicsShapeType type, const PhysicsMaterial& material)
    : type_(type), material_(physics::checkedMaterial(material)) {}

PhysicsShape::~PhysicsShape() {
    // The body removed these from the space before letting the shape go.
    for (cpShape* shape : cpShapes_) {
        // Destroying frees what Chipmunk holds inside the shape but not the struct, whose memory
        // belongs to the slot pool. It has to come first, because the slot may be reused once it
        // is given back.
        cpShapeDestroy(shape);
        releaseShapeSlot(shape);
    }
}

bool PhysicsShape::isEdge() const {
    return type_ == PhysicsShapeType::EdgeSegment || type_ == PhysicsShapeType::EdgeBox ||
           type_ == PhysicsShapeType::EdgePolygon;
}

// Casts the embedded cpShape back to the struct it was taken as, which works because cpShape is
// the first member of each of them. A new shape type needs a case here naming the same struct that
// its create function passed to takeSlot, or the slot would go back to the wrong pool.
void PhysicsShape::releaseShapeSlot(cpShape* shape) const {
    switch (type_) {
        case PhysicsShapeType::Circle: return physics::giveSlot(reinterpret_cast<cpCircleShape*>(shape));
        case PhysicsShapeType::Box:
        case PhysicsShapeType::Polygon: return physics::giveSlot(reinterpret_cast<cpPolyShape*>(shape));
        case PhysicsShapeType::EdgeSegment:
        case PhysicsShapeType::EdgeBox:
        case PhysicsShapeType::EdgePolygon: return physics::giveSlot(reinterpret_cast<cpSegmentShape*>(shape));
    }
}

void PhysicsShape::adopt(cpShape* shape) {
    // The user data is how the world's contact callbacks get from a cpShape back to this object.
    cpShapeSetUserData(shape, this);
    cpShapes_.push_back(shape);
}

PhysicsShape* PhysicsShape::createCircle(float radius, const PhysicsMaterial& material, const Vec2& offset) {
    float r = nonNegativeOr(radius, 1, "circle radius");
    Vec2 centre = finiteOr(offset, Vec2{}, "circle offset");
    auto* shape = new PhysicsShape(PhysicsShapeType::Circle, material);
    shape->adopt(&cpCircleShapeInit(physics::takeSlot<cpCircleShape>(), nullptr, r, toCp(centre))->shape);
    shape->area_ = cpAreaForCircle(0, r);
    // The moment is taken for a mass of 1 about the body origin, so it can be scaled by the real
    // mass. Radius 2 with offset (3,0) gives 2*2/2 + 3*3 = 11.
    shape->momentPerMass_ = cpMomentForCircle(1, 0, r, toCp(centre));
    shape->offset_ = centre;
    shape->radius_ = r;
    shape->applySurface();
    shape->applyFilter();
    shape->autorelease();
    return shape;
}

PhysicsShape* PhysicsShape::createBox(const Size& size, const PhysicsMaterial& material, const Vec2& offset) {
    float w = nonNegativeOr(size.width, 1, "box width");
    float h = nonNegativeOr(size.height, 1, "box height");
    Vec2 centre = finiteOr(offset, Vec2{}, "box offset");
    std::vector<Vec2> corners{{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
    // One zero side replaces both: a 0x50 box becomes 1x1, not 1x50. Without this the hull would
    // have no area and makePolygon would return null.
    if (w == 0 || h == 0) {
        logTagged(LogLevel::Warning, LogTag, "box of size %gx%g has no area; a 1x1 box is used", static_cast<double>(w),
                  static_cast<double>(h));
        corners = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    }
    return makePolygon(PhysicsShapeType::Box, corners, material, centre);
}

PhysicsShape* PhysicsShape::createPolygon(const std::vector<Vec2>& points, const PhysicsMaterial& material,
                                          const Vec2& offset) {
    return makePolygon(PhysicsShapeType::Polygon, points, material, finiteOr(offset, Vec2{}, "polygon offset"));
}

PhysicsShape* PhysicsShape::makePolygon(PhysicsShapeType type, const std::vector<Vec2>& points,
                                        const PhysicsMaterial& material, const Vec2& offset) {
    std::vector<cpVect> verts = finitePoints(points, offset, "polygon");
    // Chipmunk's hull may read one point past the count it is given (it looks at the next input
    // point after the last partition), so the buffer has one spare point.
    std::vector<cpVect> hull(verts.size() + 1);
    // The hull drops inner points and fills dents, so a concave outline turns convex: the four
    // corners of a square plus its centre give a count of 4. With no points left the call is
    // skipped and the count is 0.
    int count = verts.empty() ? 0 : cpConvexHull(static_cast<int>(verts.size()), verts.data(), hull.data(), nullptr, 0);
    hull.resize(static_cast<size_t>(count));
    double area = count >= 3 ? std::fabs(cpAreaForPoly(count, hull.data(), 0)) : 0;
    // Points on one line end here, and so does an extremely small box: 0.00001 by 0.00001 has an
    // area of about 1e-10. The negated comparison also refuses an area that is NaN.
    if (count < 3 || !(area > 1e-9)) {
        logTagged(LogLevel::Warning, LogTag, "polygon of %zu point(s) has no area; no shape made", points.size());
        return nullptr;
    }
    auto* shape = new PhysicsShape(type, material);
    // The raw variant takes the vertices as they are, which is fine because they are a convex hull
    // already. Passing the unhulled input here would break Chipmunk's collision code.
    shape->adopt(&cpPolyShapeInitRaw(physics::takeSlot<cpPolyShape>(), nullptr, count, hull.data(), 0)->shape);
    shape->area_ = area;
    // The offset argument is zero because the vertices already contain the shape's offset, so the
    // result is the moment about the body origin.
    shape->momentPerMass_ = std::fabs(cpMomentForPoly(1, count, hull.data(), cpvzero, 0));
    shape->offset_ = toVec2(cpCentroidForPoly(count, hull.data()));
    // The stored points are the hull, so they can be fewer than the caller passed and in another
    // order.
    for (const cpVect& v : hull) shape->points_.push_back(toVec2(v));
    shape->applySurface();
    shape->applyFilter();
    shape->autorelease();
    return shape;
}

PhysicsShape* PhysicsShape::createEdgeSegment(const Vec2& a, const Vec2& b, const PhysicsMaterial& material,
                                              float border) {
    Vec2 from = finiteOr(a, Vec2{}, "edge segment start");
    Vec2 to = finiteOr(b, Vec2{}, "edge segment end");
    float r = nonNegativeOr(border, 1, "edge border");
    auto* shape = new PhysicsShape(PhysicsShapeType::EdgeSegment, material);
    shape->adopt(newSegment(toCp(from), toCp(to), r));
    shape->area_ = cpAreaForSegment(toCp(from), toCp(to), r);
    // As for the circle, this is for mass 1 about the body origin: a segment from (0,0) to (6,0)
    // with no border gives 36/12 for its length plus 3*3 for its midpoint, 12 in all.
    shape->momentPerMass_ = cpMomentForSegment(1, toCp(from), toCp(to), r);
    shape->offset_ = (from + to) * 0.5f;
    shape->radius_ = r;
    shape->points_ = {from, to};
    shape->applySurface();
    shape->applyFilter();
    shape->autorelease();
    return shape;
}

PhysicsShape* PhysicsShape::createEdgeBox(const Size& size, const PhysicsMaterial& material, float border,
                                          const Vec2& offset) {
    float w = nonNegativeOr(size.width, 1, "edge box width");
    float h = nonNegativeOr(size.height, 1, "edge box height");
    Vec2 c = finiteOr(offset, Vec2{}, "edge box offset");
    // A zero side is not replaced as it is in createBox. At offset zero, a 0x10 box has two pairs
    // of equal corners, which makeEdgeLoop reduces to one segment of length 10; a 0x0 box leaves a
    // single corner, and the result is null.
    std::vector<Vec2> corners{c + Vec2{-w / 2, -h / 2}, c + Vec2{w / 2, -h / 2}, c + Vec2{w / 2, h / 2},
                              c + Vec2{-w / 2, h / 2}};
    return makeEdgeLoop(PhysicsShapeType::EdgeBox, corners, material, border);
}

PhysicsShape* PhysicsShape::createEdgePolygon(const std::vector<Vec2>& points, const PhysicsMaterial& material,
                                              float border, const Vec2& offset) {
    Vec2 c = finiteOr(offset, Vec2{}, "edge polygon offset");
    std::vector<Vec2> corners;
    for (const cpVect& v : finitePoints(points, c, "edge polygon")) corners.push_back(toVec2(v));
    return makeEdgeLoop(PhysicsShapeType::EdgePolygon, corners, material, border);
}

// Expects finite points that already include the offset. Unlike makePolygon it keeps the given
// order and any concave corners, because the sides are separate segments, and it joins the last
// corner to the first.
PhysicsShape* PhysicsShape::makeEdgeLoop(PhysicsShapeType type, const std::vector<Vec2>& points,
                                         const PhysicsMaterial& material, float border) {
    // Repeated neighbours (and a repeated closing point) make no segment.
    std::vector<Vec2> corners;
    for (const Vec2& p : points) {
        if (corners.empty() || !(corners.back() == p)) corners.push_back(p);
    }
    while (corners.size() > 1 && corners.front() == corners.back()) corners.pop_back();
    if (corners.size() < 2) {
        logTagged(LogLevel::Warning, LogTag, "edge loop of %zu point(s) has no segment; no shape made", points.size());
        return nullptr;
    }
    float r = nonNegativeOr(border, 1, "edge border");
    auto* shape = new PhysicsShape(type, material);
    const size_t n = corners.size();
    // With two corners, closing the loop would lay a second segment over the first in the other
    // direction, so one is made.
    const size_t segments = n == 2 ? 1 : n;
    double area = 0, moment = 0, length = 0;
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (size_t i = 0; i < segments; ++i) {
        cpVect a = toCp(corners[i]), b = toCp(corners[(i + 1) % n]);
        cpShape* segment = newSegment(a, b, r);
        if (segments > 1) {
            // The neighbours are the corner before a and the one after b, which lets Chipmunk
            // smooth collisions where segments meet, so that bodies sliding along do not catch on
            // the joints. In a square, segment 0 runs from corner 0 to 1 and gets corners 3 and 2.
            cpSegmentShapeSetNeighbors(segment, toCp(corners[(i + n - 1) % n]), toCp(corners[(i + 2) % n]));
        }
        shape->adopt(segment);
        double segmentArea = cpAreaForSegment(a, b, r);
        // Each segment's share of the mass goes by its area (by its length for zero-thickness edges).
        double weight = r > 0 ? segmentArea : cpvdist(a, b);
        area += segmentArea;
        length += weight;
        moment += weight * cpMomentForSegment(1, a, b, r);
    }
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    shape->area_ = area;
    // This is the weighted mean of the segments' unit-mass moments. A 4x2 box with no border has
    // weights 4, 2, 4, 2 and moments 7/3, 13/3, 7/3, 13/3, so 36 / 12 = 3.
    shape->momentPerMass_ = length > 0 ? moment / length : 0;
    // For a loop the offset is the centre of the bounding box, not a centroid as in makePolygon.
    shape->offset_ = Vec2{(minX + maxX) / 2, (minY + maxY) / 2};
    shape->radius_ = r;
    shape->points_ = std::move(corners);
    shape->applySurface();
    shape->applyFilter();
    shape->autorelease();
    return shape;
}

// --- Material -----------------------------------------------------------------------------

void PhysicsShape::setMaterial(const PhysicsMaterial& material) {
    material_ = physics::checkedMaterial(material);
    applySurface();
    // Density feeds the body's mass, so a change has to reach the body. The restitution and
    // friction setters skip this step because they alter surface values alone.
    if (body_) body_->updateMass();
}

void PhysicsShape::setDensity(float density) {
    material_.density = nonNegativeOr(density, 0, "shape density");
    if (body_) body_->updateMass();
}

void PhysicsShape::setRestitution(float restitution) {
    material_.restitution = nonNegativeOr(restitution, 0, "shape restitution");
    applySurface();
}

void PhysicsShape::setFriction(float friction) {
    material_.friction = nonNegativeOr(friction, 0, "shape friction");
    applySurface();
}

// Runs over the whole list because an edge loop has a Chipmunk shape per side, and a side left out
// would keep its old surface.
void PhysicsShape::applySurface() {
    for (cpShape* shape : cpShapes_) {
        cpShapeSetElasticity(shape, material_.restitution);
        cpShapeSetFriction(shape, material_.friction);
    }
}

// --- Filtering ----------------------------------------------------------------------------

void PhysicsShape::setCategoryBitmask(std::uint32_t bits) {
    category_ = bits;
    applyFilter();
}

void PhysicsShape::setCollisionBitmask(std::uint32_t bits) {
    collision_ = bits;
    applyFilter();
}

void PhysicsShape::setContactTestBitmask(std::uint32_t bits) {
    contactTest_ = bits;
    applyFilter();
}

void PhysicsShape::setGroup(int group) {
    group_ = group;
    applyFilter();
}

void PhysicsShape::setSensor(bool sensor) {
    sensor_ = sensor;
    for (cpShape* shape : cpShapes_) cpShapeSetSensor(shape, sensor);
}

// Both directions must agree: category 1 with collision 2 against category 2 with collision 0
// gives false, as the second shape does not accept the first. Sensors collide with nothing, and a
// shared negative group overrides the masks.
bool PhysicsShape::collidesWith(const PhysicsShape& other) const {
    if (group_ < 0 && group_ == other.group_) return false;
    if (sensor_ || other.sensor_) return false;
    return (category_ & other.collision_) != 0 && (other.category_ & collision_) != 0;
}

// Sensors are not excluded here, so a sensor pair can be reported although collidesWith rejects
// it. A contact-test mask of 0 on either side means no report.
bool PhysicsShape::reportsContactWith(const PhysicsShape& other) const {
    if (group_ < 0 && group_ == other.group_) return false;
    return (category_ & other.contactTest_) != 0 && (other.category_ & contactTest_) != 0;
}

void PhysicsShape::applyFilter() {
    // Chipmunk's own filter drops a pair when (catA & maskB) or (catB & maskA) is zero. With
    // mask = collision | contact-test it keeps every pair that may collide or be reported (both
    // rules need each category to meet the other's masks) and drops the rest before any contact is
    // computed. Between two shapes that test no contacts that is exactly the collision rule, so
    // Chipmunk settles their pairs alone; the world's handlers apply the exact rules to every pair
    // with a shape that tests contacts. A negative group is Chipmunk's "same group never collides";
    // other groups are left out of its filter.
    cpGroup group = group_ < 0 ? static_cast<cpGroup>(static_cast<std::intptr_t>(group_)) : CP_NO_GROUP;
    // Example: category 1, collision 2, contact test 4 gives mask 6; category 4, collision 0,
    // contact test 1 gives mask 1. 1 & 1 and 4 & 6 are both non-zero, so Chipmunk keeps the pair;
    // it is reported, but collidesWith stops it since 1 & 0 is zero.
    cpShapeFilter filter = cpShapeFilterNew(group, category_, collision_ | contactTest_);
    // The collision type selects the world's handler, so it has to follow each change of the
    // contact-test mask.
    cpCollisionType type = contactTest_ != 0 ? physics::ReportingShapeType : physics::PlainShapeType;
    for (cpShape* shape : cpShapes_) {
        cpShapeSetFilter(shape, filter);
        cpShapeSetCollisionType(shape, type);
    }
    // Pairs already touching were decided with the old masks.
    if (body_ && body_->getWorld()) body_->getWorld()->refreshShape(this);
}

// Null detaches the shape. Chipmunk refuses to change the body of a shape that is active in a
// space, so the shape must be outside the space when this is called.
void PhysicsShape::setBody(PhysicsBody* body) {
    body_ = body;
    for (cpShape* shape : cpShapes_) cpShapeSetBody(shape, body ? body->getCPBody() : nullptr);
}

}  // namespace engine
