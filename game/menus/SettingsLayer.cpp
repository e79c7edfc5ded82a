/*
 * Shows a settings box with two switches over a dimmed screen and passes each change to a
 * listener; nothing here writes to the store. The switches take their positions from the store at
 * creation and again at each turnOn. The close spot, a touch outside the box and the Back key all
 * lead to close, which hides the panel and lets the main menu take input again after a delay. The
 * layer's active flag guards each of these handlers, so input and switch changes are ignored while
 * the panel is closed.
 */
#include "game/menus/SettingsLayer.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/platform/Application.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/storage/Store.h"
#include "engine/ui/ControlSwitch.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "game/day/GameScene.h"
#include "game/foundation/AppSettings.h"
#include "game/foundation/CustomGlobals.h"

namespace {

// A stored setting, on when never stored (or when there is no store).
bool storedSetting(const char* key) {
    engine::Application* app = engine::Application::current();
    return app ? app->getStore().getBool(key, true) : true;
}

// Null when there is no game scene or it has no menu layer, so callers check the result.
CustomLayer* mainMenu() {
    GameScene* scene = GameScene::sharedInstance();
    return scene ? scene->menuLayer : nullptr;
}

// White (the label's own colour), centred on its point of the box.
engine::Label* boldLabel(const std::string& key, float size) {
    return engine::Label::createWithTTF(AppSettings::getLocalizedText(key), AppSettings::getSystemFontBold(), size);
}

}  // namespace

SettingsLayer* SettingsLayer::create(MusicSwitchListener* musicListener, CameraSwitchListener* cameraListener) {
    auto* layer = new SettingsLayer();
    // The font sizes must be set before init, which multiplies them by the device scale for the
    // labels: 40 at a scale of 0.5 gives 20.
    layer->titleFontSize = 90;
    layer->itemFontSize = 40;
    layer->init(musicListener, cameraListener);
    layer->autorelease();
    return layer;
}

bool SettingsLayer::init(MusicSwitchListener* musicListener, CameraSwitchListener* cameraListener) {
    if (!CustomLayer::init()) return false;
    musicSwitchListener = musicListener;
    cameraSwitchListener = cameraListener;
    const engine::Size visible = CustomGlobals::visibleSize;
    const float dsf = CustomGlobals::deviceScaleFactor;
    // Lets an opacity set on the layer carry over to its children, so the panel can fade as a
    // whole.
    setCascadeOpacityEnabled(true);

    addChild(engine::LayerColor::create(engine::Color4B{0, 0, 0, dimOpacity}, visible.width, 2 * visible.height));

    // The box takes the touches that land on it and does nothing with them.
    boxItem = engine::MenuItemImage::create("settings_box.png");
    // An item's position counts from its menu's, so the item stays at the origin and the menu's
    // position centres the box.
    boxItem->setPosition(0, 0);
    engine::Menu* boxMenu = engine::Menu::createWithItem(boxItem);
    boxMenu->setPosition(0.5f * visible.width, 0.5f * visible.height);
    addChild(boxMenu);

    titleLabel = boldLabel("Settings", titleFontSize * dsf);
    boxItem->addChild(titleLabel);
    titleLabel->setNormalizedPosition({0.5f, 0.85f});

    musicLabel = boldLabel("Music", itemFontSize * dsf);
    boxItem->addChild(musicLabel);
    musicLabel->setNormalizedPosition({0.4f, 0.65f});

    // makeSwitch may return null; the panel then shows the label alone, and later uses of the
    // switch check for that. The stored value is set before the callback is attached, so the
    // starting position is not reported as a change.
    musicSwitch = makeSwitch(storedSetting(CustomGlobals::musicKey));
    if (musicSwitch) {
        musicSwitch->setOnValueChanged([this](engine::ControlSwitch* sender, bool on) { musicValueChanged(sender, on); });
        boxItem->addChild(musicSwitch);
        musicSwitch->setNormalizedPosition({0.6f, 0.65f});
    }

    cameraLabel = boldLabel("Camera", itemFontSize * dsf);
    boxItem->addChild(cameraLabel);
    cameraLabel->setNormalizedPosition({0.4f, 0.5f});

    cameraSwitch = makeSwitch(storedSetting(CustomGlobals::cameraKey));
    if (cameraSwitch) {
        cameraSwitch->setOnValueChanged([this](engine::ControlSwitch* sender, bool on) { cameraValueChanged(sender, on); });
        boxItem->addChild(cameraSwitch);
        cameraSwitch->setNormalizedPosition({0.6f, 0.5f});
    }

    // The close spot: an invisible square over the box's top-right corner.
    engine::Sprite* spot = engine::Sprite::create();
    // The sprite has no picture; its content size alone gives the close item an area to hit.
    spot->setContentSize({100 * dsf, 100 * dsf});
    closeItem = engine::MenuItemSprite::create(spot, nullptr, [this](engine::Ref* sender) { closeButtonCallback(sender); });
    closeItem->setPosition(0, 0);
    engine::Menu* closeMenu = engine::Menu::createWithItem(closeItem);
    const engine::Size box = boxItem->getContentSize();
    const engine::Size spotSize = closeItem->getContentSize();
    // Half the spot's size in from the top and right edges puts its corner exactly on the box's
    // corner: a 100 by 100 spot on a 600 by 500 box is centred at (550, 450).
    closeMenu->setPosition(box.width - 0.5f * spotSize.width, box.height - 0.5f * spotSize.height);
    boxItem->addChild(closeMenu);

    engine::EventDispatcher& dispatcher = engine::Director::getInstance()->getEventDispatcher();
    engine::EventListenerTouchOneByOne* touches = engine::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](engine::Touch* touch) { return onTouchBegan(touch); };
    dispatcher.addEventListenerWithSceneGraphPriority(touches, this);
    engine::EventListenerKeyboard* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode key) { onKeyReleased(key); };
    dispatcher.addEventListenerWithSceneGraphPriority(keys, this);

    deactivate();
    setVisible(false);
    return true;
}

