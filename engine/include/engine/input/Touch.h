#pragma once
// One finger on the canvas. Locations are canvas points (origin bottom left, y up), already mapped
// through the window's letterbox. The dispatcher keeps one Touch object per finger id and reuses
// it, so a pointer kept after the touch ended reads its last values instead of freed memory.

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class Touch : public Ref {
public:
    static Touch* create(int id);

    int getId() const { return id_; }
    // Where the finger is now.
    Vec2 getLocation() const { return location_; }
    // Where it was at the previous event of this touch (the began location for the first event).
    Vec2 getPreviousLocation() const { return previous_; }
    // Where it began.
    Vec2 getStartLocation() const { return start_; }
    // getLocation() - getPreviousLocation().
    Vec2 getDelta() const { return location_ - previous_; }

    // Used by the dispatcher.
    void begin(const Vec2& location);
    void moveTo(const Vec2& location);

private:
    explicit Touch(int id) : id_(id) {}
    int id_ = 0;
    Vec2 location_, previous_, start_;
};

}  // namespace engine
