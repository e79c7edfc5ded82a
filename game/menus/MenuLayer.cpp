/*
 * Builds the main menu and turns taps on it into moves to other pages. `init` adds the pictures
 * and buttons, leaves the menu inactive and registers a touch listener; `turnOn` makes it usable
 * later. A button callback first checks `isActive` and then deactivates the menu, so a second tap
 * is ignored until a failure path or the gate's answer activates it again. Pages outside the game
 * go through `openGate`, whose answer comes back in `onParentGateSuccess` or
 * `onParentGateFailure`. The touch handlers share `DraggableObject::draggingLock` with the parents
 * and settings buttons, so `turnOn`, `turnOff` and `activate` give it back.
 */
#include "game/menus/MenuLayer.h"

#include <functional>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioState.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/platform/Application.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/storage/Store.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "game/day/ContextManager.h"
#include "game/day/GameScene.h"
#include "game/day/TransitionLayer.h"
#include "game/foundation/CustomGlobals.h"
#include "game/foundation/FileOperations.h"
#include "game/foundation/GameConfig.h"
#include "game/foundation/Navigation.h"
#include "game/menus/ParentGateLayer.h"
#include "game/menus/SettingsLayer.h"
#include "game/objects/DraggableObject.h"
#include "game/objects/FollowableObject.h"

namespace {

constexpr engine::Color4B skyBlue{178, 229, 237, 255};
// One direction of a bounce; the whole of it takes 0.5 s.
constexpr float bounceHalf = 0.25f;
constexpr float buttonBounceScale = 1.2f;
// `ScaleTo` goes to an absolute scale, so each logo peak belongs to one resting scale: 1.1 to a
// logo at 1.0, 0.85 to one at 0.75. Mixing the pairs would leave the logo at the wrong size after
// its first bounce.
constexpr float logoBounceScale = 1.1f;
constexpr float smallLogoScale = 0.75f;
constexpr float smallLogoBounceScale = 0.85f;

// Played once at full volume, and skipped when there is no audio engine.
void playClick() {
    if (engine::AudioEngine* audio = engine::AudioEngine::current()) audio->play(MenuLayer::buttonSound, false, 1.0f);
}

// Up and back over 0.25 s each, unless the node already runs an action; `then` runs at the end.
// Returns whether it bounced.
bool bounce(engine::Node* node, float up, float rest, std::function<void()> then = nullptr) {
    // A second sequence on the same node would compete with the first over its scale.
    if (!node || node->getNumberOfRunningActions() != 0) return false;
    std::vector<engine::FiniteTimeAction*> steps{engine::ScaleTo::create(bounceHalf, up),
                                                 engine::ScaleTo::create(bounceHalf, rest)};
    // Appended last, so the callback runs only after the node is back at its resting scale.
    if (then) steps.push_back(engine::CallFunc::create(std::move(then)));
    node->runAction(engine::Sequence::create(steps));
    return true;
}

// Buttons rest at scale 1.0, the scale `addButton` leaves them at.
bool bounceButton(engine::Node* button, std::function<void()> then = nullptr) {
    return bounce(button, buttonBounceScale, 1.0f, std::move(then));
}

// Null when there is no scene yet or the scene has no curtain, so callers need a fallback.
TransitionLayer* curtain() {
    GameScene* scene = GameScene::sharedInstance();
    return scene ? scene->transitionLayer : nullptr;
}

// The store belongs to the application and is only borrowed here; null without an application.
engine::Store* settingsStore() {
    engine::Application* app = engine::Application::current();
    return app ? &app->getStore() : nullptr;
}

// An item alone in its own menu, the menu at `position`; the item shows one image for its normal
// and pressed looks.
engine::MenuItem* addButton(engine::Node* parent, const std::string& image, engine::MenuCallback callback) {
    engine::MenuItem* item = engine::MenuItemImage::create(image, image, std::move(callback));
    engine::Menu* menu = engine::Menu::createWithItem(item);
    menu->setPosition(0, 0);
    parent->addChild(menu);
    return item;
}

// Moves the menu and leaves the item at its place inside it. The item must already have its menu
// as parent, as `addButton` arranges.
void placeMenuOf(engine::MenuItem* item, engine::Vec2 position) { item->getParent()->setPosition(position); }

}  // namespace

