#pragma once
// A touch listener that sees touches one at a time. Returning true from onTouchBegan claims the
// touch: only the listeners that claimed it get its moved, ended and cancelled events. A claiming
// listener that swallows stops the search, so listeners after it never see the touch.

#include <functional>

#include "engine/input/EventListener.h"

namespace engine {

class Touch;

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();

    std::function<bool(Touch*)> onTouchBegan;
    std::function<void(Touch*)> onTouchMoved;
    std::function<void(Touch*)> onTouchEnded;
    std::function<void(Touch*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { swallowTouches_ = swallow; }
    bool isSwallowTouches() const { return swallowTouches_; }

    bool checkAvailable() const override { return static_cast<bool>(onTouchBegan); }

private:
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}
    bool swallowTouches_ = false;
};

}  // namespace engine
