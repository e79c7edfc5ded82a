/*
 * Listens for touches as a direct child of ActivityMuseumPaint and, while that activity is active,
 * answers a hit with a pulse, a click and a call to the activity's resetWhiteBoard.
 */
#include "game/objects/Rubber.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/input/Touch.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/day/activities/ActivityMuseumPaint.h"
#include "game/objects/PropTouchListener.h"

namespace {

constexpr float pulseTime = 0.25f;
constexpr float pulseScale = 1.2f;

}  // namespace

Rubber* Rubber::create() {
    auto* rubber = new Rubber();
    rubber->init();
    rubber->autorelease();
    return rubber;
}

bool Rubber::init() {
    engine::Sprite::init();
    setSpriteFrame("paint_rubber.png");
    addPropTouchListener(this, Swallow::no, &Rubber::onTouchBegan);
    return true;
}

bool Rubber::onTouchBegan(engine::Touch* touch) {
    auto* activity = dynamic_cast<ActivityMuseumPaint*>(getParent());
    if (!touch || !activity || !activity->isActive()) return false;
    // Touch locations are in world coordinates, so the box is taken there through the parent's
    // transform.
    const engine::Rect box = getParent()->getNodeToWorldTransform().apply(getBoundingBox());
    if (!box.containsPoint(touch->getLocation())) return false;
    // Both targets are absolute, so the button returns to scale 1 after 0.5 s whatever scale the
    // pulse started from.
    runAction(engine::Sequence::create(engine::EaseSineInOut::create(engine::ScaleTo::create(pulseTime, pulseScale)),
                                       engine::EaseSineInOut::create(engine::ScaleTo::create(pulseTime, 1.0f))));
    if (engine::AudioEngine* audio = engine::AudioEngine::current()) audio->play("button.mp3", false, 1.0f);
    activity->resetWhiteBoard();
    return true;
}
