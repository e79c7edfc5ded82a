/*
 * Covers the game's changes of place with a full-screen colour layer: it fades in, the layers
 * beneath are swapped unseen, and it fades out. Moves to and from the menus go through
 * runMenuSequence(). Crossings between parts of the day start in proceedWithGame() and run
 * closingStep(), driveStep(), loadStep() and endStep(), then endLoadingAnimation(), which at night
 * waits for a moonset and a sunrise. fadeFactor (1 by day, 3 at night) tells the steps which kind
 * is running. The plan must already stand on the coming activity, since its part of the day
 * decides what is loaded.
 */
#include "game/day/TransitionLayer.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/platform/Application.h"
#include "engine/render/IdleTextures.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/storage/Store.h"
#include "game/day/Activity.h"
#include "game/day/ContextManager.h"
#include "game/day/GameLayer.h"
#include "game/day/GameScene.h"
#include "game/day/MenuGameLayer.h"
#include "game/day/SkyLayer.h"
#include "game/foundation/CustomGlobals.h"
#include "game/foundation/CustomLayer.h"
#include "game/foundation/effects/SoundFade.h"
#include "game/menus/MenuLayer.h"
#include "game/menus/MenuMonstersLayer.h"
#include "game/monster/Monster.h"

namespace {

constexpr float musicFade = 1.0f;
constexpr float pulseScale = 1.1f;
constexpr float pulseHalf = 0.5f;
constexpr float wheelTurn = 3.0f;
constexpr float sunTurn = 8.0f;
constexpr float smokeScale = 1.5f;
constexpr float hornDelayShare = 0.4f;
constexpr float elasticPeriod = 0.7f;
constexpr float parked = -10000.0f;
constexpr float vehicleHeightShare = 0.08f;
// Above the curtain's own global order, or the curtain would hide what rides on it.
constexpr int vehicleGlobalZ = 101;
constexpr int tractorGlobalZ = 102;
const char* const horn = "bus.mp3";

// What the curtain reaches of the rest of the game.
GameScene* root() { return GameScene::sharedInstance(); }

GameLayer* stage() {
    GameScene* scene = root();
    return scene ? scene->gameLayer : nullptr;
}

Monster* stageMonster() {
    GameLayer* layer = stage();
    return layer ? layer->monster : nullptr;
}

CustomLayer* mainMenu() {
    GameScene* scene = root();
    return scene ? scene->menuLayer : nullptr;
}

MenuMonstersLayer* monsterMenu() {
    GameScene* scene = root();
    return scene ? scene->menuMonstersLayer : nullptr;
}

// The night moves the monster menu's choice on to its next monster (after the last, the first).
void pickNextMonster() {
    MenuMonstersLayer* menu = monsterMenu();
    if (!menu || menu->monsters.empty()) return;
    const int count = static_cast<int>(menu->monsters.size());
    // With 3 monsters, index 1 becomes 2 and 2 becomes 0. Index and pointer change together so
    // that both name the same monster.
    menu->selectedIndex = menu->selectedIndex + 1 >= count ? 0 : menu->selectedIndex + 1;
    menu->selectedMonster = menu->monsters[static_cast<size_t>(menu->selectedIndex)];
}

void show(engine::Node* node, bool shown) {
    if (node) node->setVisible(shown);
}

void showStage(bool shown) {
    GameScene* scene = root();
    if (!scene) return;
    show(scene->skyLayer, shown);
    show(scene->gameLayer, shown);
}

void removeUnusedTextures() { engine::TextureCache::shared().removeUnusedTextures(); }

engine::Action* forever(engine::FiniteTimeAction* step) { return engine::RepeatForever::create(step); }

engine::FiniteTimeAction* call(std::function<void()> function) { return engine::CallFunc::create(std::move(function)); }

engine::FiniteTimeAction* wait(float seconds) { return engine::DelayTime::create(seconds); }

void play(const char* file) {
    if (engine::AudioEngine* audio = engine::AudioEngine::current()) audio->play(file, false, 1.0f);
}

engine::Sprite* sprite(const char* frame, float globalZ) {
    engine::Sprite* node = engine::Sprite::createWithSpriteFrameName(frame);
    node->setGlobalZOrder(globalZ);
    return node;
}

}  // namespace

TransitionLayer::TransitionLayer() = default;
TransitionLayer::~TransitionLayer() = default;

