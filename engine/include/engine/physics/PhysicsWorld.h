#pragma once
// A scene's physics world (Chipmunk2D underneath). The scene owns it and the director steps it once
// a frame, after the timed actions and before the node updates:
//   1. every enabled body whose node was moved since the world last placed it is moved to its node
//      (teleported: its velocity is kept), and bodies new to the world are placed at their nodes;
//   2. the world runs `substeps` Chipmunk steps of (frame dt x speed / substeps) each; contact
//      listeners run inside them; changes asked meanwhile are applied after each Chipmunk step, in
//      the order asked;
//   3. the nodes of dynamic and kinematic bodies take their bodies' places (converted into their
//      parents' spaces; the rotation is -degrees(angle) less the ancestors' rotations).
// With a fixed frame dt (the headless clock) the same start gives the same result, bit for bit.
//
// Getting a world:
//     Scene* scene = createSceneWithPhysics();           // or PhysicsWorld::attachTo(existingScene)
//     PhysicsWorld* world = getPhysicsWorld(scene);      // null for a scene without physics
//     PhysicsWorld* running = getRunningPhysicsWorld();  // the running scene's world, or null
// Attach the world before adding nodes with bodies to the scene (bodies join when their nodes enter).
//
// Coordinates are the scene's canvas points. Gravity defaults to (0, -980) points/s^2, 1 substep,
// speed 1. Nothing here throws; bad values are logged and replaced or ignored.

#include <chipmunk/chipmunk.h>

#include <functional>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/physics/PhysicsDebugDraw.h"
#include "engine/scene/Scene.h"

namespace engine {

class PhysicsBody;
class PhysicsContactListener;
class PhysicsJoint;
class PhysicsShape;

class PhysicsWorld : public SceneSimulation {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Gives the scene a new world, replacing its simulation, and returns it (null for a null scene).
    static PhysicsWorld* attachTo(Scene* scene);
    // The scene the world was attached to, or null.
    Scene* getScene() const { return scene_; }

    // One frame: see the top of this file. Does nothing for dt <= 0 (or NaN).
    void step(float dt) override;

    // --- Settings --------------------------------------------------------------------------
    const Vec2& getGravity() const { return gravity_; }
    void setGravity(const Vec2& gravity);
    int getSubsteps() const { return substeps_; }
    void setSubsteps(int substeps);
    // Multiplies the frame dt (0 freezes the world).
    float getSpeed() const { return speed_; }
    void setSpeed(float speed);
    // Solver iterations per Chipmunk step (Chipmunk's default 10).
    int getIterations() const;
    void setIterations(int iterations);

    // --- Bodies ----------------------------------------------------------------------------
    // For bodies without a node; a body with a node joins by itself when its node enters the scene.
    // Adding a body that is in the world already is refused with a log line; a body in another
    // world leaves that one first.
    void addBody(PhysicsBody* body);
    // Also drops the body's joints. Harmless for a body that is not in this world.
    void removeBody(PhysicsBody* body);
    // Every body and every joint. Bodies of nodes still in the scene join again only when their
    // nodes enter again.
    void removeAllBodies();
    const std::vector<PhysicsBody*>& getBodies() const { return bodies_; }
    // The first body with this tag, or null.
    PhysicsBody* getBody(int tag) const;

    // --- Joints ----------------------------------------------------------------------------
    // False (and a log line) when the joint cannot go in (see PhysicsJoint.h). Deferred inside a
    // step (answers true then; the checks happen when it is applied).
    bool addJoint(PhysicsJoint* joint);
    void removeJoint(PhysicsJoint* joint);
    void removeAllJoints();
    const std::vector<PhysicsJoint*>& getJoints() const { return joints_; }

    // --- Queries ---------------------------------------------------------------------------
    // The shapes of enabled bodies containing the point (world coordinates; for an edge, a point
    // within its border), whatever their masks, in the order their bodies joined the world.
    // Shapes are where the last step (or a static body's last move) put them.
    // The visitor answers false to stop. It runs after the query, so it may change the world.
    void queryPoint(const Vec2& point, const std::function<bool(PhysicsShape&)>& visitor) const;
    std::vector<PhysicsShape*> getShapesAtPoint(const Vec2& point) const;
    PhysicsShape* getShapeAtPoint(const Vec2& point) const;

    // --- Contacts --------------------------------------------------------------------------
    // The world retains its listeners. See PhysicsContact.h.
    void addContactListener(PhysicsContactListener* listener);
    void removeContactListener(PhysicsContactListener* listener);
    void removeAllContactListeners();

    // --- Debug drawing ---------------------------------------------------------------------
    bool isDebugDrawEnabled() const { return static_cast<bool>(debugNode_); }
    // On: adds a PhysicsDebugNode to the world's scene (needs attachTo). Off by default.
    void setDebugDrawEnabled(bool enabled);
    void debugDraw(PhysicsDebugDraw& out) const;

    // True inside a Chipmunk step or query: changes are then deferred.
    bool isLocked() const;
    cpSpace* getCPSpace() const { return space_; }

private:
    friend class PhysicsBody;
    friend class PhysicsJoint;
    friend class PhysicsShape;

    // Runs `change` now, or after the current Chipmunk step when the space is locked.
    bool deferIfLocked(std::function<void()> change);
    void flushDeferred();

    void join(PhysicsBody* body);
    void insertBody(PhysicsBody* body);
    void detachBody(PhysicsBody* body);
    // Takes every body out of the space and lets it go (their joints are gone already).
    void releaseAllBodies();
    void addToSpace(PhysicsBody* body);
    void removeFromSpace(PhysicsBody* body);
    void addShapeToSpace(PhysicsShape* shape);
    void removeShapeFromSpace(PhysicsShape* shape);
    void refreshShape(PhysicsShape* shape);
    void dropJointsOf(PhysicsBody* body, bool onlyWithoutDynamicBody);
    void detachJoint(PhysicsJoint* joint);
    bool insertJoint(PhysicsJoint* joint);

    void applyPendingForces();
    bool dispatchContactBegin(PhysicsShape* a, PhysicsShape* b, cpArbiter* arbiter);
    void mergeAddedListeners();
    void installHandler(cpCollisionType a, cpCollisionType b, cpCollisionBeginFunc begin);
    static cpBool onBegin(cpArbiter* arbiter, cpSpace* space, cpDataPointer data);
    static cpBool onBeginUnreported(cpArbiter* arbiter, cpSpace* space, cpDataPointer data);

    cpSpace* space_ = nullptr;
    Scene* scene_ = nullptr;
    Vec2 gravity_{0, -980};
    int substeps_ = 1;
    float speed_ = 1;
    bool inStep_ = false;
    bool syncing_ = false;  // bodies and nodes being synchronised: changes wait, as in a step
    bool forcesPending_ = false;  // some body has a force or torque for the next step

    std::vector<PhysicsBody*> bodies_;   // retained
    std::vector<PhysicsJoint*> joints_;  // retained
    std::vector<std::function<void()>> deferred_;
    bool flushing_ = false;

    std::vector<PhysicsContactListener*> listeners_;       // retained; null while dispatching = removed
    std::vector<PhysicsContactListener*> addedListeners_;  // retained; added while dispatching
    int dispatching_ = 0;

    RefPtr<PhysicsDebugNode> debugNode_;
};

// The world of a scene, or null when it has none.
PhysicsWorld* getPhysicsWorld(const Scene* scene);
// The running scene's world (through the director), or null.
PhysicsWorld* getRunningPhysicsWorld();
// A new scene with a physics world (autoreleased, like Scene::create).
Scene* createSceneWithPhysics();

}  // namespace engine
