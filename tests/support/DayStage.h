#pragma once
// For game tests that play the day on the stage without going through the menus: the game scene
// shows and activates the main menu when it enters, as at launch. The curtain puts both menus away
// before a day shows; tests that place the day themselves do the same with this, so that a touch
// the day's props do not claim never reaches a menu button.

#include "game/day/GameScene.h"
#include "game/menus/MenuLayer.h"
#include "game/menus/MenuMonstersLayer.h"

namespace testsupport {

inline void putMenusAway() {
    GameScene* root = GameScene::sharedInstance();
    if (!root) return;
    if (root->menuLayer) {
        root->menuLayer->deactivate();
        root->menuLayer->setVisible(false);
    }
    if (root->menuMonstersLayer) {
        root->menuMonstersLayer->deactivate();
        root->menuMonstersLayer->setVisible(false);
    }
}

}  // namespace testsupport
