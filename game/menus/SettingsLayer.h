#pragma once
// The settings panel: a dimmed overlay with a box holding two on/off switches, music and camera
// (whether photos taken in the game are also saved to the gallery). The main menu's settings
// button opens it (no parental gate); it closes on the box's top-right corner spot, on a touch
// anywhere outside the box, or on the back key.
//
// The switches do not act themselves: while the panel is open they tell their listeners (the
// main menu for both), which store the settings. Every opening shows the switches in the stored
// states ("isMusicOn", "isCameraOn", on when never stored), so a change made meanwhile by the
// host's own settings screen shows.
//
// Closing hides and deactivates the panel, deactivates the main menu, disables the switches and
// activates the main menu 0.5 s later. The closing touch is claimed by the panel, so it cannot
// reach a main-menu button beneath.

#include "engine/input/KeyCode.h"
#include "game/foundation/CustomLayer.h"
#include "game/menus/CameraSwitchListener.h"
#include "game/menus/MusicSwitchListener.h"

namespace engine {
class ControlSwitch;
class Label;
class MenuItem;
class Ref;
class Touch;
}  // namespace engine

class SettingsLayer : public CustomLayer {
public:
    // The listeners are not owned; either may be null (then nothing is told).
    static SettingsLayer* create(MusicSwitchListener* musicListener, CameraSwitchListener* cameraListener);

    // Shows the panel with the stored states, activates it and enables both switches.
    void turnOn() override;
    // Hides the panel; the main menu takes taps again 0.5 s later.
    void turnOff() override;

    void closeButtonCallback(engine::Ref* sender);
    void musicValueChanged(engine::ControlSwitch* sender, bool on);
    void cameraValueChanged(engine::ControlSwitch* sender, bool on);

    float titleFontSize = 90;
    float itemFontSize = 40;
    engine::ControlSwitch* musicSwitch = nullptr;
    engine::ControlSwitch* cameraSwitch = nullptr;
    MusicSwitchListener* musicSwitchListener = nullptr;
    CameraSwitchListener* cameraSwitchListener = nullptr;

    // The box (a menu item with no callback), the close spot and the texts on the box, for tests.
    engine::MenuItem* boxItem = nullptr;
    engine::MenuItem* closeItem = nullptr;
    engine::Label* titleLabel = nullptr;
    engine::Label* musicLabel = nullptr;
    engine::Label* cameraLabel = nullptr;

    // Seconds after closing until the main menu takes taps again.
    static constexpr float menuReactivationDelay = 0.5f;
    static constexpr unsigned char dimOpacity = 165;

protected:
    SettingsLayer() = default;
    bool init(MusicSwitchListener* musicListener, CameraSwitchListener* cameraListener);

private:
    engine::ControlSwitch* makeSwitch(bool on);
    bool onTouchBegan(engine::Touch* touch);
    void onKeyReleased(engine::KeyCode key);
    void close();
};
