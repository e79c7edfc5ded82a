// The radio: two taps start and stop the beat, the day's music muted meanwhile and given back its
// volume only while music is on; it pulses to the beat.

#include "../activities/StageFixture.h"
#include "game/day/activities/ActivityAfterSchoolBasketball.h"
#include "game/objects/Radio.h"

using namespace stagetest;
using engine::Vec2;

namespace {

// Taps the radio on a running basketball court, then reads back its state, the recorded plays and
// the music's volume. Each test calls startCourt first, because court and radio stay null until
// then and the test decides whether music is on. Muting and restoring are both read through
// CustomGlobals::musicId.
class RadioTest : public StageTest {
protected:
    void startCourt(bool musicOn) {
        startStage();
        CustomGlobals::isMusicOn = musicOn;
        court = static_cast<ActivityAfterSchoolBasketball*>(startActivity(Activity::AfterSchoolBasketball, 2.0));
        radio = court->radio;
        // With music off the track still plays, but at volume 0, so an unwanted restore would show
        // as a volume above 0.
        CustomGlobals::musicId = app->getAudio().play("school.mp3", true, musicOn ? CustomGlobals::musicVolume : 0.0f);
    }
    Vec2 onRadio() const { return worldOf(radio) + Vec2{0, 40}; }
    float musicVolume() const { return app->getAudio().getVolume(CustomGlobals::musicId); }

    ActivityAfterSchoolBasketball* court = nullptr;
    Radio* radio = nullptr;
};

TEST_F(RadioTest, TwoTapsStartAndStopTheBeat) {
    startCourt(true);
    tap(onRadio());
    EXPECT_TRUE(radio->isPlaying);
    ASSERT_EQ(playCount("beat.mp3"), 1);
    EXPECT_TRUE(plays().back().loop || plays().front().loop);
    EXPECT_FLOAT_EQ(musicVolume(), 0) << "the day's music is muted";
    // Half a beat is 0.3225 s, so 0.33 s lands just past the low; 0.32 s more makes 0.65 s, just
    // past the high at 0.645 s.
    stepSeconds(0.33);
    EXPECT_NEAR(radio->getScale(), 0.9f, 0.02f) << "the pulse's low";
    stepSeconds(0.32);
    EXPECT_NEAR(radio->getScale(), 1.1f, 0.02f) << "and its high, 0.645 s a beat";

    tap(onRadio(), 1);
    EXPECT_FALSE(radio->isPlaying);
    EXPECT_EQ(radio->beatAudioId, engine::AudioEngine::InvalidId);
    EXPECT_NEAR(musicVolume(), CustomGlobals::musicVolume, 1e-4);
    stepSeconds(0.25);
    EXPECT_FLOAT_EQ(radio->getScale(), 1.0f);
}

TEST_F(RadioTest, StoppingTheBeatLeavesSwitchedOffMusicSilent) {
    startCourt(false);
    tap(onRadio());
    tap(onRadio(), 1);
    EXPECT_FALSE(radio->isPlaying);
    EXPECT_FLOAT_EQ(musicVolume(), 0);
}

TEST_F(RadioTest, ATapOnAnInactiveCourtDoesNothing) {
    startCourt(true);
    // Deactivated only after startCourt, so the radio exists and the inactive court is what blocks
    // the tap.
    court->deactivate();
    tap(onRadio());
    EXPECT_FALSE(radio->isPlaying);
    EXPECT_EQ(playCount("beat.mp3"), 0);
}

}  // namespace