TransitionLayer* TransitionLayer::create() {
    auto* layer = new TransitionLayer();
    layer->setAnchorPoint({0.5f, 0.5f});
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool TransitionLayer::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size& canvas = CustomGlobals::canvasSize;
    const engine::Size& visible = CustomGlobals::visibleSize;

    curtain = engine::LayerColor::create(engine::Color4B{dayColor, 255}, canvas.width, 2 * canvas.height);
    curtain->setPosition(0, 0);
    curtain->setOpacity(0);
    // Clock, vehicles and night pictures are children of the curtain and fade with it because of
    // this; without it the clock would stay on the screen when the curtain is open.
    curtain->setCascadeOpacityEnabled(true);
    curtain->setGlobalZOrder(curtainGlobalZOrder);
    addChild(curtain);

    clock = sprite("loadingclock.png", vehicleGlobalZ);
    clock->setAnchorPoint({1.0f, 0.0f});
    clock->setPosition((CustomGlobals::deviceType == 1 ? 0.95f : 0.98f) * visible.width, 0.05f * visible.height);
    curtain->addChild(clock);

    makeVehicles();
    listenToTouches();
    return true;
}

engine::ParticleSystem* TransitionLayer::makeSmoke(engine::Sprite* owner) {
    engine::ParticleSystem* smoke = engine::ParticleSystem::create("busSmoke.plist");
    smoke->setScale(smokeScale * CustomGlobals::deviceScaleFactor);
    smoke->setPositionType(engine::ParticleSystem::PositionType::Free);
    smoke->setGlobalZOrder(curtainGlobalZOrder);
    const engine::Size size = owner->getContentSize();
    // The lower left corner is the rear of a vehicle going right; driveStep() moves the smoke to
    // the other end for one going left.
    smoke->setPosition(0.05f * size.width, 0.15f * size.height);
    owner->addChild(smoke);
    return smoke;
}

void TransitionLayer::makeVehicles() {
    auto park = [this](engine::Sprite* body) {
        // With the anchor at the bottom centre the pulse grows upward from the road, and the
        // height set in driveStep() is the ground line.
        body->setAnchorPoint({0.5f, 0.0f});
        body->setPosition(parked, parked);
        // This action never ends, nor do the wheels' turns. They run on the pictures and not on
        // this layer, or isBusy() would stay true for good.
        body->runAction(forever(engine::Sequence::create(engine::ScaleTo::create(pulseHalf, pulseScale),
                                                         engine::ScaleTo::create(pulseHalf, 1.0f))));
        curtain->addChild(body);
    };
    auto addWheel = [](engine::Sprite* body, const char* frame, float globalZ, engine::Vec2 share,
                       const char* name) {
        engine::Sprite* wheel = sprite(frame, globalZ);
        const engine::Size size = body->getContentSize();
        wheel->setPosition(share.x * size.width, share.y * size.height);
        // Only the tractor's wheels get names, for driveStep() to find them. The bus has two equal
        // wheels at 0.25 and 0.75, which mirror each other and can stay put when it turns round.
        if (name) wheel->setName(name);
        wheel->runAction(forever(engine::RotateBy::create(wheelTurn, 360)));
        body->addChild(wheel);
    };

    bus = sprite("loadingbus.png", vehicleGlobalZ);
    addWheel(bus, "loadingbus2.png", vehicleGlobalZ, {0.25f, 0.15f}, nullptr);
    addWheel(bus, "loadingbus2.png", vehicleGlobalZ, {0.75f, 0.15f}, nullptr);
    busSmoke = makeSmoke(bus);
    park(bus);

    subway = sprite("loadingsubway1.png", vehicleGlobalZ);
    engine::Sprite* car = subway;
    // Each further car hangs on the one before it, at its lower right corner, so moving the first
    // car moves the whole train.
    for (const char* frame : {"loadingsubway2.png", "loadingsubway3.png"}) {
        engine::Sprite* next = sprite(frame, vehicleGlobalZ);
        next->setAnchorPoint({0, 0});
        car->addChild(next);
        next->setNormalizedPosition({1, 0});
        car = next;
    }
    park(subway);

    tractor = sprite("loadingtractor1.png", tractorGlobalZ);
    addWheel(tractor, "loadingtractor2.png", tractorGlobalZ, {0.75f, 0.15f}, "wheel1");
    addWheel(tractor, "loadingtractor3.png", tractorGlobalZ, {0.25f, 0.15f}, "wheel2");
    tractorSmoke = makeSmoke(tractor);
    park(tractor);

    // A first value, so that vehicle is not null when a crossing meets an unknown kind of day and
    // keeps what was set before.
    vehicle = bus;
}

