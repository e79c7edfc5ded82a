/*
 * Runs the bedtime scene, where one touch listener serves both the curtain and the good-night
 * sign. The dark layer follows the curtain, and showGoodNight starts the sleep, the lullaby and
 * the stars together. What happens on leaving is split: turnOff looks at the stage's direction to
 * decide whether the monster sleeps or wakes, and unload looks at the day's plan to decide whether
 * the lullaby may go on. The stored audio id links these steps, since stopLullaby needs it to find
 * the sound.
 */
#include "game/day/activities/ActivityGoToSleep.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "game/day/ContextManager.h"
#include "game/day/GameLayer.h"
#include "game/foundation/CustomGlobals.h"
#include "game/monster/Monster.h"
#include "game/objects/Blanket.h"
#include "game/objects/Curtain.h"
#include "game/objects/FollowableObject.h"

using engine::Vec2;

namespace {

constexpr float signBounceDuration = 1.0f;
constexpr float signElasticPeriod = 0.7f;
constexpr float signFadeDuration = 0.8f;
constexpr float signHoldDuration = 5.5f;

Monster* stageMonster() { return FollowableObject::stageMonster(); }

// Stops the idle action now running and clears the flag as well. It is called from prepare, turnOn
// and reset, so idling is off again after each of these stages; turnOff switches the flag back on.
void stopIdleLoop(Monster* monster) {
    if (!monster) return;
    monster->stopActionByTag(Monster::idleActionTag);
    monster->idleAnimationsEnabled = false;
}

}  // namespace

ActivityGoToSleep* ActivityGoToSleep::create() {
    auto* activity = new ActivityGoToSleep();
    if (!activity->init()) {
        delete activity;
        return nullptr;
    }
    activity->autorelease();
    return activity;
}

