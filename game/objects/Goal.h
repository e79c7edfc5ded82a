#pragma once
// The silhouette of a rocket piece on the launch pad; it accepts only the piece with its shapeId.
// Named "goal".

#include <string>

#include "engine/render/Sprite.h"

class Goal : public engine::Sprite {
public:
    static Goal* create(const std::string& frame, int shapeId);
    bool init(const std::string& frame, int shapeId);

    int shapeId = 0;

protected:
    Goal() = default;
};
