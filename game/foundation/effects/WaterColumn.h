#pragma once
// One spring column of a water surface: pulled toward its rest height and damped. A record kept
// by WaterNode; never added to the scene.

#include "engine/scene/Node.h"

class WaterColumn : public engine::Node {
public:
    WaterColumn() = default;

    using engine::Node::update;

    bool initWithTargetHeight(float target, float startHeight, float startSpeed);
    // speed += tension * (targetHeight - height) - dampening * speed; then height += speed.
    void update(float dampening, float tension);

    float targetHeight = 0;
    float height = 0;
    float speed = 0;
};
