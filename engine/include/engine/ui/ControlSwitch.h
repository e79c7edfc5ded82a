#pragma once
// An on/off switch made of four pictures: a mask (the switch's outline and size), an "on" picture,
// an "off" picture and a thumb.
//
//     ControlSwitch* music = ControlSwitch::create("switch-mask.png", "switch-on.png",
//                                                  "switch-off.png", "switch-thumb.png");
//     music->setOn(store.getBool("isMusicOn", true));
//     music->setOnValueChanged([](ControlSwitch*, bool on) { ... });
//
// Layout: the content size is the mask's, anchor (0.5, 0.5). The thumb slides horizontally between
// its two ends: at the right end when on, at the left end when off. The "on" picture lies to the
// left of the thumb's centre, the "off" picture to its right, and both are clipped by the mask
// (its visible pixels); the thumb is drawn above them, unclipped. Children the game adds (an
// outline) draw above all of it.
//
// Touch: a one-by-one listener bound to the switch that claims touches beginning inside its
// content box and swallows them. A tap toggles; a horizontal drag moves the thumb with the finger
// and, on release, the switch takes the side the thumb's centre is on. Either way the thumb then
// slides to its end (SlideDuration for the whole travel), and the value-changed callback runs on
// release when the state changed. A cancelled touch slides back and changes nothing. A disabled
// switch, or one that is hidden (itself or an ancestor), takes no touches.
//
// setOn() from code changes the state without calling the value-changed callback.
//
// Pictures by name: a name the SpriteFrameCache holds is that frame, anything else an image file
// (a missing file shows the placeholder picture).

#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {

class ClippingNode;
class EventListenerTouchOneByOne;
class Sprite;
class Touch;

class ControlSwitch : public Node {
public:
    using ValueChanged = std::function<void(ControlSwitch* sender, bool on)>;

    // Seconds the thumb takes to slide from one end to the other.
    static constexpr float SlideDuration = 0.15f;
    // A finger that moves farther than this (points, horizontally) drags instead of tapping.
    static constexpr float DragThreshold = 8.0f;

    static ControlSwitch* create(const std::string& mask, const std::string& on, const std::string& off,
                                 const std::string& thumb);
    // Any null sprite makes creation fail (null, one log line).
    static ControlSwitch* create(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb);
    bool initWithSprites(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb);

    bool isOn() const { return on_; }
    // Animated: the thumb slides to its end; otherwise it jumps there.
    void setOn(bool on, bool animated = false);

    bool isEnabled() const { return enabled_; }
    // Disabling ends a drag in progress (the thumb slides back).
    void setEnabled(bool enabled);

    void setOnValueChanged(ValueChanged callback) { valueChanged_ = std::move(callback); }

    Sprite* getMaskSprite() const { return mask_; }
    Sprite* getOnSprite() const { return onSprite_; }
    Sprite* getOffSprite() const { return offSprite_; }
    Sprite* getThumbSprite() const { return thumb_; }

    // Where the thumb's centre is now, in the switch's space (x), and its two ends.
    float getThumbPosition() const { return thumbX_; }
    float getThumbMinPosition() const { return minX_; }
    float getThumbMaxPosition() const { return maxX_; }
    bool isDragging() const { return dragging_; }
    bool isSliding() const;

    // Registers the touch listener again when a clean-up removed it.
    void onEnter() override;

protected:
    ControlSwitch();

private:
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);
    void placeThumb(float x);
    float endFor(bool on) const { return on ? maxX_ : minX_; }
    void slideTo(float target);
    void slideStep(float dt);
    void endTouch();

    Sprite* mask_ = nullptr;
    Sprite* onSprite_ = nullptr;
    Sprite* offSprite_ = nullptr;
    Sprite* thumb_ = nullptr;
    ClippingNode* clip_ = nullptr;
    Node* track_ = nullptr;
    RefPtr<EventListenerTouchOneByOne> listener_;
    ValueChanged valueChanged_;

    bool on_ = false;
    bool enabled_ = true;
    float minX_ = 0, maxX_ = 0;
    float thumbX_ = 0;
    float slideTarget_ = 0;

    bool touching_ = false;
    bool dragging_ = false;
    float touchStartX_ = 0;
    // While dragging, the thumb sits at dragBase_ plus the finger's offset from touchStartX_.
    float dragBase_ = 0;
};

}  // namespace engine
