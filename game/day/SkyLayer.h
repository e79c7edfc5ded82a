#pragma once
// The sky behind the stage: one colour layer, W wide and 2 H high, standing on the bottom edge of
// the screen at its centre and drawn behind everything else (global Z -3). It starts in the
// engine's blue; each activity tints it to its own colour when it is prepared. The layer itself
// starts hidden; the curtain shows it with the stage and hides it with the stage.

#include "engine/base/Color.h"
#include "engine/scene/Layer.h"

class SkyLayer : public engine::Layer {
public:
    static constexpr engine::Color4B startColor{0, 0, 255, 255};
    static constexpr float skyGlobalZOrder = -3.0f;

    static SkyLayer* create();
    bool init() override;

    // Tints the sky to the colour over the time (a new tint replaces one still running).
    void tintToColorInTime(const engine::Color3B& colour, float seconds);

    engine::LayerColor* colorLayer = nullptr;

protected:
    SkyLayer() = default;
};
