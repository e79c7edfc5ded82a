// Going to sleep on the real stage: the yawning monster, the curtain, the good-night sign that puts
// the monster to sleep with the lullaby, stepping back, the night that follows, and going home.

#include "EveningFixture.h"

#include "engine/render/ParticleSystem.h"
#include "engine/storage/Store.h"
#include "engine/scene/Layer.h"
#include "game/day/activities/ActivityGoToSleep.h"
#include "game/objects/Curtain.h"

using namespace eveningtest;
using engine::Vec2;

namespace {

// Runs the bedroom on a whole evening stage: SetUp enters the go-to-sleep activity, the tests tap
// at world positions and step time by hand, then read the monster's state, the recorded sounds and
// the volumes. The bedtime pointer belongs to the current stage, so whatever rebuilds the stage
// must fetch it again.
class ActivityGoToSleepTest : public EveningTest {
protected:
    void SetUp() override { startOn(false); }

    void startOn(bool withView) {
        // The picture test calls this a second time, after SetUp has already built an app. The old
        // one has to go before startEvening builds the next stage.
        if (app) {
            app.reset();
            shutDown();
        }
        startEvening(static_cast<int>(DayType::School), withView, true);
        bedtime = stage->goToSleepActivity;
        ASSERT_NE(bedtime, nullptr);
        if (withView) addSky(bedtime->skyColor);
        ASSERT_EQ(enter(Activity::GoToSleep), bedtime);
        ASSERT_TRUE(bedtime->isActive());
    }

    Vec2 sign() const { return worldOf(bedtime->goodNightFrames[0]); }
    Vec2 curtainHalf() const { return worldOf(bedtime->curtain->leftHalf); }
    // Reads the last volume recorded for the music. No record means that nobody has changed it, so
    // it counts as the normal music volume.
    float musicVolume() const {
        const auto it = volumes.find(CustomGlobals::musicId);
        return it == volumes.end() ? CustomGlobals::musicVolume : it->second;
    }
    // The selected day's position at the night (past its last evening activity).
    static int nightIndex() { return static_cast<int>(ContextManager::selectedPlan().size()); }

