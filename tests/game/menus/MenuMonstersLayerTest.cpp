// The monster menu through the real scene: seven monsters laid out in both profiles (five with
// every colour and body once, the twins alike and trading places), their gaze on the finger, a
// pick that reacts and starts the day 1.5 s later, the king after a 3 s hold once per run, the
// home button, and the buttons a menu leaves behind when it turns off under a resting finger.

#include "MenusFixture.h"
#include "TextOnScreen.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/base/Random.h"
#include "game/day/Activity.h"
#include "game/monster/MonsterBody.h"
#include "game/monster/MonsterHorn.h"

namespace menustest {
namespace {

// The helpers lead from a launch to an open monster menu. Monsters and their buttons are parallel
// lists, so one index names both; indices 5 and 6 are the twins. Waits are counted in frames of
// 1/60 s, which makes the 1.5 s before a day and the 3 s hold exact to the frame.
class MenuMonstersLayerTest : public MenusTest {
protected:
    void openFor(DayType day, float scale = 1.0f) {
        launchToMainMenu(scale);
        // A failed ASSERT inside the launch ends only the launch, and the menu pointers may then
        // be null.
        if (HasFatalFailure()) return;
        // The order has to match the numbers of DayType, School 0, Farm 1 and Museum 2, because
        // the day is used as the index.
        engine::MenuItem* buttons[] = {menu->schoolButton, menu->farmButton, menu->museumButton};
        openMonsterMenu(buttons[static_cast<int>(day)]);
    }
    engine::Vec2 buttonPoint(int i) const { return onCanvas(monsters->monsterButtons[static_cast<size_t>(i)]); }
    Monster* stageMonster() const { return root->gameLayer->monster; }
    // A full round trip to the main menu and back, which counts as another opening and so trades
    // the twins once more.
    void reopen() {
        tapOn(monsters->homeButton);
        seconds(0.7);
        ASSERT_TRUE(menu->isActive());
        openMonsterMenu(menu->schoolButton);
    }
};

TEST_F(MenuMonstersLayerTest, SevenMonstersInTwoRowsInBothProfiles) {
    for (const Profile& profile : profiles) {
        SCOPED_TRACE(profile.name);
        // The launch alone is enough: the game scene and its menus are already built while the
        // logos show, so the layout can be read from the hidden menu.
        launch(profile.scale);
        const float vW = CustomGlobals::visibleSize.width, vH = CustomGlobals::visibleSize.height;
        ASSERT_EQ(monsters->monsters.size(), 7u);
        ASSERT_EQ(monsters->monsterButtons.size(), 7u);
        EXPECT_FALSE(monsters->isVisible());
        EXPECT_FALSE(monsters->isActive());

        std::set<int> bodies;
        std::set<std::tuple<int, int, int>> colours;
        for (int i = 0; i < 7; ++i) {
            SCOPED_TRACE(i);
            Monster* monster = monsters->monsters[static_cast<size_t>(i)];
            EXPECT_EQ(monster->getParent(), monsters);
            EXPECT_FLOAT_EQ(monster->getScale(), 0.5f);
            const float w = monster->getBoundingBox().size.width * 0.5f;
            // The integer division puts the monsters in pairs into columns: 0 and 1 share the
            // first, 4 and 5 the third, and 6 stands alone in the fourth. Monster 4 is thus
            // shifted by 4/7.1 of the width. Here w is half the scaled width.
            EXPECT_NEAR(monster->getPositionX(), 0.57f * w + 2 * (i / 2) * vW / 7.1f, 1e-3);
            // Even indices form the upper row of four, odd ones the lower row of three. The lower
            // row is drawn in front, with z-order 2 against 0.
            EXPECT_FLOAT_EQ(monster->getPositionY(), i % 2 == 0 ? 0.72f * vH : 0.22f * vH);
            EXPECT_EQ(monster->getLocalZOrder(), i % 2 == 1 ? 2 : 0);
            EXPECT_EQ(monsters->monsterButtons[static_cast<size_t>(i)]->getPosition(), monster->getPosition());
            EXPECT_EQ(monsters->monsterButtons[static_cast<size_t>(i)]->getTag(), i);
            EXPECT_EQ(monster->definition.isTwin, i >= 5);
            // The twins stay out of the sets, as they may repeat a body or a colour of the first
            // five.
            if (i < 5) {
                bodies.insert(monster->definition.body);
                const engine::Color3B c = monster->definition.bodyColor;
                colours.insert({c.r, c.g, c.b});
            }
        }
        // Five inserts that end in five different numbers leave no room for a duplicate.
        EXPECT_EQ(bodies, (std::set<int>{1, 2, 3, 4, 5}));
        std::set<std::tuple<int, int, int>> table;
        for (int c = 0; c < 5; ++c) {
            const engine::Color3B colour = Monster::getMonsterColorFromIndex(c);
            table.insert({colour.r, colour.g, colour.b});
        }
        EXPECT_EQ(colours, table) << "the colour table's first five, each once";

        // The twins are alike but for the body and its colour.
        MonsterDefinition a = monsters->monsters[5]->definition, b = monsters->monsters[6]->definition;
        EXPECT_NE(a.body, b.body);
        // Only the local copies change. Once body and colour are made equal, the comparison covers
        // everything else in the definition.
        b.body = a.body;
        b.bodyColor = a.bodyColor;
        EXPECT_EQ(a, b);

        // The foreground in front of the monsters, the home button in the top-left corner.
        EXPECT_EQ(monsters->background->getLocalZOrder(), 3);
        EXPECT_FALSE(monsters->background->getTexture()->isPlaceholder());
        const engine::Size home = monsters->homeButton->getContentSize();
        EXPECT_EQ(onCanvas(monsters->homeButton), (engine::Vec2{0.5f * home.width - 2, vH - 0.5f * home.height + 2}));
        harness.shutDown();
        app.reset();
        resetShared();
    }
}

TEST_F(MenuMonstersLayerTest, TheHitAreaCoversTheSameShareOfTheScreenInBothProfiles) {
    float share[2] = {0, 0};
    for (int p = 0; p < 2; ++p) {
        launch(profiles[p].scale);
        const engine::Rect box = monsters->monsterButtons[0]->getBoundingBox();
        // Taken as a share of the visible width, since sizes in points cannot be compared between
        // two art scales. The tolerance below is one hundredth of that width.
        share[p] = box.size.width / CustomGlobals::visibleSize.width;
        // Over its monster's body.
        Monster* monster = monsters->monsters[0];
        EXPECT_TRUE(monsters->monsterButtons[0]->hitTest(onCanvas(monster)));
        harness.shutDown();
        app.reset();
        resetShared();
    }
    EXPECT_NEAR(share[0], share[1], 0.01f);
}

TEST_F(MenuMonstersLayerTest, OpeningTheMenuTradesTheTwinsPlacesEachTime) {
    launch();
    const engine::Vec2 five = monsters->monsters[5]->getPosition(), six = monsters->monsters[6]->getPosition();
    launchToMainMenu();  // a fresh run
    // Noted before the menu is opened, because the opening itself makes the trade.
    const engine::Vec2 fresh5 = monsters->monsters[5]->getPosition(), fresh6 = monsters->monsters[6]->getPosition();
    (void)five;
    (void)six;
    openMonsterMenu(menu->schoolButton);
    EXPECT_EQ(monsters->monsters[5]->getPosition(), fresh6);
    EXPECT_EQ(monsters->monsters[6]->getPosition(), fresh5);
    EXPECT_EQ(monsters->monsterButtons[5]->getPosition(), fresh6);
    // The draw order goes with the place: monster 6 now stands in the lower row and must be drawn
    // in front like its neighbours there.
    EXPECT_EQ(monsters->monsters[6]->getLocalZOrder(), 2);
    reopen();
    EXPECT_EQ(monsters->monsters[5]->getPosition(), fresh5);
    EXPECT_EQ(monsters->monsters[6]->getPosition(), fresh6);
    // The buttons move along with the monsters; otherwise a tap on one twin would pick the other.
    EXPECT_EQ(monsters->monsterButtons[6]->getPosition(), fresh6);
}

TEST_F(MenuMonstersLayerTest, IdleMonstersLookAtTheFingerUntilItLifts) {
    openFor(DayType::School);
    // Close to the top edge, above the monsters and at mid-width, away from the home button, so
    // the touch picks nothing.
    const engine::Vec2 sky{0.5f * CustomGlobals::visibleSize.width, 0.97f * CustomGlobals::visibleSize.height};
    harness.touchBegan(sky);
    // All monsters follow one shared node, so moving that single target turns every gaze.
    for (Monster* monster : monsters->monsters) EXPECT_EQ(monster->currentFollowTarget(), monsters->gazeTarget);
    harness.touchMoved(sky + engine::Vec2{100, -20});
    EXPECT_EQ(monsters->gazeTarget->getPosition(), (sky + engine::Vec2{100, -20}));
    harness.touchEnded(sky);
    for (Monster* monster : monsters->monsters) EXPECT_EQ(monster->currentFollowTarget(), nullptr);
    EXPECT_TRUE(monsters->isActive()) << "looking picks nothing";
}

TEST_F(MenuMonstersLayerTest, APickReactsThenStartsThatMonstersDayOneAndAHalfSecondsLater) {
    openFor(DayType::Farm);
    // Every random draw now gives 1, which fixes the reaction and with it the sound expected
    // below.
    engine::setPlatformRandomSource([] { return 1u; });  // the reaction: wow
    Monster* picked = monsters->monsters[2];
    harness.tap(buttonPoint(2));
    EXPECT_FALSE(monsters->isActive());
    EXPECT_EQ(monsters->selectedMonster, picked);
    EXPECT_EQ(monsters->selectedIndex, 2);
    EXPECT_EQ(picked->state, MonsterState::Reacting);
    EXPECT_EQ(plays("surprise02.mp3").size(), 1u);
    harness.tap(buttonPoint(4));  // a second pick during the wait does nothing
    tapOn(monsters->homeButton);  // nor does the home button
    EXPECT_EQ(monsters->selectedMonster, picked);

    // 87 frames, three short of the 90 that make 1.5 s; the six frames after the check carry it
    // past that point.
    seconds(1.45);
    // The list of plans is tested first, so the selected plan is not asked for while no plan
    // exists at all. The reset before each test empties that list.
    EXPECT_TRUE(ContextManager::plannedDays.empty() || ContextManager::selectedPlan().empty())
        << "the day is prepared only after 1.5 s";
    seconds(0.1);
    ASSERT_FALSE(ContextManager::selectedPlan().empty());
    EXPECT_EQ(ContextManager::selectedDay, static_cast<int>(DayType::Farm));
    // Definitions are compared, not pointers: the stage has its own monster, which takes over the
    // look of the picked one.
    EXPECT_EQ(stageMonster()->definition, picked->definition) << "the stage monster is built from the pick";
    EXPECT_NE(stageMonster()->body, nullptr);
    EXPECT_TRUE(curtain->isBusy());

    seconds(0.7);
    EXPECT_FALSE(monsters->isVisible());
    EXPECT_FALSE(monsters->isActive());
    EXPECT_TRUE(root->gameLayer->isVisible());
    EXPECT_TRUE(root->gameLayer->isActive());
    // The source is global and resetShared does not touch it, so it is removed here before other
    // tests draw random numbers.
    engine::setPlatformRandomSource(nullptr);
}

TEST_F(MenuMonstersLayerTest, APickOfAReactingMonsterStartsTheDayWithoutANewReaction) {
    openFor(DayType::School);
    Monster* monster = monsters->monsters[1];
    monster->lol();
    ASSERT_EQ(monster->state, MonsterState::Reacting);
    // All audio events are counted, whatever their file, so a new reaction would show whichever
    // one was drawn.
    const size_t sounds = audioEvents.size();
    harness.tap(buttonPoint(1));
    EXPECT_EQ(audioEvents.size(), sounds) << "no new reaction";
    seconds(1.55);
    EXPECT_FALSE(ContextManager::selectedPlan().empty());
}

TEST_F(MenuMonstersLayerTest, HoldingAMonsterThreeSecondsCrownsTheKingOncePerRun) {
    openFor(DayType::Museum);
    // Pressed late in a wall-clock second: counted in whole seconds, 2.5 s would already read 3.
    while (std::fmod(app->getRunTime(), 1.0) < 0.85) frames(1);
    harness.touchBegan(buttonPoint(3), 1);
    // Pressed at 10.87 s, for example, the hold stands at 13.37 s now: 13 minus 10 gives 3 in
    // whole seconds, though only 2.5 have passed.
    seconds(2.5);
    EXPECT_NE(monsters->monsters[3]->definition, Monster::generateMonsterKingDefinition()) << "not after 2.5 s";
    EXPECT_EQ(monsters->getChildByName("particle"), nullptr);
    // Together 183 frames, or 3.05 s, just past the limit.
    seconds(0.55);
    EXPECT_EQ(monsters->monsters[3]->definition, Monster::generateMonsterKingDefinition());
    EXPECT_NE(monsters->getChildByName("particle"), nullptr);
    EXPECT_NE(monsters->getChildByName("particle2"), nullptr);
    EXPECT_EQ(plays("crowdcheers.mp3").size(), 1u);
    EXPECT_TRUE(MonsterButton::isEasterEggUnlocked);
    EXPECT_TRUE(monsters->isActive()) << "the finger is still down";

    // Holding another monster later does nothing special.
    harness.touchEnded(buttonPoint(0) + engine::Vec2{4000, 0}, 1);  // lifted away: no pick
    harness.touchBegan(buttonPoint(0), 2);
    // Longer than the 3 s that crowned the first monster, so only the flag already set can be what
    // prevents a second king.
    seconds(3.5);
    EXPECT_NE(monsters->monsters[0]->definition, Monster::generateMonsterKingDefinition());
    EXPECT_EQ(plays("crowdcheers.mp3").size(), 1u);

    // Lifting inside picks the monster; the day's load removes the confetti still running.
    harness.touchEnded(buttonPoint(0), 2);
    EXPECT_EQ(monsters->selectedIndex, 0);
    // The day is loaded 1.5 s after the pick; the 0.3 s more give that load time to clear both
    // particle nodes.
    seconds(1.5 + 0.3);
    EXPECT_EQ(monsters->getChildByName("particle"), nullptr);
    EXPECT_EQ(monsters->getChildByName("particle2"), nullptr);
}

TEST_F(MenuMonstersLayerTest, AFingerRestingOnAMonsterWhenTheMenuTurnsOffLeavesNoPressedButton) {
    openFor(DayType::School);
    harness.touchBegan(buttonPoint(0), 1);  // rests on monster 0
    harness.tap(buttonPoint(2), 2);         // another finger picks monster 2
    // Covers the 1.5 s wait and most of the curtain, and brings finger 1's rest past two seconds
    // while the menu is off.
    seconds(1.5 + 0.6);
    ASSERT_FALSE(monsters->isActive());
    // The button never receives the lift, so the press has to be dropped when the menu turns off.
    // A press left behind would keep counting towards the king once the menu returns.
    EXPECT_FALSE(monsters->monsterButtons[0]->pressed);
    EXPECT_NE(monsters->monsters[0]->definition, Monster::generateMonsterKingDefinition())
        << "no king while the menu takes no input";
    harness.touchEnded(buttonPoint(0), 1);  // lifted over the day: the paused button never hears it

    // Back to the monster menu: monster 0 works and no king appears without a touch.
    curtain->moveFromGameToMenu();  // what the in-game bar's home button asks for
    seconds(0.7);
    ASSERT_TRUE(menu->isActive());
    openMonsterMenu(menu->schoolButton);
    // Enough time for a forgotten press to reach 3 s and crown the king, with no finger on the
    // screen.
    seconds(3.5);
    EXPECT_FALSE(MonsterButton::isEasterEggUnlocked);
    harness.tap(buttonPoint(0));
    EXPECT_EQ(monsters->selectedIndex, 0);
    EXPECT_FALSE(monsters->isActive());
}

TEST_F(MenuMonstersLayerTest, TheHomeButtonGoesBackToTheMainMenu) {
    openFor(DayType::Farm);
    tapOn(monsters->homeButton);
    EXPECT_FALSE(monsters->isActive());
    EXPECT_EQ(plays("button.mp3").size(), 1u);
    EXPECT_GT(monsters->homeButton->getNumberOfRunningActions(), 0u) << "it bounces";
    seconds(0.7);
    EXPECT_FALSE(monsters->isVisible());
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(menu->isActive());
    // Hidden monsters must not go on reacting to touches meant for the main menu.
    for (Monster* monster : monsters->monsters) EXPECT_FALSE(monster->touchEnabled);
}

TEST_F(MenuMonstersLayerTest, ScreenshotsOfTheMonsterMenuAndTheKing) {
    drawn = true;
    for (const Profile& profile : profiles) {
        SCOPED_TRACE(profile.name);
        openFor(DayType::School, profile.scale);
        if (!shoot(std::string("monster_menu_") + profile.name + ".png")) GTEST_SKIP() << "no headless GL";
        harness.touchBegan(buttonPoint(4), 1);
        seconds(3.6);
        // The flag is static and allows one king per run. The resetShared at the end of the pass
        // clears it, or the second profile would get no king to photograph.
        ASSERT_TRUE(MonsterButton::isEasterEggUnlocked);
        ASSERT_TRUE(shoot(std::string("monster_king_") + profile.name + ".png"));
        // Ended as a cancel and far off the button, so the lift does not pick the monster.
        harness.touchCancelled(buttonPoint(4) + engine::Vec2{5000, 0}, 1);
        harness.shutDown();
        app.reset();
        resetShared();
    }
}

// The foreground picture lies in front of the monsters: it must leave every one of them whole,
// body and horns, also the outer ones at the screen's edges. Drawn at the same moment with and
// without the foreground, no pixel of a monster's parts may differ.
TEST_F(MenuMonstersLayerTest, TheForegroundLeavesEveryMonsterWholeInBothProfiles) {
    drawn = true;
    for (const Profile& profile : profiles) {
        SCOPED_TRACE(profile.name);
        openFor(DayType::School, profile.scale);
        seconds(2.0);
        engine::Image with, without;
        // The stills are drawn with a frame of 0 s, so nothing moves between the two and the
        // foreground is the only difference.
        if (!shootStill(std::string("monster_menu_foreground_") + profile.name + ".png", with))
            GTEST_SKIP() << "no headless GL";
        monsters->background->setVisible(false);
        ASSERT_TRUE(shootStill(std::string("monster_menu_no_foreground_") + profile.name + ".png", without));
        monsters->background->setVisible(true);

        for (size_t i = 0; i < monsters->monsters.size(); ++i) {
            Monster* monster = monsters->monsters[i];
            const std::pair<const char*, engine::Node*> parts[] = {
                {"body", monster->body}, {"left horn", monster->leftHorn}, {"right horn", monster->rightHorn}};
            for (const auto& [part, node] : parts) {
                // A monster may lack a horn or have it hidden; such a part has no pixels to
                // compare.
                if (!node || !node->isVisible()) continue;
                const engine::Rect box = textonscreen::canvasBox(node);
                // The pixels whose centres lie in the part's box.
                const int x0 = std::max(0, static_cast<int>(std::ceil(box.getMinX() - 0.5f)));
                // The range excludes x1 and is cut to the picture. A box from 10.2 to 14.6 gives
                // 10 up to but not including 15, as the centres 10.5 to 14.5 lie inside it.
                const int x1 = std::min(with.width(), static_cast<int>(std::floor(box.getMaxX() - 0.5f)) + 1);
                const int y0 = std::max(0, static_cast<int>(std::ceil(box.getMinY() - 0.5f)));
                const int y1 = std::min(with.height(), static_cast<int>(std::floor(box.getMaxY() - 0.5f)) + 1);
                // The bounds start the wrong way round, so the first covered pixel replaces both;
                // they mean something only when hidden is above 0.
                int hidden = 0, minX = x1, maxX = x0;
                for (int y = y0; y < y1; ++y) {
                    for (int x = x0; x < x1; ++x) {
                        // Differences of up to 2 count as equal. The whole box is compared, so the
                        // foreground may not reach even the empty corners around a part.
                        if (textonscreen::difference(textonscreen::at(with, x, y), textonscreen::at(without, x, y)) <= 2)
                            continue;
                        ++hidden;
                        minX = std::min(minX, x);
                        maxX = std::max(maxX, x);
                    }
                }
                EXPECT_EQ(hidden, 0) << "monster " << i << ", " << part << " [" << x0 << ".." << x1 << " x " << y0
                                     << ".." << y1 << "]: " << hidden << " of " << (x1 - x0) * (y1 - y0)
                                     << " pixels covered, x " << minX << ".." << maxX;
            }
        }
        harness.shutDown();
        app.reset();
        resetShared();
    }
}

}  // namespace
}  // namespace menustest
