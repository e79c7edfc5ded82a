#pragma once
// A rock rift of the dig site. Every second accepted tap uncovers the next stage of the rock; the
// fourth stage reveals a fossil, which drops out as a draggable Fossil while the rift waits 2 s,
// fades away (0.5 s) and comes back as a closed rock hiding a new random kind (0.5 s). Taps are
// refused while the open rock waits and fades.
//
// The picture is always "fossil_<kind>_<stage>.png".

#include "engine/render/Sprite.h"

namespace engine {
class Touch;
}

class Rift : public engine::Sprite {
public:
    static constexpr int renewActionTag = 31;
    static constexpr float openRockWait = 2.0f;
    static constexpr float fadeTime = 0.5f;

    static Rift* create();
    bool init() override;

    // One stage further; at the last stage the fossil comes out (see the top of this file).
    void changeState();
    // A closed rock of a new kind; a renewal under way is cancelled.
    void reset();

    // The stage at which the fossil comes out.
    int lastStage = 4;
    // The hidden fossil's kind, 1 to 3.
    int kind = 1;
    // The stage shown, 1 (closed) to lastStage (open).
    int stage = 1;
    // Taps since the last stage change.
    int tapCount = 0;

protected:
    Rift() = default;

private:
    bool onTouchBegan(engine::Touch* touch);
    void showStage();
    void releaseFossil();
};
