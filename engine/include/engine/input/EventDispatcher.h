#pragma once
// Delivers touches and keys to listeners.
//
// Order: fixed-priority listeners with a negative priority (lowest first), then the scene-graph
// listeners of the running scene from the topmost node down (the reverse of the drawing order:
// higher global z first, then later in the drawing order first; listeners of one node in the order
// they were added), then fixed-priority listeners with priority 0 or more (lowest first). Ties of
// fixed priority keep the order of addition.
//
// Touches: began goes to the listeners in that order; a listener whose began returns true claims
// the touch and gets its moved, ended and cancelled events; a claiming listener that swallows stops
// the search. Each touch id is dispatched on its own. A scene-graph listener is active only while
// its node is running (in the running scene) and not paused; a paused listener is skipped in every
// phase, claimed touches included, and gets no cancel. Visibility does not matter. Listeners added
// during a dispatch take part from the next event; listeners removed during a dispatch are not
// called again.
//
// Keys: every active keyboard listener gets each key, in the same order.

#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

class EventListener;
class Node;

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // The dispatcher retains the listener. A listener may be registered once.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);
    // Whether any listener is registered against this node.
    bool hasEventListenersForTarget(const Node* node) const;
    size_t getListenerCount() const;

    // A disabled dispatcher delivers nothing.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // One touch event at a canvas point (the host loop, the runner and tests call this). A point
    // that is not finite is logged: it begins and moves nothing, and an end there ends the touch
    // where it last was.
    void dispatchTouch(TouchPhase phase, int id, const Vec2& location);
    // Cancels every touch in progress (delivered as cancelled to their claimers).
    void cancelAllTouches();
    // The touch object for this id, or null if that finger was never seen.
    Touch* getTouch(int id) const;
    // One key event.
    void dispatchKey(KeyCode key, bool pressed);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool enabled_ = true;
};

}  // namespace engine
