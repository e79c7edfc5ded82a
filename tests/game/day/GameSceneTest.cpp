// The game scene: its physics world, the root layer and the stage it makes, the back key and the
// menu music.

#include <gtest/gtest.h>

#include "DayFixture.h"
#include "engine/input/KeyCode.h"
#include "game/monster/Monster.h"

namespace daytest {
namespace {

// Starts a game through the fixture and checks what the scene has built and how it answers keys
// and entry. The one test without a started game feeds two bare layers to the static back-key
// rule. The others read the fixture's root, stage and bar, and send keys through the harness.
// Quitting is read from the director's end request, and music from both the recorded audio events
// and the ids still live in the engine.
class GameSceneTest : public DayFixture {};

TEST_F(GameSceneTest, ThePhysicsWorldFallsAtTwoThousandPointsPerScaleFactor) {
    // Gravity must be -2000 at scale 1.0 and -1000 at 0.5, so a fixed value fails one pass.
    for (float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        startGame(scale);
        ASSERT_NE(world(), nullptr);
        EXPECT_EQ(world()->getGravity(), (engine::Vec2{0, -2000 * scale}));
        EXPECT_EQ(world()->getSubsteps(), 5);
        EXPECT_EQ(root->getContentSize(), CustomGlobals::visibleSize);
        // The next pass starts a new game, so this one has to be gone first, shared scene pointer
        // included.
        harness.shutDown();
        app.reset();
        EXPECT_EQ(GameScene::sharedInstance(), nullptr);
    }
}

TEST_F(GameSceneTest, TheStageIsMadeOnceWithTheMonsterAndEveryActivityParkedAndInactive) {
    startGame(0.5f);
    EXPECT_EQ(root->getParent(), scene);
    EXPECT_EQ(stage->getParent(), root);
    EXPECT_FALSE(stage->isVisible());
    EXPECT_FALSE(stage->isActive());
    EXPECT_EQ(stage->direction, 0);
    ASSERT_NE(stage->monster, nullptr);
    EXPECT_EQ(stage->monster->getParent(), stage);
    // 480 is half of 960 and 324 is 0.6 of 540, the same width and height the parking place below
    // is built from.
    EXPECT_EQ(stage->monster->getPosition(), (engine::Vec2{480, 324}));

    // The activities follow the monster, in the stage's creation order.
    const auto& children = stage->getChildren();
    // Fatal on failure, because the loop below indexes the children from 1 upwards.
    ASSERT_GE(children.size(), 1u + Activity::numberOfActivities);
    EXPECT_EQ(children[0], stage->monster);
    for (size_t k = 0; k < GameLayer::creationOrder.size(); ++k) {
        auto* activity = dynamic_cast<Activity*>(children[k + 1]);
        ASSERT_NE(activity, nullptr);
        EXPECT_EQ(activity->type, GameLayer::creationOrder[k]);
        EXPECT_EQ(stage->activityOfType(activity->type), activity);
        // Five screens left and five down: (-4800, -2700).
        EXPECT_EQ(activity->getPosition(), (engine::Vec2{-5 * 960, -5 * 540}));
        EXPECT_FALSE(activity->isActive());
    }
    EXPECT_TRUE(stage->activities.empty());
}

TEST_F(GameSceneTest, KindsWithoutAnActivityClassAreLeftOut) {
    startGame(1.0f, {Kind::WakeUp, Kind::DressUp});
    EXPECT_NE(stage->activityOfType(Kind::WakeUp), nullptr);
    EXPECT_EQ(stage->activityOfType(Kind::Breakfast), nullptr);
    prepareDay(DayType::School);
    // Loading skips a kind whose activity is null, so Breakfast leaves neither a gap nor a null
    // entry between the two.
    stage->loadMorningActivities();
    EXPECT_EQ(loadedTypes(), (std::vector<int>{Kind::WakeUp, Kind::DressUp}));
}

TEST_F(GameSceneTest, TheBackKeysRule) {
    WatchedLayer* menu = WatchedLayer::create();
    WatchedLayer* inGameBar = WatchedLayer::create();
    struct Case {
        const char* what;
        bool menuActive;
        bool barActive;
        GameScene::BackKeyAction action;
    };
    // The last two cases carry the same flags: the rule sees only that neither layer is active.
    const Case cases[] = {
        {"on the main menu", true, false, GameScene::BackKeyAction::Quit},
        {"in the day with the bar active", false, true, GameScene::BackKeyAction::GoHome},
        {"with the settings panel open over the main menu", false, false, GameScene::BackKeyAction::Nothing},
        {"during a curtain transition", false, false, GameScene::BackKeyAction::Nothing},
    };
    for (const Case& c : cases) {
        c.menuActive ? menu->activate() : menu->deactivate();
        c.barActive ? inGameBar->activate() : inGameBar->deactivate();
        EXPECT_EQ(GameScene::backKeyAction(menu, inGameBar), c.action) << c.what;
    }
    EXPECT_EQ(GameScene::backKeyAction(nullptr, nullptr), GameScene::BackKeyAction::Nothing);
}

TEST_F(GameSceneTest, TheBackKeyQuitsOnlyFromTheActiveMainMenu) {
    startGame();
    MenuLayer* menu = root->menuLayer;
    ASSERT_NE(menu, nullptr);
    // Entering the scene activates the menu, so it is switched off here to leave the bar as the
    // only active layer.
    menu->deactivate();

    // In the day with the bar active: home, not quit.
    bar->activate();
    harness.backKey();
    EXPECT_FALSE(harness.director()->isEndRequested());
    // Neither active (a transition runs, or the settings panel is open): nothing.
    bar->deactivate();
    harness.backKey();
    EXPECT_FALSE(harness.director()->isEndRequested());
    // Another key on the main menu: nothing.
    menu->activate();
    harness.typeKey(engine::KeyCode::Enter);
    EXPECT_FALSE(harness.director()->isEndRequested());
    // The quitting press comes last, since the checks before it need the end request still unset.
    harness.backKey();
    EXPECT_TRUE(harness.director()->isEndRequested());
}

TEST_F(GameSceneTest, EnteringShowsTheMainMenuAndStartsTheMenuLoopOnce) {
    // Set before the start, because the loop begins on entering.
    musicOnAtStart = true;
    startGame();
    ASSERT_NE(CustomGlobals::musicId, engine::AudioEngine::InvalidId);
    ASSERT_GE(audioEvents.size(), 2u);
    EXPECT_EQ(audioEvents[0].kind, engine::AudioEventKind::Play);
    EXPECT_EQ(audioEvents[0].file, "bg.mp3");
    EXPECT_TRUE(audioEvents[0].loop);
    EXPECT_FLOAT_EQ(audioEvents[0].volume, 1.0f);
    // The Play event keeps the starting volume of 1.0, while the engine reports the current one,
    // lowered to 0.7.
    EXPECT_FLOAT_EQ(app->getAudio().getVolume(CustomGlobals::musicId), 0.7f);

    // Entering again: the menu is shown and activated, and no second loop starts.
    MenuLayer* menu = root->menuLayer;
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(menu->isActive());
    // Hidden and switched off by hand, so the checks after re-entry can't pass on what the first
    // entry left.
    menu->setVisible(false);
    menu->deactivate();
    const int loop = CustomGlobals::musicId;
    root->onEnterTransitionDidFinish();
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(menu->isActive());
    EXPECT_EQ(CustomGlobals::musicId, loop);
    // An unchanged musicId would not reveal a second loop whose id was never stored; the list of
    // live ids does.
    EXPECT_EQ(app->getAudio().liveIds(), (std::vector<int>{loop}));
}

TEST_F(GameSceneTest, WithMusicOffNoTrackStarts) {
    startGame();
    EXPECT_EQ(CustomGlobals::musicId, engine::AudioEngine::InvalidId);
    for (const engine::AudioEvent& event : audioEvents) EXPECT_NE(event.kind, engine::AudioEventKind::Play);
    EXPECT_TRUE(app->getAudio().liveIds().empty());
}

}  // namespace
}  // namespace daytest
