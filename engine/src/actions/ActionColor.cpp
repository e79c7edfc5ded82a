/*
 * Actions that move a node's opacity or colour from the value it has at start towards a goal. Each
 * startWithTarget() captures the starting value, and each update() computes the result afresh from
 * that value and t, so rounding errors do not build up between frames. FadeTo and TintTo hold an
 * absolute goal, while TintBy adds signed deltas to the captured colour.
 */
#include "engine/actions/ActionColor.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

namespace {

// One channel from a to b at t, rounded and kept within 0..255.
uint8_t channel(float a, float b, float t) {
    // The end value is taken as it is at t = 1, free of interpolation error. Halfway from 0 to 255
    // is 127.5, which rounds to 128.
    float value = t == 1.0f ? b : a + (b - a) * t;
    // Clamped before narrowing, because a TintBy goal can lie outside a byte and would otherwise
    // wrap around.
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace

// --- FadeTo, FadeIn, FadeOut -------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* action = new FadeTo();
    action->initWithDuration(duration, opacity);
    return autoreleased(action);
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
    ActionInterval::initWithDuration(duration);
    to_ = opacity;
    return true;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at start, not at creation, so a fade placed later in a sequence begins from whatever
    // opacity the earlier parts left.
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    // target_ is null after stop(), so a late update does nothing.
    if (target_) target_->setOpacity(channel(from_, to_, t));
}

FadeIn* FadeIn::create(float duration) {
    auto* action = new FadeIn();
    // Only the goal is fixed: the fade begins at the current opacity, so a node already at 255
    // shows no change.
    action->initWithDuration(duration, 255);
    return autoreleased(action);
}

FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut();
    action->initWithDuration(duration, 0);
    return autoreleased(action);
}

// --- TintTo ------------------------------------------------------------------------------------

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return create(duration, Color3B{red, green, blue});
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* action = new TintTo();
    action->initWithDuration(duration, color);
    return autoreleased(action);
}

bool TintTo::initWithDuration(float duration, const Color3B& color) {
    ActionInterval::initWithDuration(duration);
    to_ = color;
    return true;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    target_->setColor({channel(from_.r, to_.r, t), channel(from_.g, to_.g, t), channel(from_.b, to_.b, t)});
}

// --- TintBy ------------------------------------------------------------------------------------

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    auto* action = new TintBy();
    action->initWithDuration(duration, deltaRed, deltaGreen, deltaBlue);
    return autoreleased(action);
}

bool TintBy::initWithDuration(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    ActionInterval::initWithDuration(duration);
    deltaR_ = deltaRed;
    deltaG_ = deltaGreen;
    deltaB_ = deltaBlue;
    return true;
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintBy::update(float t) {
    if (!target_) return;
    // Summed as float so the goal may leave 0..255. Red 200 with delta +100 aims at 300: it is 250
    // at t = 0.5, reaches 255 soon after and stays there.
    auto to = [](uint8_t from, int16_t delta) { return static_cast<float>(from) + static_cast<float>(delta); };
    target_->setColor({channel(from_.r, to(from_.r, deltaR_), t), channel(from_.g, to(from_.g, deltaG_), t),
                       channel(from_.b, to(from_.b, deltaB_), t)});
}

}  // namespace engine
