/*
 * Runs a Chipmunk space for a scene and keeps the bodies, joints and contact listeners that belong
 * to it. A step copies node placement into the bodies, advances the space in substeps and copies
 * the results back to the nodes. While the space or a node sync is running the world counts as
 * locked, and changes to bodies, joints and shape filters are queued and applied at the next
 * unlocked point. The world holds a reference to each body, joint and listener in its lists.
 * Contacts reach listeners through the begin callbacks, which also apply the exact collision
 * rules.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/scene/Director.h"
#include "physics/PhysicsChecks.h"

namespace engine {

using physics::LogTag;
using physics::toCp;

namespace {

// Removes the first match and does nothing when the item is absent. It does not release the item;
// that stays with the caller.
template <class T>
void eraseOne(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

}  // namespace

PhysicsWorld::PhysicsWorld() {
    space_ = cpSpaceNew();
    cpSpaceSetUserData(space_, this);
    cpSpaceSetGravity(space_, toCp(gravity_));
    // Pairs of plain shapes keep Chipmunk's own default handler (see PhysicsChecks.h): the engine
    // is called only for pairs with a shape that tests contacts, and only when they begin.
    installHandler(physics::ReportingShapeType, physics::ReportingShapeType, &PhysicsWorld::onBegin);
    // Chipmunk looks handlers up by unordered pair, so this one also serves a reporting shape that
    // meets a plain one.
    installHandler(physics::PlainShapeType, physics::ReportingShapeType, &PhysicsWorld::onBeginUnreported);
}

void PhysicsWorld::installHandler(cpCollisionType a, cpCollisionType b, cpCollisionBeginFunc begin) {
    // Only the begin callback decides; the others do nothing (Chipmunk's defaults for a pair
    // handler would look for wildcard handlers on every step).
    cpCollisionHandler* handler = cpSpaceAddCollisionHandler(space_, a, b);
    handler->beginFunc = begin;
    handler->preSolveFunc = [](cpArbiter*, cpSpace*, cpDataPointer) -> cpBool { return cpTrue; };
    handler->postSolveFunc = [](cpArbiter*, cpSpace*, cpDataPointer) {};
    handler->separateFunc = [](cpArbiter*, cpSpace*, cpDataPointer) {};
    // The callbacks are static, so onBegin gets its world from this pointer.
    handler->userData = this;
}

PhysicsWorld::~PhysicsWorld() {
    // The scene may still hold the debug node as a child after the world is gone, so its back
    // pointer is cleared before the reference is dropped.
    if (debugNode_) debugNode_->world_ = nullptr;
    debugNode_.reset();
    // Queued changes are discarded, not run. Clearing them also drops the references they hold.
    deferred_.clear();
    // Joints leave the space before the bodies, because Chipmunk's constraints point at the bodies
    // they connect.
    for (PhysicsJoint* joint : joints_) {
        cpSpaceRemoveConstraint(space_, joint->constraint_);
        joint->world_ = nullptr;
        joint->release();
    }
    joints_.clear();
    releaseAllBodies();
    for (PhysicsContactListener* listener : listeners_) {
        if (listener) listener->release();
    }
    for (PhysicsContactListener* listener : addedListeners_) listener->release();
    cpSpaceFree(space_);
}

PhysicsWorld* PhysicsWorld::attachTo(Scene* scene) {
    if (!scene) {
        logTagged(LogLevel::Warning, LogTag, "attachTo: no scene; no world made");
        return nullptr;
    }
    auto world = std::make_unique<PhysicsWorld>();
    // The raw pointer is taken before the move, which leaves the unique_ptr empty. From then on
    // the scene owns the world.
    PhysicsWorld* raw = world.get();
    raw->scene_ = scene;
    scene->setSimulation(std::move(world));
    return raw;
}

// The cast gives null for a scene whose simulation is of another kind, as well as for a scene
// without one.
PhysicsWorld* getPhysicsWorld(const Scene* scene) {
    return scene ? dynamic_cast<PhysicsWorld*>(scene->getSimulation()) : nullptr;
}

PhysicsWorld* getRunningPhysicsWorld() {
    Director* director = Director::peekInstance();
    return director ? getPhysicsWorld(director->getRunningScene()) : nullptr;
}

Scene* createSceneWithPhysics() {
    Scene* scene = Scene::create();
    PhysicsWorld::attachTo(scene);
    return scene;
}

// --- Settings ---------------------------------------------------------------------------------

void PhysicsWorld::setGravity(const Vec2& gravity) {
    if (!physics::isFinite(gravity)) {
        logTagged(LogLevel::Warning, LogTag, "setGravity: not a finite vector; ignored");
        return;
    }
    gravity_ = gravity;
    cpSpaceSetGravity(space_, toCp(gravity));
}

void PhysicsWorld::setSubsteps(int substeps) {
    // Step divides the frame time by this count, so it must stay at 1 or above.
    if (substeps < 1) {
        logTagged(LogLevel::Warning, LogTag, "setSubsteps: %d is below 1; 1 is used", substeps);
        substeps = 1;
    }
    substeps_ = substeps;
}

void PhysicsWorld::setSpeed(float speed) {
    // Zero is accepted and pauses the simulation: step then sees a total time of 0 and returns
    // before it touches any body or node. The negated test also rejects NaN.
    if (!(std::isfinite(speed) && speed >= 0)) {
        logTagged(LogLevel::Warning, LogTag, "setSpeed: %g is not a finite number >= 0; ignored",
                  static_cast<double>(speed));
        return;
    }
    speed_ = speed;
}

int PhysicsWorld::getIterations() const { return cpSpaceGetIterations(space_); }

void PhysicsWorld::setIterations(int iterations) {
    if (iterations < 1) {
        logTagged(LogLevel::Warning, LogTag, "setIterations: %d is below 1; ignored", iterations);
        return;
    }
    cpSpaceSetIterations(space_, iterations);
}

// --- Stepping ---------------------------------------------------------------------------------

bool PhysicsWorld::isLocked() const { return syncing_ || cpSpaceIsLocked(space_); }

// True means that the change was queued and the caller must return at once; false means that it
// should go ahead now. The queued closure runs later, so callers capture a RefPtr to keep their
// object alive until then, and the function checks its conditions again when it runs.
bool PhysicsWorld::deferIfLocked(std::function<void()> change) {
    if (!isLocked()) return false;
    deferred_.push_back(std::move(change));
    return true;
}

void PhysicsWorld::flushDeferred() {
    // A change that triggers another flush returns here, and the outer loop picks up whatever was
    // added.
    if (flushing_) return;
    flushing_ = true;
    // A change may queue more (it runs unlocked, so it normally does not): run to the end of the list.
    for (size_t i = 0; i < deferred_.size(); ++i) {
        // The closure is moved out before it runs, because a change that queues another may make
        // the vector reallocate and move its elements.
        std::function<void()> change = std::move(deferred_[i]);
        change();
    }
    deferred_.clear();
    flushing_ = false;
}

// Times that are zero, negative, NaN or infinite are ignored. inStep_ stays set through the
// flushes as well, so code run from a queued change cannot start a nested step.
void PhysicsWorld::step(float dt) {
    if (!(dt > 0) || !std::isfinite(dt)) return;
    if (inStep_) {
        logTagged(LogLevel::Warning, LogTag, "step: called from inside a step; ignored");
        return;
    }
    // Example: dt 0.02 at speed 2 with 4 substeps gives a total of 0.04 and substeps of 0.01.
    double total = static_cast<double>(dt) * speed_;
    if (!(total > 0)) return;
    const double substep = total / substeps_;
    inStep_ = true;

    // The flag locks the world during the sync, so a node callback that adds or removes a body is
    // queued and bodies_ does not change under the loop.
    syncing_ = true;
    for (size_t i = 0; i < bodies_.size(); ++i) {
        if (bodies_[i]->inSpace_) bodies_[i]->syncFromNode();
    }
    syncing_ = false;
    flushDeferred();

    for (int i = 0; i < substeps_; ++i) {
        // Chipmunk clears a body's force and torque after integrating them, so they are set again
        // before each substep. Otherwise a force would act for the first substep alone.
        if (forcesPending_) applyPendingForces();
        cpSpaceStep(space_, substep);
        // Changes requested by contact callbacks are applied here, between substeps, when the
        // space is unlocked.
        flushDeferred();
    }
    if (forcesPending_) {
        // Forces last for one step: after the last substep they are cleared on the bodies,
        // including those that are disabled or not dynamic and so never received them.
        forcesPending_ = false;
        for (PhysicsBody* body : bodies_) {
            if (body->hasForce_) body->resetForces();
        }
    }

    syncing_ = true;
    for (size_t i = 0; i < bodies_.size(); ++i) {
        if (bodies_[i]->inSpace_) bodies_[i]->syncToNode();
    }
    syncing_ = false;
    flushDeferred();
    inStep_ = false;
}

void PhysicsWorld::applyPendingForces() {
    for (PhysicsBody* body : bodies_) {
        if (!body->hasForce_ || !body->inSpace_ || body->type_ != PhysicsBodyType::Dynamic) continue;
        cpBodySetForce(body->body_, body->force_);
        cpBodySetTorque(body->body_, body->torque_);
    }
}

// --- Bodies -----------------------------------------------------------------------------------

void PhysicsWorld::addBody(PhysicsBody* body) {
    if (!body) return;
    // The captured RefPtr keeps the body alive until the queue is flushed, even if the caller
    // drops it in the meantime.
    if (deferIfLocked([this, keep = RefPtr<PhysicsBody>(body)] { addBody(keep.get()); })) return;
    if (body->world_ == this) {
        logTagged(LogLevel::Warning, LogTag, "addBody: the body is in this world already; ignored");
        return;
    }
    if (body->world_) {
        // Another world that is locked would merely queue the removal, and the body would then sit
        // in two worlds, so the call is refused.
        if (body->world_->isLocked()) {
            logTagged(LogLevel::Warning, LogTag, "addBody: the body's other world is stepping; refused");
            return;
        }
        body->world_->removeBody(body);
    }
    insertBody(body);
}

// Like addBody, but for a body whose node asks to enter the world. Conditions that do not hold end
// it without a log line, since a node leaving again is normal.
void PhysicsWorld::join(PhysicsBody* body) {
    if (deferIfLocked([this, keep = RefPtr<PhysicsBody>(body)] { join(keep.get()); })) return;
    // Checked when applied: the node may have left again since it asked.
    Node* node = body->getNode();
    if (!node || !node->isRunning() || getPhysicsWorld(node->getScene()) != this) return;
    if (body->world_ == this) return;
    if (body->world_) {
        if (body->world_->isLocked()) return;
        body->world_->removeBody(body);
    }
    insertBody(body);
}

// The caller must have made sure that the body is in no world. The world takes one reference,
// which detachBody or releaseAllBodies gives back. A disabled body is listed but stays out of the
// space, so world_ and inSpace_ can differ.
void PhysicsWorld::insertBody(PhysicsBody* body) {
    body->retain();
    bodies_.push_back(body);
    body->world_ = this;
    body->placePending_ = true;
    // A force given before the body joined would otherwise be missed, as step looks at forces just
    // when this flag is set.
    if (body->hasForce_) forcesPending_ = true;
    if (body->enabled_) addToSpace(body);
}

void PhysicsWorld::removeBody(PhysicsBody* body) {
    if (!body) return;
    if (deferIfLocked([this, keep = RefPtr<PhysicsBody>(body)] { removeBody(keep.get()); })) return;
    if (body->world_ != this) return;
    detachBody(body);
}

// Joints go first, while the body is still in the space they refer to. The release comes last
// because it may destroy the body.
void PhysicsWorld::detachBody(PhysicsBody* body) {
    dropJointsOf(body, false);
    removeFromSpace(body);
    body->world_ = nullptr;
    eraseOne(bodies_, body);
    body->release();
}

void PhysicsWorld::removeAllBodies() {
    if (deferIfLocked([this] { removeAllBodies(); })) return;
    // releaseAllBodies does not look at joints, so they have to be gone before it runs.
    removeAllJoints();
    releaseAllBodies();
}

void PhysicsWorld::releaseAllBodies() {
    std::vector<PhysicsBody*> bodies;
    // The list is emptied before anything is released, so code that runs as a body goes away sees
    // a world without bodies and cannot disturb this loop.
    bodies.swap(bodies_);
    for (PhysicsBody* body : bodies) {
        removeFromSpace(body);
        body->world_ = nullptr;
        body->release();
    }
}

PhysicsBody* PhysicsWorld::getBody(int tag) const {
    for (PhysicsBody* body : bodies_) {
        if (body->getTag() == tag) return body;
    }
    return nullptr;
}

void PhysicsWorld::addToSpace(PhysicsBody* body) {
    if (body->inSpace_) return;
    cpSpaceAddBody(space_, body->body_);
    for (PhysicsShape* shape : body->shapes_) addShapeToSpace(shape);
    body->inSpace_ = true;
    body->placePending_ = true;
    // Between the substeps of a frame the body cannot wait for the next frame to be placed.
    if (inStep_ && !syncing_) body->syncFromNode();
}

// Shapes are taken out before their body, the reverse of addToSpace. A body that is not in the
// space is left alone, so disabled bodies can pass through here.
void PhysicsWorld::removeFromSpace(PhysicsBody* body) {
    if (!body->inSpace_) return;
    for (PhysicsShape* shape : body->shapes_) removeShapeFromSpace(shape);
    cpSpaceRemoveBody(space_, body->body_);
    body->inSpace_ = false;
}

void PhysicsWorld::addShapeToSpace(PhysicsShape* shape) {
    for (cpShape* part : shape->getCPShapes()) cpSpaceAddShape(space_, part);
}

void PhysicsWorld::removeShapeFromSpace(PhysicsShape* shape) {
    for (cpShape* part : shape->getCPShapes()) cpSpaceRemoveShape(space_, part);
}

void PhysicsWorld::refreshShape(PhysicsShape* shape) {
    if (deferIfLocked([this, keep = RefPtr<PhysicsShape>(shape)] { refreshShape(keep.get()); })) return;
    // The body is looked up again because a queued refresh may run after the shape has left its
    // body, or after the body has left the space.
    PhysicsBody* body = shape->getBody();
    if (!body || body->world_ != this || !body->inSpace_) return;
    // Out and back in: Chipmunk forgets the shape's contacts, so every pair is decided again.
    removeShapeFromSpace(shape);
    addShapeToSpace(shape);
}

// --- Joints -----------------------------------------------------------------------------------

bool PhysicsWorld::addJoint(PhysicsJoint* joint) {
    if (!joint) return false;
    // A queued joint is answered with true before its conditions are checked. If insertJoint
    // refuses it later, that shows in the log alone.
    if (deferIfLocked([this, keep = RefPtr<PhysicsJoint>(joint)] { insertJoint(keep.get()); })) return true;
    return insertJoint(joint);
}

// The first failed check gives the logged reason, and a refused joint leaves the world unchanged.
// An accepted one is retained until detachJoint or the destructor releases it.
bool PhysicsWorld::insertJoint(PhysicsJoint* joint) {
    const char* problem = nullptr;
    PhysicsBody* a = joint->getBodyA();
    PhysicsBody* b = joint->getBodyB();
    if (joint->world_ == this) {
        problem = "the joint is in this world already";
    } else if (joint->world_) {
        problem = "the joint is in another world";
    } else if (a->world_ != this || b->world_ != this) {
        problem = "both bodies must be in this world";
    } else if (!a->inSpace_ || !b->inSpace_) {
        // A disabled body is outside the space, and a constraint in the space must not refer to
        // it.
        problem = "a body is disabled";
    } else if (!a->isDynamic() && !b->isDynamic()) {
        // With no finite mass on either side the solver would have nothing it can move.
        problem = "neither body is dynamic";
    }
    if (problem) {
        logTagged(LogLevel::Warning, LogTag, "addJoint: %s; refused", problem);
        return false;
    }
    cpSpaceAddConstraint(space_, joint->constraint_);
    joint->world_ = this;
    joint->retain();
    joints_.push_back(joint);
    return true;
}

void PhysicsWorld::removeJoint(PhysicsJoint* joint) {
    if (!joint) return;
    if (deferIfLocked([this, keep = RefPtr<PhysicsJoint>(joint)] { removeJoint(keep.get()); })) return;
    detachJoint(joint);
}

void PhysicsWorld::detachJoint(PhysicsJoint* joint) {
    if (joint->world_ != this) return;
    cpSpaceRemoveConstraint(space_, joint->constraint_);
    joint->world_ = nullptr;
    eraseOne(joints_, joint);
    joint->release();
}

void PhysicsWorld::removeAllJoints() {
    if (deferIfLocked([this] { removeAllJoints(); })) return;
    // Works on a copy because detachJoint erases from joints_ while the loop runs.
    std::vector<PhysicsJoint*> joints = joints_;
    for (PhysicsJoint* joint : joints) detachJoint(joint);
}

// With the flag set, joints that still have a dynamic body on either side are kept and just those
// left with none are dropped. Without it, all joints of the body go.
void PhysicsWorld::dropJointsOf(PhysicsBody* body, bool onlyWithoutDynamicBody) {
    std::vector<PhysicsJoint*> joints = joints_;
    for (PhysicsJoint* joint : joints) {
        PhysicsBody* a = joint->getBodyA();
        PhysicsBody* b = joint->getBodyB();
        if (a != body && b != body) continue;
        if (onlyWithoutDynamicBody && (a->isDynamic() || b->isDynamic())) continue;
        detachJoint(joint);
    }
}

// --- Queries ----------------------------------------------------------------------------------

std::vector<PhysicsShape*> PhysicsWorld::getShapesAtPoint(const Vec2& point) const {
    std::vector<PhysicsShape*> shapes;
    if (!physics::isFinite(point)) {
        logTagged(LogLevel::Warning, LogTag, "point query: not a finite point; nothing found");
        return shapes;
    }
    // Chipmunk's own point query honours the shapes' filters, which hide shapes of category 0 (and
    // shapes that neither collide nor test contacts): look at every shape in the space instead.
    const cpVect p = toCp(point);
    for (const PhysicsBody* body : bodies_) {
        if (!body->inSpace_) continue;
        for (PhysicsShape* shape : body->getShapes()) {
            for (cpShape* part : shape->getCPShapes()) {
                cpPointQueryInfo info;
                // The bounding box test is cheap and skips the exact query for distant shapes. A
                // negative distance means strictly inside, so a point exactly on the outline is
                // not a hit.
                if (cpBBContainsVect(cpShapeGetBB(part), p) && cpShapePointQuery(part, p, &info) < 0) {
                    shapes.push_back(shape);
                    // Leaves the loop over parts, so an edge loop hit on two sides is listed once.
                    break;
                }
            }
        }
    }
    return shapes;
}

// With overlapping shapes the winner is the one whose body was added to the world first, and
// within a body the first in its shape list.
PhysicsShape* PhysicsWorld::getShapeAtPoint(const Vec2& point) const {
    std::vector<PhysicsShape*> shapes = getShapesAtPoint(point);
    return shapes.empty() ? nullptr : shapes.front();
}

void PhysicsWorld::queryPoint(const Vec2& point, const std::function<bool(PhysicsShape&)>& visitor) const {
    if (!visitor) return;
    std::vector<PhysicsShape*> found = getShapesAtPoint(point);
    // The visitor may remove bodies: keep the shapes alive until it is done.
    std::vector<RefPtr<PhysicsShape>> shapes(found.begin(), found.end());
    for (const RefPtr<PhysicsShape>& shape : shapes) {
        // A visitor ends the query by returning false. The list was fixed beforehand, so shapes
        // added by the visitor are not visited.
        if (!visitor(*shape)) break;
    }
}

// --- Contacts ---------------------------------------------------------------------------------

void PhysicsWorld::addContactListener(PhysicsContactListener* listener) {
    if (!listener) return;
    if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end() ||
        std::find(addedListeners_.begin(), addedListeners_.end(), listener) != addedListeners_.end()) {
        logTagged(LogLevel::Warning, LogTag, "addContactListener: the listener is added already; ignored");
        return;
    }
    listener->retain();
    // While a dispatch runs, listeners_ may have null slots and is being walked by index, so the
    // newcomer waits in a second list and misses the current contact.
    if (dispatching_) {
        addedListeners_.push_back(listener);
        return;
    }
    // The list is sorted by rising priority, and equal ones keep the order in which they were
    // added: with 1, 5, 5 in place, a new 3 goes after the 1 and a new 5 goes to the end.
    auto after = std::find_if(listeners_.begin(), listeners_.end(), [&](PhysicsContactListener* other) {
        return other->getPriority() > listener->getPriority();
    });
    listeners_.insert(after, listener);
}

// A listener sits in one of the two lists at most. Nulling its slot during a dispatch keeps the
// indexes of the others steady, and the release gives back the reference taken when it was added.
void PhysicsWorld::removeContactListener(PhysicsContactListener* listener) {
    if (!listener) return;
    auto added = std::find(addedListeners_.begin(), addedListeners_.end(), listener);
    if (added != addedListeners_.end()) {
        addedListeners_.erase(added);
        listener->release();
        return;
    }
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it == listeners_.end()) return;
    if (dispatching_) {
        *it = nullptr;  // compacted when the dispatch ends
    } else {
        listeners_.erase(it);
    }
    listener->release();
}

void PhysicsWorld::removeAllContactListeners() {
    for (PhysicsContactListener*& listener : listeners_) {
        if (!listener) continue;
        listener->release();
        listener = nullptr;
    }
    // During a dispatch the nulled slots stay until mergeAddedListeners removes them.
    if (!dispatching_) listeners_.clear();
    for (PhysicsContactListener* listener : addedListeners_) listener->release();
    addedListeners_.clear();
}

void PhysicsWorld::mergeAddedListeners() {
    // Drop removed slots and listeners whose owner node is gone, then take in the late additions.
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [](PhysicsContactListener* listener) {
                                        if (!listener) return true;
                                        // A listener that was tied to a node loses its place once
                                        // the node is gone; one added without an owner stays until
                                        // it is removed.
                                        if (listener->hasOwner() && !listener->getOwner()) {
                                            listener->release();
                                            return true;
                                        }
                                        return false;
                                    }),
                     listeners_.end());
    std::vector<PhysicsContactListener*> added;
    // Swapped out first, since addContactListener searches addedListeners_ and would reject these
    // as duplicates. Null slots are already gone by then, which its priority search relies on.
    added.swap(addedListeners_);
    for (PhysicsContactListener* listener : added) {
        addContactListener(listener);
        listener->release();  // addContactListener retained it again
    }
}

bool PhysicsWorld::dispatchContactBegin(PhysicsShape* a, PhysicsShape* b, cpArbiter* arbiter) {
    PhysicsContact contact(a, b, arbiter);
    bool accept = true;
    // A counter instead of a flag lets dispatches nest: the lists are compacted when the outermost
    // one ends.
    ++dispatching_;
    for (size_t i = 0; i < listeners_.size(); ++i) {
        // The extra reference keeps the listener alive if its own callback removes it.
        RefPtr<PhysicsContactListener> listener(listeners_[i]);
        if (!listener || !listener->onContactBegin) continue;
        if (listener->hasOwner()) {
            Node* owner = listener->getOwner();
            // A listener whose owner is paused or not running is passed over, so it cannot refuse
            // the pair either.
            if (!owner || !owner->isRunning() || owner->isPaused()) continue;
        }
        // One refusal is enough to reject the pair, but the remaining listeners are still told
        // about the contact.
        if (!listener->onContactBegin(contact)) accept = false;
    }
    if (--dispatching_ == 0) mergeAddedListeners();
    return accept;
}

cpBool PhysicsWorld::onBeginUnreported(cpArbiter* arbiter, cpSpace*, cpDataPointer) {
    // A plain shape tests no contacts, so its pairs are never reported; the filter let this one in
    // for the other shape's contact-test mask, and it may still not collide.
    cpShape *a, *b;
    cpArbiterGetShapes(arbiter, &a, &b);
    auto* shapeA = static_cast<PhysicsShape*>(cpShapeGetUserData(a));
    auto* shapeB = static_cast<PhysicsShape*>(cpShapeGetUserData(b));
    // A Chipmunk shape without an engine object behind it is left to collide normally.
    if (!shapeA || !shapeB) return cpTrue;
    return shapeA->collidesWith(*shapeB);
}

cpBool PhysicsWorld::onBegin(cpArbiter* arbiter, cpSpace*, cpDataPointer data) {
    auto* world = static_cast<PhysicsWorld*>(data);
    cpShape *a, *b;
    cpArbiterGetShapes(arbiter, &a, &b);
    auto* shapeA = static_cast<PhysicsShape*>(cpShapeGetUserData(a));
    auto* shapeB = static_cast<PhysicsShape*>(cpShapeGetUserData(b));
    if (!shapeA || !shapeB) return cpTrue;
    // Listeners are asked before the masks are applied, so a pair that does not collide can still
    // be reported, as with sensors. Without listeners no contact object is built.
    if (!world->listeners_.empty() && shapeA->reportsContactWith(*shapeB) &&
        !world->dispatchContactBegin(shapeA, shapeB, arbiter)) {
        return cpFalse;  // a listener refused: the pair passes through until it separates
    }
    // Kept until the shapes separate; a change of masks starts the shape's contacts afresh.
    return shapeA->collidesWith(*shapeB);
}

// --- Debug drawing ----------------------------------------------------------------------------

void PhysicsWorld::setDebugDrawEnabled(bool enabled) {
    if (enabled == isDebugDrawEnabled()) return;
    if (!enabled) {
        // The back pointer is cleared before the node leaves the scene, because the scene or
        // others may hold it longer than this world does.
        debugNode_->world_ = nullptr;
        debugNode_->removeFromParent();
        debugNode_.reset();
        return;
    }
    if (!scene_) {
        logTagged(LogLevel::Warning, LogTag, "setDebugDrawEnabled: the world has no scene (use attachTo)");
        return;
    }
    debugNode_ = PhysicsDebugNode::create(this);
    scene_->addChild(debugNode_.get());
}

}  // namespace engine
