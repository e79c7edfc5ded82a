#pragma once
// The day's first activity: the monster asleep in a dim bedroom under a blanket, a window curtain
// above and an alarm clock beside the bed. A tap just below the monster's body (the body's box
// moved down by half its height), the first blanket tap or the alarm clock wakes or shakes it; a
// tap on the curtain opens it and brightens the room (closing it dims the room again). The in-game
// bar's back and next buttons are hidden here; the monster's own wake-up brings the next button in.
//
// The room is dimmed by the black layer "darkLayer" (opacity 50 while the curtain is closed, 0
// while it is open). The clock rises from below the screen at the turn-on; the activity takes
// touches once it is up.

#include "game/day/Activity.h"

namespace engine {
class LayerColor;
class Touch;
}  // namespace engine
class AlarmClock;
class Blanket;
class Curtain;

class ActivityWakeUp : public Activity {
public:
    static constexpr uint8_t darkOpacity = 50;
    // Seconds and distance (a fraction of H) of the clock's rise; the elastic ease's period.
    static constexpr float clockRiseTime = 0.9f;
    static constexpr float clockRiseFraction = 0.32f;
    static constexpr float elasticPeriod = 0.7f;
    static constexpr const char* darkLayerName = "darkLayer";

    static ActivityWakeUp* create();

    void load() override;
    void prepare() override;
    void turnOn() override;
    void turnOff() override;
    void reset() override;
    // The base unload; the prop fields are forgotten with the children.
    void unload() override;

    bool onTouchBegan(engine::Touch* touch);

    // The room's dimming layer (found by its name), or null before the load.
    engine::LayerColor* darkLayer() const;

    Curtain* curtain = nullptr;
    Blanket* blanket = nullptr;
    AlarmClock* alarmClock = nullptr;

protected:
    ActivityWakeUp() = default;

private:
    bool initWakeUp();
    void hideBarButtons();
};
