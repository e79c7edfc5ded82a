/*
 * Shows the monsters to choose from and carries the pick over into the game. `create` sets the
 * counts, and `init` fills two parallel lists in which one index means a monster and its button,
 * then leaves the page turned off. `turnOn` and `turnOff` switch both lists together. A pick in
 * `monsterButton` deactivates the page, lets the monster react and, after a delay, prepares the
 * day and asks the curtain to move. Background touches move one shared gaze target that idle
 * monsters follow.
 */
#include "game/menus/MenuMonstersLayer.h"

#include <cmath>
#include <random>
#include <utility>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "game/day/ContextManager.h"
#include "game/day/GameScene.h"
#include "game/day/TransitionLayer.h"
#include "game/foundation/CustomGlobals.h"
#include "game/menus/MonsterButton.h"
#include "game/monster/Monster.h"
#include "game/objects/FollowableObject.h"

namespace {

constexpr engine::Color4B skyBlue{178, 229, 237, 255};
constexpr float bounceHalf = 0.25f;
constexpr float buttonBounceScale = 1.2f;
constexpr float columnWidthDivisor = 7.1f;
// A share of the monster's width, not of the screen's.
constexpr float leftMarginShare = 0.57f;

// Null without a scene or without its curtain; callers test it.
TransitionLayer* curtain() {
    GameScene* scene = GameScene::sharedInstance();
    return scene ? scene->transitionLayer : nullptr;
}

}  // namespace

MenuMonstersLayer* MenuMonstersLayer::create() {
    auto* layer = new MenuMonstersLayer();
    // Set before `init`, because `makeMonsters` runs inside it and loops over these counts. The
    // two beyond the regular five are the twins.
    layer->regularMonsterCount = 5;
    layer->monsterCount = 7;
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

engine::Vec2 MenuMonstersLayer::monsterPosition(int index, float scaledWidth) {
    const float vW = CustomGlobals::visibleSize.width;
    const float vH = CustomGlobals::visibleSize.height;
    const float H = CustomGlobals::canvasSize.height;
    const bool tablet = CustomGlobals::deviceType == 1;
    // The integer division puts two neighbouring indexes in one column. With `vW` 1000 and a width
    // of 200, index 5 is in column 2: x = 114 + 4 * 1000 / 7.1, about 677. Index 4 has the same x
    // in the upper row. Seven monsters make four above and three below.
    const float x = leftMarginShare * scaledWidth + 2.0f * static_cast<float>(index / 2) * vW / columnWidthDivisor;
    const bool upper = index % 2 == 0;
    const float y = upper ? (tablet ? 0.87f * H : 0.72f * vH) : (tablet ? 0.4f * H : 0.22f * vH);
    return {x, y};
}

bool MenuMonstersLayer::init() {
    if (!CustomLayer::init()) return false;
    const float W = CustomGlobals::canvasSize.width;
    const float vW = CustomGlobals::visibleSize.width;
    const float vH = CustomGlobals::visibleSize.height;

    engine::LayerColor* sky = engine::LayerColor::create(skyBlue, vW, 2 * vH);
    addChild(sky);
    sky->setNormalizedPosition({0, 0.5f});
    // At z-order 1 this strip covers the upper-row monsters, which are at 0, wherever they overlap
    // it.
    addChild(engine::LayerColor::create(skyBlue, vW, 0.5f * vH), 1);

    // The lists are static, so they are refilled here in case an earlier page has changed them,
    // and shuffled before any monster is made. Each has five entries, as many as there are regular
    // monsters.
    Monster::colorList = {0, 1, 2, 3, 4};
    Monster::bodyList = {1, 2, 3, 4, 5};
    shuffleLists();
    makeMonsters();

    background = engine::Sprite::create(CustomGlobals::getProfiledResourceName("bg_avatar", ""));
    background->setPosition(0.5f * W, 0.5f * vH);
    addChild(background, foregroundLocalZOrder);

    homeButton = engine::MenuItemImage::create("mainmenubutton.png", "mainmenubutton.png",
                                               [this](engine::Ref* sender) { mainMenuButtonCallback(sender); });
    homeButton->setLocalZOrder(homeButtonLocalZOrder);
    engine::Menu* homeMenu = engine::Menu::createWithItem(homeButton);
    const engine::Size size = homeButton->getContentSize();
    homeMenu->setPosition(0.5f * size.width - 2, vH - 0.5f * size.height + 2);
    addChild(homeMenu, homeButtonLocalZOrder);

    gazeTarget = FollowableObject::create();
    addChild(gazeTarget);

    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](engine::Touch* touch) {
        if (!isActive()) return false;
        lookAtFinger(touch);
        return true;
    };
    // Moves and ends do not ask `isActive`: a touch accepted earlier is followed to its end, so
    // the monsters stop looking even if a pick has deactivated the page meanwhile.
    listener->onTouchMoved = [this](engine::Touch* touch) { lookAtFinger(touch); };
    listener->onTouchEnded = [this](engine::Touch*) { stopLooking(); };
    listener->onTouchCancelled = [this](engine::Touch*) {
        engine::log("%s", "onTouchCancelled");
        stopLooking();
    };
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);

    setVisible(false);
    // Has to come after `makeMonsters`, since it walks both lists.
    turnOff();
    return true;
}

