#pragma once
// A piece of a physics body's outline: a circle, a box, a convex polygon, or edges (a segment, the
// four sides of a box, a closed loop). Coordinates are body coordinates in points, measured from the
// body's origin, which sits at the centre of its node's content box.
//
// Filtering. Every shape carries three masks and a group:
//   - two shapes collide when (categoryA & collisionB) and (categoryB & collisionA) are both non-zero;
//   - a contact begin is reported to the world's listeners when (categoryA & contactTestB) and
//     (categoryB & contactTestA) are both non-zero (a pair may be reported without colliding);
//   - shapes in the same negative group never collide nor report; other groups change nothing.
// Defaults: category and collision all bits, contact-test 0, group 0. Masks may change at any time:
// the shape's contacts then start afresh on the next step (a pair still touching is decided, and
// reported, again).
//
// Polygons: any winding is accepted and a repeated closing point is dropped; the shape is the convex
// hull of the points. Fewer than three distinct finite points, or no area, is refused with a log line.
// Bad numbers (NaN, infinities, negative sizes or densities) are logged and replaced by safe values.

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/physics/PhysicsMaterial.h"

struct cpShape;

namespace engine {

class PhysicsBody;

enum class PhysicsShapeType { Circle, Box, Polygon, EdgeSegment, EdgeBox, EdgePolygon };

class PhysicsShape : public Ref {
public:
    static PhysicsShape* createCircle(float radius, const PhysicsMaterial& material = {}, const Vec2& offset = {});
    static PhysicsShape* createBox(const Size& size, const PhysicsMaterial& material = {}, const Vec2& offset = {});
    // Null (and a log line) when the points make no polygon.
    static PhysicsShape* createPolygon(const std::vector<Vec2>& points, const PhysicsMaterial& material = {},
                                       const Vec2& offset = {});
    // Edges: `border` is the thickness radius of the segments.
    static PhysicsShape* createEdgeSegment(const Vec2& a, const Vec2& b, const PhysicsMaterial& material = {},
                                           float border = 1);
    static PhysicsShape* createEdgeBox(const Size& size, const PhysicsMaterial& material = {}, float border = 1,
                                       const Vec2& offset = {});
    // A closed loop through the points. Null (and a log line) with fewer than two finite points.
    static PhysicsShape* createEdgePolygon(const std::vector<Vec2>& points, const PhysicsMaterial& material = {},
                                           float border = 1, const Vec2& offset = {});
    ~PhysicsShape() override;

    PhysicsShapeType getType() const { return type_; }
    bool isEdge() const;
    // The body this shape belongs to, or null.
    PhysicsBody* getBody() const { return body_; }

    // --- Material and mass -----------------------------------------------------------------
    const PhysicsMaterial& getMaterial() const { return material_; }
    void setMaterial(const PhysicsMaterial& material);
    void setDensity(float density);
    void setRestitution(float restitution);
    void setFriction(float friction);
    // Area in square points (edges count their thickness) and mass = density x area.
    float getArea() const { return static_cast<float>(area_); }
    float getMass() const { return static_cast<float>(material_.density * area_); }
    // Moment of inertia about the body origin if this shape had the given mass.
    double getMomentForMass(double mass) const { return mass * momentPerMass_; }

    // --- Filtering -------------------------------------------------------------------------
    std::uint32_t getCategoryBitmask() const { return category_; }
    void setCategoryBitmask(std::uint32_t bits);
    std::uint32_t getCollisionBitmask() const { return collision_; }
    void setCollisionBitmask(std::uint32_t bits);
    std::uint32_t getContactTestBitmask() const { return contactTest_; }
    void setContactTestBitmask(std::uint32_t bits);
    int getGroup() const { return group_; }
    void setGroup(int group);
    // A sensor reports contacts but never collides.
    bool isSensor() const { return sensor_; }
    void setSensor(bool sensor);

    bool collidesWith(const PhysicsShape& other) const;
    bool reportsContactWith(const PhysicsShape& other) const;

    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // --- Geometry (body coordinates) -------------------------------------------------------
    // Circle: its centre. Box and polygon: the centroid. Edges: the middle of their bounds.
    const Vec2& getOffset() const { return offset_; }
    // Circle: its radius. Edges: the border. Others: 0.
    float getRadius() const { return radius_; }
    // Polygon and box: the hull, counter-clockwise. Edge segment: its two ends. Edge box and edge
    // polygon: the loop's corners in order. Circle: empty.
    const std::vector<Vec2>& getPoints() const { return points_; }

    // The library's shapes (one, or one segment per edge).
    const std::vector<cpShape*>& getCPShapes() const { return cpShapes_; }

private:
    friend class PhysicsBody;
    PhysicsShape(PhysicsShapeType type, const PhysicsMaterial& material);
    static PhysicsShape* makePolygon(PhysicsShapeType type, const std::vector<Vec2>& points,
                                     const PhysicsMaterial& material, const Vec2& offset);
    static PhysicsShape* makeEdgeLoop(PhysicsShapeType type, const std::vector<Vec2>& corners,
                                      const PhysicsMaterial& material, float border);
    void adopt(cpShape* shape);
    // Gives back the memory of one of this shape's Chipmunk shapes (destroyed already).
    void releaseShapeSlot(cpShape* shape) const;
    void applyFilter();
    void applySurface();
    void setBody(PhysicsBody* body);

    PhysicsShapeType type_;
    PhysicsBody* body_ = nullptr;
    PhysicsMaterial material_;
    double area_ = 0;
    double momentPerMass_ = 0;
    std::uint32_t category_ = PhysicsBitmaskAll;
    std::uint32_t collision_ = PhysicsBitmaskAll;
    std::uint32_t contactTest_ = 0;
    int group_ = 0;
    bool sensor_ = false;
    int tag_ = 0;
    Vec2 offset_;
    float radius_ = 0;
    std::vector<Vec2> points_;
    std::vector<cpShape*> cpShapes_;
};

}  // namespace engine
