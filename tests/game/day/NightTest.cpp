// The night after the evening: the dark curtain with five stars and a moon, the moonset and the
// sunrise with their sounds while the sky brightens, the music back at its volume, then a new
// plan for the next monster starting at its wake-up with the idle loop running again.

#include <gtest/gtest.h>

#include "FlowFixture.h"

namespace daytest {
namespace {

class NightTest : public FlowFixture {
protected:
    testsupport::CapturedLog quiet;

    // The going-to-sleep of a school day, played until the bar is alive, with a built monster.
    void lastEveningActivity() {
        stage->monster->init(Monster::generateTwinDefinition(0), true);
        enterDay(DayType::School, 15);
        harness.stepSeconds(1.5);
        ASSERT_TRUE(bar->isActive());
        ASSERT_EQ(stage->getCurrentActivity()->type, Kind::GoToSleep);
        journal.clear();
        audioEvents.clear();
    }

    size_t curtainChildren() const { return curtain->curtain->getChildrenCount(); }
};

TEST_F(NightTest, AWholeNightLeadsToANewPlanAtTheWakeUpWithTheIdleLoopRunning) {
    musicOnAtStart = true;
    startFlow(1.0f);
    lastEveningActivity();
    const size_t childrenByDay = curtainChildren();
    const ContextManager::Plan oldPlan = ContextManager::selectedPlan();
    engine::AudioEngine& audio = app->getAudio();
    // The lullaby lowered the music.
    audio.setVolume(CustomGlobals::musicId, 0.2f);
    stage->monster->idleAnimationsEnabled = false;

    press(bar->nextButton);
    EXPECT_EQ(index(), 16);
    harness.stepFrames(1);
    EXPECT_EQ(curtain->curtain->getColor(), TransitionLayer::nightColor);
    EXPECT_FLOAT_EQ(curtain->fadeFactor, 3.0f);
    EXPECT_TRUE(stage->monster->stopYawning);

    // 1.5 s: the dark sky with five stars and the moon; the sun waits below the screen.
    harness.stepSeconds(1.55);
    EXPECT_EQ(curtain->curtain->getOpacity(), 255);
    EXPECT_EQ(curtainChildren(), childrenByDay + 7);
    for (engine::Sprite* star : curtain->stars) EXPECT_EQ(star->getOpacity(), 255);
    EXPECT_EQ(curtain->moon->getOpacity(), 255);
    EXPECT_LT(curtain->sun->getPositionY(), 0);
    EXPECT_FALSE(curtain->bus->isVisible()) << "no vehicle at night";

    // 4.65 s: behind the curtain the new plan starts at the wake-up.
    harness.stepSeconds(3.05);
    EXPECT_EQ(count("WakeUp.load"), 0u);
    harness.stepSeconds(0.1);
    EXPECT_EQ(count("WakeUp.load"), 1u);
    EXPECT_EQ(index(), 0);
    EXPECT_EQ(ContextManager::selectedPlan().size(), oldPlan.size());
    EXPECT_EQ(stage->getCurrentActivity()->type, Kind::WakeUp);

    // 7.925 s the moonset, 9.8 s the sunrise and the music back at its volume.
    harness.stepSeconds(3.15);
    EXPECT_EQ(timesPlayed("moondown.mp3"), 0u);
    harness.stepSeconds(0.15);
    EXPECT_EQ(timesPlayed("moondown.mp3"), 1u);
    harness.stepSeconds(1.7);
    EXPECT_EQ(timesPlayed("sunup.mp3"), 0u);
    EXPECT_FLOAT_EQ(audio.getVolume(CustomGlobals::musicId), 0.2f);
    harness.stepSeconds(0.2);
    EXPECT_EQ(timesPlayed("sunup.mp3"), 1u);
    EXPECT_FLOAT_EQ(audio.getVolume(CustomGlobals::musicId), 0.7f);
    for (engine::Sprite* star : curtain->stars) EXPECT_EQ(star->getScale(), 0.0f);

    // 12.8 s the sky has brightened; the sun stands in the middle.
    harness.stepSeconds(2.85);
    const engine::Color3B dawn = curtain->curtain->getColor();
    EXPECT_NEAR(dawn.r, 94, 3);
    EXPECT_NEAR(dawn.g, 172, 3);
    EXPECT_NEAR(dawn.b, 221, 3);
    EXPECT_NEAR(curtain->sun->getPositionY(), 0.5f * CustomGlobals::visibleSize.height, 1.0f);

    // 14.6 s the wake-up turns on while the curtain opens.
    harness.stepSeconds(1.75);
    EXPECT_EQ(count("WakeUp.turnOn"), 0u);
    harness.stepSeconds(0.2);
    EXPECT_EQ(count("WakeUp.turnOn"), 1u);
    EXPECT_TRUE(stage->isActive());
    EXPECT_GT(curtain->curtain->getOpacity(), 0);

    // 15.6 s: the curtain is open and holds no night sprite; the new day's monster idles again.
    harness.stepSeconds(1.0);
    EXPECT_EQ(curtain->curtain->getOpacity(), 0);
    EXPECT_EQ(curtainChildren(), childrenByDay);
    EXPECT_EQ(curtain->moon, nullptr);
    EXPECT_FALSE(curtain->isBusy());
    EXPECT_TRUE(stage->monster->idleAnimationsEnabled);
    EXPECT_EQ(stage->monster->state, MonsterState::Idle);
    harness.stepSeconds(0.5);
    EXPECT_NE(stage->monster->getActionByTag(Monster::idleActionTag), nullptr) << "the idle loop runs";
}

TEST_F(NightTest, EachNightMovesTheMonsterMenusChoiceOnAndTheStageMonsterBecomesIt) {
    startFlow(0.5f);
    MenuMonstersLayer* menu = root->menuMonstersLayer;
    ASSERT_EQ(menu->monsters.size(), 7u);
    menu->selectedIndex = 5;
    menu->selectedMonster = menu->monsters[5];
    lastEveningActivity();
    for (int expected : {6, 0, 1}) {
        SCOPED_TRACE(expected);
        ContextManager::setCurrentActivityIndex(15);
        stage->unloadActivities();
        stage->loadEveningActivities();
        stage->sortActivities();
        stage->getCurrentActivity()->turnOn();
        harness.stepSeconds(1.5);
        press(bar->nextButton);
        harness.stepSeconds(16);
        EXPECT_EQ(menu->selectedIndex, expected);
        EXPECT_EQ(menu->selectedMonster, menu->monsters[static_cast<size_t>(expected)]);
        const MonsterDefinition& picked = menu->monsters[static_cast<size_t>(expected)]->definition;
        EXPECT_EQ(stage->monster->definition.body, picked.body);
        EXPECT_EQ(stage->monster->definition.bodyColor, picked.bodyColor);
        EXPECT_EQ(stage->monster->definition.isTwin, picked.isTwin);
        EXPECT_EQ(stage->getCurrentActivity()->type, Kind::WakeUp);
    }
}

TEST_F(NightTest, AfterAnyNumberOfNightsTheCurtainHoldsNoNightSprite) {
    startFlow(0.5f);
    lastEveningActivity();
    const size_t childrenByDay = curtainChildren();
    for (int night = 0; night < 3; ++night) {
        SCOPED_TRACE(night);
        ContextManager::setCurrentActivityIndex(15);
        stage->unloadActivities();
        stage->loadEveningActivities();
        stage->sortActivities();
        stage->getCurrentActivity()->turnOn();
        harness.stepSeconds(1.5);
        press(bar->nextButton);
        // Between the load and the sunrise nothing runs on the curtain itself, and still it starts
        // no crossing.
        harness.stepSeconds(7);
        EXPECT_EQ(curtain->getNumberOfRunningActions(), 0u);
        EXPECT_TRUE(curtain->isBusy());
        curtain->proceedWithGame();
        EXPECT_EQ(curtain->getNumberOfRunningActions(), 0u);
        harness.stepSeconds(9);
        EXPECT_EQ(curtainChildren(), childrenByDay);
        EXPECT_EQ(index(), 0);
        EXPECT_EQ(curtain->curtain->getOpacity(), 0);
    }
}

TEST_F(NightTest, TheNightSkyAndTheSunriseLookRight) {
    startFlow(1.0f);
    if (!attachRenderer()) GTEST_SKIP() << "no headless OpenGL ES here";
    lastEveningActivity();
    press(bar->nextButton);
    harness.stepSeconds(2.0);
    shoot("night_moon_and_stars.png");
    const float vW = CustomGlobals::visibleSize.width;
    const float vH = CustomGlobals::visibleSize.height;
    // The dark blue sky, away from the stars and the moon.
    const engine::Color4B sky = pixel({0.6f * vW, 0.1f * vH});
    EXPECT_NEAR(sky.r, 32, 6);
    EXPECT_NEAR(sky.g, 66, 6);
    EXPECT_NEAR(sky.b, 100, 6);
    // The moon is bright in the middle.
    const engine::Color4B moon = pixel({0.5f * vW, 0.5f * vH});
    EXPECT_GT(moon.r + moon.g + moon.b, sky.r + sky.g + sky.b + 150);

    harness.stepSeconds(10.2);
    shoot("night_sunrise.png");
    // The brightened sky, and the sun in the middle.
    const engine::Color4B dawn = pixel({0.1f * vW, 0.1f * vH});
    EXPECT_GT(dawn.b, 200);
    EXPECT_GT(dawn.b, dawn.r + 60);
    const engine::Color4B sun = pixel({0.5f * vW, 0.5f * vH});
    EXPECT_GT(sun.r, sun.b) << "the sun is warm against the blue";
}

}  // namespace
}  // namespace daytest
