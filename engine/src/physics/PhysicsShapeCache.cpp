/*
 * Loads body definitions from property lists and builds physics bodies from them by name. Loading
 * turns each dictionary entry into a plain Definition with fixtures whose coordinates are already
 * scaled and moved to body space, so creating a body does no parsing. Definitions are grouped by
 * the source name they were loaded under, which is the key for replacing or removing them. When
 * several sources define the same body name, the one loaded last is used.
 */
#include "engine/physics/PhysicsShapeCache.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/PlistReader.h"
#include "engine/storage/PlistStrings.h"
#include "engine/storage/Value.h"
#include "physics/PhysicsChecks.h"

namespace engine {

using physics::LogTag;

namespace {

// Missing or otherwise typed values give the fallback. Reading 64 bits and then keeping the low 32
// makes both spellings of a full mask equal: 4294967295 and -1 both become 0xFFFFFFFF.
std::uint32_t maskOf(const Value& value, std::uint32_t fallback) {
    if (!value.isNumber() && !value.isString()) return fallback;
    // Masks are written as unsigned or as signed 32-bit numbers (-1 = all bits).
    return static_cast<std::uint32_t>(value.asInt64(static_cast<std::int64_t>(fallback)));
}

// Text or numbers that come out as NaN or infinity are replaced too, so they cannot spread through
// the scaling below.
float numberOf(const Value& value, float fallback) {
    float number = value.asFloat(fallback);
    return std::isfinite(number) ? number : fallback;
}

}  // namespace

PhysicsShapeCache& PhysicsShapeCache::getInstance() {
    static PhysicsShapeCache cache;
    return cache;
}

bool PhysicsShapeCache::addShapesWithFile(const std::string& plist, float scaleFactor) {
    std::string path = FileUtils::shared().fullPathForFilename(plist);
    if (path.empty()) {
        logTagged(LogLevel::Warning, LogTag, "shape file '%s' not found; no bodies added", plist.c_str());
        return false;
    }
    // The name as passed in, not the resolved path, becomes the source key, so
    // removeShapesWithFile must be given the same string.
    return addShapesWithValue(PlistReader::readFile(path), plist, scaleFactor);
}

bool PhysicsShapeCache::addShapesWithValue(const Value& root, const std::string& source, float scaleFactor) {
    if (root.isNull()) return false;  // the reader has said why
    const Value& bodies = root["bodies"];
    if (!bodies.isDict()) {
        logTagged(LogLevel::Warning, LogTag, "shape file '%s' has no bodies dictionary; no bodies added",
                  source.c_str());
        return false;
    }
    float scale = scaleFactor;
    // The negated test also catches NaN. A scale above zero matters later: it keeps the negative
    // "no limit" marker of the velocity limit negative.
    if (!(std::isfinite(scale) && scale > 0)) {
        logTagged(LogLevel::Warning, LogTag, "shape file '%s': scale factor %g is not > 0; 1 is used", source.c_str(),
                  static_cast<double>(scaleFactor));
        scale = 1;
    }
    File file{source, {}};
    for (const auto& [name, entry] : bodies.asDict()) {
        Definition definition;
        // A rejected body is left out while the others still load, so the function can return true
        // with fewer bodies than the file lists, or with none.
        if (readDefinition(name, entry, source, scale, definition)) file.bodies.push_back(std::move(definition));
    }
    // Replacing happens after the new data has been read, so a load that fails above leaves the
    // earlier definitions in place. Appending at the end also gives a reloaded source precedence
    // in find.
    removeShapesWithFile(source);
    files_.push_back(std::move(file));
    return true;
}

// Returns false just for an entry that is not a dictionary. Bad fixtures are dropped one by one,
// so an accepted body may end up without any.
bool PhysicsShapeCache::readDefinition(const std::string& name, const Value& entry, const std::string& source,
                                       float scale, Definition& out) {
    if (!entry.isDict()) {
        logTagged(LogLevel::Warning, LogTag, "shape file '%s': body '%s' is not a dictionary; skipped", source.c_str(),
                  name.c_str());
        return false;
    }
    Vec2 anchor;
    Size size;
    const Value& anchorText = entry["anchorpoint"];
    if (!anchorText.isNull() && !parseVec2String(anchorText.asString(), anchor)) {
        logTagged(LogLevel::Warning, LogTag, "shape file '%s': body '%s' has a bad anchorpoint; {0,0} is used",
                  source.c_str(), name.c_str());
    }
    const Value& sizeText = entry["size"];
    if (!sizeText.isNull() && !parseSizeString(sizeText.asString(), size)) {
        logTagged(LogLevel::Warning, LogTag, "shape file '%s': body '%s' has a bad size; it is ignored", source.c_str(),
                  name.c_str());
        size = Size{};
    }
    // Picture pixels -> body points.
    const Vec2 origin{anchor.x * size.width, anchor.y * size.height};
    // Example: size 100x40 and anchor (0.5,0.5) put the origin at (50,20), so pixel (60,20) at
    // scale 0.5 becomes (5,0).
    auto toBody = [&](const Vec2& pixel) { return (pixel - origin) * scale; };
    // Without a size, the style that writes is_dynamic has its points measured from the picture's
    // centre; the other one measures them from the body's anchor point, where the body origin goes.
    if (sizeText.isNull() && !anchorText.isNull() && !entry.has("is_dynamic")) out.originAnchor = anchor;

    out.name = name;
    out.dynamic = entry["is_dynamic"].asBool(true);
    out.gravity = entry["affected_by_gravity"].asBool(true);
    out.rotation = entry["allows_rotation"].asBool(true);
    out.linearDamping = numberOf(entry["linear_damping"], 0);
    out.angularDamping = numberOf(entry["angular_damping"], 0);
    // A negative value means no limit, which createBodyWithName tests for. The linear limit is a
    // length per time and is scaled like the points; the angular one below is not.
    out.velocityLimit = entry.has("velocity_limit") ? numberOf(entry["velocity_limit"], -1) * scale : -1;
    out.angularVelocityLimit = numberOf(entry["angular_velocity_limit"], -1);

    for (const Value& data : entry["fixtures"].asArray()) {
        Fixture fixture;
        PhysicsMaterial defaults;
        fixture.material = PhysicsMaterial{numberOf(data["density"], defaults.density),
                                           numberOf(data["restitution"], defaults.restitution),
                                           numberOf(data["friction"], defaults.friction)};
        // The editor writes the filter in one of two styles: "filter_categoryBits"... or "category_mask"...
        auto filterValue = [&data](const char* filterKey, const char* maskKey) -> const Value& {
            // The style is chosen key by key, and the "filter_" key wins when both are present.
            return data.has(filterKey) ? data[filterKey] : data[maskKey];
        };
        // A fixture without filter keys belongs to all categories, collides with all of them and
        // tests no contacts.
        fixture.category = maskOf(filterValue("filter_categoryBits", "category_mask"), PhysicsBitmaskAll);
        fixture.collision = maskOf(filterValue("filter_maskBits", "collision_mask"), PhysicsBitmaskAll);
        fixture.contactTest = maskOf(filterValue("filter_contactTestBits", "contact_test_mask"), 0);
        fixture.group = filterValue("filter_groupIndex", "group").asInt(0);
        fixture.sensor = data["isSensor"].asBool(false);
        std::string type = data["fixture_type"].asString();
        if (type == "CIRCLE") {
            fixture.circle = true;
            const Value& circle = data["circle"];
            Vec2 position;
            if (!parseVec2String(circle["position"].asString(), position)) {
                logTagged(LogLevel::Warning, LogTag, "shape file '%s': a circle of '%s' has a bad position; skipped",
                          source.c_str(), name.c_str());
                continue;
            }
            fixture.centre = toBody(position);
            // The radius is a length, so it is scaled but not shifted by the origin as the centre
            // is.
            fixture.radius = numberOf(circle["radius"], 0) * scale;
        } else if (type == "POLYGON") {
            for (const Value& polygon : data["polygons"].asArray()) {
                std::vector<Vec2> points;
                bool good = true;
                for (const Value& text : polygon.asArray()) {
                    Vec2 point;
                    // An unreadable point marks the polygon as bad but the loop goes on. Whatever
                    // is pushed for it does not matter, as the whole list is dropped below.
                    if (!parseVec2String(text.asString(), point)) good = false;
                    points.push_back(toBody(point));
                }
                if (!good || points.size() < 3) {
                    logTagged(LogLevel::Warning, LogTag, "shape file '%s': a polygon of '%s' is malformed; skipped",
                              source.c_str(), name.c_str());
                    continue;
                }
                fixture.polygons.push_back(std::move(points));
            }
            // One malformed polygon costs just itself; the fixture goes when none of its polygons
            // is left.
            if (fixture.polygons.empty()) continue;
        } else {
            logTagged(LogLevel::Warning, LogTag, "shape file '%s': fixture type '%s' of '%s' is unknown; skipped",
                      source.c_str(), type.c_str(), name.c_str());
            continue;
        }
        out.fixtures.push_back(std::move(fixture));
    }
    return true;
}

void PhysicsShapeCache::removeShapesWithFile(const std::string& plist) {
    files_.erase(std::remove_if(files_.begin(), files_.end(), [&](const File& file) { return file.source == plist; }),
                 files_.end());
}

void PhysicsShapeCache::removeAllShapes() { files_.clear(); }

// Searches the sources from last to first, which is what lets later files override earlier ones.
// The pointer leads into files_, so it must not be kept across a load or a removal.
const PhysicsShapeCache::Definition* PhysicsShapeCache::find(const std::string& name) const {
    for (auto file = files_.rbegin(); file != files_.rend(); ++file) {
        for (const Definition& definition : file->bodies) {
            if (definition.name == name) return &definition;
        }
    }
    return nullptr;
}

bool PhysicsShapeCache::hasBody(const std::string& name) const { return find(name) != nullptr; }

PhysicsBody* PhysicsShapeCache::createBodyWithName(const std::string& name) const {
    const Definition* definition = find(name);
    if (!definition) {
        logTagged(LogLevel::Warning, LogTag, "no body definition named '%s' is loaded", name.c_str());
        return nullptr;
    }
    PhysicsBody* body = PhysicsBody::create();
    body->setName(name);
    body->setDynamic(definition->dynamic);
    body->setGravityEnable(definition->gravity);
    body->setRotationEnable(definition->rotation);
    // The damping is stored as read from the file and brought into 0 to 1 here: 1.5 becomes 1 and
    // -0.2 becomes 0.
    body->setLinearDamping(std::clamp(definition->linearDamping, 0.0f, 1.0f));
    body->setAngularDamping(std::clamp(definition->angularDamping, 0.0f, 1.0f));
    if (definition->velocityLimit >= 0) body->setVelocityLimit(definition->velocityLimit);
    if (definition->angularVelocityLimit >= 0) body->setAngularVelocityLimit(definition->angularVelocityLimit);
    body->setOriginAnchor(definition->originAnchor);
    for (const Fixture& fixture : definition->fixtures) {
        std::vector<PhysicsShape*> shapes;
        if (fixture.circle) {
            shapes.push_back(PhysicsShape::createCircle(fixture.radius, fixture.material, fixture.centre));
        } else {
            for (const auto& polygon : fixture.polygons) {
                // No offset is passed because the points are in body space already. A convex hull
                // is made of each polygon, so a concave outline has to come as several convex
                // pieces in the file.
                shapes.push_back(PhysicsShape::createPolygon(polygon, fixture.material));
            }
        }
        for (PhysicsShape* shape : shapes) {
            // createPolygon returns null for points without area; the remaining shapes of the body
            // are still added.
            if (!shape) continue;
            // The filter is set before addShape: while the shape has no body, each setter updates
            // the Chipmunk shape without asking a world to refresh it.
            shape->setCategoryBitmask(fixture.category);
            shape->setCollisionBitmask(fixture.collision);
            shape->setContactTestBitmask(fixture.contactTest);
            shape->setGroup(fixture.group);
            shape->setSensor(fixture.sensor);
            body->addShape(shape);
        }
    }
    return body;
}

}  // namespace engine
