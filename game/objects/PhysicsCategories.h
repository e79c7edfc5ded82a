#pragma once
// The one table of physics bitmasks for the walls, tables and props of every activity.
//
// Two shapes collide only when the category of each shares a bit with the collision mask of the
// other; the stage's contact-begin handler hears of a touch only when the category of each shares
// a bit with the contact-test mask of the other. A body that is given no masks keeps the world's
// defaults: category and collision all bits, contact-test none.
//
// Masks are set on a body's shapes as they are when apply() runs: give a body its masks after its
// shapes are made, and again after its shapes are replaced (the rock's stages).
//
// The groups this makes:
//   category 1    foods, seeds, rocks, the toothbrush, the volcano wheel: they hit the walls, the
//                 tables and each other;
//   category 4    ducks, razor, pot, pie ingredients, rocket shapes, basketballs;
//   category 8    watering can, water toy, salt shaker;
//   category 0x10 the toaster;
//   category 0    stars, bricks, thrown fruits, the shower, rock debris: they pass through
//                 everything;
//   0x20 appears only as the radio's collision and contact-test mask.

#include <cstdint>

namespace engine {
class PhysicsBody;
}

class PhysicsCategories {
public:
    PhysicsCategories() = delete;

    struct Masks {
        std::uint32_t category;
        std::uint32_t collision;
        std::uint32_t contactTest;
        constexpr bool operator==(const Masks&) const = default;
    };

    static constexpr std::uint32_t all = 0xffffffffu;
    static constexpr std::uint32_t none = 0;

    // --- Walls and tables ------------------------------------------------------------------
    // An activity's node "box": floor and side walls.
    static constexpr Masks walls{0x7f, 0x7f, none};
    // The floor of the activities that have a floor without walls.
    static constexpr Masks floorOnly{all, all, 4};
    // Static table and shelf edges built by the activities' loads.
    static constexpr Masks tableEdges{all, all, 0x7f};

    // --- Foods -----------------------------------------------------------------------------
    // Breakfast fruits and cupcake.
    static constexpr Masks breakfastFood{1, all, 1};
    static constexpr Masks bagel{1, 1, 1};
    // Lunch and dinner foods.
    static constexpr Masks mealFood{1, all, 1};
    // The pot fruit once it has ripened.
    static constexpr Masks potFruit{1, 1, 0x10};
    // The baked apple pie keeps the defaults.
    static constexpr Masks applePie{all, all, none};

    // --- Kitchen and bathroom --------------------------------------------------------------
    static constexpr Masks toaster{0x10, 0x10, 0x10};
    static constexpr Masks toothBrush{1, 1, 1};
    static constexpr Masks rubberDuck{4, 4, 1};
    static constexpr Masks saltShaker{8, 8, 4};
    static constexpr Masks pepperShaker{4, 4, 4};
    static constexpr Masks shower{none, all, none};
    static constexpr Masks waterToy{8, 8, none};

    // --- School, farm and museum -----------------------------------------------------------
    static constexpr Masks razor{4, 4, 1};
    // The rock as made and as rebuilt after each crack.
    static constexpr Masks rock{1, all, 1};
    static constexpr Masks rockDebris{none, all, none};
    static constexpr Masks gem{all, all, 1};
    static constexpr Masks seed{1, 1, 1};
    static constexpr Masks waterCan{8, 8, 8};
    static constexpr Masks pot{4, 4, 4};
    static constexpr Masks volcanoWheel{1, all, 1};
    // The hot-air tank and balloon.
    static constexpr Masks hotAir{all, all, 1};
    // The two anchor circles of the hot-air hose.
    static constexpr Masks hoseAnchor{none, none, none};
    static constexpr Masks basketball{4, 8, 4};
    // The basket's sensor segment "line".
    static constexpr Masks basketSensor{4, 1, 4};
    static constexpr Masks radio{all, 0x20, 0x20};
    // Egg, apple, flour and bowl.
    static constexpr Masks pieIngredient{4, 4, 4};
    static constexpr Masks eggInBowl{4, 8, 4};
    static constexpr Masks appleInBowl{4, 0x10, 4};
    static constexpr Masks rocketShape{4, 4, 4};
    // Falling stars, bricks and thrown fruits.
    static constexpr Masks thrown{none, none, none};

    // Sets the three masks on the body's present shapes. A null body is ignored.
    static void apply(engine::PhysicsBody* body, const Masks& masks);
    // The masks a body was last given (the world's defaults for one never given any).
    static Masks of(const engine::PhysicsBody* body);
};
