/*
 * Sets up the dim bedroom, runs its entry and exit, and turns taps into waking the monster or
 * moving the curtain. Entry goes from load through prepare to turnOn, where the base turnOn waits
 * for the clock to finish rising; onTouchBegan ignores touches until the activity is active. The
 * curtain's isOpen flag decides which way the dark layer fades, so the two have to change
 * together. reset restores the parked places and the dimming for another visit, while unload
 * clears the prop pointers that the other methods test for null.
 */
#include "game/day/activities/ActivityWakeUp.h"

#include "engine/actions/Actions.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/ui/MenuItem.h"
#include "game/day/GameLayer.h"
#include "game/day/GameScene.h"
#include "game/day/MenuGameLayer.h"
#include "game/foundation/CustomGlobals.h"
#include "game/monster/Monster.h"
#include "game/objects/AlarmClock.h"
#include "game/objects/Blanket.h"
#include "game/objects/Curtain.h"
#include "game/objects/FollowableObject.h"

using engine::Vec2;

namespace {

float W() { return CustomGlobals::canvasSize.width; }
float H() { return CustomGlobals::canvasSize.height; }
float vW() { return CustomGlobals::visibleSize.width; }
float vH() { return CustomGlobals::visibleSize.height; }

// Shared by load and reset, so that a reset scene matches a freshly loaded one.
Vec2 blanketPlace() { return Vec2{0.5f * W(), 0.3f * H()}; }
Vec2 clockPlace() { return Vec2{0.125f * W(), -0.3f * H()}; }

}  // namespace

ActivityWakeUp* ActivityWakeUp::create() {
    auto* activity = new ActivityWakeUp();
    if (!activity->initWakeUp()) {
        delete activity;
        return nullptr;
    }
    activity->autorelease();
    return activity;
}

// The listener is added after the base set-up has succeeded. It does not swallow touches, so a
// touch claimed here still reaches other listeners.
bool ActivityWakeUp::initWakeUp() {
    if (!initActivity(WakeUp, morningSky)) return false;
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](engine::Touch* touch) { return onTouchBegan(touch); };
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

engine::LayerColor* ActivityWakeUp::darkLayer() const {
    return dynamic_cast<engine::LayerColor*>(getChildByName(darkLayerName));
}

void ActivityWakeUp::load() {
    loadWithBox();

    addBackground(
        CustomGlobals::getProfiledResourceName(CustomGlobals::getSelectedDayResourceName("wakeup_background"), ""));

    curtain = Curtain::create();
    curtain->setGlobalZOrder(-1);
    // At a canvas height of 1080 the curtain hangs at 1080 for device type 1 and at 891 otherwise.
    curtain->setPosition(0.5f * vW(), CustomGlobals::deviceType == 1 ? H() : 0.825f * H());
    addChild(curtain);

    engine::Sprite* bed = engine::Sprite::createWithSpriteFrameName("wakeup_bed.png");
    bed->setAnchorPoint({0.5f, 0.0f});
    bed->setGlobalZOrder(-1);
    bed->setPosition(0.5f * vW(), -0.2f * H());
    addChild(bed);

    blanket = Blanket::create();
    blanket->setPosition(blanketPlace());
    addChild(blanket);

    alarmClock = AlarmClock::create();
    alarmClock->setAnchorPoint({0.5f, 0.0f});
    alarmClock->setPosition(clockPlace());
    addChild(alarmClock);

    // Added after the other props, so it draws over siblings of equal order. It is made opaque and
    // then set to 50 of 255, about a fifth; its double height also covers the space above the
    // visible area.
    engine::LayerColor* dark = engine::LayerColor::create({0, 0, 0, 255}, vW(), 2 * vH());
    dark->setOpacity(darkOpacity);
    dark->setPosition(0, 0);
    dark->setName(darkLayerName);
    addChild(dark);

    // Undoes the flag that turnOff sets when the activity is left.
    if (Monster* monster = FollowableObject::stageMonster()) monster->stopYawning = false;
}

// Has an animated and an immediate form, chosen by the stage's direction. At -1 the photo button
// waits half a second and slides right by 0.2 of the canvas width (384 at 1920) while back and
// next shrink away. For other directions, or without a stage, the end state is set at once. A
// missing bar leaves all three pointers null and nothing happens.
void ActivityWakeUp::hideBarButtons() {
    MenuGameLayer* bar = MenuGameLayer::ofStage();
    engine::Node* photo = bar ? bar->photoButton : nullptr;
    engine::Node* back = bar ? bar->backButton : nullptr;
    engine::Node* next = bar ? bar->nextButton : nullptr;
    GameLayer* stage = FollowableObject::stage();
    if (stage && stage->direction == -1) {
        if (photo)
            photo->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                                      engine::MoveBy::create(1.0f, Vec2{0.2f * W(), 0})));
        for (engine::Node* button : {back, next}) {
            if (button)
                button->runAction(engine::EaseElasticIn::create(engine::ScaleTo::create(0.5f, 0.0f), elasticPeriod));
        }
        return;
    }
    if (photo) {
        photo->setScale(1);
        photo->setPosition(0, 0);
    }
    for (engine::Node* button : {back, next}) {
        if (!button) continue;
        button->setScale(0);
        button->setPosition(0, 0);
    }
}