void TransitionLayer::listenToTouches() {
    touchListener_ = engine::EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(true);
    // Touches are swallowed from the first trace of the curtain until it is fully open; at opacity
    // 0 they go on to the game.
    touchListener_->onTouchBegan = [this](engine::Touch*) { return curtain->getOpacity() > 0; };
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(touchListener_.get(),
                                                                                                 curtain);
}

// Counts the actions of this layer alone, which cover the step sequences and the music fades. The
// night's play runs on the curtain and its children after the steps have ended, so it needs the
// flag as well.
bool TransitionLayer::isBusy() const { return getNumberOfRunningActions() != 0 || nightRunning_; }

// An empty name means that no activity is chosen, and setClockFrame() then keeps the present
// picture. Evening and night share the moon through the default case.
const char* TransitionLayer::clockFrameFor(int index, int afternoonActivities) {
    if (index < 0) return "";
    switch (ContextManager::dayPartAt(index, afternoonActivities)) {
        case DayPart::Morning: return "loadingclock.png";
        case DayPart::Afternoon: return "loadingbell.png";
        default: return "loadingmoon.png";
    }
}

void TransitionLayer::setClockFrame() {
    const std::string frame = clockFrameFor(ContextManager::getCuttentActivityIndexBySelectedDay(),
                                            ContextManager::numberOfAfternoonActivities);
    if (!frame.empty()) clock->setSpriteFrame(frame);
}

// An unknown kind of day gives an empty name, which crossFadeMusic() takes as silence and not as a
// file.
const char* TransitionLayer::dayTrack(int dayType) {
    switch (dayType) {
        case static_cast<int>(DayType::School): return "school.mp3";
        case static_cast<int>(DayType::Farm): return "farm.mp3";
        case static_cast<int>(DayType::Museum): return "museum.mp3";
        default: return "";
    }
}

void TransitionLayer::fadeCurtain(bool in, float seconds) {
    curtain->runAction(in ? static_cast<engine::Action*>(engine::FadeIn::create(seconds))
                          : static_cast<engine::Action*>(engine::FadeOut::create(seconds)));
}

// --- Between the menus and the day ---------------------------------------------------------

void TransitionLayer::runMenuSequence(std::function<void()> a, std::function<void()> b, std::function<void()> c,
                                      std::function<void()> d) {
    // For a fade of 1 s, a runs at 0, b at 1.1, c at 1.2 and d at 2.3. The extra tenth lets the
    // curtain close fully before b swaps the layers. The last wait is kept even without d, so the
    // layer counts as busy until the curtain is open.
    const float fade = menuFadeDuration;
    std::vector<engine::FiniteTimeAction*> steps{call(std::move(a)), wait(1.1f * fade), call(std::move(b)),
                                                 wait(0.1f * fade), call(std::move(c)), wait(1.1f * fade)};
    if (d) steps.push_back(call(std::move(d)));
    runAction(engine::Sequence::create(steps));
}

void TransitionLayer::moveToMonsterMenu() {
    runMenuSequence([this] {
                        fadeCurtain(true, menuFadeDuration);
                        // Its pictures gave their pixels up while a day played: they decode while the curtain closes.
                        if (CustomLayer* menu = monsterMenu()) engine::reloadTexturesShownBy(*menu);
                    },
                    [] {
                        if (CustomLayer* menu = mainMenu()) {
                            menu->setVisible(false);
                            menu->turnOff();
                        }
                    },
                    [this] {
                        fadeCurtain(false, menuFadeDuration);
                        if (CustomLayer* menu = monsterMenu()) {
                            menu->setVisible(true);
                            menu->turnOn();
                        }
                    },
                    nullptr);
}

void TransitionLayer::moveToMenu() {
    runMenuSequence([this] { fadeCurtain(true, menuFadeDuration); },
                    [] {
                        if (CustomLayer* menu = monsterMenu()) {
                            menu->setVisible(false);
                            menu->turnOff();
                        }
                    },
                    [this] {
                        fadeCurtain(false, menuFadeDuration);
                        if (CustomLayer* menu = mainMenu()) {
                            menu->setVisible(true);
                            menu->turnOn();
                        }
                    },
                    nullptr);
}

