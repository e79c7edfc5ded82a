#pragma once
// A prop the finger drags through the physics world, one drag at a time.
//
// grab claims a touch that lands on one of the prop's physics shapes while the prop's activity (its
// parent) is active and no other drag holds `draggingLock`. It puts a static "finger" body (the
// drag anchor, a plain node added to the prop's parent) under the touch and holds the prop's body
// to it with a groove joint whose maximum force is the body's mass x dragForcePerMass: the prop is
// pulled tightly onto the finger while it still collides with walls, tables and the props of its
// groups.
// The monster follows the prop from the grab on. drag: once the finger has moved moveThreshold x
// dsf from where it touched down, the anchor follows the finger. drop removes the joint and the
// anchor, turns the body's rotation back to `rotationEnabled` and lets the monster keep looking at
// the prop for 2 s.
//
// Props build their own sprite, body and touch listener in their initialisers (the listener with
// addPropTouchListener, naming the base steps or their own handlers) and call the three base steps
// (grab, drag, drop) from their own handlers, before or after their own work. A prop with a grab
// of its own (the cafeteria dishes, the toothbrush) calls canGrab, hitTest and beginDrag, then the
// base drag and drop.
//
// Only the touch that grabbed drags and drops the prop; another finger's events are ignored. The
// prop keeps that touch's id and locations, never the engine's Touch object. A prop that leaves
// the scene in the middle of a drag (its activity is reset or unloaded) ends the drag at once and
// gives the lock back. A prop whose monsterFollows is false (the shower) leaves the monster's
// gaze, and a pending end of it, alone.

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/physics/PhysicsJoint.h"
#include "game/objects/ContactObject.h"
#include "game/objects/DraggingLock.h"
#include "game/objects/FollowableObject.h"

namespace engine {
class PhysicsBody;
class Touch;
}  // namespace engine

class DraggableObject : public FollowableObject, public ContactObject {
public:
    // One drag at a time across every prop and the menus' buttons.
    static DraggingLock draggingLock;

    // The joint's maximum force per unit of the prop body's mass.
    static constexpr float dragForcePerMass = 100000.0f;
    // How far (x dsf, canvas points) the finger must move from where it touched down before the
    // anchor follows it.
    static constexpr float moveThreshold = 50.0f;
    // Name of the anchor node while a drag lasts.
    static constexpr const char* dragAnchorName = "dragAnchor";

    // A sprite of the atlas frame with the body attached, a listener that claims without
    // swallowing and is bound to the three base steps, rotation on, node tag
    // Monster::idleFollowTag.
    static DraggableObject* createWithBody(const std::string& frameName, engine::PhysicsBody* body);
    // An invisible sprite of the frame "idle1.png", without a listener.
    static DraggableObject* createEmpty();

    // --- The three base steps ---------------------------------------------------------------
    // Touch began: true when the prop claims the touch and a drag starts.
    bool grab(engine::Touch* touch);
    // Touch moved.
    void drag(engine::Touch* touch);
    // Touch ended; the listener calls it on a cancel too, after the log line "onTouchCancelled".
    void drop(engine::Touch* touch);
    // Touch moved, and touchLocation follows the dragging finger (the flour and the egg).
    void dragAndTrack(engine::Touch* touch);

    // --- The grab's parts, for props with a grab of their own -------------------------------
    // The prop's activity (its parent) is active and no other drag holds the lock.
    bool canGrab() const;
    // One of the prop's enabled shapes lies under the world point.
    bool hitTest(const engine::Vec2& worldPoint) const;
    // Starts the drag for this touch: the lock, the anchor under the touch, the joint, the follow.
    // False (nothing changes) when the lock is held by another or the prop has no body.
    bool beginDrag(engine::Touch* touch);
    // Ends a drag in progress without touching the monster: the joint and the anchor go, the lock
    // is given back. Harmless when nothing is dragged.
    void abandonDrag();

    // True from a successful grab to the release.
    bool isDragging = false;
    // The node of the static body under the finger (a child of the prop's parent), while a drag
    // lasts. Not owned.
    engine::WeakRef<engine::Node> dragAnchor;
    // The joint between the anchor's body and the prop's body, while a drag lasts.
    engine::RefPtr<engine::PhysicsJoint> dragJoint;
    // The grab point in world (game scene) coordinates; subclasses may update it as the finger
    // moves.
    engine::Vec2 touchLocation;
    // Left to subclasses (the soap).
    engine::Vec2 moveDirection;

    // The joint is a groove: the prop's point dragBodyAnchor (in its body's coordinates) is held
    // on the short groove from dragGrooveStart to dragGrooveEnd of the finger's body.
    static constexpr engine::Vec2 dragGrooveStart{0.5f, 0.5f};
    static constexpr engine::Vec2 dragGrooveEnd{0.5f, 1.0f};
    static constexpr engine::Vec2 dragBodyAnchor{0.5f, 0.5f};

    // The joint's force per unit of mass (the cafeteria dishes pull more softly).
    float dragForceFactor = dragForcePerMass;
    // The touch that grabbed (-1 while no drag lasts) and where it touched down (world points).
    int dragTouchId = -1;
    engine::Vec2 dragTouchStart;

    // Ends a drag in progress (see abandonDrag) before the usual clean-up.
    void cleanup() override;
    ~DraggableObject() override;

protected:
    DraggableObject() = default;

    // The touch belongs to another finger than the one dragging.
    bool isOtherTouch(const engine::Touch* touch) const;

private:
    void removeDragJointAndAnchor();
};
