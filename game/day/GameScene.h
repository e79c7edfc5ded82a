#pragma once
// The root layer of the one scene the game runs in after the logos. The scene carries the physics
// world (gravity (0, -2000 x dsf), 5 substeps); this layer creates every full-screen layer once, in
// this order, and keeps a pointer to each:
//
//   main menu, monster menu, sky, stage, curtain, cross-promotion page, settings panel, parental gate
//
// Every part of the game reaches the others through GameScene::sharedInstance(). The layers live as
// long as the scene; they are shown, hidden, turned on and off, never replaced.
//
// The back key (released): quits while the main menu is active; goes home, exactly as the in-game
// bar's home button, while the bar is active; does nothing otherwise (the settings panel closes on
// it through a listener of its own).
//
// A layer that cannot be made stays null, and every use of the layers is guarded.

#include "engine/input/KeyCode.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/menus/MenuLayer.h"

class CrossPromoLayer;
class CustomLayer;
class GameLayer;
class MenuMonstersLayer;
class ParentGateLayer;
class SettingsLayer;
class SkyLayer;
class TransitionLayer;

class GameScene : public engine::Layer {
public:
    // What the back key does, by the state of the layers it looks at.
    enum class BackKeyAction { Quit, GoHome, Nothing };

    static constexpr float gravityPerScaleFactor = -2000.0f;
    static constexpr int physicsSubsteps = 5;
    // The menu music, started when the scene has entered.
    static constexpr const char* menuMusic = "bg.mp3";

    // A new scene with its physics world and the root layer. Called once, by the logo scene.
    static engine::Scene* createScene();
    // The root layer (null before it is made and after it is gone).
    static GameScene* sharedInstance();
    static GameScene* create();

    bool init() override;
    // The fade into the scene is over: the main menu is shown and activated, the menu music starts.
    void onEnterTransitionDidFinish() override;
    ~GameScene() override;

    // The back key's rule: the main menu first, then the in-game bar.
    static BackKeyAction backKeyAction(const CustomLayer* mainMenu, const CustomLayer* inGameBar);
    // Carries an action out: quit ends the director; going home presses the in-game bar's home
    // button (with no sender).
    void perform(BackKeyAction action);

    GameLayer* gameLayer = nullptr;
    MenuLayer* menuLayer = nullptr;
    SkyLayer* skyLayer = nullptr;
    CrossPromoLayer* crossPromoLayer = nullptr;
    TransitionLayer* transitionLayer = nullptr;
    ParentGateLayer* parentGateLayer = nullptr;
    MenuMonstersLayer* menuMonstersLayer = nullptr;
    SettingsLayer* settingsLayer = nullptr;

    static GameScene* gameScene;

protected:
    GameScene() = default;

private:
    void createLayers();
    void listenToKeys();
    void onKeyReleased(engine::KeyCode key);
    void startMenuMusic();
};
