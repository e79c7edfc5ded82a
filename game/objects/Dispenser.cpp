/*
 * Turns a tap into a sound, a squash and one new DispenserBubble. Touches count only while the
 * parent is an active CustomLayer. The bubble is made between the squash and the spring back and
 * goes to the parent, so the dispenser's changing scale does not distort it.
 */
#include "game/objects/Dispenser.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/input/Touch.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/foundation/CustomGlobals.h"
#include "game/foundation/CustomLayer.h"
#include "game/objects/DispenserBubble.h"
#include "game/objects/PropTouchListener.h"

Dispenser* Dispenser::create() {
    auto* dispenser = new Dispenser();
    dispenser->initDispenser();
    dispenser->autorelease();
    return dispenser;
}

bool Dispenser::initDispenser() {
    initWithSpriteFrame(engine::SpriteFrameCache::shared().getSpriteFrameByName("bath_dispenser.png"));
    addPropTouchListener(this, Swallow::yes, &Dispenser::onTouchBegan);
    return true;
}

bool Dispenser::onTouchBegan(engine::Touch* touch) {
    auto* activity = dynamic_cast<CustomLayer*>(getParent());
    if (!touch || !activity || !activity->isActive()) return false;
    if (!getBoundingBox().containsPoint(activity->convertToNodeSpace(touch->getLocation()))) return false;
    // Any running action counts, not just the squash, so one started elsewhere would hold back the
    // bubble as well.
    if (getNumberOfRunningActions() > 0) return true;

    if (engine::AudioEngine* audio = engine::AudioEngine::current()) audio->play("dispenser.mp3");
    const bool tallScreen = CustomGlobals::deviceType == 1;
    // ScaleTo targets are absolute: the height goes to 0.9 and back to 1.0 when deviceType is 1,
    // otherwise to 0.7 and back to 0.8.
    runAction(engine::Sequence::create(
        engine::ScaleTo::create(squashTime, 1.1f, tallScreen ? 0.9f : 0.7f), engine::CallFunc::create([this] {
            // Looked up again, because this runs 0.2 s after the tap.
            if (engine::Node* parent = getParent()) {
                DispenserBubble* bubble = DispenserBubble::create();
                parent->addChild(bubble);
                bubble->randomizeAspect(this);
            }
        }),
        engine::ScaleTo::create(squashTime, tallScreen ? 1.0f : 0.8f)));
    return true;
}
