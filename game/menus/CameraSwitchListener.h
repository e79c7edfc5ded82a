#pragma once
// Told the new state of the settings panel's camera switch (the main menu, which stores whether
// photos taken in the game are also saved to the device's gallery).

class CameraSwitchListener {
public:
    virtual void onCameraSwitch(bool on) = 0;

protected:
    ~CameraSwitchListener() = default;
};