// Used when the day is entered from the menu; loadStep() does the loading for crossings. The
// choice follows the activity the plan stands on, and with a negative index nothing is loaded.
void TransitionLayer::loadPartForGame() {
    GameLayer* layer = stage();
    Monster* monster = stageMonster();
    if (!layer) return;
    const int index = ContextManager::getCuttentActivityIndexBySelectedDay();
    if (index < 0) return;
    switch (ContextManager::currentDayPart()) {
        case DayPart::Morning:
            layer->loadMorningActivities();
            if (monster) monster->undress(false);
            break;
        case DayPart::Afternoon:
            layer->loadAfternoonActivities();
            // The day kind's own dresses only: what the monster wore on another kind of day comes off.
            if (monster) {
                // Undressing has to come first, or it would take off the dresses just put back.
                monster->undress(false);
                monster->reloadOldDresses();
            }
            break;
        // Night lands here together with evening: entering the day at that point loads the
        // evening, and it is loadStep() that turns a night into a new day.
        default:
            layer->loadEveningActivities();
            if (monster) monster->undress(false);
            break;
    }
}

void TransitionLayer::moveToGame() {
    // A crossing leaves the clock hidden, so it has to be shown again before it can fade in with
    // the curtain.
    clock->setVisible(true);
    bus->setVisible(false);
    // The start time is stored at the plan's first activity alone; coming back to the day at index
    // 3 leaves the earlier time in place.
    if (ContextManager::getCuttentActivityIndexBySelectedDay() == 0) {
        if (engine::Application* app = engine::Application::current()) {
            app->getStore().setDouble(CustomGlobals::dayStartTimeKey, static_cast<double>(engine::wallClockSeconds()));
            app->getStore().flush();
        }
    }
    setClockFrame();

    runMenuSequence(
        [this] { fadeCurtain(true, menuFadeDuration); },
        [this] {
            // The order matters: the monster is reset, the old activities unloaded, the part
            // loaded and then sorted, and the stage is shown last, with the curtain still closed.
            if (Monster* monster = stageMonster()) monster->reset();
            if (CustomLayer* menu = monsterMenu()) {
                menu->removeChildByName("particle");
                menu->removeChildByName("particle2");
            }
            GameLayer* layer = stage();
            if (layer) layer->unloadActivities();
            loadPartForGame();
            if (layer) layer->sortActivities();
            if (CustomLayer* menu = monsterMenu()) {
                menu->setVisible(false);
                menu->turnOff();
            }
            showStage(true);
        },
        [this] { fadeCurtain(false, menuFadeDuration); },
        [this] {
            crossFadeMusic(dayTrack(ContextManager::selectedDay));
            GameLayer* layer = stage();
            Monster* monster = stageMonster();
            if (monster) monster->touchEnabled = true;
            if (!layer) return;
            layer->activate();
            Activity* current = layer->getCurrentActivity();
            if (current) current->turnOn();
            const int kind = current ? current->type : -1;
            // -1 stands for no current activity. During the wake-up the next button comes in with
            // the monster's waking, so the bar's entry is left out; a monster going to sleep gets
            // no idle movements.
            if (kind != Activity::WakeUp && layer->menuGameLayer) layer->menuGameLayer->buttonAnimationEntry();
            if (kind != Activity::GoToSleep && monster) monster->idleAnimationsEnabled = true;
        });
}

void TransitionLayer::moveFromGameToMenu() {
    clock->setVisible(true);
    bus->setVisible(false);
    setClockFrame();

    runMenuSequence(
        [this] {
            if (Monster* monster = stageMonster()) {
                // Saved before the curtain closes, because the next step resets the monster and
                // unloads the activities.
                monster->saveDressInfo();
                monster->idleAnimationsEnabled = false;
            }
            fadeCurtain(true, menuFadeDuration);
        },
        [] {
            Monster* monster = stageMonster();
            if (monster) monster->reset();
            GameLayer* layer = stage();
            if (layer) layer->unloadActivities();
            if (monster) monster->touchEnabled = false;
            if (layer) layer->turnOff();
            if (CustomLayer* menu = monsterMenu()) menu->turnOff();
            // The part's sheets give their pixels up before the menu's pictures, given up while the
            // day played, decode again: the two are never held together.
            engine::unloadIdleTextures();
            // The menu appears behind the closed curtain but is turned on once the curtain is
            // open, a step later than in moveToMenu().
            show(mainMenu(), true);
            showStage(false);
        },
        [this] { fadeCurtain(false, menuFadeDuration); },
        [this] {
            crossFadeMusic(GameScene::menuMusic);
            if (CustomLayer* menu = mainMenu()) menu->turnOn();
        });
}

