#pragma once
// A paint pot of the painting outing. Tapping it selects its colour for the following strokes:
// every pot of the activity is switched off, then this one shows its "on" picture.

#include <string>

#include "engine/base/Color.h"
#include "engine/render/Sprite.h"

namespace engine {
class Touch;
}

class Paint : public engine::Sprite {
public:
    enum class State { Off = 0, On = 1 };

    static Paint* create(const std::string& onFrame, const std::string& offFrame, const engine::Color4F& color);
    bool init(const std::string& onFrame, const std::string& offFrame, const engine::Color4F& color);

    // Off shows the off picture; On switches every pot off first, then makes this pot's colour the
    // brush colour and shows the on picture.
    void changeState(State newState);

    State state = State::Off;
    engine::Color4F color;
    std::string onFrame;
    std::string offFrame;

protected:
    Paint() = default;

private:
    bool onTouchBegan(engine::Touch* touch);
};
