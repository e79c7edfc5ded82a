#pragma once
// A piece of the rocket jigsaw: a draggable box that drops onto the table. Releasing it asks the
// rocket activity whether it lies on its silhouette (the Goal with the same shapeId). Its body may
// tumble while it falls; the first release locks its angle for good (rotationEnabled is false).

#include <string>

#include "game/objects/DraggableObject.h"

namespace engine {
class Touch;
}

class Shape : public DraggableObject {
public:
    static constexpr float velocityLimit = 2000.0f;  // x dsf
    static constexpr float bodyOffsetY = -50.0f;     // x dsf
    static constexpr float linearDamping = 0.7f;

    static Shape* create(const std::string& frame, int shapeId);
    bool init(const std::string& frame, int shapeId);

    // The piece's place in its rocket: 0, 1 or 2.
    int shapeId = 0;

protected:
    Shape() = default;

private:
    void onTouchEnded(engine::Touch* touch);
};
