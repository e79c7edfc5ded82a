/*
 * Wraps one Chipmunk body as a node component and keeps the two placed together. syncFromNode
 * carries a moved node's place to the body, syncToNode carries a moved body's place back, and both
 * remember what they last saw so that neither takes the other's write for a new move. Changes a
 * locked world cannot take go through deferChange as a closure that calls the same method again.
 * Shape and mass changes meet in updateMass, which works out mass and moment and passes them on
 * through applyMass. Chipmunk angles are counterclockwise radians and node rotations clockwise
 * degrees, hence the sign flips.
 */
#include "engine/physics/PhysicsBody.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "physics/ChipmunkSlots.h"
#include "physics/PhysicsChecks.h"

namespace engine {

using physics::LogTag;
using physics::toCp;
using physics::toVec2;

namespace {

constexpr double Pi = 3.14159265358979323846;

cpBodyType toCpType(PhysicsBodyType type) {
    switch (type) {
        case PhysicsBodyType::Static: return CP_BODY_TYPE_STATIC;
        case PhysicsBodyType::Kinematic: return CP_BODY_TYPE_KINEMATIC;
        case PhysicsBodyType::Dynamic: break;
    }
    return CP_BODY_TYPE_DYNAMIC;
}

// Clockwise degrees of a node in the world: its rotation plus its ancestors'.
double worldRotation(const Node* node) {
    double sum = 0;
    for (const Node* n = node; n; n = n->getParent()) sum += n->getRotation();
    return sum;
}

// Exact comparison: the values are checked against stored copies, so an untouched place matches
// bit for bit, while a tolerance would swallow slow movement.
bool sameVect(const cpVect& a, const cpVect& b) { return a.x == b.x && a.y == b.y; }

// The largest transform revision of a node and its ancestors (see Node::getTransformRevision).
uint64_t placeRevision(const Node* node) {
    uint64_t revision = 0;
    for (const Node* n = node; n; n = n->getParent()) revision = std::max(revision, n->getTransformRevision());
    return revision;
}

// Returns void so that a setter can log and leave in one statement, return logBad(...), with its
// old value kept.
void logBad(const char* what, double value) {
    logTagged(LogLevel::Warning, LogTag, "%s: %g is not allowed; ignored", what, value);
}

void logBad(const char* what, const Vec2& value) {
    logTagged(LogLevel::Warning, LogTag, "%s: (%g, %g) is not allowed; ignored", what, static_cast<double>(value.x),
              static_cast<double>(value.y));
}

}  // namespace

// An infinite limit means no limit; refreshVelocityFunction tests for that with isfinite.
PhysicsBody::PhysicsBody() : velocityLimit_(INFINITY), angularVelocityLimit_(INFINITY) {
    body_ = cpBodyInit(physics::takeSlot<cpBody>(), DefaultMass, DefaultMoment);
    // integrateVelocity receives a bare cpBody and finds its way back to this object through the
    // user data.
    cpBodySetUserData(body_, this);
}

PhysicsBody::~PhysicsBody() {
    // A body in a world is retained by it, so none of this is in a space any more.
    for (PhysicsShape* shape : shapes_) {
        // Someone else may still hold a reference to the shape, so it must forget this body before
        // the body's own reference goes.
        shape->setBody(nullptr);
        shape->release();
    }
    // Destroying does not free the memory. Giving the slot back writes the free list's link over
    // its first bytes, so that has to come last.
    cpBodyDestroy(body_);
    physics::giveSlot(body_);
}

// --- Creation ---------------------------------------------------------------------------------

PhysicsBody* PhysicsBody::create() {
    // The pool holds the first reference: a caller that neither retains the body nor attaches it
    // to a node loses it at the next drain.
    auto* body = new PhysicsBody();
    body->autorelease();
    return body;
}

PhysicsBody* PhysicsBody::create(float mass, float moment) {
    PhysicsBody* body = create();
    // Has to be tested before setMass, which refuses infinity. The moment is ignored in this case.
    if (mass == INFINITY) {
        // Infinite mass: a body nothing can push, that is a static one.
        body->setType(PhysicsBodyType::Static);
        return body;
    }
    body->setMass(mass);
    body->setMoment(moment);
    return body;
}

PhysicsBody* PhysicsBody::createCircle(float radius, const PhysicsMaterial& material, const Vec2& offset) {
    PhysicsBody* body = create();
    body->addShape(PhysicsShape::createCircle(radius, material, offset));
    return body;
}

PhysicsBody* PhysicsBody::createBox(const Size& size, const PhysicsMaterial& material, const Vec2& offset) {
    PhysicsBody* body = create();
    body->addShape(PhysicsShape::createBox(size, material, offset));
    return body;
}

PhysicsBody* PhysicsBody::createPolygon(const std::vector<Vec2>& points, const PhysicsMaterial& material,
                                        const Vec2& offset) {
    PhysicsBody* body = create();
    body->addShape(PhysicsShape::createPolygon(points, material, offset));
    return body;
}

PhysicsBody* PhysicsBody::createEdgeSegment(const Vec2& a, const Vec2& b, const PhysicsMaterial& material,
                                            float border) {
    PhysicsBody* body = create();
    // Static before the shape goes in, so the updateMass that addShape triggers just stores its
    // results: applyMass skips bodies that are not dynamic.
    body->setType(PhysicsBodyType::Static);
    body->addShape(PhysicsShape::createEdgeSegment(a, b, material, border));
    return body;
}

PhysicsBody* PhysicsBody::createEdgeBox(const Size& size, const PhysicsMaterial& material, float border,
                                        const Vec2& offset) {
    PhysicsBody* body = create();
    body->setType(PhysicsBodyType::Static);
    body->addShape(PhysicsShape::createEdgeBox(size, material, border, offset));
    return body;
}

PhysicsBody* PhysicsBody::createEdgePolygon(const std::vector<Vec2>& points, const PhysicsMaterial& material,
                                            float border, const Vec2& offset) {
    PhysicsBody* body = create();
    body->setType(PhysicsBodyType::Static);
    body->addShape(PhysicsShape::createEdgePolygon(points, material, border, offset));
    return body;
}

// --- Deferral ---------------------------------------------------------------------------------

bool PhysicsBody::isWorldLocked() const { return world_ && world_->isLocked(); }

// True means the world has taken the change and the caller must return at once. False, as for a
// body without a world, means the caller carries on and makes the change now. The closures hold
// RefPtrs, so the body and shape live until they run.
bool PhysicsBody::deferChange(std::function<void()> change) {
    return world_ && world_->deferIfLocked(std::move(change));
}

// --- Shapes -----------------------------------------------------------------------------------

PhysicsShape* PhysicsBody::addShape(PhysicsShape* shape) {
    if (!shape) return nullptr;
    // Adding a shape twice is harmless: it is answered as it is, without a second reference or
    // list entry.
    if (shape->body_ == this) return shape;
    if (shape->body_) {
        logTagged(LogLevel::Warning, LogTag, "addShape: the shape belongs to another body; refused");
        return nullptr;
    }
    // A deferred shape is returned although it is not in shapes_ yet, so getShape does not find it
    // until the closure runs. The ownership checks above then run again and refuse a shape that
    // joined another body meanwhile.
    if (deferChange([self = RefPtr<PhysicsBody>(this), keep = RefPtr<PhysicsShape>(shape)] {
            self->addShape(keep.get());
        })) {
        return shape;
    }
    // The body owns one reference per listed shape, given up in removeShape, removeAllShapes or
    // the destructor.
    shape->retain();
    shapes_.push_back(shape);
    shape->setBody(this);
    if (inSpace_) world_->addShapeToSpace(shape);
    updateMass();
    return shape;
}

void PhysicsBody::removeShape(PhysicsShape* shape) {
    if (!shape || shape->body_ != this) return;
    if (deferChange([self = RefPtr<PhysicsBody>(this), keep = RefPtr<PhysicsShape>(shape)] {
            self->removeShape(keep.get());
        })) {
        return;
    }
    if (inSpace_) world_->removeShapeFromSpace(shape);
    // The find cannot miss: a shape whose body_ is this one is in the list, as both are changed
    // together. Erasing the end iterator would be undefined.
    shapes_.erase(std::find(shapes_.begin(), shapes_.end(), shape));
    shape->setBody(nullptr);
    // May delete the shape, so nothing below may touch it.
    shape->release();
    updateMass();
}

void PhysicsBody::removeAllShapes() {
    if (deferChange([self = RefPtr<PhysicsBody>(this)] { self->removeAllShapes(); })) return;
    std::vector<PhysicsShape*> shapes;
    // The list is emptied first, so the body no longer refers to shapes being released and
    // updateMass sees none.
    shapes.swap(shapes_);
    for (PhysicsShape* shape : shapes) {
        if (inSpace_) world_->removeShapeFromSpace(shape);
        shape->setBody(nullptr);
        shape->release();
    }
    updateMass();
}

PhysicsShape* PhysicsBody::getShape(int tag) const {
    // With duplicate tags the shape added first wins.
    for (PhysicsShape* shape : shapes_) {
        if (shape->getTag() == tag) return shape;
    }
    return nullptr;
}

// --- Kind -------------------------------------------------------------------------------------

void PhysicsBody::setType(PhysicsBodyType type) {
    if (deferChange([self = RefPtr<PhysicsBody>(this), type] { self->setType(type); })) return;
    // Compared after the deferral, not before: an earlier deferred setType may still be waiting,
    // so type_ is up to date only when the closure runs. A switch to dynamic and back within one
    // locked step would otherwise lose its second half.
    if (type == type_) return;
    type_ = type;
    cpBodySetType(body_, toCpType(type));
    // Chipmunk resets mass and moment when the type changes, so a body that became dynamic needs
    // the stored values put back.
    applyMass();
    refreshVelocityFunction();
    if (world_ && type != PhysicsBodyType::Dynamic) world_->dropJointsOf(this, true);
}

void PhysicsBody::setRotationEnable(bool enabled) {
    rotationEnabled_ = enabled;
    // The infinite moment set by applyMass stops torques from turning the body but leaves existing
    // spin running, so that is cleared here.
    if (!enabled && type_ == PhysicsBodyType::Dynamic) cpBodySetAngularVelocity(body_, 0);
    applyMass();
}

void PhysicsBody::setGravityEnable(bool enabled) {
    gravityEnabled_ = enabled;
    refreshVelocityFunction();
}

void PhysicsBody::setEnabled(bool enabled) {
    if (deferChange([self = RefPtr<PhysicsBody>(this), enabled] { self->setEnabled(enabled); })) return;
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Without a world just the flag changes, as there is no space to enter or leave.
    if (!world_) return;
    if (enabled) {
        world_->addToSpace(this);
    } else {
        // Joints refer to the body, so they are dropped before it leaves the space.
        world_->dropJointsOf(this, false);
        world_->removeFromSpace(this);
    }
}

// --- Mass -------------------------------------------------------------------------------------

float PhysicsBody::getMass() const {
    // mass_ keeps the worked-out value while the body is static or kinematic, ready for a switch
    // back to dynamic.
    return type_ == PhysicsBodyType::Dynamic ? static_cast<float>(mass_) : INFINITY;
}

void PhysicsBody::setMass(float mass) {
    // Written as a negated test so that NaN fails too. Zero must stay out, since updateMass reads
    // a fixedMass_ above 0 as "set by the caller".
    if (!(std::isfinite(mass) && mass > 0)) {
        logBad("setMass (a dynamic body needs a finite mass > 0; make it static instead of infinite)", mass);
        return;
    }
    fixedMass_ = mass;
    updateMass();
}

float PhysicsBody::getMoment() const {
    if (type_ != PhysicsBodyType::Dynamic || !rotationEnabled_) return INFINITY;
    return static_cast<float>(moment_);
}

void PhysicsBody::setMoment(float moment) {
    // Infinity passes, unlike in setMass: it gives a body that moves but does not turn.
    if (std::isnan(moment) || !(moment > 0)) {
        logBad("setMoment (needs a moment > 0)", moment);
        return;
    }
    fixedMoment_ = moment;
    updateMass();
}

// A mass or moment set by the caller wins over the one from the shapes, whose densities then just
// divide it. Areas 100 and 50 with densities 1 and 4 weigh 100 and 200; with a fixed mass of 30
// the shapes count as 10 and 20 in the moment.
void PhysicsBody::updateMass() {
    double massSum = 0, areaSum = 0;
    for (PhysicsShape* shape : shapes_) {
        massSum += shape->getMaterial().density * shape->area_;
        areaSum += shape->area_;
    }
    if (!std::isfinite(massSum)) {
        logTagged(LogLevel::Warning, LogTag, "the shapes' mass is too large; the default mass is used");
        // Zero also sends the moment below to shares by area, since dividing by an infinite sum
        // would give useless shares.
        massSum = 0;
    }
    double mass = fixedMass_ > 0 ? fixedMass_ : (massSum > 0 ? massSum : DefaultMass);
    double moment = fixedMoment_;
    if (!(moment > 0)) {
        moment = 0;
        for (PhysicsShape* shape : shapes_) {
            // Without any density the mass is shared by area, and without any area each share is
            // 0, which leads to the default moment below.
            double share = massSum > 0 ? shape->getMaterial().density * shape->area_ / massSum
                                       : (areaSum > 0 ? shape->area_ / areaSum : 0);
            moment += shape->getMomentForMass(mass * share);
        }
        if (!(moment > 0) || !std::isfinite(moment)) moment = DefaultMoment * mass;
    }
    mass_ = mass;
    moment_ = moment;
    applyMass();
}

void PhysicsBody::applyMass() {
    // Chipmunk accepts a mass and moment for dynamic bodies alone; the others count as infinitely
    // heavy.
    if (type_ != PhysicsBodyType::Dynamic) return;
    cpBodySetMass(body_, mass_);
    cpBodySetMoment(body_, rotationEnabled_ ? moment_ : INFINITY);
}

// --- Motion -----------------------------------------------------------------------------------

Vec2 PhysicsBody::getVelocity() const { return toVec2(cpBodyGetVelocity(body_)); }

void PhysicsBody::setVelocity(const Vec2& velocity) {
    if (!physics::isFinite(velocity)) return logBad("setVelocity", velocity);
    cpBodySetVelocity(body_, toCp(velocity));
}

void PhysicsBody::setVelocityLimit(float limit) {
    // Zero is a valid limit and holds the body still; infinity lifts the limit.
    if (std::isnan(limit) || limit < 0) return logBad("setVelocityLimit", limit);
    velocityLimit_ = limit;
    refreshVelocityFunction();
}

float PhysicsBody::getAngularVelocity() const { return static_cast<float>(cpBodyGetAngularVelocity(body_)); }

void PhysicsBody::setAngularVelocity(float radiansPerSecond) {
    if (!std::isfinite(radiansPerSecond)) return logBad("setAngularVelocity", radiansPerSecond);
    cpBodySetAngularVelocity(body_, radiansPerSecond);
}

void PhysicsBody::setAngularVelocityLimit(float limit) {
    if (std::isnan(limit) || limit < 0) return logBad("setAngularVelocityLimit", limit);
    angularVelocityLimit_ = limit;
    refreshVelocityFunction();
}

void PhysicsBody::setLinearDamping(float damping) {
    if (!(damping >= 0 && damping <= 1)) return logBad("setLinearDamping (0 to 1)", damping);
    linearDamping_ = damping;
    // No step has a negative length, so -1 makes integrateVelocity work out its factors again.
    dampingStep_ = -1;
    refreshVelocityFunction();
}

void PhysicsBody::setAngularDamping(float damping) {
    if (!(damping >= 0 && damping <= 1)) return logBad("setAngularDamping (0 to 1)", damping);
    angularDamping_ = damping;
    dampingStep_ = -1;
    refreshVelocityFunction();
}

void PhysicsBody::applyImpulse(const Vec2& impulse, const Vec2& localPoint) {
    if (!physics::isFinite(impulse) || !physics::isFinite(localPoint)) return logBad("applyImpulse", impulse);
    if (type_ != PhysicsBodyType::Dynamic) return;
    // The impulse is in world axes but the point is in the body's own coordinates, so only the
    // point is converted.
    cpBodyApplyImpulseAtWorldPoint(body_, toCp(impulse), cpBodyLocalToWorld(body_, toCp(localPoint)));
}

void PhysicsBody::applyForce(const Vec2& force, const Vec2& localPoint) {
    if (!physics::isFinite(force) || !physics::isFinite(localPoint)) return logBad("applyForce", force);
    // Forces are summed here, not in Chipmunk, which clears its own after each velocity update.
    // The point is turned into world axes to get the torque: an arm of (2, 0) and a force of (0,
    // 3) add 2 * 3 - 0 * 0 = 6.
    cpVect arm = cpvrotate(toCp(localPoint), cpBodyGetRotation(body_));
    force_ = cpvadd(force_, toCp(force));
    torque_ += cpvcross(arm, toCp(force));
    hasForce_ = true;
    if (world_) world_->forcesPending_ = true;
}

void PhysicsBody::applyTorque(float torque) {
    if (!std::isfinite(torque)) return logBad("applyTorque", torque);
    torque_ += torque;
    hasForce_ = true;
    if (world_) world_->forcesPending_ = true;
}

void PhysicsBody::resetForces() {
    force_ = cpvzero;
    torque_ = 0;
    hasForce_ = false;
    // Clears what Chipmunk may already have been handed as well as the sums kept here.
    cpBodySetForce(body_, cpvzero);
    cpBodySetTorque(body_, 0);
}

void PhysicsBody::refreshVelocityFunction() {
    // Has to list every setting integrateVelocity handles: one left out would have no effect until
    // another switched the custom function on.
    bool custom = !gravityEnabled_ || linearDamping_ > 0 || angularDamping_ > 0 || std::isfinite(velocityLimit_) ||
                  std::isfinite(angularVelocityLimit_);
    cpBodySetVelocityUpdateFunc(body_, custom ? &PhysicsBody::integrateVelocity : &cpBodyUpdateVelocity);
}

void PhysicsBody::integrateVelocity(cpBody* cp, cpVect gravity, cpFloat damping, cpFloat dt) {
    // The limits below must not touch a kinematic body, whose velocity is set by the caller.
    if (cpBodyGetType(cp) != CP_BODY_TYPE_DYNAMIC) return;
    auto* self = static_cast<PhysicsBody*>(cpBodyGetUserData(cp));
    if (self->dampingStep_ != dt) {
        self->dampingStep_ = dt;
        // Damping is the share of speed lost per second, whatever the step length: 0.5 at 60 steps
        // a second gives a factor of about 0.9885, and 60 of those leave half. The powers are kept
        // until dt or a damping changes.
        self->linearFactor_ = std::pow(1.0 - self->linearDamping_, dt);
        self->angularFactor_ = std::pow(1.0 - self->angularDamping_, dt);
    }
    // Read before the update, because the correction below applies to the damped part of the spin
    // and not to what torque adds.
    cpFloat spinBefore = cpBodyGetAngularVelocity(cp);
    cpBodyUpdateVelocity(cp, self->gravityEnabled_ ? gravity : cpvzero, damping * self->linearFactor_, dt);
    if (self->angularFactor_ != self->linearFactor_) {
        // cpBodyUpdateVelocity damped the spin by the linear factor: swap in the angular one.
        cpFloat correction = spinBefore * damping * (self->angularFactor_ - self->linearFactor_);
        // With a spin of 10, world damping 1, a linear factor of 0.9 and an angular one of 0.5,
        // Chipmunk leaves 9 and the correction of -4 makes it 5.
        cpBodySetAngularVelocity(cp, cpBodyGetAngularVelocity(cp) + correction);
    }
    cpVect velocity = cpBodyGetVelocity(cp);
    cpFloat speed = cpvlength(velocity);
    // A speed above a limit of at least 0 is itself above 0, so the division is sound.
    if (speed > self->velocityLimit_) cpBodySetVelocity(cp, cpvmult(velocity, self->velocityLimit_ / speed));
    cpFloat spin = cpBodyGetAngularVelocity(cp);
    if (std::fabs(spin) > self->angularVelocityLimit_) {
        // Keeps the direction of the spin: -8 with a limit of 5 becomes -5.
        cpBodySetAngularVelocity(cp, std::copysign(static_cast<double>(self->angularVelocityLimit_), spin));
    }
}

// --- Masks ------------------------------------------------------------------------------------

void PhysicsBody::setCategoryBitmask(std::uint32_t bits) {
    category_ = bits;
    // Overwrites any mask a shape was given on its own, here and in the setters below.
    for (PhysicsShape* shape : shapes_) shape->setCategoryBitmask(bits);
}

void PhysicsBody::setCollisionBitmask(std::uint32_t bits) {
    collision_ = bits;
    for (PhysicsShape* shape : shapes_) shape->setCollisionBitmask(bits);
}

void PhysicsBody::setContactTestBitmask(std::uint32_t bits) {
    contactTest_ = bits;
    for (PhysicsShape* shape : shapes_) shape->setContactTestBitmask(bits);
}

void PhysicsBody::setGroup(int group) {
    group_ = group;
    for (PhysicsShape* shape : shapes_) shape->setGroup(group);
}

// --- Placement --------------------------------------------------------------------------------

void PhysicsBody::setOriginAnchor(const Vec2& fraction) {
    if (!physics::isFinite(fraction)) return logBad("setOriginAnchor", fraction);
    originAnchor_ = fraction;
    // Forgets the revision, so that syncFromNode works out the place again although the node has
    // not moved.
    targetRevision_ = 0;
}

void PhysicsBody::setPositionOffset(const Vec2& offset) {
    if (!physics::isFinite(offset)) return logBad("setPositionOffset", offset);
    positionOffset_ = offset;
    targetRevision_ = 0;
}

Vec2 PhysicsBody::getPosition() const { return toVec2(cpBodyGetPosition(body_)); }

void PhysicsBody::setPosition(const Vec2& worldPosition) {
    if (!physics::isFinite(worldPosition)) return logBad("setPosition", worldPosition);
    // A moved static body needs its shapes re-indexed, which a locked space does not allow. Other
    // types are moved at once.
    if (type_ == PhysicsBodyType::Static &&
        deferChange([self = RefPtr<PhysicsBody>(this), worldPosition] { self->setPosition(worldPosition); })) {
        return;
    }
    double angle = cpBodyGetAngle(body_);
    teleport(toCp(worldPosition), angle);
    if (owner_) {
        // teleport has just stored lastBodyPosition_. The angle is unchanged, so the node's
        // rotation is left alone; the target is remembered afterwards, or syncFromNode would take
        // this write for a move of the node.
        writeNode(lastBodyPosition_, angle, false);
        rememberNodeTarget();
    }
}

// A quarter turn counterclockwise, Pi / 2, reads as -90 degrees.
float PhysicsBody::getRotation() const { return static_cast<float>(-cpBodyGetAngle(body_) * 180 / Pi); }

void PhysicsBody::setRotation(float degrees) {
    if (!std::isfinite(degrees)) return logBad("setRotation", degrees);
    if (type_ == PhysicsBodyType::Static &&
        deferChange([self = RefPtr<PhysicsBody>(this), degrees] { self->setRotation(degrees); })) {
        return;
    }
    double angle = -static_cast<double>(degrees) * Pi / 180;
    teleport(cpBodyGetPosition(body_), angle);
    if (owner_) {
        writeNode(lastBodyPosition_, angle, true);
        rememberNodeTarget();
    }
}

float PhysicsBody::getAngle() const { return static_cast<float>(cpBodyGetAngle(body_)); }

Vec2 PhysicsBody::localToWorld(const Vec2& localPoint) const {
    return toVec2(cpBodyLocalToWorld(body_, toCp(localPoint)));
}

Vec2 PhysicsBody::worldToLocal(const Vec2& worldPoint) const {
    return toVec2(cpBodyWorldToLocal(body_, toCp(worldPoint)));
}

// --- Component --------------------------------------------------------------------------------

void PhysicsBody::onAdd(Node* owner) {
    Component::onAdd(owner);
    // Makes the next syncFromNode place the body even if the new node's revision or target happens
    // to match the remembered one.
    placePending_ = true;
}

void PhysicsBody::onRemove() {
    if (world_) world_->removeBody(this);
    // setPhysicsBody clears this pointer before it removes the component; the check covers a
    // removal made directly, without wiping out a different body.
    if (owner_ && owner_->physicsBody_ == this) owner_->physicsBody_ = nullptr;
    Component::onRemove();
}

void PhysicsBody::onEnter() { joinNodeWorld(); }

void PhysicsBody::onExit() {
    if (world_) world_->removeBody(this);
}

void PhysicsBody::joinNodeWorld() {
    if (!owner_) return;
    if (PhysicsWorld* world = getPhysicsWorld(owner_->getScene())) world->join(this);
}

// --- Node synchronisation ---------------------------------------------------------------------

bool PhysicsBody::nodeTarget(cpVect& position, double& angle) const {
    // Needs an owner. On failure position and angle are left unset, so callers must test the
    // result before reading them.
    Vec2 world = owner_->getNodeToWorldTransform().apply(originInNode());
    double turn = -worldRotation(owner_) * Pi / 180;
    if (!physics::isFinite(world) || !std::isfinite(turn)) return false;
    position = cpv(world.x, world.y);
    angle = turn;
    return true;
}

void PhysicsBody::teleport(const cpVect& position, double angle) {
    cpBodySetPosition(body_, position);
    cpBodySetAngle(body_, angle);
    // A step does not refresh the index for static shapes, so without this they would go on
    // colliding at their old place. Chipmunk forbids the call while the space is locked.
    if (inSpace_ && world_ && !cpSpaceIsLocked(world_->getCPSpace()) && type_ != PhysicsBodyType::Dynamic) {
        cpSpaceReindexShapesForBody(world_->getCPSpace(), body_);
    }
    // Read back from Chipmunk so that syncToNode's exact comparison finds no movement until the
    // simulation makes some.
    lastBodyPosition_ = cpBodyGetPosition(body_);
    lastBodyAngle_ = cpBodyGetAngle(body_);
}

void PhysicsBody::syncFromNode() {
    if (!owner_) {
        placePending_ = false;
        return;
    }
    const uint64_t revision = placeRevision(owner_);
    // The cheap test: walking the ancestors' revisions avoids building the world transform for a
    // node at rest.
    if (!placePending_ && revision == targetRevision_) return;  // the node has not moved
    cpVect position;
    double angle;
    if (!nodeTarget(position, angle)) {
        if (!badTargetLogged_) {
            logTagged(LogLevel::Warning, LogTag, "node '%s' has no finite place; its body is left where it is",
                      owner_->getName().c_str());
            badTargetLogged_ = true;
        }
        // targetRevision_ is not updated, so the next call tries again; the flag keeps that to one
        // log line until the place is finite once more.
        return;
    }
    badTargetLogged_ = false;
    targetRevision_ = revision;
    // A new revision need not mean a new place, as when parent and child moves cancel out. The
    // body is then left alone, since a teleport would overwrite its simulated position.
    if (!placePending_ && sameVect(position, lastTarget_) && angle == lastTargetAngle_) return;
    teleport(position, angle);
    lastTarget_ = position;
    lastTargetAngle_ = angle;
    placePending_ = false;
}

void PhysicsBody::syncToNode() {
    if (!owner_ || type_ == PhysicsBodyType::Static) return;
    cpVect position = cpBodyGetPosition(body_);
    double angle = cpBodyGetAngle(body_);
    // The rotation is written back just when the angle changed, which spares the node's own value
    // from rounding.
    bool turned = angle != lastBodyAngle_;
    if (!turned && sameVect(position, lastBodyPosition_)) return;
    writeNode(position, angle, turned);
    lastBodyPosition_ = position;
    lastBodyAngle_ = angle;
    rememberNodeTarget();
}

void PhysicsBody::writeNode(const cpVect& position, double angle, bool writeRotation) {
    Node* node = owner_;
    Node* parent = node->getParent();
    // Rotation goes first because the shift below is taken through the node's transform, which
    // depends on it. With a body angle of -Pi / 2 and a parent turned by 30, the node gets 90 - 30
    // = 60.
    if (writeRotation) {
        double parentRotation = parent ? worldRotation(parent) : 0;
        node->setRotation(static_cast<float>(-angle * 180 / Pi - parentRotation));
    }
    Vec2 world = toVec2(position);
    Vec2 inParent = parent ? parent->convertToNodeSpace(world) : world;
    // The shift runs from the node's position to the body's origin, in the parent's space. If it
    // is (50, 25) and the body sits at (200, 100) there, the node goes to (150, 75).
    Vec2 shift = node->getNodeToParentTransform().apply(originInNode()) - node->getPosition();
    node->setPosition(inParent - shift);
}

Vec2 PhysicsBody::originInNode() const {
    const Size& size = owner_->getContentSize();
    // A 40 by 20 node with anchor (0.5, 0.5) and offset (3, 0) has its body's origin at (23, 10).
    return Vec2{size.width * originAnchor_.x + positionOffset_.x, size.height * originAnchor_.y + positionOffset_.y};
}

// Stores the place as read back from the node, not the body's own: the node holds floats and the
// body doubles, so comparing with the body's values would show a false move after each write.
void PhysicsBody::rememberNodeTarget() {
    cpVect position;
    double angle;
    if (nodeTarget(position, angle)) {
        lastTarget_ = position;
        lastTargetAngle_ = angle;
        placePending_ = false;
        targetRevision_ = placeRevision(owner_);
    }
}

}  // namespace engine
