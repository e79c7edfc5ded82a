#pragma once
// The bedroom's window curtain: two halves of the frame "curtain1.png" (the right one mirrored),
// drawn behind the stage (global Z -1), which open and close with one seven-frame animation
// ("curtain1.png" to "curtain7.png", 0.05 s each): played forwards a half opens, reversed it
// closes. `isOpen` changes as soon as a move starts. A move that starts while the other one still
// runs takes its place on both halves (there is never more than one animation on a half). No
// listener of its own: the activities hit-test the halves.

#include "engine/base/Ref.h"
#include "engine/render/Animation.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"

class Curtain : public engine::Node {
public:
    static constexpr int frameCount = 7;
    static constexpr float frameDelay = 0.05f;
    // The tag of the opening or closing animation on each half.
    static constexpr int animationTag = 1;

    static Curtain* create();

    // Opens when closed; nothing when open.
    void open();
    // Closes when open; nothing when closed.
    void close();
    // "curtains.mp3" when withSound; then closes if open, else opens.
    void toggleWithSound(bool withSound);

    engine::Sprite* leftHalf = nullptr;
    engine::Sprite* rightHalf = nullptr;
    // Seven frames, 0.05 s each (0.35 s).
    engine::RefPtr<engine::Animation> animation;
    bool isOpen = false;

protected:
    Curtain() = default;

private:
    bool initCurtain();
    void play(bool forwards);
};