bool ActivityGoToSleep::init() {
    if (!initActivity(GoToSleep, bedtimeSky)) return false;
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    // Touches are not swallowed, so a tap handled here can still reach other listeners.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](engine::Touch* touch) { return onTouchBegan(touch); };
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void ActivityGoToSleep::load() {
    loadWithBox();
    const float w = CustomGlobals::canvasSize.width;
    const float h = CustomGlobals::canvasSize.height;
    const float vw = CustomGlobals::visibleSize.width;
    const float vh = CustomGlobals::visibleSize.height;
    const float dsf = CustomGlobals::deviceScaleFactor;

    addBackground(
        CustomGlobals::getProfiledResourceName(CustomGlobals::getSelectedDayResourceName("goodnight_background"), ""));

    curtain = Curtain::create();
    curtain->setGlobalZOrder(-1);
    curtain->setPosition(0.5f * vw, CustomGlobals::deviceType == 1 ? h : 0.825f * h);
    addChild(curtain);
    curtain->toggleWithSound(false);

    engine::Sprite* bed = engine::Sprite::createWithSpriteFrameName("wakeup_bed.png");
    bed->setAnchorPoint({0.5f, 0.0f});
    bed->setGlobalZOrder(-1);
    bed->setPosition(0.5f * vw, -0.2f * h);
    addChild(bed);

    blanket = Blanket::create();
    blanket->setPosition(0.5f * w, 0.1f * h);
    blanket->isLowered = true;
    addChild(blanket);

    goodNightFrames.clear();
    for (int n = 1; n <= goodNightFrameCount; ++n) {
        engine::Sprite* frame =
            engine::Sprite::createWithSpriteFrameName("wakeup_goodnight" + std::to_string(n) + ".png");
        frame->setGlobalZOrder(-1);
        frame->setPosition(0.115f * vw, 0.3f * h);
        addChild(frame);
        goodNightFrames.push_back(frame);
    }
    // The second picture sits 0.01 h above the others and the third starts invisible;
    // showGoodNight moves the one and fades in the other. reset has to restore both values, so
    // keep the two places alike.
    goodNightFrames[1]->setPosition(0.115f * vw, 0.31f * h);
    goodNightFrames[2]->setOpacity(0);

    darkLayer = engine::LayerColor::create({0, 0, 0, lightDarkness}, vw, 2 * vh);
    darkLayer->setName("darkLayer");
    addChild(darkLayer);

    starParticles = engine::ParticleSystem::create("starry.plist");
    starParticles->setScale(dsf);
    starParticles->setNormalizedPosition({0.5f, 0.5f});
    starParticles->stopSystem();
    starParticles->setPositionType(engine::ParticleSystem::PositionType::Grouped);
    addChild(starParticles);

    smallStarParticles = engine::ParticleSystem::create("starrySmall.plist");
    smallStarParticles->setScale(dsf);
    smallStarParticles->setPosition(0.11f * vw, 0.35f * h);
    smallStarParticles->stopSystem();
    addChild(smallStarParticles);
    smallStarParticles->setPositionType(engine::ParticleSystem::PositionType::Relative);

    if (Monster* monster = stageMonster()) monster->stopYawning = false;
}

void ActivityGoToSleep::prepare() {
    Monster* monster = stageMonster();
    stopIdleLoop(monster);
    Activity::prepare();
    // Allows the sign to be tapped again on each new visit.
    goodNightShown = false;
    if (monster) {
        monster->stopYawning = false;
        monster->yawn();
    }
}

void ActivityGoToSleep::turnOn() {
    Activity::turnOn();
    stopIdleLoop(stageMonster());
}

// Lets the room's fade last as long as the curtain's movement. Without a curtain or an animation
// it gives 0, so the light changes without a gradual fade.
float ActivityGoToSleep::curtainDuration() const {
    return curtain && curtain->animation ? curtain->animation->getDuration() : 0.0f;
}

// Tests the curtain and the sign independently, so a single tap that lies on both acts on both. It
// returns true for a touch during the active stage even if nothing was hit, and false when there
// is no touch or the activity is not active.
bool ActivityGoToSleep::onTouchBegan(engine::Touch* touch) {
    if (!touch || !isActive()) return false;
    // While the right half is still moving, taps on the curtain are ignored, so a toggle can't
    // start in the middle of another.
    if (curtain && curtain->rightHalf->getNumberOfRunningActions() == 0) {
        const Vec2 inCurtain = curtain->convertToNodeSpace(touch->getLocation());
        if (curtain->leftHalf->getBoundingBox().containsPoint(inCurtain) ||
            curtain->rightHalf->getBoundingBox().containsPoint(inCurtain)) {
            if (darkLayer) {
                darkLayer->runAction(
                    engine::FadeTo::create(curtainDuration(), curtain->isOpen ? dimDarkness : lightDarkness));
            }
            curtain->toggleWithSound(true);
        }
    }
    if (!goodNightShown && !goodNightFrames.empty() &&
        goodNightFrames[0]->getBoundingBox().containsPoint(convertToNodeSpace(touch->getLocation()))) {
        showGoodNight();
    }
    return true;
}

// Expects goodNightFrames to be filled, which onTouchBegan checks before calling. The flag set
// first keeps further taps on the sign from starting a second lullaby until prepare or reset
// clears it.
void ActivityGoToSleep::showGoodNight() {
    goodNightShown = true;
    engine::Sprite* bounce = goodNightFrames[1];
    // The move is relative to the picture's own height: one 100 units high settles 30 units
    // higher, after swinging around that point. A second run without a reset would start from the
    // raised place.
    bounce->runAction(engine::EaseElasticOut::create(
        engine::MoveBy::create(signBounceDuration, {0, 0.3f * bounce->getContentSize().height}), signElasticPeriod));
    goodNightFrames[2]->runAction(engine::Sequence::create(engine::FadeIn::create(signFadeDuration),
                                                           engine::DelayTime::create(signHoldDuration)));
    // Only an open curtain calls for dimming here; with it closed the layer is left as it is.
    if (curtain && curtain->isOpen && darkLayer)
        darkLayer->runAction(engine::FadeTo::create(curtainDuration(), dimDarkness));
    if (Monster* monster = stageMonster()) monster->sleep(true);
    if (engine::AudioEngine* audio = engine::AudioEngine::current()) {
        // Played once, without looping, and the id is kept for stopLullaby. The music is only
        // turned down to zero, so setting its volume again is enough to bring it back.
        lullabyAudioId = audio->play("lullaby.mp3", false, 1.0f);
        audio->setVolume(CustomGlobals::musicId, 0.0f);
    }
    starParticles->resetSystem();
    smallStarParticles->resetSystem();
}

void ActivityGoToSleep::turnOff() {
    Activity::turnOff();
    Monster* monster = stageMonster();
    if (monster) {
        monster->stopYawning = true;
        // The monster is first put back into its ordinary idle state; the direction checked below
        // then decides whether it goes to sleep or opens its eyes.
        monster->blink();
        monster->idleAnimationsEnabled = true;
    }
    GameLayer* stage = FollowableObject::stage();
    // Only direction -1, a step back, wakes the monster and ends the lullaby here. With any other
    // direction, or no stage, it sleeps and the sound is left for unload to decide on.
    if (!stage || stage->direction != -1) {
        if (monster) monster->sleep(true);
        return;
    }
    if (monster) monster->openEyes();
    stopLullaby();
    restoreMusicVolume();
}

// The id is cleared after stopping, so a second call, such as unload following turnOff, returns
// early and can't act on an old id.
void ActivityGoToSleep::stopLullaby() {
    if (lullabyAudioId == engine::AudioEngine::InvalidId) return;
    if (engine::AudioEngine* audio = engine::AudioEngine::current()) audio->stop(lullabyAudioId);
    lullabyAudioId = engine::AudioEngine::InvalidId;
}

void ActivityGoToSleep::restoreMusicVolume() {
    // With music switched off by the player, the volume is left alone.
    if (!CustomGlobals::isMusicOn) return;
    if (engine::AudioEngine* audio = engine::AudioEngine::current()) {
        audio->setVolume(CustomGlobals::musicId, CustomGlobals::musicVolume);
    }
}

void ActivityGoToSleep::reset() {
    Activity::reset();
    stopIdleLoop(stageMonster());
    if (curtain) curtain->open();
    if (blanket) {
        blanket->setPosition(0.5f * CustomGlobals::canvasSize.width, 0.1f * CustomGlobals::canvasSize.height);
        blanket->isLowered = true;
    }
    if (darkLayer) {
        darkLayer->stopAllActions();
        darkLayer->setOpacity(lightDarkness);
        darkLayer->setVisible(true);
    }
    for (engine::ParticleSystem* stars : {starParticles, smallStarParticles}) {
        if (!stars) continue;
        stars->resetSystem();
        // The order matters: restarting and then stopping leaves the stars off, while the reverse
        // would leave them sparkling.
        stars->stopSystem();
    }
    const float vw = CustomGlobals::visibleSize.width;
    const float h = CustomGlobals::canvasSize.height;
    for (engine::Sprite* frame : goodNightFrames) {
        frame->stopAllActions();
        frame->setPosition(0.115f * vw, 0.3f * h);
    }
    // The loop above has put every picture at the common height, so the second must be raised
    // again and the third hidden. The size check keeps the indexes valid when the pictures aren't
    // loaded, as after unload.
    if (goodNightFrames.size() == goodNightFrameCount) {
        goodNightFrames[1]->setPosition(0.115f * vw, 0.31f * h);
        goodNightFrames[2]->setOpacity(0);
    }
    goodNightShown = false;
}

void ActivityGoToSleep::unload() {
    goodNightFrames.clear();
    // The lullaby goes on into the night; leaving the evening for the menus ends it.
    const ContextManager::Plan& plan = ContextManager::selectedPlan();
    // An index at or past the plan's size means the last activity has been left forward. With a
    // plan of 6, index 6 lets the lullaby play on, while index 5 stops it; an empty plan also
    // stops it.
    const bool nightFollows =
        !plan.empty() && ContextManager::getCuttentActivityIndexBySelectedDay() >= static_cast<int>(plan.size());
    if (!nightFollows) stopLullaby();
    Activity::unload();
    curtain = nullptr;
    blanket = nullptr;
    darkLayer = nullptr;
    starParticles = nullptr;
    smallStarParticles = nullptr;
    // The music's volume comes back in either case, even when the lullaby goes on.
    restoreMusicVolume();
}
