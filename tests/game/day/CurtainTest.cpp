// The curtain between the menus and the day: each sequence's steps at their times (what is
// loaded, shown, hidden and activated, which track plays at what volume), the clock's frame, the
// stored start of a day, and the busy curtain that refuses crossings.

#include <gtest/gtest.h>

#include <functional>

#include "FlowFixture.h"

namespace daytest {
namespace {

class CurtainTest : public FlowFixture {
protected:
    CustomLayer* mainMenu() const { return root->menuLayer; }
    CustomLayer* monsterMenu() const { return root->menuMonstersLayer; }

    uint8_t opacity() const { return curtain->curtain->getOpacity(); }

    testsupport::CapturedLog log;
};

// What a checkpoint of a sequence expects.
struct Look {
    double at;             // seconds after the call
    int curtainMin;        // the curtain's opacity lies in [min, max]
    int curtainMax;
    bool menuShown;
    bool monstersShown;
    bool stageShown;
    bool stageActive;
    const char* loaded;    // the loads in the journal by then ("" none)
};

enum class Screen { MainMenu, MonsterMenu, Stage };

struct SequenceCase {
    const char* name;
    std::function<void(TransitionLayer&)> run;
    bool startInDay;       // the day is on screen before the call
    bool menuBefore;       // the main menu is on screen before the call
    std::vector<Look> looks;
    Screen takesInput;     // the one screen active at the end
};

TEST_F(CurtainTest, EachSequenceSwapsTheScreenOnlyBehindTheOpaqueCurtainAtItsTimes) {
    const SequenceCase cases[] = {
        {"main menu to monster menu",
         [](TransitionLayer& t) { t.moveToMonsterMenu(); },
         false,
         true,
         {{0.1, 1, 254, true, false, false, false, ""},
          {0.35, 1, 254, false, true, false, false, ""},
          {0.7, 0, 0, false, true, false, false, ""}},
         Screen::MonsterMenu},
        {"monster menu to main menu",
         [](TransitionLayer& t) { t.moveToMenu(); },
         false,
         false,
         {{0.1, 1, 254, false, true, false, false, ""},
          {0.35, 1, 254, true, false, false, false, ""},
          {0.7, 0, 0, true, false, false, false, ""}},
         Screen::MainMenu},
        {"monster menu into the day",
         [](TransitionLayer& t) { t.moveToGame(); },
         false,
         false,
         {{0.1, 1, 254, false, true, false, false, ""},
          {0.26, 255, 255, false, true, false, false, ""},
          {0.35, 1, 254, false, false, true, false, "Breakfast.prepare"},
          {0.7, 0, 0, false, false, true, true, "Breakfast.turnOn"}},
         Screen::Stage},
        {"day to main menu",
         [](TransitionLayer& t) { t.moveFromGameToMenu(); },
         true,
         false,
         {{0.1, 1, 254, false, false, true, false, ""},
          {0.35, 1, 254, true, false, false, false, "Breakfast.unload"},
          {0.7, 0, 0, true, false, false, false, ""}},
         Screen::MainMenu},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        startFlow(0.5f);
        CustomLayer* menu = mainMenu();
        CustomLayer* monsters = monsterMenu();
        menu->setVisible(c.menuBefore);
        monsters->setVisible(!c.menuBefore && !c.startInDay);
        prepareDay(DayType::School, 1);
        if (c.startInDay) {
            enterDay(DayType::School, 1);
            stage->deactivate();
        }
        if (!c.menuBefore) menu->deactivate();
        if (!c.startInDay) (c.menuBefore ? menu : monsters)->activate();
        journal.clear();
        c.run(*curtain);
        EXPECT_TRUE(curtain->isBusy());
        double now = 0;
        for (const Look& look : c.looks) {
            harness.stepSeconds(look.at - now);
            now = look.at;
            SCOPED_TRACE(testing::Message() << "at " << look.at << " s");
            EXPECT_GE(opacity(), look.curtainMin);
            EXPECT_LE(opacity(), look.curtainMax);
            EXPECT_EQ(menu->isVisible(), look.menuShown);
            EXPECT_EQ(monsters->isVisible(), look.monstersShown);
            EXPECT_EQ(stage->isVisible(), look.stageShown);
            EXPECT_EQ(sky->isVisible(), look.stageShown);
            EXPECT_EQ(stage->isActive(), look.stageActive);
            if (look.loaded[0]) {
                EXPECT_GE(count(look.loaded), 1u) << look.loaded;
            }
        }
        // The sequence has ended: the curtain is idle, one screen takes the input.
        EXPECT_FALSE(curtain->isBusy());
        EXPECT_EQ(menu->isActive(), c.takesInput == Screen::MainMenu);
        EXPECT_EQ(monsters->isActive(), c.takesInput == Screen::MonsterMenu);
        EXPECT_EQ(stage->isActive(), c.takesInput == Screen::Stage);
        journal.clear();
        audioEvents.clear();
    }
}

TEST_F(CurtainTest, EnteringTheDayLoadsThePartOfThePositionAndStartsIt) {
    struct Case {
        DayType day;
        int index;
        int current;
        bool entryStep;     // back and next come in
        bool idleLoop;
        const char* clockFrame;
    };
    const Case cases[] = {
        {DayType::School, 0, Kind::WakeUp, false, true, "loadingclock.png"},
        {DayType::Farm, 1, Kind::Breakfast, true, true, "loadingclock.png"},
        {DayType::Museum, 6, Kind::Cafeteria, true, true, "loadingbell.png"},
        {DayType::School, 15, Kind::GoToSleep, true, false, "loadingmoon.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "day " << static_cast<int>(c.day) << " index " << c.index);
        startFlow(1.0f);
        enterDay(c.day, c.index);
        ASSERT_NE(stage->getCurrentActivity(), nullptr);
        EXPECT_EQ(stage->getCurrentActivity()->type, c.current);
        EXPECT_EQ(stage->getCurrentActivity()->getPosition(), (engine::Vec2{0, 0}));
        EXPECT_TRUE(stage->getCurrentActivity()->isActive());
        EXPECT_TRUE(stage->monster->touchEnabled);
        EXPECT_EQ(stage->monster->idleAnimationsEnabled, c.idleLoop);
        EXPECT_EQ(bar->nextButton->getScale(), c.entryStep ? 1.0f : 0.0f);
        EXPECT_EQ(bar->backButton->getScale(), c.entryStep ? 1.0f : 0.0f);
        EXPECT_EQ(curtain->clock->getSpriteFrame(),
                  engine::SpriteFrameCache::shared().findSpriteFrame(c.clockFrame));
        EXPECT_TRUE(curtain->clock->isVisible());
        // The day's sky takes the activity's colour over one second.
        harness.stepSeconds(1.0);
        EXPECT_EQ(sky->colorLayer->getColor(), stage->getCurrentActivity()->skyColor);
        // The bar comes alive one second after the turn-on.
        EXPECT_TRUE(bar->isActive());
        journal.clear();
    }
}

TEST_F(CurtainTest, TheStartOfANewDayIsStoredOnlyAtTheFirstActivity) {
    startFlow(0.5f);
    engine::Store& store = app->getStore();
    enterDay(DayType::Farm, 5);
    EXPECT_EQ(store.getDouble(CustomGlobals::dayStartTimeKey, -1), -1);
    curtain->moveFromGameToMenu();
    harness.stepSeconds(0.7);
    const double before = static_cast<double>(engine::wallClockSeconds());
    enterDay(DayType::School, 0);
    EXPECT_GE(store.getDouble(CustomGlobals::dayStartTimeKey, -1), before);
    EXPECT_NE(testsupport::TempDir::read(writable.file("settings.txt")).find(CustomGlobals::dayStartTimeKey),
              std::string::npos);
}

TEST_F(CurtainTest, WithMusicOnTheDayTrackPlaysAtOnceAndTheMenuTrackFadesOutInOneSecond) {
    musicOnAtStart = true;
    startFlow(1.0f);
    engine::AudioEngine& audio = app->getAudio();
    const int menuTrack = CustomGlobals::musicId;
    ASSERT_NE(menuTrack, engine::AudioEngine::InvalidId);

    struct Way {
        const char* name;
        std::function<void()> go;
        const char* track;
    };
    const Way ways[] = {
        {"into a museum day", [this] { enterDay(DayType::Museum, 2); }, "museum.mp3"},
        {"home", [this] {
             curtain->moveFromGameToMenu();
             harness.stepSeconds(0.7);
         }, "bg.mp3"},
        {"into a farm day", [this] { enterDay(DayType::Farm, 0); }, "farm.mp3"},
    };
    int previous = menuTrack;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        const size_t from = audioEvents.size();
        way.go();
        // The start step has run (0.575 s): the new track loops at the music volume.
        EXPECT_EQ(playedSince(from), (std::vector<std::string>{way.track}));
        ASSERT_NE(CustomGlobals::musicId, previous);
        EXPECT_EQ(CustomGlobals::fadeingMusicId, previous);
        EXPECT_FLOAT_EQ(audio.getVolume(CustomGlobals::musicId), 0.7f);
        const float fading = audio.getVolume(previous);
        EXPECT_GT(fading, 0.0f);
        EXPECT_LT(fading, 0.7f);
        // A crossing asked for during the fade is refused.
        EXPECT_TRUE(curtain->isBusy());
        harness.stepSeconds(1.0);
        EXPECT_EQ(audio.getState(previous), engine::AudioState::Error) << "the old track is stopped";
        EXPECT_FLOAT_EQ(audio.getVolume(CustomGlobals::musicId), 0.7f);
        EXPECT_FALSE(curtain->isBusy());
        previous = CustomGlobals::musicId;
    }
}

TEST_F(CurtainTest, WithMusicOffNoTrackStartsAndTheMenuIdStays) {
    startFlow(1.0f);
    CustomGlobals::musicId = 7;
    const size_t from = audioEvents.size();
    enterDay(DayType::School, 0);
    curtain->moveFromGameToMenu();
    harness.stepSeconds(0.7);
    EXPECT_TRUE(playedSince(from).empty());
    EXPECT_EQ(CustomGlobals::musicId, 7);
    CustomGlobals::musicId = engine::AudioEngine::InvalidId;
}

TEST_F(CurtainTest, GoingHomeKeepsThePlanAndTheDressesOfTheDayKind) {
    startFlow(1.0f);
    enterDay(DayType::School, 5);
    stage->monster->addDress(Dress::create(DressType::Hat, 2));
    stage->monster->idleAnimationsEnabled = true;
    curtain->moveFromGameToMenu();
    harness.stepSeconds(0.1);
    EXPECT_FALSE(stage->monster->idleAnimationsEnabled);
    harness.stepSeconds(0.6);
    EXPECT_TRUE(stage->activities.empty());
    EXPECT_FALSE(stage->monster->touchEnabled);
    EXPECT_EQ(index(), 5);

    // The same kind again: the same activity, with the hat back on.
    journal.clear();
    curtain->moveToGame();
    harness.stepSeconds(0.7);
    EXPECT_EQ(stage->getCurrentActivity()->type, ContextManager::selectedPlan()[5]);
    ASSERT_EQ(stage->monster->dresses.size(), 1u);
    // Into a morning: undressed.
    curtain->moveFromGameToMenu();
    harness.stepSeconds(0.7);
    enterDay(DayType::School, 2);
    EXPECT_TRUE(stage->monster->dresses.empty());
}

TEST_F(CurtainTest, ACrossingAskedForDuringAMenuSequenceIsRefusedAndTheGameStaysUsable) {
    startFlow(0.5f);
    enterDay(DayType::School, 3);
    harness.stepSeconds(2);
    // A music fade or a sequence still runs on the curtain: nothing happens.
    curtain->moveToMonsterMenu();
    harness.stepSeconds(0.1);
    ASSERT_TRUE(curtain->isBusy());
    journal.clear();
    ASSERT_TRUE(bar->isActive());
    press(bar->nextButton);
    EXPECT_EQ(index(), 3);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(bar->isActive()) << "the bar is given back";
    EXPECT_TRUE(stage->isActive());
    EXPECT_TRUE(stage->getCurrentActivity()->isActive());
    // proceedWithGame itself does nothing while busy.
    const size_t actions = curtain->getNumberOfRunningActions();
    curtain->proceedWithGame();
    EXPECT_EQ(curtain->getNumberOfRunningActions(), actions);
}

TEST_F(CurtainTest, TheBackKeyDuringATransitionDoesNothing) {
    startFlow(1.0f);
    CustomLayer* menu = mainMenu();
    menu->deactivate();
    enterDay(DayType::Farm, 1);
    harness.stepSeconds(1.5);
    ASSERT_TRUE(bar->isActive());
    // Going home by the back key: the bar goes inactive at once, the curtain runs.
    harness.backKey();
    EXPECT_FALSE(bar->isActive());
    EXPECT_TRUE(curtain->isBusy());
    const size_t actions = curtain->getNumberOfRunningActions();
    const size_t clicks = timesPlayed("button.mp3");
    EXPECT_EQ(clicks, 1u);
    harness.stepSeconds(0.1);
    harness.backKey();
    EXPECT_EQ(timesPlayed("button.mp3"), clicks);
    EXPECT_LE(curtain->getNumberOfRunningActions(), actions);
    EXPECT_FALSE(harness.director()->isEndRequested());
    harness.stepSeconds(0.7);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_FALSE(stage->isVisible());
}

TEST_F(CurtainTest, TheCurtainTakesEveryTouchWhileItShowsAndNoneWhenOpen) {
    startFlow(1.0f);
    int touches = 0;
    auto* under = engine::EventListenerTouchOneByOne::create();
    under->onTouchBegan = [&touches](engine::Touch*) {
        ++touches;
        return true;
    };
    // A prop drawn high above the others.
    engine::Sprite* prop = engine::Sprite::create();
    prop->setGlobalZOrder(30);
    stage->addChild(prop);
    harness.director()->getEventDispatcher().addEventListenerWithSceneGraphPriority(under, prop);

    harness.tap({500, 500});
    EXPECT_EQ(touches, 1);
    curtain->moveToMonsterMenu();
    harness.stepSeconds(0.2);
    harness.tap({500, 500});
    EXPECT_EQ(touches, 1);
    harness.stepSeconds(0.6);
    harness.tap({500, 500});
    EXPECT_EQ(touches, 2);
}

TEST_F(CurtainTest, TheClockFrameFollowsThePartOfTheDay) {
    const struct {
        int index;
        int afternoon;
        const char* frame;
    } cases[] = {{0, 8, "loadingclock.png"}, {3, 8, "loadingclock.png"}, {4, 8, "loadingbell.png"},
                 {11, 8, "loadingbell.png"}, {12, 8, "loadingmoon.png"}, {8, 5, "loadingbell.png"},
                 {9, 5, "loadingmoon.png"},  {13, 5, "loadingmoon.png"}, {-1, 8, ""}};
    for (const auto& c : cases) EXPECT_STREQ(TransitionLayer::clockFrameFor(c.index, c.afternoon), c.frame) << c.index;
}

TEST_F(CurtainTest, EachActivitysTurnOnIsLoggedWithItsKind) {
    startFlow(1.0f);
    enterDay(DayType::Museum, 4);
    harness.stepSeconds(1.5);
    press(bar->nextButton);
    harness.stepSeconds(1.5);
    std::vector<std::string> turnOns;
    for (const std::string& line : log.lines())
        if (line.rfind("day: turn on ", 0) == 0) turnOns.push_back(line);
    EXPECT_EQ(turnOns, (std::vector<std::string>{"day: turn on MuseumFossil", "day: turn on MuseumPaint"}));
}

// An afternoon wears the dresses saved for its own kind of day, never what the monster wore on
// another kind: a school dress kept on into a farm afternoon was saved there under the farm's
// names, and came back as a farm frame that does not exist.
TEST_F(CurtainTest, AnAfternoonWearsOnlyTheDressesOfItsOwnDayKind) {
    startFlow(1.0f);
    // Both kinds' dress sheets, as their mornings left them.
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile("dresses.plist");
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile("farm_dresses.plist");
    // A farm afternoon played without dresses, then a school afternoon in the seventh school scarf
    // (the farm has six).
    enterDay(DayType::Farm, 5);
    curtain->moveFromGameToMenu();
    harness.stepSeconds(0.7);
    enterDay(DayType::School, 5);
    stage->monster->addDress(Dress::create(DressType::Scarf, 7));
    curtain->moveFromGameToMenu();
    harness.stepSeconds(0.7);

    log.clear();
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        enterDay(DayType::Farm, 5);
        EXPECT_TRUE(stage->monster->dresses.empty());
        curtain->moveFromGameToMenu();
        harness.stepSeconds(0.7);
    }
    EXPECT_FALSE(log.contains("not found")) << log.text();

    // The school afternoon has its scarf back, in the school's art.
    enterDay(DayType::School, 5);
    ASSERT_EQ(stage->monster->dresses.size(), 1u);
    Dress* scarf = stage->monster->dresses[0];
    EXPECT_EQ(scarf->type, DressType::Scarf);
    EXPECT_EQ(scarf->index, 7);
    EXPECT_EQ(scarf->getSpriteFrame(),
              engine::SpriteFrameCache::shared().getSpriteFrameByName(Dress::frameName(DressType::Scarf, 7, 0)));
    EXPECT_FALSE(log.contains("not found")) << log.text();
}

}  // namespace
}  // namespace daytest
