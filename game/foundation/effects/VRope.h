#pragma once
// A rope hung between two rigid bodies: a chain of verlet points joined by sticks, drawn as one
// unscaled sprite per stick in a sprite batch node. Each step pins the end points to the bodies,
// lets the free points fall and swing, and relaxes the sticks four times. When the bodies move
// further apart than the rope's points allow, the rope grows (and is laid out straight again); it
// never shrinks.
//
// A plain object: its owner makes it with new, calls update(dt) once per frame and deletes it.
// The link sprites stay in the batch node after the rope is deleted; the owner disposes of the
// batch node. Without a batch node the rope simulates and draws nothing.
//
// Positions are in the physics world's coordinates; the batch node is expected to sit at the
// scene's origin so that the link sprites line up with the bodies.

#include <string>
#include <vector>

#include <chipmunk/chipmunk.h>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {
class Sprite;
class SpriteBatchNode;
}  // namespace engine

struct VPoint;
struct VStick;

class VRope {
public:
    struct RopeParameters {
        engine::Vec2 pointA;
        engine::Vec2 pointB;
        float length = 0;
    };

    // More points than this are never made, whatever the distance (a guard against bad input).
    static constexpr int maxPoints = 4096;

    VRope(cpBody* bodyA, cpBody* bodyB, engine::SpriteBatchNode* batchNode, std::string imageName, int segmentLength);
    ~VRope();
    VRope(const VRope&) = delete;
    VRope& operator=(const VRope&) = delete;

    RopeParameters getCurrentParameters() const;
    // Appends points, sticks and sprites until the rope has length / segmentLength points.
    void addPointsToRopeForDistance(float length, engine::Vec2 pointA, engine::Vec2 pointB);
    // Lays every point anew, evenly, on the straight line between the ends, at rest.
    void resetWithParameters(const RopeParameters& parameters);
    // One step: read the bodies, simulate, place the sprites.
    void update(float dt);
    void updateWithParameters(const RopeParameters& parameters, float dt);
    void updateSprites();

    int numPoints = 0;
    std::vector<VPoint*> points;
    std::vector<VStick*> sticks;
    // One per stick, children of the batch node (not owned).
    std::vector<engine::WeakRef<engine::Sprite>> sprites;
    engine::WeakRef<engine::SpriteBatchNode> batchNode;
    cpBody* bodyA = nullptr;
    cpBody* bodyB = nullptr;
    std::string imageName;
    int segmentLength = 1;

private:
    int wantedPoints(float length) const;
    void addSprite(engine::SpriteBatchNode* batch, const VStick& stick);
};
