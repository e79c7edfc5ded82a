#pragma once
// Stand-in for the bedroom's window curtain, until the bedroom props land: the two halves and
// their open and close animation, with the members the bedroom activities use; no more.
//
// Two halves of "curtain1.png" (the right one flipped) side by side about the node's origin.
// Playing `animation` (frames "curtain1".."curtain7", 0.05 s each) forwards opens a half, reversed
// closes it. A new curtain is closed.

#include "engine/base/Ref.h"
#include "engine/render/Animation.h"
#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}

class Curtain : public engine::Node {
public:
    static Curtain* create();
    bool init() override;

    void open();
    void close();
    // "curtains.mp3" when asked; then closes an open curtain or opens a closed one.
    void toggleWithSound(bool withSound);

    engine::Sprite* leftHalf = nullptr;
    engine::Sprite* rightHalf = nullptr;
    engine::RefPtr<engine::Animation> animation;
    bool isOpen = false;

protected:
    Curtain() = default;

private:
    void play(bool backwards);
};
