#pragma once
// The dinner's salt or pepper shaker. Picked up it turns upside down; a quick downward shake (the
// finger more than 25 x dsf points lower than at the previous move) sprinkles salt or pepper and,
// while the shaker is over the middle fifth of the current food and above it, puts one speck of
// the shaker's colour on that food. Let go, it turns upright again (and goes home when
// `returnHome` is set).
//
// `currentFood` is the food the shakers season; the dinner sets it to every new food. It is held
// weakly: a food that has been eaten or removed is no current food.

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/physics/PhysicsMaterial.h"
#include "game/objects/DraggableObject.h"

namespace engine {
class Touch;
}

class Food;

class Spice : public DraggableObject {
public:
    enum Kind : int { Salt = 0, Pepper = 1 };

    static constexpr engine::PhysicsMaterial material{5.0f, 0.5f, 5.0f};
    // x dsf, points per second.
    static constexpr float velocityLimit = 2000.0f;
    // x dsf: how much lower the finger must be than at the previous move to shake.
    static constexpr float shakeDistance = 25.0f;
    static constexpr float upsideDown = 180.0f;
    static constexpr float homeDuration = 0.2f;
    static constexpr float soundGuard = 0.2f;
    static constexpr float particlesZOrder = 10;

    static engine::WeakRef<Food> currentFood;

    static Spice* create(const std::string& frameName, const engine::Color3B& color, int kind, bool returnHome);
    bool initWithFrame(const std::string& frameName);

    // One shake: particles, and with a current food the sound and maybe a speck.
    void spice();

    engine::Vec2 homePosition;
    int kind = Salt;
    engine::Color3B color;
    bool returnHome = false;
    int spiceAudioId = -1;
    float rotateDuration = 0.2f;
    int rotateActionTag = 2;
    int soundActionTag = 3;

protected:
    Spice() = default;

private:
    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
};
