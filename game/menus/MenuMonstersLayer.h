#pragma once
// The monster menu: seven small monsters in two rows on a sky-blue background, behind a
// decorative foreground picture, with an invisible MonsterButton over each and a home button.
//
//   monsters 0..4   generated once per run from the shuffled colour and body lists (each colour
//                   and body exactly once); 5 and 6 the twins, which trade places at every opening
//   columns         (0, 1), (2, 3), (4, 5), (6); even indices in the upper row
//
// Touches on the background make every idle monster look at the finger; lifting it ends the
// looking. A pick deactivates the menu, makes the monster react when it is idle and, 1.5 s later,
// prepares the day and asks the curtain for it. The home button goes back to the main menu.
// The layer is off (hidden, inactive, buttons paused, monsters not touchable) except between the
// curtain's turnOn and turnOff.

#include <vector>

#include "game/foundation/CustomLayer.h"

namespace engine {
class MenuItem;
class Ref;
class Sprite;
class Touch;
}  // namespace engine

class FollowableObject;
class Monster;
class MonsterButton;

class MenuMonstersLayer : public CustomLayer {
public:
    // Seconds from a pick to the day's start.
    static constexpr float pickDelay = 1.5f;
    static constexpr float monsterScale = 0.5f;
    static constexpr int lowerRowLocalZOrder = 2;
    static constexpr int foregroundLocalZOrder = 3;
    static constexpr int homeButtonLocalZOrder = 100;

    static MenuMonstersLayer* create();
    bool init() override;

    void turnOn() override;
    void turnOff() override;
    void activate() override;

    // A tap ended inside the button over this monster.
    void monsterButton(int index);
    // Rebuilds the monster at this index as the king.
    void updateToKingMonster(int index);
    void mainMenuButtonCallback(engine::Ref* sender);

    // Where monster i stands in a layout of this visible size, for a monster of this scaled width.
    static engine::Vec2 monsterPosition(int index, float scaledWidth);

    std::vector<Monster*> monsters;
    std::vector<MonsterButton*> monsterButtons;
    // The monster chosen for the day (null until the first pick).
    Monster* selectedMonster = nullptr;
    int selectedIndex = 0;
    int regularMonsterCount = 5;
    int monsterCount = 7;
    engine::MenuItem* homeButton = nullptr;
    engine::Sprite* background = nullptr;
    FollowableObject* gazeTarget = nullptr;

protected:
    MenuMonstersLayer() = default;

private:
    void shuffleLists();
    void makeMonsters();
    void lookAtFinger(engine::Touch* touch);
    void stopLooking();
};
