/*
 * Builds the physics scene that holds the whole game and stacks the menu, the stage, the curtain
 * and the panels on it as child layers. The layer publishes itself through a static pointer during
 * `init`, then makes its children and starts listening to the keyboard. Once the scene's entering
 * transition has finished, it shows and activates the main menu and sets up the menu music. A
 * released back key is first turned into an action from the state of the menu and the in-game bar,
 * and then carried out.
 */
#include "game/day/GameScene.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Director.h"
#include "game/day/GameLayer.h"
#include "game/day/MenuGameLayer.h"
#include "game/day/SkyLayer.h"
#include "game/day/TransitionLayer.h"
#include "game/foundation/CustomGlobals.h"
#include "game/foundation/CustomLayer.h"
#include "game/menus/CrossPromoLayer.h"
#include "game/menus/MenuMonstersLayer.h"
#include "game/menus/ParentGateLayer.h"
#include "game/menus/SettingsLayer.h"

GameScene* GameScene::gameScene = nullptr;

engine::Scene* GameScene::createScene() {
    engine::Scene* scene = engine::createSceneWithPhysics();
    if (engine::PhysicsWorld* world = engine::getPhysicsWorld(scene)) {
        // Gravity grows with the device scale so that a fall takes the same time at any art size:
        // at factor 2 a prop falls twice the distance under twice the pull, and lands at twice the
        // speed.
        world->setGravity({0, gravityPerScaleFactor * CustomGlobals::deviceScaleFactor});
        world->setSubsteps(physicsSubsteps);
    }
    if (GameScene* layer = GameScene::create()) scene->addChild(layer);
    return scene;
}

GameScene* GameScene::sharedInstance() { return gameScene; }

GameScene* GameScene::create() {
    auto* layer = new GameScene();
    if (!layer->init()) {
        // Not autoreleased yet, so it is deleted directly.
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

GameScene::~GameScene() {
    // Cleared only when it still points here: if a newer scene has already taken the pointer, the
    // old one's destruction must not wipe it.
    if (gameScene == this) gameScene = nullptr;
}

bool GameScene::init() {
    if (!engine::Layer::init()) return false;
    setContentSize(CustomGlobals::visibleSize);
    // Set before the children are made, so that `sharedInstance` already answers while they are
    // being created.
    gameScene = this;
    createLayers();
    listenToKeys();
    return true;
}

// In drawing order: a later layer draws over an earlier one unless it sets a global Z order of its
// own (the sky draws behind everything at -3, the curtain above everything at 100).
void GameScene::createLayers() {
    menuLayer = MenuLayer::create();
    if (menuLayer) addChild(menuLayer);
    menuMonstersLayer = MenuMonstersLayer::create();
    if (menuMonstersLayer) addChild(menuMonstersLayer);
    skyLayer = SkyLayer::create();
    if (skyLayer) addChild(skyLayer);
    gameLayer = GameLayer::create();
    if (gameLayer) addChild(gameLayer);
    transitionLayer = TransitionLayer::create();
    if (transitionLayer) addChild(transitionLayer);
    crossPromoLayer = CrossPromoLayer::create();
    if (crossPromoLayer) addChild(crossPromoLayer);
    // The main menu listens to both switches of the settings panel.
    settingsLayer = SettingsLayer::create(menuLayer, menuLayer);
    addChild(settingsLayer);
    parentGateLayer = ParentGateLayer::create();
    addChild(parentGateLayer);
}

void GameScene::listenToKeys() {
    engine::EventListenerKeyboard* listener = engine::EventListenerKeyboard::create();
    listener->onKeyReleased = [this](engine::KeyCode key) { onKeyReleased(key); };
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
}

// The main menu is asked first, so it wins if both are active; a null layer counts as inactive.
GameScene::BackKeyAction GameScene::backKeyAction(const CustomLayer* mainMenu, const CustomLayer* inGameBar) {
    if (mainMenu && mainMenu->isActive()) return BackKeyAction::Quit;
    if (inGameBar && inGameBar->isActive()) return BackKeyAction::GoHome;
    return BackKeyAction::Nothing;
}

void GameScene::onKeyReleased(engine::KeyCode key) {
    if (key != engine::KeyCode::Back) return;
    perform(backKeyAction(menuLayer, gameLayer ? gameLayer->menuGameLayer : nullptr));
}

void GameScene::perform(BackKeyAction action) {
    switch (action) {
        case BackKeyAction::Quit:
            engine::Director::getInstance()->end();
            break;
        case BackKeyAction::GoHome:
            // The in-game bar's home button, pressed with no sender.
            if (gameLayer && gameLayer->menuGameLayer) gameLayer->menuGameLayer->homeButtonCallback(nullptr);
            break;
        case BackKeyAction::Nothing:
            break;
    }
}

void GameScene::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    if (menuLayer) {
        menuLayer->setVisible(true);
        menuLayer->activate();
    }
    startMenuMusic();
}

void GameScene::startMenuMusic() {
    engine::AudioEngine* audio = engine::AudioEngine::current();
    if (!audio) return;
    // A track is started only when none has an id, so entering again doesn't lay a second loop
    // over the first.
    if (CustomGlobals::musicId == engine::AudioEngine::InvalidId && CustomGlobals::isMusicOn) {
        CustomGlobals::musicId = audio->play(menuMusic, true, 1.0f);
    }
    // Applied to a track that was already playing too: with music off it drops to volume 0 and is
    // not stopped.
    audio->setVolume(CustomGlobals::musicId, CustomGlobals::isMusicOn ? CustomGlobals::musicVolume : 0.0f);
}
