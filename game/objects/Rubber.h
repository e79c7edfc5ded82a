#pragma once
// The eraser button of the painting outing: a tap pulses it and clears the canvas.

#include "engine/render/Sprite.h"

namespace engine {
class Touch;
}

class Rubber : public engine::Sprite {
public:
    static Rubber* create();
    bool init() override;

protected:
    Rubber() = default;

private:
    bool onTouchBegan(engine::Touch* touch);
};
