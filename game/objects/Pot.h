#pragma once
// The flower pot of the plant activity (node name "pot"). An empty sprite carrying the vase
// picture (local z 2, in front of the plant), the four plant stages behind it and one waiting
// Fruit: a seed that lands in it sprouts the first stage (plantType becomes the seed's kind),
// watering grows the next three, and after the fourth the plant sinks back into the pot and the
// fruit of the seed's kind ripens, pops out and falls.
//
// Watering: the can calls addWater once per frame while it pours over the pot. The monster looks
// at the pot meanwhile. Calls made while a stage grows (0.5 s) are not counted; a stage grows on
// the call after the counter has reached waterThreshold, then the counter starts again at 0 (a new
// seed starts it at 20, so the first watered stage comes on the 6th counted call, every later one
// on the 26th).
//
// Each waiting fruit the pot makes hands over, once eaten in the plant activity, to a new waiting
// fruit and a new seed falling in (ActivitySchoolPlant::addSeed).
//
// Not draggable and without a listener. Body: the vase outline (two polygons), density 5,
// restitution 0.5, friction 5, no rotation, masks PhysicsCategories::pot; the activity switches
// it off and on. Node tag Monster::idleFollowTag.

#include <vector>

#include "engine/base/Ref.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/render/Sprite.h"
#include "game/objects/ContactObject.h"
#include "game/objects/FollowableObject.h"

class Fruit;

class Pot : public FollowableObject, public ContactObject {
public:
    static constexpr engine::PhysicsMaterial material{5.0f, 0.5f, 5.0f};
    static constexpr int numberOfStages = 4;
    // Seconds a stage takes to grow (and the plant to sink back).
    static constexpr float growDuration = 0.5f;
    // Each stage stands this fraction of the vase's height above the one below it.
    static constexpr float stageStep = 0.3f;
    static constexpr int vaseLocalZOrder = 2;
    static constexpr int freshWaterCount = 20;
    // The waiting fruit: half a canvas height above the pot, drawn over everything.
    static constexpr float fruitHeight = 0.5f;
    static constexpr float fruitGlobalZOrder = 30;

    static Pot* create();
    bool init() override;

    // One watering call (see the top of this file).
    void addWater();
    // The next stage, or the fruit after the fourth.
    void growPlant();
    // Ripens the waiting fruit (once per plant).
    void growFruit();
    // Hides the stages and makes a new waiting fruit.
    void addFruit();
    // Stage 0, counter 20, not growing, stages hidden; plantType, the fruit and the body stay.
    void reset();

    // The vase picture, a child at the pot's origin.
    engine::Sprite* vase = nullptr;
    // 0 while nothing is planted, else the planted seed's kind (1 to 4).
    int plantType = 0;
    // Stages grown: 0 to 4, 5 once the fruit has come out.
    int stage = 0;
    int waterCount = freshWaterCount;
    bool isGrowing = false;
    // The four stage sprites, in growing order (children of the pot).
    std::vector<engine::Sprite*> stages;
    // The fruit waiting in the pot; after ripening, the fruit that came out until the next one is
    // made. Held weakly: an eaten or removed fruit is no fruit.
    engine::WeakRef<Fruit> fruit;
    int waterThreshold = 25;

protected:
    Pot() = default;

private:
    engine::Vec2 stageBase() const;
    void hideStages();
    void makeWaitingFruit();
    static void reactToGrowth();
};
