#pragma once
// The bath, an evening activity: the monster sits in the bathtub between two waving water
// surfaces (one behind, one in front), with a floating toy, a soap, a shower head and five rising
// bubbles to play with.
//
// The shower hangs from an anchor above the screen ("chainCeiling", a static box) on a limit joint
// of at most half the visible height, and comes down when the bath is turned on. Its picture
// carries its own pipe; the rope between the shower and the anchor is made at load, while both
// bodies still lie at the world's origin, so it has no links and draws nothing (the bath never
// steps it). Foam that the soap puts on the monster is washed by the
// shower, slides away with the bath when the player moves on, and any left over is removed when
// the bath is prepared again.
//
// The water surfaces splash on their own from load on, one splash every 0.75 s; they advance only
// while they are drawn.

#include <array>
#include <memory>

#include "engine/base/Ref.h"
#include "game/day/Activity.h"

namespace engine {
class SpriteBatchNode;
}

class Bubble;
class Shower;
class Soap;
class VRope;
class WaterNode;
class WaterToy;

class ActivityBathtub : public Activity {
public:
    static constexpr int bubbleCount = 5;
    static constexpr float splashInterval = 0.75f;
    // x dsf, the splashes' speed.
    static constexpr float splashSpeed = 50.0f;
    static constexpr int frontWaterZOrder = 10;
    // Rope links are this many points long (not scaled).
    static constexpr int ropeSegmentLength = 20;
    static constexpr int ropeCapacity = 50;

    static ActivityBathtub* create();
    bool init() override;
    ~ActivityBathtub() override;

    void load() override;
    void prepare() override;
    void turnOn() override;
    void turnOff() override;
    void reset() override;
    void unload() override;
    // The bath's per-frame step (scheduled while the bath is on): nothing to do.
    void update(float dt) override;

    std::array<Bubble*, bubbleCount> bubbles{};
    std::unique_ptr<VRope> showerRope;
    engine::Node* showerAnchor = nullptr;
    Soap* soap = nullptr;
    WaterNode* backWater = nullptr;
    WaterNode* frontWater = nullptr;
    // The toy now in the bath (it replaces itself when thrown off the screen).
    engine::WeakRef<WaterToy> waterToy;
    // Held only as a child; kept here for the rope and the tests.
    Shower* shower = nullptr;
    engine::SpriteBatchNode* ropeBatch = nullptr;

protected:
    ActivityBathtub();

private:
    WaterToy* findWaterToy() const;
    void removeFoam();
};