// Two clock readings seed the two shuffles: the colours with the first reading's ticks, the
// bodies with twice the second's (the generators take them modulo 2^31 - 1, 0 becoming 1).
void MenuMonstersLayer::shuffleLists() {
    const int64_t first = engine::wallClockTicks();
    const int64_t second = engine::wallClockTicks();
    std::minstd_rand colorEngine(static_cast<uint32_t>(first));
    // The doubling keeps the seeds apart when both readings give the same tick: 1000 seeds the
    // colours with 1000 and the bodies with 2000. Equal seeds would reorder both lists alike and
    // pair each colour with the same body every time.
    std::minstd_rand bodyEngine(static_cast<uint32_t>(2 * second));
    ContextManager::shuffle(Monster::colorList, colorEngine);
    ContextManager::shuffle(Monster::bodyList, bodyEngine);
}

void MenuMonstersLayer::makeMonsters() {
    for (int i = 0; i < monsterCount; ++i) {
        // Indexes 0 to 4 are regular monsters; 5 and 6 become twins 0 and 1.
        const MonsterDefinition definition = i < regularMonsterCount
                                                 ? Monster::generateMonsterDefinition(true, true)
                                                 : Monster::generateTwinDefinition(i - regularMonsterCount);
        Monster* monster = Monster::create(definition);
        // The scale is set before the box is measured, and the position comes last because it
        // depends on the width.
        monster->setScale(monsterScale);
        const float width = monster->getBoundingBox().size.width * monsterScale;
        monster->setPosition(monsterPosition(i, width));
        // Odd indexes are the lower row, as in `monsterPosition`.
        addChild(monster, i % 2 == 1 ? lowerRowLocalZOrder : 0);
        monsters.push_back(monster);

        MonsterButton* button = MonsterButton::create();
        addChild(button, button->getLocalZOrder(), i);
        button->setTag(i);
        // The button is a sibling of the monster, not its child, so code that moves one must move
        // the other.
        button->setPosition(monster->getPosition());
        monsterButtons.push_back(button);
    }
}

// --- Life cycle ----------------------------------------------------------------------------

