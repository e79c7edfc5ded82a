#pragma once
// Told the new state of the settings panel's music switch (the main menu, which stores it and
// switches the sound).

class MusicSwitchListener {
public:
    virtual void onMusicSwitch(bool on) = 0;

protected:
    ~MusicSwitchListener() = default;
};
