#pragma once
// A transition through a colour: the outgoing scene fades to the colour over the first half of
// the duration, then the incoming scene (entered at the half-way point) appears out of the colour
// over the second half; at the end it becomes the running scene and its
// onEnterTransitionDidFinish fires. Timing is exact to the frame (a 1 s fade on a 60 Hz clock
// switches at frame 30 and finishes at frame 60 of the transition).
//
//     Director::getInstance()->pushScene(TransitionFade::create(1.0f, gameScene, Color3B::WHITE));

#include "engine/base/Color.h"
#include "engine/scene/TransitionScene.h"

namespace engine {

class LayerColor;

class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color = Color3B::BLACK);
    bool initWithDuration(float duration, Scene* scene, const Color3B& color);

    void onEnter() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;

    const Color3B& getFadeColor() const { return color_; }
    // The overlay's opacity now (0 at the start and end, 255 at the half-way point).
    uint8_t getOverlayOpacity() const;

protected:
    TransitionFade();
    ~TransitionFade() override;

private:
    void refreshOverlay();

    Color3B color_;
    LayerColor* overlay_ = nullptr;  // a child
    double elapsed_ = 0;
};

}  // namespace engine