void ActivityWakeUp::prepare() {
    Activity::prepare();
    hideBarButtons();
    if (Monster* monster = FollowableObject::stageMonster()) monster->sleep(false);
    // Sets the flag without moving the halves, so that the first curtain tap counts as an opening
    // one and fades the dark layer out.
    if (curtain) curtain->isOpen = false;
}

void ActivityWakeUp::turnOn() {
    if (Monster* monster = FollowableObject::stageMonster()) monster->sleep(false);
    // The base turnOn normally rides at the end of the clock's rise. Without a clock it has to be
    // called directly, or the activity would stay off.
    if (!alarmClock) {
        Activity::turnOn();
        return;
    }
    // The clock rises by 0.32 of the canvas height from -0.3, ending at 0.02: on the 1080 canvas
    // from -324 to 21.6.
    alarmClock->runAction(engine::Sequence::create(
        engine::EaseElasticOut::create(engine::MoveBy::create(clockRiseTime, Vec2{0, clockRiseFraction * H()}),
                                       elasticPeriod),
        engine::CallFunc::create([this] { Activity::turnOn(); })));
}

// The monster and the curtain are tested one after the other, and a hit on the monster does not
// end the method, so one tap can act on both.
bool ActivityWakeUp::onTouchBegan(engine::Touch* touch) {
    if (!touch || !isActive()) return false;

    // The wake-up area: the body's box moved down by half its height (the lower half of the body
    // and as much again below it), taken in the box's own space, the body holder's.
    if (Monster* monster = FollowableObject::stageMonster(); monster && monster->bodyHolder()) {
        engine::Rect area = monster->getBoundingBox();
        area.origin.y -= 0.5f * area.size.height;
        if (area.containsPoint(monster->bodyHolder()->convertToNodeSpace(touch->getLocation()))) monster->wakeUp();
    }

    // Taps are ignored while the right half is still moving. This keeps a second toggle and fade
    // from starting over the first.
    if (!curtain || curtain->rightHalf->getNumberOfRunningActions() > 0) return true;
    // The halves' boxes are in the space of their parent, the curtain, so the touch is converted
    // to that space first.
    const Vec2 inCurtain = curtain->convertToNodeSpace(touch->getLocation());
    if (curtain->leftHalf->getBoundingBox().containsPoint(inCurtain) ||
        curtain->rightHalf->getBoundingBox().containsPoint(inCurtain)) {
        // Reads isOpen before the toggle below changes it: a closed curtain is about to open, so
        // the layer fades to 0, and an open one brings it back to 50. The fade takes as long as
        // the curtain's own animation.
        if (engine::LayerColor* dark = darkLayer()) {
            dark->runAction(engine::FadeTo::create(curtain->animation->getDuration(), curtain->isOpen ? darkOpacity : 0));
        }
        curtain->toggleWithSound(true);
    }
    return true;
}

void ActivityWakeUp::turnOff() {
    // Hidden rather than removed, so reset must make it visible again.
    if (engine::LayerColor* dark = darkLayer()) dark->setVisible(false);
    Activity::turnOff();
    if (Monster* monster = FollowableObject::stageMonster()) {
        monster->stopYawning = true;
        monster->blink();
    }
}

void ActivityWakeUp::reset() {
    if (curtain) curtain->close();
    if (blanket) {
        blanket->stopAllActions();
        blanket->setPosition(blanketPlace());
        blanket->isLowered = false;
    }
    // A static flag, not part of one blanket, so it is cleared even when there is no blanket.
    Blanket::isActivated = false;
    if (alarmClock) {
        // Stopping the rise also drops the base turnOn queued behind it, which could otherwise
        // switch the activity on after the reset.
        alarmClock->stopAllActions();
        alarmClock->setPosition(clockPlace());
    }
    if (engine::LayerColor* dark = darkLayer()) {
        // A fade still running would overwrite the opacity set below.
        dark->stopAllActions();
        dark->setVisible(true);
        dark->setOpacity(darkOpacity);
    }
}

void ActivityWakeUp::unload() {
    Activity::unload();
    // The pointers do not own the props. Once null, they make the tests in turnOn, onTouchBegan
    // and reset skip the props.
    curtain = nullptr;
    blanket = nullptr;
    alarmClock = nullptr;
}
