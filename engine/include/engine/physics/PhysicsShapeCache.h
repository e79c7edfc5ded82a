#pragma once
// Named body definitions read from shape files (PhysicsEditor-style plists), kept until removed,
// from which new bodies are made by name.
//
//     PhysicsShapeCache& cache = PhysicsShapeCache::getInstance();
//     cache.removeAllShapes();
//     cache.addShapesWithFile("farm_evening1_physics.plist", dsf);
//     PhysicsBody* duck = cache.createBodyWithName("bath_duck");   // null + a log line if unknown
//
// File format (an XML plist; keys not listed are ignored):
//     bodies                      dict: body name -> body
//       anchorpoint               "{x,y}": the body origin as a fraction of the picture (default {0,0})
//       size                      "{w,h}": the picture's size in pixels (optional, see below)
//       is_dynamic                bool (default true; false makes a static body)
//       affected_by_gravity       bool (default true)
//       allows_rotation           bool (default true)
//       linear_damping, angular_damping, velocity_limit   numbers (defaults 0, 0, none)
//       angular_velocity_limit    radians per second (default none; not scaled)
//       fixtures                  array of dicts:
//         density, friction, restitution   numbers (defaults: PhysicsMaterial's)
//         filter_categoryBits     category mask (default all bits)
//         filter_maskBits         collision mask (default all bits)
//         filter_contactTestBits  contact-test mask (default 0)
//         filter_groupIndex       group: shapes of one negative group never collide (others: no effect)
//         isSensor                bool (default false)
//         fixture_type            "POLYGON" or "CIRCLE"
//         polygons                POLYGON: array of convex polygons, each an array of "{x,y}"
//         circle                  CIRCLE: dict with radius and position "{x,y}"
//     metadata                    dict (format 1); not checked
// Points and circle positions are picture pixels from the picture's bottom-left corner. A point p
// becomes the body point (p - anchorpoint x size) x scaleFactor, so with anchorpoint {0.5,0.5} the
// body origin is the picture's centre, where a node's body sits. Without `size` the points are
// taken as already measured from the body origin: p x scaleFactor. In the editor's style that
// writes `is_dynamic` (and `category_mask`...) the origin is the picture's centre; in its other style
// (`filter_categoryBits`...) it is the body's anchor point, so such a body's origin sits at
// `anchorpoint` of its node's content box (PhysicsBody::setOriginAnchor). Radii are multiplied by
// scaleFactor too.
//
// Bad entries (a polygon without area, a point that does not parse, an unknown fixture type) are
// skipped with a log line; a missing or unreadable file logs one line and adds nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/physics/PhysicsMaterial.h"

namespace engine {

class PhysicsBody;
class Value;

class PhysicsShapeCache {
public:
    static PhysicsShapeCache& getInstance();

    // Reads a file (found through FileUtils::shared()) for a scale factor. Loading the same file
    // again replaces its definitions. A name defined by two files is taken from the later one.
    bool addShapesWithFile(const std::string& plist, float scaleFactor = 1);
    // The same from a plist already read; `source` stands for the file name.
    bool addShapesWithValue(const Value& root, const std::string& source, float scaleFactor = 1);
    void removeShapesWithFile(const std::string& plist);
    void removeAllShapes();

    bool hasBody(const std::string& name) const;
    // A new body (autoreleased) with the named definition's shapes, or null and a log line.
    PhysicsBody* createBodyWithName(const std::string& name) const;

private:
    struct Fixture {
        bool circle = false;
        PhysicsMaterial material;
        std::uint32_t category = PhysicsBitmaskAll;
        std::uint32_t collision = PhysicsBitmaskAll;
        std::uint32_t contactTest = 0;
        int group = 0;
        bool sensor = false;
        std::vector<std::vector<Vec2>> polygons;  // body points
        Vec2 centre;                              // circle, body point
        float radius = 0;
    };
    struct Definition {
        std::string name;
        bool dynamic = true;
        bool gravity = true;
        bool rotation = true;
        float linearDamping = 0;
        float angularDamping = 0;
        float velocityLimit = -1;         // none
        float angularVelocityLimit = -1;  // none
        Vec2 originAnchor{0.5f, 0.5f};    // see PhysicsBody::setOriginAnchor
        std::vector<Fixture> fixtures;
    };
    struct File {
        std::string source;
        std::vector<Definition> bodies;
    };

    static bool readDefinition(const std::string& name, const Value& entry, const std::string& source, float scale,
                               Definition& out);
    const Definition* find(const std::string& name) const;

    std::vector<File> files_;
};

}  // namespace engine