MenuLayer* MenuLayer::create() {
    auto* layer = new MenuLayer();
    if (!layer->init()) {
        // `autorelease` has not been called yet at this point, so a layer that fails `init` is
        // deleted by hand.
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Two measures are mixed on purpose of layout: `W` and `H` are the canvas, `vW` and `vH` its
// visible part. Changing one for the other moves things on screens where the two differ.
bool MenuLayer::init() {
    if (!CustomLayer::init()) return false;
    const float W = CustomGlobals::canvasSize.width;
    const float H = CustomGlobals::canvasSize.height;
    const float vW = CustomGlobals::visibleSize.width;
    const float vH = CustomGlobals::visibleSize.height;
    const bool tablet = CustomGlobals::deviceType == 1;
    using std::placeholders::_1;

    addChild(engine::LayerColor::create(skyBlue, vW, vH));

    // Never drawn: it exists for its bounding box, which `onTouchBegan` tests to arm the hold.
    holdArea = engine::LayerColor::create(engine::Color4B{255, 0, 0, 255}, 0.3f * W, 0.6f * H);
    holdArea->setAnchorPoint({0.5f, 0.0f});
    holdArea->setPosition(0.5f * W, 0);
    holdArea->setVisible(false);
    addChild(holdArea);

    background = engine::Sprite::create(CustomGlobals::getProfiledResourceName("bg_home", ""));
    background->setAnchorPoint({0.5f, 0.0f});
    background->setPosition(0.5f * W, 0);
    addChild(background);

    // Both logo sprites get the same place and scale. The anchor at the top centre keeps the upper
    // edge fixed, 2 points above the visible area, while the logo is scaled. Only `logo` is
    // hit-tested and bounced.
    auto makeLogo = [&](const char* frame) {
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
        sprite->setAnchorPoint({0.5f, 1.0f});
        sprite->setPosition(0.5f * vW, vH + 2);
        sprite->setScale(tablet ? 1.0f : smallLogoScale);
        addChild(sprite);
        return sprite;
    };
    logo = makeLogo("logo.png");
    logoFront = makeLogo("logob.png");

    schoolButton = addButton(this, "button_school.png", std::bind(&MenuLayer::schoolDayButtonCallback, this, _1));
    placeMenuOf(schoolButton, {0.17f * vW, 0.38f * vH});
    farmButton = addButton(this, "button_farm.png", std::bind(&MenuLayer::farmDayButtonCallback, this, _1));
    placeMenuOf(farmButton, {0.5f * vW, 0.38f * vH});
    museumButton = addButton(this, "button_museum.png", std::bind(&MenuLayer::museumDayButtonCallBack, this, _1));
    placeMenuOf(museumButton, {0.83f * vW, 0.38f * vH});

    parentsButton = addButton(this, "parentsbutton.png", std::bind(&MenuLayer::dashboardButtonCallback, this, _1));
    engine::Size size = parentsButton->getContentSize();
    // Half the size in from the corner, then 2 points outwards. A button of 100 by 80 with `vH`
    // 768 gets its centre at 48, 730, so its edges pass the left and top borders by 2.
    placeMenuOf(parentsButton, {0.5f * size.width - 2, vH - 0.5f * size.height + 2});
    // The button is made even when the flag is off, so `parentsButton` is never null after `init`;
    // the flag is read once, here.
    parentsButton->getParent()->setVisible(CustomGlobals::isParentPageOn);

    settingsButton = addButton(this, "settingsbutton.png", std::bind(&MenuLayer::settingsButtonCallback, this, _1));
    size = settingsButton->getContentSize();
    placeMenuOf(settingsButton, {W - 0.5f * size.width + 2, vH - 0.5f * size.height + 2});

    // Only one of the two sprites goes into the menu item below. The other has no parent to keep
    // it alive, hence the `RefPtr` fields.
    soundOnImage = engine::Sprite::createWithSpriteFrameName("soundbutton.png");
    soundOffImage = engine::Sprite::createWithSpriteFrameName("soundbuttonoff.png");
    soundButton = engine::MenuItemSprite::create(CustomGlobals::isMusicOn ? soundOnImage.get() : soundOffImage.get());
    addChild(engine::Menu::createWithItem(soundButton));
    soundButton->getParent()->setPosition(tablet ? engine::Vec2{0.93f * W, 0.08f * vH}
                                                 : engine::Vec2{0.92f * W, 0.14f * vH});
    soundButton->getParent()->setVisible(false);

    const std::string crossPromoImage = CustomGlobals::getProfiledResourceName("crosspromo", "png");
    rateButton = addButton(this, crossPromoImage, std::bind(&MenuLayer::rateMeCallback, this, _1));
    size = rateButton->getContentSize();
    placeMenuOf(rateButton, {W - 0.5f * size.width + 2, 0.6f * vH});
    rateButton->getParent()->setVisible(false);

    // Not made at all when its picture cannot be loaded.
    if (!engine::TextureCache::shared().addImage(crossPromoImage)->isPlaceholder()) {
        crossPromoButton = addButton(this, crossPromoImage, std::bind(&MenuLayer::crossPromoCallback, this, _1));
        size = crossPromoButton->getContentSize();
        placeMenuOf(crossPromoButton, {0.5f * size.width, 0.5f * size.height});
        crossPromoButton->getParent()->setVisible(CustomGlobals::isCrossPromoOn);
    } else {
        engine::logTagged(engine::LogLevel::Warning, "menu", "no picture %s: no cross-promotion button",
                          crossPromoImage.c_str());
    }

    gazeTarget = FollowableObject::create();
    addChild(gazeTarget);

    // No tap counts until `turnOn` has run.
    deactivate();

    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    // A touch accepted by this listener still goes on to others.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](engine::Touch* touch) { return onTouchBegan(touch); };
    listener->onTouchMoved = [this](engine::Touch* touch) { onTouchMoved(touch); };
    listener->onTouchEnded = [this](engine::Touch* touch) { onTouchEnded(touch); };
    // A cancelled touch must end like a lifted finger, or the drag lock would stay taken.
    listener->onTouchCancelled = [this](engine::Touch* touch) {
        engine::log("%s", "onTouchCancelled");
        onTouchEnded(touch);
    };
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);

    // The host is asked once, with an empty path, at start (it may ask for the gallery's permission).
    FileOperations::saveImageToGallery("");
    return true;
}

// --- Life cycle ----------------------------------------------------------------------------

void MenuLayer::giveBackDragLock() {
    // Callers do not check whether a touch is under way; passing `this` matches the `take(this)`
    // in `onTouchBegan`.
    holdArmed = false;
    DraggableObject::draggingLock.release(this);
}

void MenuLayer::turnOn() {
    giveBackDragLock();
    // The activation is queued as an action, so code running straight after `turnOn` must not
    // count on the menu taking input already.
    runAction(engine::CallFunc::create([this] { activate(); }));
}

void MenuLayer::turnOff() {
    giveBackDragLock();
    deactivate();
}

void MenuLayer::activate() {
    CustomLayer::activate();
    // The failure paths and the gate's answers call `activate` directly, without `turnOn`, so the
    // lock is given back here as well.
    giveBackDragLock();
}

void MenuLayer::setSoundIcon() {}

void MenuLayer::forceSetSoundIcon() {}

void MenuLayer::updateMechanic() {}

// --- Buttons -------------------------------------------------------------------------------

void MenuLayer::chooseDay(int day) {
    if (!isActive()) return;
    deactivate();
    // Stored before the curtain is asked to move, so that whatever the move sets off sees the new
    // choice. Without a curtain the value stays and the menu is usable again.
    ContextManager::selectedDay = day;
    if (TransitionLayer* transition = curtain()) {
        transition->moveToMonsterMenu();
    } else {
        engine::logTagged(engine::LogLevel::Error, "menu", "no curtain: the day cannot be chosen");
        activate();
    }
}

void MenuLayer::schoolDayButtonCallback(engine::Ref*) { chooseDay(static_cast<int>(DayType::School)); }

void MenuLayer::farmDayButtonCallback(engine::Ref*) { chooseDay(static_cast<int>(DayType::Farm)); }

void MenuLayer::museumDayButtonCallBack(engine::Ref*) { chooseDay(static_cast<int>(DayType::Museum)); }

bool MenuLayer::openGate(Action gateAction, const std::string& address) {
    ParentGateLayer* gate = ParentGateLayer::sharedInstance();
    if (!gate) {
        engine::logTagged(engine::LogLevel::Error, "menu", "no parental gate: the page is not opened");
        // The callers have already deactivated the menu; without this call no button would respond
        // again.
        activate();
        return false;
    }
    // Returns before the question is answered; the menu stays inactive until the gate calls one of
    // the two delegate methods.
    gate->turnOnWithDelegateActionUrl(this, gateAction, address);
    return true;
}

void MenuLayer::dashboardButtonCallback(engine::Ref*) {
    if (!isActive() || DraggableObject::draggingLock) return;
    deactivate();
    // The gate does not wait for this bounce, unlike the settings panel, which opens when its
    // button's bounce ends.
    bounceButton(parentsButton);
    playClick();
    openGate(OpenDashboard, "");
}

void MenuLayer::settingsButtonCallback(engine::Ref*) {
    if (!isActive() || DraggableObject::draggingLock) return;
    deactivate();
    playClick();
    // The scene and its panel are looked up when the bounce ends, 0.5 s after the tap, not at the
    // tap itself.
    bounceButton(settingsButton, [this] {
        GameScene* scene = GameScene::sharedInstance();
        if (scene && scene->settingsLayer) {
            scene->settingsLayer->turnOn();
        } else {
            engine::logTagged(engine::LogLevel::Error, "menu", "no settings panel to open");
            activate();
        }
    });
}

void MenuLayer::crossPromoCallback(engine::Ref*) {
    if (!isActive()) return;
    // This button does not test the drag lock, so a background touch may still hold it; `turnOff`
    // gives it back where `deactivate` alone would not.
    turnOff();
    playClick();
    // Checked before the gate, so that nobody answers the question for a page that cannot load.
    if (Navigation::isInternetAvailable()) {
        openGate(OpenUrl, withReferrer(GameConfig::developerPageURL));
    } else {
        Navigation::showAlert("NoInternetTitle", "NoInternet");
        // The alert is given no callback to this menu, so input comes back at once.
        activate();
    }
}

void MenuLayer::rateMeCallback(engine::Ref*) {
    if (!isActive() || DraggableObject::draggingLock) return;
    deactivate();
    bounceButton(rateButton);
    playClick();
    if (Navigation::isInternetAvailable()) {
        openGate(RateApp, "");
    } else {
        Navigation::showAlert("NoInternetTitle", "NoInternet");
        activate();
    }
}

std::string MenuLayer::withReferrer(const std::string& address) {
    // "page" becomes "page?referrer=...", and "page?id=7" becomes "page?id=7&referrer=...". An
    // address already ending in "?" or "&" gets no second separator. `back()` is reached only
    // after a "?" was found, so the string is not empty there.
    const size_t query = address.find('?');
    std::string joined = address;
    if (query == std::string::npos) {
        joined += '?';
    } else if (joined.back() != '?' && joined.back() != '&') {
        joined += '&';
    }
    // The constant already holds its inner "=" as %3D, so the whole pair travels as the single
    // value of `referrer`; encoding it again would spoil it.
    return joined + crossPromoReferrer;
}

// --- The parental gate -----------------------------------------------------------------------

void MenuLayer::onParentGateSuccess() {
    // Comes before the switch, so the menu is usable again whatever the action was.
    activate();
    switch (action) {
        case OpenUrl: Navigation::navigateToURL(url); break;
        case OpenDashboard: Navigation::navigateToDashboard(); break;
        default: break;
    }
}

void MenuLayer::onParentGateFailure() { activate(); }

// --- The settings panel's switches -------------------------------------------------------------

void MenuLayer::onMusicSwitch(bool on) {
    CustomGlobals::isMusicOn = on;
    engine::Store* store = settingsStore();
    // Without a store the choice still takes effect, but only in memory.
    if (store) store->setBool(CustomGlobals::musicKey, on);
    if (engine::AudioEngine* audio = engine::AudioEngine::current()) {
        audio->setEnabled(on);
        // Switching off mutes the track instead of stopping it, so the same id can be turned up
        // again later.
        audio->setVolume(CustomGlobals::musicId, on ? CustomGlobals::musicVolume : 0.0f);
        // An id in the error state no longer names a playing track. The music is started again in
        // a loop and the new id is kept, since later volume changes go to `musicId`.
        if (audio->getState(CustomGlobals::musicId) == engine::AudioState::Error) {
            CustomGlobals::musicId = audio->play(GameScene::menuMusic, true, on ? CustomGlobals::musicVolume : 0.0f);
        }
    }
    if (store) store->flush();
}

void MenuLayer::onCameraSwitch(bool on) {
    CustomGlobals::isCameraOn = on;
    if (engine::Store* store = settingsStore()) {
        store->setBool(CustomGlobals::cameraKey, on);
        store->flush();
    }
}

// --- Touches on the background -------------------------------------------------------------------

bool MenuLayer::onTouchBegan(engine::Touch* touch) {
    // Refused before the lock is taken, so a refused touch owes no release.
    if (!isActive()) return false;
    const engine::Vec2 location = touch->getLocation();
    if (logo->getBoundingBox().containsPoint(location)) {
        const bool tablet = CustomGlobals::deviceType == 1;
        bounce(logo, tablet ? logoBounceScale : smallLogoBounceScale, tablet ? 1.0f : smallLogoScale);
    }
    DraggableObject::draggingLock.take(this);
    if (holdArea->getBoundingBox().containsPoint(location)) holdArmed = true;
    gazeTarget->setPosition(location);
    return true;
}

void MenuLayer::onTouchMoved(engine::Touch* touch) {
    const engine::Vec2 step = touch->getLocation() - touch->getPreviousLocation();
    // Measures one step between two events, not the whole path. With a visible width of 1000, a
    // step of 101 disarms the hold, while a slow drag across the screen in steps of 20 does not.
    // Only a new touch can arm it again.
    if (step.length() > fastMoveShare * CustomGlobals::visibleSize.width) holdArmed = false;
    gazeTarget->setPosition(touch->getLocation());
}

// Does not ask `isActive`: the menu may have been deactivated during the touch, and the lock must
// be given back all the same.
void MenuLayer::onTouchEnded(engine::Touch*) {
    holdArmed = false;
    DraggableObject::draggingLock.release(this);
}