void TransitionLayer::crossFadeMusic(const char* track) {
    if (!CustomGlobals::isMusicOn) return;
    engine::AudioEngine* audio = engine::AudioEngine::current();
    if (!audio) return;
    // The old id is set aside before the new track takes its place, so that the first fade still
    // knows which sound to lower. An empty track name gives InvalidId: the old music fades and no
    // new music follows.
    CustomGlobals::fadeingMusicId = CustomGlobals::musicId;
    CustomGlobals::musicId = track[0] ? audio->play(track, true, CustomGlobals::musicVolume)
                                      : engine::AudioEngine::InvalidId;
    // Both fades run on this layer, so isBusy() holds for as long as they take and a crossing
    // asked for meanwhile is dropped.
    runAction(SoundFade::create(CustomGlobals::fadeingMusicId, musicFade, 0.0f, true));
    runAction(SoundFade::create(CustomGlobals::musicId, musicFade, CustomGlobals::musicVolume, false));
}

// --- Crossing parts of the day -------------------------------------------------------------

void TransitionLayer::proceedWithGame() {
    // A second crossing would unload what the first has just loaded, so it is refused and not
    // queued.
    if (isBusy()) {
        engine::logTagged(engine::LogLevel::Debug, "day", "crossing dropped: the curtain is busy");
        return;
    }
    clock->setVisible(false);
    bus->setVisible(false);

    // Read once and handed on to driveStep(), so that the vehicle chosen here and the wheels
    // placed there belong to the same kind of day.
    const int day = ContextManager::selectedDay;
    switch (day) {
        case static_cast<int>(DayType::School): vehicle = bus; break;
        case static_cast<int>(DayType::Farm): vehicle = tractor; break;
        case static_cast<int>(DayType::Museum): vehicle = subway; break;
        default: break;
    }
    vehicle->setVisible(false);

    // The plan already stands on the coming activity, so Night here means a crossing into the
    // night.
    const bool night = ContextManager::currentDayPart() == DayPart::Night;
    curtain->setColor(night ? nightColor : dayColor);
    fadeFactor = night ? 3.0f : 1.0f;
    nightRunning_ = night;

    const float g = gameFadeDuration;
    const float f = fadeFactor;
    // With g = 1 s a day crossing drives at 1.1, loads at 1.1 + crossingTime and ends 0.1 later.
    // At night the two waits stretch to 3.3 and 0.3, while crossingTime stays the same.
    runAction(engine::Sequence::create(call([this] { closingStep(); }), wait(1.1f * g * f),
                                       call([this, day] { driveStep(day); }), wait(crossingTime),
                                       call([this] { loadStep(); }), wait(0.1f * g * f), call([this] { endStep(); })));
}

void TransitionLayer::closingStep() {
    if (Monster* monster = stageMonster()) monster->stopYawning = true;
    const float fade = gameFadeDuration * fadeFactor;
    fadeCurtain(true, fade);
    if (fadeFactor == 1.0f) return;
    makeNightSprites();
    // Stars and moon begin at opacity 0 and take as long as the curtain; the sun needs no fade, as
    // it waits below the screen.
    for (engine::Sprite* star : stars) star->runAction(engine::FadeIn::create(fade));
    moon->runAction(engine::FadeIn::create(fade));
}