    ActivityGoToSleep* bedtime = nullptr;
};

TEST_F(ActivityGoToSleepTest, TheSignPutsTheYawningMonsterToSleepWithTheLullaby) {
    EXPECT_FALSE(monster->stopYawning);
    EXPECT_NE(monster->getActionByTag(Monster::yawnActionTag), nullptr) << "the monster yawns while it waits";
    EXPECT_FALSE(monster->idleAnimationsEnabled);

    tap(sign());
    EXPECT_TRUE(bedtime->goodNightShown);
    EXPECT_TRUE(isPlaying("lullaby.mp3"));
    EXPECT_FLOAT_EQ(musicVolume(), 0.0f);
    EXPECT_TRUE(bedtime->starParticles->isActive());
    EXPECT_TRUE(bedtime->smallStarParticles->isActive());
    // By 1.2 s the sign's animation is over: frame 2 is fully visible and frame 1 has risen by 0.3
    // of its own height from 0.31 H. The dimming is allowed one step of opacity either way.
    stepSeconds(1.2);
    EXPECT_EQ(bedtime->goodNightFrames[2]->getOpacity(), 255);
    EXPECT_NEAR(worldOf(bedtime->goodNightFrames[1]).y,
                0.31f * H + 0.3f * bedtime->goodNightFrames[1]->getContentSize().height, 2);
    EXPECT_NEAR(bedtime->darkLayer->getOpacity(), ActivityGoToSleep::dimDarkness, 1);
    stepSeconds(8);
    EXPECT_EQ(monster->state, MonsterState::Asleep);

    // A second tap does nothing until the bedroom is prepared again.
    tap(sign());
    EXPECT_EQ(playCount("lullaby.mp3"), 1);
}

TEST_F(ActivityGoToSleepTest, TheCurtainDimsAndBrightensTheRoomAndIgnoresTapsWhileMoving) {
    ASSERT_TRUE(bedtime->curtain->isOpen);
    tap(curtainHalf());
    EXPECT_FALSE(bedtime->curtain->isOpen);
    EXPECT_EQ(playCount("curtains.mp3"), 1);
    // No time is stepped between the two taps, so the second one finds the halves still moving.
    // Neither the state nor the sound count may change.
    tap(curtainHalf());
    EXPECT_FALSE(bedtime->curtain->isOpen) << "a tap while the halves move is ignored";
    EXPECT_EQ(playCount("curtains.mp3"), 1);
    // Half a second is enough for the dimming to end and for the curtain to take taps again.
    stepSeconds(0.5);
    EXPECT_NEAR(bedtime->darkLayer->getOpacity(), ActivityGoToSleep::dimDarkness, 1);
    tap(curtainHalf());
    EXPECT_TRUE(bedtime->curtain->isOpen);
    stepSeconds(0.5);
    EXPECT_NEAR(bedtime->darkLayer->getOpacity(), ActivityGoToSleep::lightDarkness, 1);
}

TEST_F(ActivityGoToSleepTest, SteppingBackWakesTheMonsterAndStopsTheLullaby) {
    tap(sign());
    stepSeconds(1);
    ASSERT_TRUE(isPlaying("lullaby.mp3"));
    stage->moveToPreviousActivity();
    EXPECT_FALSE(isPlaying("lullaby.mp3"));
    EXPECT_FLOAT_EQ(musicVolume(), CustomGlobals::musicVolume);
    EXPECT_TRUE(monster->idleAnimationsEnabled);
    EXPECT_TRUE(monster->stopYawning);
    // Sleep must not arrive late. With the 1 s before, this makes 3 s since the tap, the time
    // after which the profile test finds the monster asleep when nobody steps back.
    stepSeconds(2);
    EXPECT_NE(monster->state, MonsterState::Asleep);

    // Prepared again, the sign works once more.
    bedtime->prepare();
    // Prepare and turn-on are called directly, without the stage's own move, so the bedroom is put
    // at the origin by hand.
    bedtime->turnOn();
    bedtime->setPosition(0, 0);
    stepSeconds(1.2);
    EXPECT_FALSE(bedtime->goodNightShown);
}

TEST_F(ActivityGoToSleepTest, NextAfterGoodNightEndsTheDayAndTheLullabyPlaysIntoTheNight) {
    tap(sign());
    stepSeconds(2);
    stage->moveToNextActivity();
    EXPECT_EQ(ContextManager::getCuttentActivityIndexBySelectedDay(), nightIndex());
    EXPECT_EQ(ContextManager::currentDayPart(), DayPart::Night);
    EXPECT_TRUE(app->getStore().getBool(CustomGlobals::firstDayCompleteKey, false));
    EXPECT_EQ(monster->state, MonsterState::Asleep);

    // The night's load step unloads the evening: the lullaby goes on, the music comes back.
    stage->unloadActivities();
    EXPECT_TRUE(isPlaying("lullaby.mp3"));
    EXPECT_FLOAT_EQ(musicVolume(), CustomGlobals::musicVolume);
}

// The quickest way from the lullaby to the track: next pressed in the frame of the good-night tap.
// The night's load step turns the track back up; by then the lullaby (the real file's length) is over.
TEST_F(ActivityGoToSleepTest, TheLullabyIsOverWhenTheNightBringsTheTrackBack) {
    tap(sign());
    ASSERT_TRUE(isPlaying("lullaby.mp3"));
    ASSERT_FLOAT_EQ(musicVolume(), 0.0f);
    stage->moveToNextActivity();
    int frames = 0;
    // Counts the frames for which the music stays muted. The cap of 20 * 60 = 1200 frames, 20 s at
    // 60 frames a second, ends the loop if the volume never comes back, and the next check then
    // fails.
    while (musicVolume() == 0.0f && frames < 20 * 60) {
        stepFrames(1);
        ++frames;
    }
    EXPECT_FLOAT_EQ(musicVolume(), CustomGlobals::musicVolume);
    // At 60 frames a second 4.65 s is 279 frames, and the tolerance of 0.1 s allows 6 frames
    // either way. A change to the length of the move into the night shows up here.
    EXPECT_NEAR(frames / 60.0, 4.65, 0.1) << "the track comes back at the night's load step";
    EXPECT_FALSE(isPlaying("lullaby.mp3")) << "the lullaby still plays as the track comes back";
}

TEST_F(ActivityGoToSleepTest, GoingHomeEndsTheLullaby) {
    tap(sign());
    stepSeconds(1);
    ASSERT_TRUE(isPlaying("lullaby.mp3"));
    stage->unloadActivities();
    EXPECT_FALSE(isPlaying("lullaby.mp3"));
    EXPECT_FLOAT_EQ(musicVolume(), CustomGlobals::musicVolume);
}

TEST_F(ActivityGoToSleepTest, WithMusicOffTheLullabyStillPlaysAndNoVolumeIsRestored) {
    // SetUp has started the evening with music on, so the stage is built anew with the last
    // argument false, and bedtime is fetched from the new stage.
    app.reset();
    shutDown();
    startEvening(static_cast<int>(DayType::School), false, false);
    bedtime = stage->goToSleepActivity;
    ASSERT_EQ(enter(Activity::GoToSleep), bedtime);
    tap(sign());
    EXPECT_TRUE(isPlaying("lullaby.mp3"));
    // Forgets the volumes recorded so far, so that the map stays empty only if stepping back sets
    // no volume at all.
    volumes.clear();
    stage->moveToPreviousActivity();
    EXPECT_FALSE(isPlaying("lullaby.mp3"));
    EXPECT_TRUE(volumes.empty()) << "with music off no music volume is set back";
}

TEST_F(ActivityGoToSleepTest, TheResetPutsTheBedroomBack) {
    tap(sign());
    tap(curtainHalf());
    stepSeconds(2);
    // No frame is stepped after the reset: every value has to be back at once, not by a fade. That
    // is why the opacities are compared exactly here, while the curtain test allows a difference
    // of 1.
    bedtime->reset();
    EXPECT_FALSE(bedtime->goodNightShown);
    EXPECT_TRUE(bedtime->curtain->isOpen);
    EXPECT_EQ(bedtime->darkLayer->getOpacity(), ActivityGoToSleep::lightDarkness);
    EXPECT_EQ(bedtime->goodNightFrames[2]->getOpacity(), 0);
    EXPECT_NEAR(worldOf(bedtime->goodNightFrames[1]).y, 0.31f * H, 0.5);
    EXPECT_FALSE(bedtime->starParticles->isActive());
}

// Repeats the good-night tap for every day and profile pair. The base fixture starts the stage, so
// the test enters the bedroom itself.
class ActivityGoToSleepProfileTest : public EveningProfileTest {};

TEST_P(ActivityGoToSleepProfileTest, TheBedroomHasItsPicturesAndTheSignWorks) {
    ActivityGoToSleep* bedtime = stage->goToSleepActivity;
    ASSERT_EQ(enter(Activity::GoToSleep), bedtime);
    tap(worldOf(bedtime->goodNightFrames[0]));
    EXPECT_TRUE(bedtime->goodNightShown);
    stepSeconds(3);
    EXPECT_EQ(monster->state, MonsterState::Asleep);
    // Comparing with an empty list, instead of asking whether it is empty, makes a failure print
    // the names of the missing pictures.
    EXPECT_EQ(missingArt(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(EveryDay, ActivityGoToSleepProfileTest, everyDayAndProfile(), dayAndProfileName);

TEST_F(ActivityGoToSleepTest, DrawsOnlyFramesOfTheEveningSheets) {
    tap(sign());
    stepSeconds(1);
    EXPECT_EQ(missingArt(), std::vector<std::string>{});
}

TEST_F(ActivityGoToSleepTest, TheMonsterAsleepInBedPicture) {
    // Builds the stage again with a view, since the one from SetUp has none and a picture needs a
    // renderer.
    startOn(true);
    ASSERT_NE(app->getRenderer(), nullptr);
    tap(sign());
    stepSeconds(3);
    EXPECT_TRUE(shoot("asleep_in_bed"));
    EXPECT_EQ(missingArt(), std::vector<std::string>{});
}

}  // namespace
