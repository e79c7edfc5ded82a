/*
 * A two-state switch whose thumb slides over an on and an off picture, both clipped to a mask. A
 * short touch flips the state, while a drag moves the thumb and the half it is released in
 * decides. on_ changes at once and the thumb catches up: slideTo() schedules slideStep(), which
 * moves it through placeThumb() until it reaches slideTarget_. Touches that change the state call
 * valueChanged_; setOn() does not.
 */
#include "engine/ui/ControlSwitch.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "ui/WidgetSupport.h"

namespace engine {
namespace {

// One key for the one animation, so isSliding() and each unschedule refer to the same slide.
constexpr const char* SlideKey = "ControlSwitch.slide";
// Texels at or below this alpha do not belong to the mask's shape.
constexpr float MaskAlphaThreshold = 0.05f;

}  // namespace

ControlSwitch::ControlSwitch() = default;

ControlSwitch* ControlSwitch::create(const std::string& mask, const std::string& on, const std::string& off,
                                     const std::string& thumb) {
    return create(spriteForName(mask), spriteForName(on), spriteForName(off), spriteForName(thumb));
}

// On success the control belongs to the autorelease pool, so the caller must add it to a parent or
// retain it to keep it.
ControlSwitch* ControlSwitch::create(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb) {
    auto* control = new ControlSwitch();
    if (control->initWithSprites(mask, on, off, thumb)) {
        control->autorelease();
        return control;
    }
    delete control;
    return nullptr;
}

bool ControlSwitch::initWithSprites(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb) {
    if (!mask || !on || !off || !thumb) {
        logTagged(LogLevel::Error, "ui", "ControlSwitch: the mask, on, off and thumb sprites are all needed");
        return false;
    }
    if (!Node::init()) return false;
    mask_ = mask;
    onSprite_ = on;
    offSprite_ = off;
    thumb_ = thumb;

    // The mask alone sets the control's size, and with it the touch area and the thumb's range.
    Size size = mask->getContentSize();
    setContentSize(size);
    setAnchorPoint(Vec2{0.5f, 0.5f});

    mask->setAnchorPoint(Vec2{0.5f, 0.5f});
    mask->setPosition(size.width * 0.5f, size.height * 0.5f);
    clip_ = ClippingNode::create(mask);
    clip_->setAlphaThreshold(MaskAlphaThreshold);
    clip_->setContentSize(size);
    addChild(clip_);

    // The track carries both pictures; its origin is the thumb's centre.
    track_ = Node::create();
    clip_->addChild(track_);
    // The right edge of "on" and the left edge of "off" meet at the track's origin, so moving the
    // track uncovers one picture as it hides the other, with the seam under the thumb.
    on->setAnchorPoint(Vec2{1.0f, 0.5f});
    on->setPosition(0, 0);
    track_->addChild(on);
    off->setAnchorPoint(Vec2{0.0f, 0.5f});
    off->setPosition(0, 0);
    track_->addChild(off);

    thumb->setAnchorPoint(Vec2{0.5f, 0.5f});
    addChild(thumb);

    // The range keeps the thumb's edges inside the control: with a width of 100 and a thumb of 30,
    // its centre runs from 15 to 85.
    float half = thumb->getContentSize().width * 0.5f;
    minX_ = half;
    maxX_ = size.width - half;
    // A thumb wider than the control would turn the range round, which std::clamp does not allow.
    // Width 20 and thumb 30 give 15 and 5, so both become the middle, 10.
    if (maxX_ < minX_) minX_ = maxX_ = size.width * 0.5f;
    placeThumb(endFor(on_));
    return true;
}

void ControlSwitch::onEnter() {
    // Entering again reuses a listener that is still registered; a second one would handle each
    // touch twice.
    if (!listener_ || !listener_->isRegistered()) {
        listener_ = EventListenerTouchOneByOne::create();
        listener_->setSwallowTouches(true);
        listener_->onTouchBegan = [this](Touch* touch) { return onTouchBegan(touch); };
        listener_->onTouchMoved = [this](Touch* touch) { onTouchMoved(touch); };
        listener_->onTouchEnded = [this](Touch* touch) { onTouchEnded(touch); };
        listener_->onTouchCancelled = [this](Touch* touch) { onTouchCancelled(touch); };
        Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener_.get(), this);
    }
    Node::onEnter();
}

