#pragma once
// The base of every scene of the day (waking up, breakfast, the outings, the bath...): a
// full-screen input layer with a common life cycle driven by the stage and the curtain:
//
//   load      its props are made (a subclass calls loadWithBox, loadWithFloor or load)
//   prepare   it is about to be shown: the sky takes its colour over 1 s
//   turnOn    it takes input; the in-game bar becomes active 1 s later
//   turnOff   the player moves on: every loaded activity slides by one canvas width over 1 s,
//             then this one is reset and the neighbour turned on
//   reset     after it has slid away
//   unload    its part of the day is left: children, unused textures and every physics body and
//             joint of the world are removed
//
// Subclasses initialise through initActivity (parked far off screen, inactive, with their kind and
// sky colour) and override load always, the other steps as needed, calling the base step.
//
// The walls: loadWithBox gives the activity a static node "box" with a floor and two walls ten
// screens high (no ceiling: thrown props fall back between them); loadWithFloor gives the floor
// alone. Both also add the two decorative borders at the screen's sides.

#include <string>

#include "engine/base/Color.h"
#include "engine/scene/Node.h"
#include "game/foundation/CustomLayer.h"

namespace engine {
class ParticleSystem;
class Sprite;
}

class Activity : public CustomLayer {
public:
    // The activity kinds: the value of `type` and the elements of a day plan.
    enum Activities : int {
        WakeUp = 0,
        Breakfast = 1,
        BrushTeeth = 2,
        DressUp = 3,
        SchoolPlant = 4,
        SchoolMinerals = 5,
        SchoolChemistry = 6,
        SchoolHotAir = 7,
        Cafeteria = 8,
        AfterSchoolFair = 9,
        AfterSchoolKarate = 10,
        AfterSchoolBasketball = 11,
        Bathtub = 12,
        Dinner = 13,
        GoToSleep = 14,
        FarmFruitCatcher = 15,
        FarmApplePie = 16,
        FarmSheep = 17,
        FarmFireFlies = 18,
        MuseumFossil = 19,
        MuseumPaint = 20,
        MuseumRocket = 21,
        MuseumPlanetarium = 22,
    };
    static constexpr int numberOfActivities = 23;
    // The kind's name as it reads in the enumeration ("Breakfast"); "unknown" for another value.
    static const char* kindName(int kind);

    // Sky colours of the activities.
    static constexpr engine::Color3B morningSky{167, 219, 224};  // morning, school outings, lunch, bath
    static constexpr engine::Color3B outingSky{0, 206, 218};     // after school, farm and museum outings
    static constexpr engine::Color3B dinnerSky{73, 152, 208};
    static constexpr engine::Color3B bedtimeSky{33, 66, 100};

    // Seconds: the slide to the neighbour and the sky tint (twice the curtain's fade inside the
    // day), and the wait from turnOn to the in-game bar's activation.
    static constexpr float slideDuration = 1.0f;
    static constexpr float barActivationDelay = 1.0f;
    // Where the activities that are not shown wait, far below the screen.
    static constexpr float parkedY = -50000.0f;
    // Masks of the walled box (category and collision) and of the floor-only box (contact test).
    static constexpr unsigned boxBitmask = 0x7f;
    static constexpr unsigned floorContactTestBitmask = 4;

    // An Activities value.
    int type = WakeUp;
    // False once loaded, true once turned on.
    bool isOn = false;
    // The static walls node "box" (a child), or null.
    engine::Node* box = nullptr;
    engine::Color3B skyColor;

    // Logs "turn on <kind>" (tag "day", info), activate(); 1 s later the in-game bar is activated;
    // isOn becomes true at once.
    void turnOn() override;
    // The slide to the neighbour in the stage's direction (see the top of this file).
    void turnOff() override;

    // Base: isOn false and the two borders.
    virtual void load();
    // The floor and the two walls, then the base load.
    virtual void loadWithBox();
    // The floor alone (contact-test mask 4), then the base load.
    virtual void loadWithFloor();
    // Tints the sky to skyColor over 1 s.
    virtual void prepare();
    // Base: nothing.
    virtual void reset();
    // Stops its actions and the monster's follow, removes its children, unused textures and
    // components, and every body and joint of the physics world.
    virtual void unload();

protected:
    Activity() = default;

    // The activity's full-screen picture (an image file): standing on the bottom edge at the middle of
    // the visible width, drawn behind everything else of the activity (global Z -1). Added.
    engine::Sprite* addBackground(const std::string& file);
    // One of the two confetti systems of the mini-games ("confettiBig.plist", "confettiSmall.plist"):
    // scaled by dsf, just above the top edge at (0.5 vW, 1.1 vH), grouped, stopped, added to the
    // activity. resetSystem() showers it.
    engine::ParticleSystem* addStoppedConfetti(const char* file);
    // A table of the outings (the dig site, the rockets, the sheep, the apple pie): the atlas
    // frame standing on its bottom edge at the place, with a static edge box of its width and half
    // its height, 0.4 of its height below its centre (density 0.1, restitution 0.5, friction 0.1),
    // reporting contacts as every table does. Added to the activity.
    engine::Sprite* addTable(const std::string& frameName, const engine::Vec2& position);

    // The first steps of every activity's initialiser: a layer parked at (-5 W, -5 H), of this kind
    // and sky colour, inactive. Never fails.
    bool initActivity(Activities kind, const engine::Color3B& sky);

private:
    engine::Node* makeBoxNode();
    void addBorders();
};
