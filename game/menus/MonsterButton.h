#pragma once
// The invisible hit area over one monster of the monster menu (tag: the monster's index). A tap
// that ends inside it picks the monster; a finger held on it for 3 s, once per run, crowns the
// monster king with confetti and cheering (the finger is still down: lifting it inside picks the
// king like any other monster).
//
// The button is on (listener resumed, per-frame update scheduled) only while the menu is on.
// Turning it off also forgets a press whose finger is still down, since a paused listener never
// hears that finger lift: the button would otherwise refuse every touch and crown its monster at
// once at the next opening. The king is crowned only while the menu takes input. The hold is
// timed on the wall clock to the tick, not in whole seconds.

#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/render/Sprite.h"

namespace engine {
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine

class MenuMonstersLayer;

class MonsterButton : public engine::Sprite {
public:
    // Seconds a finger must rest on the button for the king.
    static constexpr float kingHoldTime = 3.0f;
    static constexpr float buttonScale = 0.7f;
    static constexpr int buttonLocalZOrder = 100;

    static MonsterButton* create();

    void turnOn();
    void turnOff();
    void update(float dt) override;

    // Whether the hit box (the bounding box, its origin in world space) holds the point.
    bool hitTest(engine::Vec2 worldPoint) const;

    // A touch began inside and has not ended.
    bool pressed = false;
    // Wall-clock ticks at which that touch began.
    int64_t pressTime = 0;

    // The king has been crowned in this run (never reset, never stored).
    static bool isEasterEggUnlocked;

protected:
    MonsterButton() = default;

private:
    void initButton();
    MenuMonstersLayer* menu() const;
    bool parentActive() const;
    bool onTouchBegan(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);

    engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;
};
