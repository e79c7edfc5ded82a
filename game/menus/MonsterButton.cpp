/*
 * Turns touches on an invisible sprite into two outcomes for the parent menu: a lift inside the
 * box calls its monsterButton, and a long enough press makes update swap in the king. onTouchBegan
 * records the press and its start tick, update compares that tick with the clock each frame, and
 * onTouchEnded clears the press before it reports the pick. The tag carries the monster's index to
 * both menu calls, so it must be set before the button is used. A new button starts paused until
 * turnOn, and all three steps also require the parent to be active.
 */
#include "game/menus/MonsterButton.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "game/foundation/CustomGlobals.h"
#include "game/menus/MenuMonstersLayer.h"

bool MonsterButton::isEasterEggUnlocked = false;

namespace {

constexpr float confettiGlobalZ = 100;

void addConfetti(engine::Node* parent, const char* file, const char* name) {
    engine::ParticleSystem* confetti = engine::ParticleSystem::create(file);
    // The system removes itself from the parent once its particles have died out, so no pointer to
    // it is kept.
    confetti->setAutoRemoveOnFinish(true);
    confetti->setScale(CustomGlobals::deviceScaleFactor);
    // Centred horizontally and a tenth of the height above the top edge: in a visible area 1000
    // high the emitter sits at y = 1100.
    confetti->setPosition(0.5f * CustomGlobals::visibleSize.width, 1.1f * CustomGlobals::visibleSize.height);
    confetti->setPositionType(engine::ParticleSystem::PositionType::Grouped);
    confetti->setGlobalZOrder(confettiGlobalZ);
    confetti->setName(name);
    parent->addChild(confetti);
}

}  // namespace

MonsterButton* MonsterButton::create() {
    auto* button = new MonsterButton();
    button->initButton();
    button->autorelease();
    return button;
}

void MonsterButton::initButton() {
    // The farm button's frame gives only the size. It comes from the profile's own sheet, so it is
    // already sized for the canvas: the scale is not multiplied by the scale factor again.
    initWithSpriteFrame(engine::SpriteFrameCache::shared().getSpriteFrameByName("button_farm.png"));
    setOpacity(0);
    setScale(buttonScale);
    setLocalZOrder(buttonLocalZOrder);

    listener_ = engine::EventListenerTouchOneByOne::create();
    // An unswallowed touch also goes on to the listeners behind the button.
    listener_->setSwallowTouches(false);
    listener_->onTouchBegan = [this](engine::Touch* touch) { return onTouchBegan(touch); };
    listener_->onTouchEnded = [this](engine::Touch* touch) { onTouchEnded(touch); };
    listener_->onTouchCancelled = [this](engine::Touch* touch) {
        engine::log("%s", "onTouchCancelled");
        pressed = false;
        onTouchEnded(touch);
    };
    engine::EventDispatcher& dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher.addEventListenerWithSceneGraphPriority(listener_.get(), this);
    // The pause acts on listeners already registered for this node, so it has to follow the
    // registration.
    dispatcher.pauseEventListenersForTarget(this);
    unscheduleUpdate();
}

// Null when there is no parent or it is another kind of node; parentActive turns that into false.
MenuMonstersLayer* MonsterButton::menu() const { return dynamic_cast<MenuMonstersLayer*>(getParent()); }

bool MonsterButton::parentActive() const {
    MenuMonstersLayer* layer = menu();
    return layer && layer->isActive();
}

void MonsterButton::turnOn() {
    engine::Director::getInstance()->getEventDispatcher().resumeEventListenersForTarget(this);
    scheduleUpdate();
}

void MonsterButton::turnOff() {
    engine::Director::getInstance()->getEventDispatcher().pauseEventListenersForTarget(this);
    unscheduleUpdate();
    pressed = false;
}

bool MonsterButton::hitTest(engine::Vec2 worldPoint) const {
    engine::Rect box = getBoundingBox();
    // Only the origin is converted, while the size stays in the parent's units, so the test relies
    // on ancestors without scale or rotation.
    if (const engine::Node* parent = getParent()) box.origin = parent->convertToWorldSpace(box.origin);
    return box.containsPoint(worldPoint);
}

bool MonsterButton::onTouchBegan(engine::Touch* touch) {
    // A second finger is refused while one is down, so pressTime keeps belonging to the first.
    if (!parentActive() || pressed || !hitTest(touch->getLocation())) return false;
    pressTime = engine::wallClockTicks();
    pressed = true;
    return true;
}

void MonsterButton::onTouchEnded(engine::Touch* touch) {
    // Cleared even when the lift lands outside or the menu is inactive, or the next press would be
    // refused.
    pressed = false;
    if (parentActive() && hitTest(touch->getLocation())) menu()->monsterButton(getTag());
}

void MonsterButton::update(float) {
    if (!pressed || isEasterEggUnlocked || !parentActive()) return;
    // Both counts become doubles before the division, which keeps the fraction: at 1000 ticks per
    // second, 2999 ticks give 2.999 and the king has to wait.
    const double held = static_cast<double>(engine::wallClockTicks() - pressTime) /
                        static_cast<double>(engine::wallClockTicksPerSecond());
    if (held < kingHoldTime) return;

    MenuMonstersLayer* layer = menu();
    layer->updateToKingMonster(getTag());
    addConfetti(layer, "confettiBig.plist", "particle");
    addConfetti(layer, "confettiSmall.plist", "particle2");
    if (engine::AudioEngine* audio = engine::AudioEngine::current()) audio->play("crowdcheers.mp3", false, 1.0f);
    // The flag is shared by all buttons. Without it the finger still resting here would crown the
    // monster again on the next frame.
    isEasterEggUnlocked = true;
}