void TransitionLayer::makeNightSprites() {
    // Pictures of an earlier night go first, so that none stays on the curtain after its pointer
    // is overwritten.
    removeNightSprites();
    const engine::Size& visible = CustomGlobals::visibleSize;
    struct Star {
        engine::Vec2 share;
        float rotation;
        float scale;
    };
    static constexpr Star places[numberOfStars] = {{{0.1f, 0.8f}, 180, 0.4f},
                                                   {{0.2f, 0.3f}, 270, 1.2f},
                                                   {{0.85f, 0.2f}, 90, 0.6f},
                                                   {{0.8f, 0.7f}, 0, 1.0f},
                                                   {{0.26f, 0.65f}, 0, 0.55f}};
    for (int k = 0; k < numberOfStars; ++k) {
        engine::Sprite* star = sprite("night_star.png", vehicleGlobalZ);
        star->setPosition(places[k].share.x * visible.width, places[k].share.y * visible.height);
        star->setRotation(places[k].rotation);
        star->setScale(places[k].scale);
        star->setOpacity(0);
        curtain->addChild(star);
        stars[static_cast<size_t>(k)] = star;
    }
    moon = sprite("night_moon.png", vehicleGlobalZ);
    moon->setPosition(0.5f * visible.width, 0.5f * visible.height);
    moon->setOpacity(0);
    curtain->addChild(moon);

    sun = sprite("night_sun.png", vehicleGlobalZ);
    // Half a screen below the lower edge. runLoadingAnimation() raises the sun by one screen
    // height: on a screen 800 high from -400 to 400, where the moon stood.
    sun->setPosition(0.5f * visible.width, -0.5f * visible.height);
    sun->runAction(forever(engine::RotateBy::create(sunTurn, 360)));
    curtain->addChild(sun);
}

void TransitionLayer::removeNightSprites() {
    for (engine::Sprite*& star : stars) {
        if (star) star->removeFromParent();
        star = nullptr;
    }
    for (engine::Sprite** node : {&moon, &sun}) {
        if (*node) (*node)->removeFromParent();
        *node = nullptr;
    }
}

void TransitionLayer::driveStep(int dayType) {
    // At night no vehicle drives; the crossing time passes with the stars on the closed curtain.
    if (fadeFactor != 1.0f) return;
    vehicle->setVisible(true);
    vehicle->runAction(engine::Sequence::create(wait(hornDelayShare * crossingTime), call([] { play(horn); })));

    const engine::Size& visible = CustomGlobals::visibleSize;
    const DayPart part = ContextManager::currentDayPart();
    const bool rightward = part == DayPart::Afternoon;
    // On a screen 1000 wide the vehicle's centre goes from -600 to 1680 when heading right and
    // from 1600 to -600 when heading left, so it starts and ends outside the screen.
    const float startX = rightward ? -0.6f : 1.6f;
    const float distance = rightward ? 2.28f : -2.2f;

    // The flip lasts from one crossing to the next, so it is set anew for either direction. It
    // turns the body's picture and not its children, so the smoke is moved to the trailing end by
    // hand.
    for (engine::Sprite* body : {bus, tractor}) {
        body->setFlippedX(!rightward);
        const engine::Size size = body->getContentSize();
        engine::ParticleSystem* smoke = body == bus ? busSmoke : tractorSmoke;
        smoke->setPosition((rightward ? 0.05f : 0.95f) * size.width, 0.15f * size.height);
    }
    // The tractor's two wheels differ, so they have to change places with the direction: wheel1
    // stands at 0.85 of the width going right and at 0.2 going left.
    if (dayType == static_cast<int>(DayType::Farm)) {
        const engine::Size size = tractor->getContentSize();
        engine::Node* front = tractor->getChildByName("wheel1");
        engine::Node* back = tractor->getChildByName("wheel2");
        if (front) front->setPosition((rightward ? 0.85f : 0.2f) * size.width, 0);
        if (back) back->setPosition((rightward ? 0.3f : 0.7f) * size.width, 0.1f * size.height);
    }

    vehicle->setPosition(startX * visible.width, vehicleHeightShare * visible.height);
    engine::FiniteTimeAction* move = engine::MoveBy::create(crossingTime, {distance * visible.width, 0});
    // The dress changes as the drive ends, with the curtain still closed: shown in the afternoon,
    // hidden in the evening. The drive lasts crossingTime, the same as the wait before loadStep().
    if (part == DayPart::Afternoon) {
        vehicle->runAction(engine::Sequence::create(move, call([] {
                                                        if (Monster* monster = stageMonster()) monster->showDress();
                                                    })));
    } else if (part == DayPart::Evening) {
        vehicle->runAction(engine::Sequence::create(move, call([] {
                                                        if (Monster* monster = stageMonster()) monster->hideDress();
                                                    })));
    } else {
        vehicle->runAction(move);
    }
}