engine::ControlSwitch* SettingsLayer::makeSwitch(bool on) {
    engine::ControlSwitch* control = engine::ControlSwitch::create(
        CustomGlobals::getProfiledResourceName("switch-mask", ""), "switch-on.png", "switch-off.png",
        "switch-thumb.png");
    if (!control) {
        engine::logTagged(engine::LogLevel::Error, "menus", "settings: a switch could not be made");
        return nullptr;
    }
    control->getOnSprite()->setScaleY(1.1f);
    control->getOffSprite()->setScaleY(1.1f);
    engine::Sprite* outline = engine::Sprite::createWithSpriteFrameName("switch-maskoutline.png");
    control->addChild(outline);
    outline->setNormalizedPosition({0.5f, 0.5f});
    control->setOn(on);
    // A switch has an enabled state of its own, apart from the layer's active flag. It starts
    // disabled, and turnOn and turnOff have to change both.
    control->setEnabled(false);
    return control;
}

void SettingsLayer::turnOn() {
    // The host's own settings screen may have changed the settings since the last opening.
    if (musicSwitch) musicSwitch->setOn(storedSetting(CustomGlobals::musicKey));
    if (cameraSwitch) cameraSwitch->setOn(storedSetting(CustomGlobals::cameraKey));
    setVisible(true);
    activate();
    if (musicSwitch) musicSwitch->setEnabled(true);
    if (cameraSwitch) cameraSwitch->setEnabled(true);
}

void SettingsLayer::turnOff() {
    setVisible(false);
    deactivate();
    CustomLayer* menu = mainMenu();
    // The main menu is held inactive until the delay below has run, so the input that closes the
    // panel does not also act on the menu.
    if (menu) menu->deactivate();
    if (musicSwitch) musicSwitch->setEnabled(false);
    if (cameraSwitch) cameraSwitch->setEnabled(false);
    // The menu is looked up again when the delay ends, not captured now, and skipped if there is
    // none by then.
    runAction(engine::Sequence::create(engine::DelayTime::create(menuReactivationDelay), engine::CallFunc::create([] {
        if (CustomLayer* menu = mainMenu()) menu->activate();
    })));
}

void SettingsLayer::close() {
    deactivate();
    turnOff();
}

void SettingsLayer::closeButtonCallback(engine::Ref*) {
    // Once the panel has closed, a further tap stops here, so it cannot start the menu's delay a
    // second time.
    if (!isActive()) return;
    close();
}

void SettingsLayer::musicValueChanged(engine::ControlSwitch*, bool on) {
    // Reports only changes made while the panel is open. The listener may be null, and then the
    // change goes nowhere.
    if (!isActive()) return;
    if (musicSwitchListener) musicSwitchListener->onMusicSwitch(on);
}

void SettingsLayer::cameraValueChanged(engine::ControlSwitch*, bool on) {
    if (!isActive()) return;
    if (cameraSwitchListener) cameraSwitchListener->onCameraSwitch(on);
}

// The box, the switches and the close spot take their own touches first (they draw above the
// layer); what reaches here landed outside them. It closes the panel and is claimed, so the same
// finger cannot go on to press a main-menu button beneath.
bool SettingsLayer::onTouchBegan(engine::Touch*) {
    // The listener stays registered while the panel is hidden; returning false leaves those
    // touches to the screen beneath.
    if (!isActive()) return false;
    close();
    return true;
}

void SettingsLayer::onKeyReleased(engine::KeyCode key) {
    // This listener also outlives the closing. Without the active check, Back on the main menu
    // would run close and switch that menu off for the length of the delay.
    if (key != engine::KeyCode::Back || !isActive()) return;
    close();
}
