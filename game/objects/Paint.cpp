/*
 * Turns a tap on a pot into the activity's brush colour. The listener calls onTouchBegan, which
 * tests the activity and the pot's box and then calls changeState(On). The activity is the pot's
 * parent and holds the shared colour, so a pot under any other parent ignores taps.
 */
#include "game/objects/Paint.h"

#include "engine/audio/AudioEngine.h"
#include "engine/input/Touch.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/day/activities/ActivityMuseumPaint.h"
#include "game/objects/PropTouchListener.h"

Paint* Paint::create(const std::string& onFrame, const std::string& offFrame, const engine::Color4F& color) {
    auto* paint = new Paint();
    paint->init(onFrame, offFrame, color);
    paint->autorelease();
    return paint;
}

bool Paint::init(const std::string& on, const std::string& off, const engine::Color4F& paintColor) {
    initWithSpriteFrame(engine::SpriteFrameCache::shared().getSpriteFrameByName(off));
    color = paintColor;
    onFrame = on;
    offFrame = off;
    addPropTouchListener(this, Swallow::no, &Paint::onTouchBegan);
    return true;
}

void Paint::changeState(State newState) {
    switch (newState) {
        case State::Off:
            state = State::Off;
            setSpriteFrame(offFrame);
            break;
        case State::On:
            // The parent switches off the whole set, this pot included, so the call has to come
            // before state and picture are set below; afterwards it would undo the selection.
            if (auto* activity = dynamic_cast<ActivityMuseumPaint*>(getParent())) {
                activity->turnOffAllPaints();
                activity->currentColor = color;
            }
            state = State::On;
            setSpriteFrame(onFrame);
            break;
        default: state = newState; break;
    }
}

bool Paint::onTouchBegan(engine::Touch* touch) {
    const auto* activity = dynamic_cast<const ActivityMuseumPaint*>(getParent());
    if (!touch || !activity || !activity->isActive()) return false;
    // The bounding box is in the parent's space and the touch in world space, so the parent's
    // transform brings them together.
    const engine::Rect box = getParent()->getNodeToWorldTransform().apply(getBoundingBox());
    if (!box.containsPoint(touch->getLocation())) return false;
    if (engine::AudioEngine* audio = engine::AudioEngine::current()) audio->play("button.mp3", false, 1.0f);
    changeState(State::On);
    return true;
}
