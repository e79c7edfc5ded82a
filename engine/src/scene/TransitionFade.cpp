/*
 * Fades through a solid colour: the overlay grows opaque above the outgoing scene, the scenes are
 * swapped at half the duration, and the overlay clears above the incoming one. An update adds to
 * the elapsed time, makes the swap and the finish when they are due, then derives the overlay's
 * opacity from the new state.
 */
#include "engine/scene/TransitionFade.h"

#include <algorithm>

#include "engine/scene/Layer.h"

namespace engine {

namespace {
constexpr double Epsilon = 1e-6;
}

TransitionFade::TransitionFade() = default;

TransitionFade::~TransitionFade() = default;

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    auto* transition = new TransitionFade();
    return autoreleasedIfInit(transition, transition->initWithDuration(duration, scene, color));
}

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color) {
    if (!TransitionScene::initWithDuration(duration, scene)) return false;
    color_ = color;
    overlay_ = LayerColor::create(Color4B{color, 0});
    addChild(overlay_);
    return true;
}

void TransitionFade::onEnter() {
    TransitionScene::onEnter();
    elapsed_ = 0;
    refreshOverlay();
    if (!finished_) scheduleUpdate();
}

void TransitionFade::update(float dt) {
    elapsed_ += dt;
    double half = duration_ * 0.5;
    // The margin absorbs rounding in the summed frame times, so a sum a hair below half does not
    // delay the swap by a frame.
    if (!switched_ && elapsed_ + Epsilon >= half) switchToIncoming();
    if (switched_ && !finished_ && elapsed_ + Epsilon >= duration_) {
        unscheduleUpdate();
        finish();
    }
    refreshOverlay();
}

uint8_t TransitionFade::getOverlayOpacity() const { return overlay_ ? overlay_->getOpacity() : 0; }

void TransitionFade::refreshOverlay() {
    double half = duration_ * 0.5;
    double level = 0;
    if (finished_ || half <= 0) {
        level = 0;
    } else if (!switched_) {
        level = elapsed_ / half;
    } else {
        level = 1.0 - (elapsed_ - half) / half;
    }
    level = std::clamp(level, 0.0, 1.0);
    // Adding 0.5 rounds to nearest: 0.5 s into a 2 s fade the level is 0.5 and the opacity 128.
    overlay_->setOpacity(static_cast<uint8_t>(level * 255.0 + 0.5));
}

void TransitionFade::visit(Renderer& renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    if (!isVisible()) return;
    Scene* shown = switched_ ? inScene_.get() : outScene_.get();
    // Drawn first, so that the overlay, a child of the transition, covers it.
    if (shown) shown->visit(renderer, parentTransform, parentFlags);
    TransitionScene::visit(renderer, parentTransform, parentFlags);
}

}  // namespace engine