void ControlSwitch::setOn(bool on, bool animated) {
    on_ = on;
    // Drops a touch in progress, so its later move and end events are ignored and cannot undo the
    // state set here.
    if (touching_) endTouch();
    if (animated) {
        slideTo(endFor(on));
    } else {
        // A slide still running would pull the thumb on to its old target.
        unschedule(SlideKey);
        placeThumb(endFor(on));
    }
}

void ControlSwitch::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Disabling in mid-touch counts as a cancel: the thumb returns to the end for on_, and the
    // state stays.
    if (!enabled && touching_) {
        endTouch();
        slideTo(endFor(on_));
    }
}

bool ControlSwitch::isSliding() const { return isScheduled(SlideKey); }

// Moves the track and thumb together, which keeps the seam hidden, and holds x within the range
// whatever the caller passes.
void ControlSwitch::placeThumb(float x) {
    thumbX_ = std::clamp(x, minX_, maxX_);
    float y = getContentSize().height * 0.5f;
    track_->setPosition(thumbX_, y);
    thumb_->setPosition(thumbX_, y);
}

void ControlSwitch::slideTo(float target) {
    slideTarget_ = target;
    if (thumbX_ == target) {
        unschedule(SlideKey);
        return;
    }
    schedule([this](float dt) { slideStep(dt); }, 0, SlideKey);
}

void ControlSwitch::slideStep(float dt) {
    float travel = maxX_ - minX_;
    // The speed is constant, so the full travel takes SlideDuration; with a travel of 70, a frame
    // lasting a tenth of that moves 7. With no travel the step equals the distance, and the slide
    // ends at once.
    float step = travel > 0 ? travel * dt / SlideDuration : std::abs(slideTarget_ - thumbX_);
    float distance = slideTarget_ - thumbX_;
    // Landing exactly on the target avoids overshooting and lets slideTo() compare positions with
    // ==.
    if (std::abs(distance) <= step) {
        placeThumb(slideTarget_);
        unschedule(SlideKey);
        return;
    }
    placeThumb(thumbX_ + (distance > 0 ? step : -step));
}

void ControlSwitch::endTouch() {
    touching_ = false;
    dragging_ = false;
}

bool ControlSwitch::onTouchBegan(Touch* touch) {
    // Returning false leaves the touch to others. A second finger is refused while the first is
    // down.
    if (!enabled_ || touching_ || !isShownWithAncestors(*this)) return false;
    Vec2 local = convertToNodeSpace(touch->getLocation());
    if (!Rect{Vec2{}, getContentSize()}.containsPoint(local)) return false;
    touching_ = true;
    dragging_ = false;
    touchStartX_ = local.x;
    return true;
}

void ControlSwitch::onTouchMoved(Touch* touch) {
    if (!touching_) return;
    float dx = convertToNodeSpace(touch->getLocation()).x - touchStartX_;
    if (!dragging_ && std::abs(dx) > DragThreshold) {
        // From here on the thumb follows the finger, starting from where it is.
        dragging_ = true;
        unschedule(SlideKey);
        // Chosen so the thumb doesn't jump when the drag starts: at 40 with dx 12 the base is 28,
        // and 28 + 12 is 40 again. At dx 20 the thumb is at 48.
        dragBase_ = thumbX_ - dx;
    }
    if (dragging_) placeThumb(dragBase_ + dx);
}

void ControlSwitch::onTouchEnded(Touch* touch) {
    if (!touching_) return;
    // Applies the release position first, so a quick swipe without a move event still counts as a
    // drag.
    onTouchMoved(touch);
    // For a range of 15 to 85 the middle is 50, and a thumb exactly there means on.
    bool newState = dragging_ ? thumbX_ >= (minX_ + maxX_) * 0.5f : !on_;
    endTouch();
    bool changed = newState != on_;
    on_ = newState;
    slideTo(endFor(on_));
    if (changed && valueChanged_) {
        // The callback may remove the switch, so a reference is held until it returns. Touch flags
        // and on_ are settled by now, so it may also call setOn().
        RefPtr<ControlSwitch> keepAlive(this);
        ValueChanged callback = valueChanged_;  // the callback may replace itself
        callback(this, on_);
    }
}

// The thumb goes back to the end for the unchanged on_, and no callback runs.
void ControlSwitch::onTouchCancelled(Touch*) {
    if (!touching_) return;
    endTouch();
    slideTo(endFor(on_));
}

}  // namespace engine
