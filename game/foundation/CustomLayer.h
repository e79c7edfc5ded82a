#pragma once
// The base of every full-screen layer that takes input. It adds the active flag: every touch,
// button, contact and timed callback of such a layer first asks isActive() and does nothing while
// it is false; a button that starts an animation deactivates its layer first, so a second tap
// during the animation does nothing, and whoever finishes the transition activates the layer that
// takes input next. A new layer is inactive.
//
// turnOn and turnOff bring a layer into play and take it out again; here they do nothing (they
// leave the flag alone). Subclasses are made by their own static create.

#include "engine/scene/Layer.h"

class CustomLayer : public engine::Layer {
public:
    virtual void turnOn();
    virtual void turnOff();
    virtual void activate();

    void deactivate();
    bool isActive() const;

protected:
    CustomLayer() = default;

    bool active = false;
};