void MenuMonstersLayer::turnOn() {
    activate();
    for (Monster* monster : monsters) {
        monster->touchEnabled = true;
        monster->reset();
    }
    for (MonsterButton* button : monsterButtons) button->turnOn();
    // The twins trade places each time the menu opens.
    if (monsters.size() > 6 && monsterButtons.size() > 6) {
        // Monsters and buttons are swapped alike; otherwise a tap on one twin would pick the
        // other.
        const engine::Vec2 monsterFive = monsters[5]->getPosition();
        monsters[5]->setPosition(monsters[6]->getPosition());
        monsters[6]->setPosition(monsterFive);
        const engine::Vec2 buttonFive = monsterButtons[5]->getPosition();
        monsterButtons[5]->setPosition(monsterButtons[6]->getPosition());
        monsterButtons[6]->setPosition(buttonFive);
        // Monster 5 has had this order since it was made, its index being odd. With 6 raised too,
        // whichever twin stands below is drawn as part of the lower row.
        monsters[6]->setLocalZOrder(lowerRowLocalZOrder);
    }
}

void MenuMonstersLayer::turnOff() {
    // Positions are left alone, so the twins' places alternate from one opening to the next.
    for (Monster* monster : monsters) monster->touchEnabled = false;
    for (MonsterButton* button : monsterButtons) button->turnOff();
    deactivate();
}

void MenuMonstersLayer::activate() { CustomLayer::activate(); }

// --- Picks ---------------------------------------------------------------------------------

void MenuMonstersLayer::monsterButton(int index) {
    if (!isActive() || index < 0 || static_cast<size_t>(index) >= monsters.size()) return;
    // Blocks a second pick during the delay below.
    deactivate();
    selectedIndex = index;
    selectedMonster = monsters[static_cast<size_t>(index)];
    // A monster busy with something else is not interrupted, but the pick counts all the same.
    if (selectedMonster->state == MonsterState::Idle) {
        // Keeps the two lowest bits, giving 0 to 3, one value for each reaction.
        switch (engine::platformRandom() & 3) {
            case 0: selectedMonster->lol(); break;
            case 1: selectedMonster->wow(); break;
            case 2: selectedMonster->ohh(); break;
            default: selectedMonster->surprise(); break;
        }
    }
    // The delay leaves time to see the reaction. The day is prepared before the curtain is asked
    // to move, so the game does not start on an unprepared one.
    runAction(engine::Sequence::create(engine::DelayTime::create(pickDelay), engine::CallFunc::create([] {
                                           ContextManager::prepareTheDay();
                                           if (TransitionLayer* transition = curtain()) transition->moveToGame();
                                       })));
}

void MenuMonstersLayer::updateToKingMonster(int index) {
    if (index < 0 || static_cast<size_t>(index) >= monsters.size()) return;
    // Runs `init` again on the existing object, so its place in the list, its button and any
    // pointer to it stay valid.
    monsters[static_cast<size_t>(index)]->init(Monster::generateMonsterKingDefinition(), true);
}

void MenuMonstersLayer::mainMenuButtonCallback(engine::Ref*) {
    if (!isActive()) return;
    deactivate();
    // A bounce still running is left to finish; the way home does not depend on it.
    if (homeButton->getNumberOfRunningActions() == 0) {
        homeButton->runAction(engine::Sequence::create(engine::ScaleTo::create(bounceHalf, buttonBounceScale),
                                                       engine::ScaleTo::create(bounceHalf, 1.0f)));
    }
    if (engine::AudioEngine* audio = engine::AudioEngine::current()) audio->play("button.mp3", false, 1.0f);
    if (TransitionLayer* transition = curtain()) {
        transition->moveToMenu();
    } else {
        engine::logTagged(engine::LogLevel::Error, "menu", "no curtain: cannot go home");
        activate();
    }
}

// --- Touches on the background ---------------------------------------------------------------

void MenuMonstersLayer::lookAtFinger(engine::Touch* touch) {
    gazeTarget->setPosition(touch->getLocation());
    // Runs at the first touch and at each move, so a monster that turns idle during the drag joins
    // in at the next move.
    for (Monster* monster : monsters)
        if (monster->state == MonsterState::Idle) monster->followTarget = gazeTarget;
}

void MenuMonstersLayer::stopLooking() {
    // Sent to all of them whatever their state, since a monster may have left `Idle` after it
    // began to follow.
    for (Monster* monster : monsters) monster->stopFollow();
}