void TransitionLayer::loadStep() {
    if (Monster* monster = stageMonster()) monster->reset();
    GameLayer* layer = stage();
    if (!layer) return;
    layer->unloadActivities();
    if (ContextManager::getCuttentActivityIndexBySelectedDay() >= 0) {
        switch (ContextManager::currentDayPart()) {
            case DayPart::Morning: layer->loadMorningActivities(); break;
            case DayPart::Afternoon: layer->loadAfternoonActivities(); break;
            case DayPart::Evening: layer->loadEveningActivities(); break;
            case DayPart::Night:
                // The next monster is chosen and the day reset before the new plan is prepared;
                // the morning loaded last belongs to that new day.
                pickNextMonster();
                ContextManager::resetCurrentDay();
                ContextManager::prepareTheDay();
                layer->loadMorningActivities();
                break;
        }
    }
    layer->sortActivities();
    show(mainMenu(), false);
    showStage(true);
}

void TransitionLayer::endStep() {
    vehicle->setVisible(false);
    runLoadingAnimation();
}

void TransitionLayer::runLoadingAnimation() {
    if (fadeFactor == 1.0f) {
        endLoadingAnimation();
        return;
    }
    // The night's play, in seconds from here: the stars shrink from 1.25 to 2.25, the moon sinks
    // from 1.25 to 3.5, the sun rises from 5 to 7.25, and the curtain turns to dawn from 1.25 to 8
    // and to day by 9.25. These run on separate nodes, so a length changed in one has to be
    // matched in the others by hand.
    const engine::Size& visible = CustomGlobals::visibleSize;
    clock->setVisible(false);
    for (engine::Sprite* star : stars) {
        if (!star) continue;
        star->runAction(engine::Sequence::create(
            wait(1.25f), engine::EaseElasticIn::create(engine::ScaleTo::create(1.0f, 0.0f), elasticPeriod)));
    }
    if (moon) {
        moon->runAction(engine::Sequence::create(
            wait(1.25f),
            engine::EaseElasticIn::create(engine::MoveBy::create(2.25f, {0, -visible.height}), elasticPeriod)));
    }
    if (sun) {
        // The two waits add up to the 5 s before the rise. At that moment the music is set to its
        // normal volume, if music is on.
        sun->runAction(engine::Sequence::create(
            wait(3.125f), call([] { play("moondown.mp3"); }), wait(1.875f), call([] {
                play("sunup.mp3");
                engine::AudioEngine* audio = engine::AudioEngine::current();
                if (audio && CustomGlobals::isMusicOn) audio->setVolume(CustomGlobals::musicId, CustomGlobals::musicVolume);
            }),
            engine::EaseElasticOut::create(engine::MoveBy::create(2.25f, {0, visible.height}), elasticPeriod)));
    }
    // The curtain's run is the longest, so it carries the end of the night. The sun fades for 1 s
    // of the last 1.25 and is out of sight before nightEndStep() removes it.
    curtain->runAction(engine::Sequence::create(wait(1.25f), engine::TintTo::create(6.75f, dawnColor), call([this] {
                                                    if (sun) sun->runAction(engine::FadeOut::create(1.0f));
                                                }),
                                                engine::TintTo::create(1.25f, dayColor),
                                                call([this] { nightEndStep(); })));
}

void TransitionLayer::nightEndStep() {
    // By now the stars have shrunk to nothing, the moon is below the screen and the sun is
    // transparent, so removing them shows no jump. The purge comes last, when the pictures no
    // longer use their textures.
    endLoadingAnimation();
    removeNightSprites();
    removeUnusedTextures();
}

void TransitionLayer::endLoadingAnimation() {
    // Copied before it is cleared, because the function below runs after the wait and must still
    // know that a night has passed. From here on it is the new sequence on this layer that keeps
    // isBusy() true.
    const bool afterNight = nightRunning_;
    nightRunning_ = false;
    runAction(engine::Sequence::create(call([this] { fadeCurtain(false, gameFadeDuration * fadeFactor); }),
                                       wait(1.1f * gameFadeDuration), call([afterNight] {
                                           GameLayer* layer = stage();
                                           if (!layer) return;
                                           layer->activate();
                                           Activity* current = layer->getCurrentActivity();
                                           if (current) current->turnOn();
                                           // A new day begins: the new monster's idle loop runs, as
                                           // when a day is entered from the menu.
                                           Monster* monster = layer->monster;
                                           if (afterNight && monster && (!current || current->type != Activity::GoToSleep))
                                               monster->idleAnimationsEnabled = true;
                                       }),
                                       call(removeUnusedTextures)));
}
